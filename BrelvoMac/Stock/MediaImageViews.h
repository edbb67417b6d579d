#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class MediaPreviewDownloadCache;
class QBuffer;
class QLabel;
class QMovie;

// The green "In Library" capsule of a result card, kept in the top trailing corner by the
// caller.
QLabel* makeInLibraryBadge(QWidget* parent);
void placeTopTrailing(QWidget* badge, const QRect& area, int inset);

// Plays GIF (or any readable image) bytes scaled to fit its frame with the aspect kept. It asks
// for no size of its own, so a large GIF never enlarges its frame.
class AnimatedGIFImageView : public QWidget
{
    Q_OBJECT

public:
    explicit AnimatedGIFImageView(QWidget* parent = nullptr);
    ~AnimatedGIFImageView() override;

    // Replaces the image with one decoded anew from the bytes, even the same bytes.
    void setData(const QByteArray& data);
    bool hasImage() const { return !m_frame.isNull(); }
    QImage currentFrame() const { return m_frame; }
    QSize sizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QMovie> m_movie;
    QImage m_frame;
};

// An image loaded through a checked preview cache: a plate, a busy bar while loading, the image
// filled or fitted, or a placeholder symbol on failure; optionally a green "In Library" badge in
// the top trailing corner.
class RemoteImageView : public QWidget
{
    Q_OBJECT

public:
    enum class Scaling { fill, fit };
    enum class Phase { empty, loading, loaded, failed };

    RemoteImageView(Scaling scaling, QWidget* parent = nullptr);

    // Loads through the cache; the same URL again keeps what is shown.
    void setURL(const std::optional<QUrl>& url, MediaPreviewDownloadCache& cache);
    void setImage(const QImage& image); // shown at once, no loading
    void setFailed();
    void clear(); // nothing but the plate
    void setPlaceholderSymbol(const QString& symbol, int size);
    void setBadge(const QString& text);               // top trailing, green; empty: none
    void setCornerLabel(const QString& text);         // top leading capsule; empty: none
    void setPlate(bool plate, int radius, int inset); // inset of the image inside the plate
    Phase phase() const { return m_phase; }
    const QImage& image() const { return m_image; }
    QString badge() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Scaling m_scaling;
    Phase m_phase = Phase::empty;
    std::optional<QUrl> m_url;
    quint64 m_generation = 0;
    QImage m_image;
    QLabel* m_badge = nullptr;
    QString m_symbol = QStringLiteral("photo");
    int m_symbolSize = 22;
    bool m_plate = true;
    int m_radius = 8;
    int m_inset = 0;
    QWidget* m_busy = nullptr;
};

// A GIPHY result's thumbnail: the still at once, covered by the animated rendition once the
// shared animated-preview cache has it. A changed animated address shows the still again first.
class GiphyAnimatedThumbnailView : public QWidget
{
    Q_OBJECT

public:
    explicit GiphyAnimatedThumbnailView(QWidget* parent = nullptr);

    void setURLs(const QUrl& stillURL, const std::optional<QUrl>& animatedURL);
    RemoteImageView* still() const { return m_still; }
    AnimatedGIFImageView* animation() const { return m_animation; }
    bool isAnimated() const { return !m_animation->isHidden(); }
    void setBadge(const QString& text);
    QString badge() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RemoteImageView* m_still = nullptr;
    QLabel* m_badge = nullptr;
    AnimatedGIFImageView* m_animation = nullptr;
    std::optional<QUrl> m_animatedURL;
    bool m_started = false;
    quint64 m_generation = 0;
};
