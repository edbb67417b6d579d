#include "canvas/LegacyCopyPreviewLayer.h"

#include <QFontMetricsF>

#include <algorithm>

#include "rendering/SlideTextDrawing.h"

namespace {

const QString kSlate = QStringLiteral("#111827");
const QString kWhite = QStringLiteral("#FFFFFF");

QFont fontFor(const std::optional<QString>& name, double size, TextFontWeight weight)
{
    std::optional<QString> family;
    if (name && !name->trimmed().isEmpty())
        family = name->trimmed();
    return SlideTextDrawing::font(family, size, weight);
}

std::optional<LegacyCopyPreviewLine> captionLine(const Slide& slide, double size,
                                                 const QString& fallback, double defaultOpacity,
                                                 int maxLines)
{
    if (!slide.caption || slide.caption->isEmpty())
        return std::nullopt;
    QColor color = SlideTextDrawing::legacyTextColor(slide.captionColor, fallback);
    if (slide.captionColor.isEmpty())
        color.setAlphaF(float(defaultOpacity));
    return LegacyCopyPreviewLine{*slide.caption,
                                 fontFor(slide.captionFontName, size, TextFontWeight::medium),
                                 color, maxLines};
}

QStringList linesOf(const LegacyCopyPreviewLine& line, double width)
{
    QStringList lines = SlideTextDrawing::wrappedLines(line.text, line.font, width, line.maxLines);
    // Blanks alone still take a line.
    if (lines.isEmpty() && !line.text.isEmpty())
        lines.append(QString());
    return lines;
}

} // namespace

namespace LegacyCopyPreviewLayer {

double sizeFactor(double nominal)
{
    if (!(nominal > 70))
        return 0.7;
    return std::min(nominal, 160.0) / 100;
}

LegacyCopyPreviewArrangement cover(const Slide& slide, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    LegacyCopyPreviewArrangement a;
    const double m = 0.14 * w;
    a.titleSize = w * 0.072 * sizeFactor(slide.titleSize);
    a.captionSize = w * 0.028 * sizeFactor(slide.captionSize);
    a.columnWidth = w - 2 * m;
    // The caption size places the column even without a caption.
    a.centre = QPointF(0.5 * w, h - m - 1.6 * a.captionSize);
    a.spacing = 4;
    a.title = {slide.title.isEmpty() ? QStringLiteral("Untitled") : slide.title,
               fontFor(slide.titleFontName, a.titleSize, TextFontWeight::bold),
               SlideTextDrawing::legacyTextColor(slide.titleColor, kWhite), 3};
    a.caption = captionLine(slide, a.captionSize, kWhite, 0.86, 3);
    return a;
}

LegacyCopyPreviewArrangement editorial(const Slide& slide, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    LegacyCopyPreviewArrangement a;
    a.titleSize = w * 0.072 * sizeFactor(slide.titleSize);
    a.captionSize = w * 0.03 * sizeFactor(slide.captionSize);
    a.columnWidth = 0.32 * w;
    a.centre = QPointF(0.27 * w, 0.5 * h);
    a.spacing = 0.18 * a.titleSize;
    a.title = {slide.title.isEmpty() ? QStringLiteral("Editorial") : slide.title,
               fontFor(slide.titleFontName, a.titleSize, TextFontWeight::bold),
               SlideTextDrawing::legacyTextColor(slide.titleColor, kSlate), 4};
    a.caption = captionLine(slide, a.captionSize, kSlate, 0.76, 5);
    return a;
}

void draw(QPainter& painter, const Slide& slide, QSizeF size)
{
    LegacyCopyPreviewArrangement a;
    switch (slide.layout) {
    case SlideLayout::cover:
    case SlideLayout::credits:
        a = cover(slide, size);
        break;
    case SlideLayout::title:
        a = editorial(slide, size);
        break;
    case SlideLayout::singleImage:
    case SlideLayout::splitFocus:
    case SlideLayout::collage:
        return;
    }
    if (!(a.columnWidth > 0))
        return;
    struct Block
    {
        const LegacyCopyPreviewLine* line;
        QStringList lines;
        double lineHeight;
    };
    QList<Block> blocks;
    blocks.append(
        {&a.title, linesOf(a.title, a.columnWidth), QFontMetricsF(a.title.font).lineSpacing()});
    if (a.caption)
        blocks.append({&*a.caption, linesOf(*a.caption, a.columnWidth),
                       QFontMetricsF(a.caption->font).lineSpacing()});
    double height = 0;
    for (const Block& block : blocks)
        height += block.lines.size() * block.lineHeight;
    height += a.spacing * double(blocks.size() - 1);
    const double left = a.centre.x() - a.columnWidth / 2;
    double top = a.centre.y() - height / 2;
    painter.save();
    for (const Block& block : blocks) {
        painter.setFont(block.line->font);
        painter.setPen(block.line->color);
        for (const QString& text : block.lines) {
            painter.drawText(QRectF(left, top, a.columnWidth, block.lineHeight),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            top += block.lineHeight;
        }
        top += a.spacing;
    }
    painter.restore();
}

} // namespace LegacyCopyPreviewLayer
