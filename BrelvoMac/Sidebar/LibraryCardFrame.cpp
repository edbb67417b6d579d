/*
 * Paints the two building blocks of the library pages with QPainter instead of child widgets. The
 * setters store a value and ask for a repaint, and the paint handlers work out the whole geometry
 * again from the current size, so nothing has to be kept in step on a resize. Colors come from the
 * palette at paint time, apart from the fixed blue of the outline.
 */
#include "BrelvoMac/Sidebar/LibraryCardFrame.h"

#include <QPainter>
#include <QPainterPath>

#include "BrelvoMac/SymbolIcons.h"

LibraryCardFrame::LibraryCardFrame(QWidget* parent, int radius)
    : QFrame(parent)
    , m_radius(radius)
{}

void LibraryCardFrame::setOutlined(bool outlined)
{
    if (m_outlined == outlined)
        return;
    m_outlined = outlined;
    update();
}

void LibraryCardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The outline pen is 2 wide and centered on the path, so it reaches 1 beyond it. The inset of
    // 1 keeps that half inside the widget: on the left the path runs at 1 and the stroke covers 0
    // to 2.
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, m_radius);
    painter.fillPath(path, palette().color(QPalette::AlternateBase));
    if (m_outlined) {
        painter.setPen(QPen(QColor(0x0A, 0x84, 0xFF), 2));
        painter.drawPath(path);
    }
}

LibraryThumbnailView::LibraryThumbnailView(int height, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LibraryThumbnailView::setImage(const QImage& image, int padding)
{
    m_image = image;
    m_padding = padding;
    update();
}

void LibraryThumbnailView::setPlaceholder(const QString& symbolName)
{
    m_placeholder = symbolName;
    update();
}

void LibraryThumbnailView::setBadge(const QString& text)
{
    m_badge = text;
    update();
}

void LibraryThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath well;
    well.addRoundedRect(QRectF(rect()), 9, 9);
    // The clip rounds the corners of whatever is drawn next, which matters for an image with
    // little or no padding.
    painter.setClipPath(well);
    QColor fill = palette().color(QPalette::Text);
    fill.setAlphaF(0.06);
    painter.fillPath(well, fill);
    if (!m_image.isNull()) {
        const QRect area = rect().adjusted(m_padding, m_padding, -m_padding, -m_padding);
        QSize fitted = m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
        // QRect::center() rounds down, hence the + 1. With an area from 0 to 99 and a fitted width
        // of 100, the center is 49 and the left edge is 49 - 50 + 1 = 0.
        const QRect target(area.center().x() - fitted.width() / 2 + 1,
                           area.center().y() - fitted.height() / 2 + 1, fitted.width(),
                           fitted.height());
        painter.drawImage(target, m_image);
    } else {
        const QPixmap symbol = symbolIcon(m_placeholder).pixmap(30, 30, QIcon::Disabled);
        painter.drawPixmap(rect().center() - QPoint(14, 14), symbol);
    }
    if (!m_badge.isEmpty()) {
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() * 0.75);
        font.setBold(true);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        // The text gets 7 on either side and 4 above and below. The radius of half the height then
        // turns the ends into half circles.
        const QRect capsule(8, 8, metrics.horizontalAdvance(m_badge) + 14, metrics.height() + 8);
        QPainterPath path;
        path.addRoundedRect(QRectF(capsule), capsule.height() / 2.0, capsule.height() / 2.0);
        QColor material = palette().color(QPalette::Window);
        material.setAlphaF(0.85);
        painter.fillPath(path, material);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(capsule, Qt::AlignCenter, m_badge);
    }
}
