#pragma once

#include <QFrame>

// The rounded card background of the library pages, with an optional selection outline.
class LibraryCardFrame : public QFrame
{
    Q_OBJECT

public:
    explicit LibraryCardFrame(QWidget* parent = nullptr, int radius = 12);

    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius;
    bool m_outlined = false;
};

// A rounded well that shows an image fitted inside, or a placeholder symbol, with an optional
// capsule badge in its top-leading corner.
class LibraryThumbnailView : public QWidget
{
    Q_OBJECT

public:
    explicit LibraryThumbnailView(int height, QWidget* parent = nullptr);

    void setImage(const QImage& image, int padding);
    void setPlaceholder(const QString& symbolName);
    void setBadge(const QString& text); // empty: no badge
    bool hasImage() const { return !m_image.isNull(); }
    QString badge() const { return m_badge; }
    QString placeholder() const { return m_placeholder; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    int m_padding = 6;
    QString m_placeholder = QStringLiteral("photo");
    QString m_badge;
};
