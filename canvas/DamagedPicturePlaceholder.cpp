#include "canvas/DamagedPicturePlaceholder.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "rendering/TextFonts.h"

namespace DamagedPicturePlaceholder {

QString label()
{
    return QCoreApplication::translate("DamagedPicturePlaceholder", "Damaged picture");
}

QImage image(const Asset& asset, qint64 maxPixelSize)
{
    double width = double(asset.width.value_or(0));
    double height = double(asset.height.value_or(0));
    if (!(width > 0 && height > 0 && std::isfinite(width / height))) {
        width = 4;
        height = 3;
    }
    // Small: it is drawn scaled to its frame anyway.
    const double longest = double(std::clamp<qint64>(maxPixelSize, 64, 1024));
    const double scale = longest / std::max(width, height);
    const QSize size(std::max(int(std::lround(width * scale)), 8),
                     std::max(int(std::lround(height * scale)), 8));
    QImage card(size, QImage::Format_ARGB32_Premultiplied);
    card.setDotsPerMeterX(2835); // 72 dpi: points are pixels
    card.setDotsPerMeterY(2835);
    card.fill(QColor(0x2C, 0x2C, 0x2E));
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    // Diagonal stripes, so that the card never passes for a dark photo.
    const int shorter = std::min(size.width(), size.height());
    const double step = std::max(shorter / 12.0, 6.0);
    painter.setPen(QPen(QColor(0x3A, 0x3A, 0x3C), step / 3));
    for (double x = -size.height(); x < size.width(); x += step)
        painter.drawLine(QPointF(x, size.height()), QPointF(x + size.height(), 0));
    // The label in a band across the middle, where any crop of the card still shows it.
    const QString text = label();
    QFont font = TextFonts::systemFont(shorter * 0.075, TextFontWeight::semibold);
    painter.setFont(font);
    const QRectF band(0, size.height() / 2.0 - shorter * 0.08, size.width(), shorter * 0.16);
    painter.fillRect(band, QColor(0x1C, 0x1C, 0x1E));
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.end();
    return card;
}

} // namespace DamagedPicturePlaceholder
