#include "BrelvoMac/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace AppIcon {

QImage image(int side)
{
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    // The tile, with a small margin as desktop icons have.
    const QRectF tile(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    QLinearGradient tileFill(tile.topLeft(), tile.bottomRight());
    tileFill.setColorAt(0, QColor(0x6C, 0x5C, 0xE7));
    tileFill.setColorAt(1, QColor(0xFF, 0x6B, 0x9A));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tileFill);
    painter.drawRoundedRect(tile, s * 0.2, s * 0.2);

    // Three slides of a carousel, the front one whole.
    const QSizeF slide(s * 0.36, s * 0.46);
    const double radius = s * 0.05;
    const QPointF centre = tile.center();
    for (int i = 2; i >= 0; --i) {
        const QRectF card(
            QPointF(centre.x() - slide.width() / 2 + (i - 1) * s * 0.16 - s * 0.02,
                    centre.y() - slide.height() / 2 + (i == 1 ? -s * 0.02 : s * 0.03)),
            slide);
        QColor colour(Qt::white);
        colour.setAlphaF(i == 1 ? 1.0 : 0.55);
        painter.setBrush(colour);
        painter.drawRoundedRect(i == 1 ? card
                                       : card.adjusted(s * 0.02, s * 0.03, -s * 0.02, -s * 0.03),
                                radius, radius);
    }
    // A picture on the front slide: sun and hill.
    const QRectF front(QPointF(centre.x() - slide.width() / 2 - s * 0.02,
                               centre.y() - slide.height() / 2 - s * 0.02),
                       slide);
    painter.setBrush(QColor(0xFF, 0xB3, 0x47));
    painter.drawEllipse(
        QPointF(front.left() + front.width() * 0.68, front.top() + front.height() * 0.3), s * 0.045,
        s * 0.045);
    QPainterPath hill;
    hill.moveTo(front.left() + front.width() * 0.12, front.top() + front.height() * 0.78);
    hill.lineTo(front.left() + front.width() * 0.42, front.top() + front.height() * 0.45);
    hill.lineTo(front.left() + front.width() * 0.88, front.top() + front.height() * 0.78);
    hill.closeSubpath();
    painter.setBrush(QColor(0x6C, 0x5C, 0xE7));
    painter.drawPath(hill);
    return result;
}

QIcon icon()
{
    QIcon result;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        result.addPixmap(QPixmap::fromImage(image(side)));
    return result;
}

} // namespace AppIcon
