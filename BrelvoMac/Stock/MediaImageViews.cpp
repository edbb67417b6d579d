/*
 * Shows media previews in widgets that let mouse events through to what lies beneath: a still
 * fetched through a preview cache, a GIF played from bytes in memory, and the two stacked for an
 * animated result. Changing the held image or phase asks for a repaint, and painting draws from
 * that state. The two views that load addresses number their requests and drop an answer whose
 * number is out of date, so a slow answer for an earlier address cannot replace a newer one.
 */
#include "BrelvoMac/Stock/MediaImageViews.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

#include "BrelvoMac/Stock/StockMediaServices.h"
#include "BrelvoMac/SymbolIcons.h"
#include "rendering/AssetImageDecoding.h"
#include "stock/MediaPreviewDownloadCache.h"

QLabel* makeInLibraryBadge(QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("inLibraryBadge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setText(QObject::tr("✓ In Library"));
    QFont font = badge->font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    font.setWeight(QFont::DemiBold);
    badge->setFont(font);
    badge->setStyleSheet(
        QStringLiteral("QLabel { color: #1f8f3a; background: rgba(255,255,255,0.86);"
                       " border-radius: 9px; padding: 2px 8px; }"));
    badge->adjustSize();
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->hide();
    return badge;
}

void placeTopTrailing(QWidget* badge, const QRect& area, int inset)
{
    // The size is settled first because the position depends on the width of the current text.
    // QRect::right() is the last column inside, hence the + 1: in an area 200 wide from x 0, with
    // inset 8 and a badge 70 wide, x is 199 - 8 - 70 + 1 = 122, which leaves columns 192 to 199
    // free.
    badge->adjustSize();
    badge->move(area.right() - inset - badge->width() + 1, area.top() + inset);
    badge->raise();
}

namespace {

QRect fittedRect(const QSize& image, const QRect& frame)
{
    if (image.isEmpty() || frame.isEmpty())
        return {};
    // The smaller scale wins, so the whole image shows: 400 by 200 in a 100 by 100 frame becomes
    // 100 by 50.
    const QSize size = image.scaled(frame.size(), Qt::KeepAspectRatio);
    return QRect(frame.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

QRect filledRect(const QSize& image, const QRect& frame)
{
    if (image.isEmpty() || frame.isEmpty())
        return {};
    // The larger scale wins, so the image covers the frame and may stick out of it: 400 by 200 in
    // 100 by 100 becomes 200 by 100. The caller has to clip.
    const QSize size = image.scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    return QRect(frame.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

} // namespace

AnimatedGIFImageView::AnimatedGIFImageView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Defined here, where QBuffer and QMovie are complete types; the header only declares them, and
// the unique_ptr members need the full types to delete.
AnimatedGIFImageView::~AnimatedGIFImageView() = default;

void AnimatedGIFImageView::setData(const QByteArray& data)
{
    // The old movie goes before its buffer, since it reads from the buffer through a plain
    // pointer. On destruction the member order does the same, the movie being declared after the
    // buffer.
    m_movie.reset();
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(data);
    m_buffer->open(QIODevice::ReadOnly);
    m_frame = QImage();
    m_movie = std::make_unique<QMovie>(m_buffer.get());
    m_movie->setCacheMode(QMovie::CacheNone);
    if (!m_movie->isValid()) {
        m_movie.reset();
        update();
        return;
    }
    // Connected before start(), so a frame announced while starting is not missed.
    connect(m_movie.get(), &QMovie::frameChanged, this, [this] {
        m_frame = m_movie->currentImage();
        update();
    });
    m_movie->start();
    // GiphyAnimatedThumbnailView asks hasImage() right after setData(), so a frame is fetched here
    // if starting has not delivered one.
    if (m_frame.isNull())
        m_frame = m_movie->currentImage();
    update();
}

void AnimatedGIFImageView::paintEvent(QPaintEvent*)
{
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(m_frame.size(), rect()), m_frame);
}

RemoteImageView::RemoteImageView(Scaling scaling, QWidget* parent)
    : QWidget(parent)
    , m_scaling(scaling)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* busy = new QProgressBar(this);
    // A range from zero to zero turns the bar into a busy indicator with no percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(64, 6);
    busy->hide();
    m_busy = busy;
    m_badge = makeInLibraryBadge(this);
}

void RemoteImageView::setURL(const std::optional<QUrl>& url, MediaPreviewDownloadCache& cache)
{
    // A repeated address returns here even after a failed load; clear() resets the phase, and then
    // the same address loads again. A new view given no address gets past this test because its
    // phase is empty, and so shows the placeholder.
    if (url == m_url && m_phase != Phase::empty)
        return;
    m_url = url;
    const quint64 generation = ++m_generation;
    m_image = QImage();
    if (!url) {
        setFailed();
        return;
    }
    m_phase = Phase::loading;
    m_busy->show();
    update();
    cache.payload(*url, this, [this, generation](MediaPreviewResult result) {
        if (generation != m_generation)
            return;
        // Stays null both when the download failed and when the bytes did not decode, so one test
        // below covers the two.
        QImage image;
        if (result)
            if (auto decoded = AssetImageDecoding::decodeStillImage(
                    result->data, MediaIntakePolicy::projectAsset()))
                image = *decoded;
        if (image.isNull()) {
            setFailed();
            return;
        }
        setImage(image);
    });
}

void RemoteImageView::setImage(const QImage& image)
{
    // Puts a load under way out of date, so its answer cannot replace this image.
    ++m_generation;
    m_image = image;
    m_phase = image.isNull() ? Phase::failed : Phase::loaded;
    m_busy->hide();
    update();
}

void RemoteImageView::setFailed()
{
    m_image = QImage();
    m_phase = Phase::failed;
    m_busy->hide();
    update();
}

void RemoteImageView::clear()
{
    ++m_generation;
    m_url.reset();
    m_image = QImage();
    m_phase = Phase::empty;
    m_busy->hide();
    update();
}

void RemoteImageView::setPlaceholderSymbol(const QString& symbol, int size)
{
    m_symbol = symbol;
    m_symbolSize = size;
    update();
}

void RemoteImageView::setBadge(const QString& text)
{
    m_badge->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        // The mark and the space are two characters, which badge() cuts off again with mid(2).
        m_badge->setText(QStringLiteral("✓ ") + text);
        placeTopTrailing(m_badge, rect(), 8);
    }
}

QString RemoteImageView::badge() const
{
    // isHidden() reports the badge's own state, so the text is returned even while the parent
    // window is not shown yet.
    return m_badge->isHidden() ? QString() : m_badge->text().mid(2);
}

void RemoteImageView::setPlate(bool plate, int radius, int inset)
{
    m_plate = plate;
    m_radius = radius;
    m_inset = inset;
    update();
}

void RemoteImageView::resizeEvent(QResizeEvent*)
{
    m_busy->move(width() / 2 - m_busy->width() / 2, height() / 2 - m_busy->height() / 2);
    placeTopTrailing(m_badge, rect(), 8);
}

void RemoteImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    if (m_plate) {
        QColor plate = palette().color(QPalette::WindowText);
        plate.setAlphaF(0.08);
        painter.fillRect(rect(), plate);
    }
    const QRect frame = rect().adjusted(m_inset, m_inset, -m_inset, -m_inset);
    if (m_phase == Phase::loaded) {
        painter.save();
        // A filled image can be larger than the frame and is cut to it here; IntersectClip keeps
        // the rounded corners in force as well.
        painter.setClipRect(frame, Qt::IntersectClip);
        const QRect target = m_scaling == Scaling::fill ? filledRect(m_image.size(), frame)
                                                        : fittedRect(m_image.size(), frame);
        painter.drawImage(target, m_image);
        painter.restore();
    } else if (m_phase == Phase::failed) {
        const QPixmap symbol = symbolIcon(m_symbol).pixmap(m_symbolSize, m_symbolSize);
        painter.setOpacity(0.55);
        painter.drawPixmap(rect().center() - QPoint(m_symbolSize / 2, m_symbolSize / 2), symbol);
        painter.setOpacity(1);
    }
}

GiphyAnimatedThumbnailView::GiphyAnimatedThumbnailView(QWidget* parent)
    : QWidget(parent)
    , m_still(new RemoteImageView(RemoteImageView::Scaling::fit, this))
    , m_animation(new AnimatedGIFImageView(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The inset of 6 has to match the margins given to the animation in resizeEvent(): at 200 by
    // 150 both draw within 188 by 138, so the GIF lies where the still is.
    m_still->setPlate(false, 0, 6);
    m_animation->hide();
    // Created last, so it is stacked above both children; the still's own badge would lie under
    // the animation.
    m_badge = makeInLibraryBadge(this);
}

void GiphyAnimatedThumbnailView::setURLs(const QUrl& stillURL,
                                         const std::optional<QUrl>& animatedURL)
{
    const StockMediaServices& services = StockMediaServices::shared();
    m_still->setURL(stillURL, *services.thumbnails);
    if (m_started && animatedURL == m_animatedURL)
        return;
    m_started = true;
    m_animatedURL = animatedURL;
    // Raised even when no animated address follows, so a GIF still loading for the previous one
    // cannot cover the new still.
    const quint64 generation = ++m_generation;
    // The still alone while a new rendition loads.
    m_animation->hide();
    if (!animatedURL)
        return;
    services.animatedPreviews->payload(*animatedURL, this,
                                       [this, generation](MediaPreviewResult result) {
                                           if (generation != m_generation || !result)
                                               return;
                                           m_animation->setData(result->data);
                                           // Bytes that do not play leave no frame, so the
                                           // animation stays hidden and the still remains in view.
                                           m_animation->setVisible(m_animation->hasImage());
                                           m_badge->raise();
                                       });
}

void GiphyAnimatedThumbnailView::setBadge(const QString& text)
{
    m_badge->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        m_badge->setText(QStringLiteral("✓ ") + text);
        placeTopTrailing(m_badge, rect(), 8);
    }
}

QString GiphyAnimatedThumbnailView::badge() const
{
    return m_badge->isHidden() ? QString() : m_badge->text().mid(2);
}

void GiphyAnimatedThumbnailView::resizeEvent(QResizeEvent*)
{
    m_still->setGeometry(rect());
    m_animation->setGeometry(rect().adjusted(6, 6, -6, -6));
    placeTopTrailing(m_badge, rect(), 8);
}
