#include "rendering/LayoutTextDrawing.h"

#include <QFontMetricsF>

#include <algorithm>

#include "model/Project.h"
#include "rendering/AttributedTextLayout.h"
#include "rendering/EmojiTextRuns.h"
#include "rendering/SlideTextDrawing.h"
#include "rendering/SystemColors.h"
#include "rendering/TextDirection.h"
#include "rendering/TextFonts.h"

namespace {

struct TextLines
{
    QString text;
    std::optional<QString> family;
    TextFontWeight weight;
    double fontSize;
    QColor color;
    double x;
    double wrapWidth;
    int maxLines;
    double lineHeight;
    double top; // of line 0, from the top edge
};

// Wide enough that a wrapped line never breaks again: the lines were made to fit their column.
constexpr double kUnwrappedWidth = 100000;

// One wrapped line as the text blocks draw it: emoji sequences whole in the colour-emoji font,
// and the direction of the whole title, led by its mark, even where the line itself starts
// with a word of the other direction.
AttributedString lineString(const QString& line, const QFont& font, const QColor& color,
                            bool rightToLeft)
{
    TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = color;
    attributes.paragraphStyle = TextParagraphStyle{};
    const QChar mark(rightToLeft ? 0x200F : 0x200E);
    return AttributedString(mark + line, attributes);
}

void drawLines(QPainter& painter, const TextLines& lines)
{
    if (lines.text.isEmpty())
        return;
    const QFont font = SlideTextDrawing::font(lines.family, lines.fontSize, lines.weight);
    const bool rightToLeft = TextDirection::paragraphDirection(lines.text) == Qt::RightToLeft;
    QStringList wrapped;
    if (EmojiTextRuns::find(lines.text).isEmpty()) {
        wrapped = SlideTextDrawing::wrappedLines(lines.text, font, lines.wrapWidth, lines.maxLines);
    } else {
        // The colour-emoji font sets the width of the emoji, as it draws them.
        wrapped = SlideTextDrawing::wrappedLines(
            lines.text,
            [&](const QString& candidate) {
                return AttributedTextLayout(lineString(candidate, font, lines.color, rightToLeft),
                                            kUnwrappedWidth)
                    .naturalWidth();
            },
            lines.wrapWidth, lines.maxLines);
    }
    for (int i = 0; i < wrapped.size(); ++i) {
        const QRectF rect(lines.x, lines.top + i * lines.lineHeight, lines.wrapWidth,
                          lines.lineHeight);
        // Aligned to its start and clipped at the wrap width, never wrapped again.
        painter.save();
        painter.setClipRect(
            QRectF(rect.left(), rect.top() - rect.height(), rect.width(), rect.height() * 3),
            Qt::IntersectClip);
        const AttributedTextLayout layout(lineString(wrapped[i], font, lines.color, rightToLeft),
                                          kUnwrappedWidth);
        // A right-to-left title runs and aligns from the right edge of its column.
        const double left = rightToLeft ? rect.right() - kUnwrappedWidth : rect.left();
        layout.draw(painter, QPointF(left, rect.top()));
        painter.restore();
    }
}

double sizeFactor(double value)
{
    return std::clamp(value, 70.0, 160.0) / 100.0;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha > 0 ? float(std::min(alpha, 1.0)) : 0.0f);
    return color;
}

} // namespace

namespace LayoutTextDrawing {

bool layoutDrawsTitle(const Slide& slide)
{
    return slide.layout == SlideLayout::cover || slide.layout == SlideLayout::title ||
           slide.layout == SlideLayout::credits;
}

void drawLayoutTextOverlay(QPainter& painter, const Slide& slide, double layoutWidth,
                           double fontReferenceWidth, double height)
{
    if (!layoutDrawsTitle(slide))
        return;
    const double L = layoutWidth;
    const double F = fontReferenceWidth;
    const double H = height;
    const double ts = sizeFactor(slide.titleSize);
    const double cs = sizeFactor(slide.captionSize);
    const QString caption = slide.caption.value_or(QString());
    const bool captionColorSet = !slide.captionColor.isEmpty();

    if (slide.layout == SlideLayout::title) {
        const double titleSize = F * 0.072 * ts;
        const double captionSize = F * 0.03 * cs;
        drawLines(painter, {slide.title.isEmpty() ? QStringLiteral("Editorial") : slide.title,
                            slide.titleFontName, TextFontWeight::bold, titleSize,
                            SlideTextDrawing::legacyTextColor(slide.titleColor, "#111827"),
                            L * 0.11, L * 0.32, 4, titleSize * 1.11, H * 0.33});
        drawLines(painter,
                  {caption, slide.captionFontName, TextFontWeight::medium, captionSize,
                   withAlpha(SlideTextDrawing::legacyTextColor(slide.captionColor, "#111827"),
                             captionColorSet ? 1.0 : 0.76),
                   L * 0.11, L * 0.28, 5, captionSize * 1.4, H * 0.64});
        return;
    }

    const double titleSize = F * 0.072 * ts;
    const double captionSize = F * 0.028 * cs;
    const double m = F * 0.14;
    // The title sits above the caption's place whether or not there is a caption.
    drawLines(painter, {slide.title.isEmpty() ? QStringLiteral("Untitled") : slide.title,
                        slide.titleFontName, TextFontWeight::bold, titleSize,
                        SlideTextDrawing::legacyTextColor(slide.titleColor, "#FFFFFF"), m,
                        L - 2 * m, 3, titleSize * 1.08, H - m - 2.6 * captionSize});
    drawLines(painter, {caption, slide.captionFontName, TextFontWeight::medium, captionSize,
                        withAlpha(SlideTextDrawing::legacyTextColor(slide.captionColor, "#FFFFFF"),
                                  captionColorSet ? 1.0 : 0.86),
                        m, L - 2 * m, 3, captionSize * 1.45, H - m});
}

std::optional<WatermarkSettings> chosenWatermark(const Slide& slide, const Project& project)
{
    std::optional<WatermarkSettings> chosen;
    switch (slide.watermarkMode) {
    case WatermarkMode::inheritProject:
        chosen = project.watermark;
        break;
    case WatermarkMode::custom:
        chosen = slide.localWatermark;
        break;
    case WatermarkMode::hidden:
        break;
    }
    if (!chosen || !chosen->isEnabled || chosen->text.value_or(QString()).isEmpty())
        return std::nullopt;
    return chosen;
}

void drawWatermark(QPainter& painter, const Slide& slide, const Project& project, double width,
                   double height)
{
    const std::optional<WatermarkSettings> watermark = chosenWatermark(slide, project);
    if (!watermark)
        return;
    const QFont font = TextFonts::systemFont(std::max(width * 0.022, 10.0), TextFontWeight::medium);
    const QRectF band(width * 0.08, height * 0.05, width * 0.84, height * 0.05);
    const QFontMetricsF metrics(font, painter.device());
    const QString text = metrics.elidedText(*watermark->text, Qt::ElideRight, band.width());
    TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = withAlpha(SystemColors::secondaryLabel(), watermark->opacity);
    TextParagraphStyle centred;
    centred.alignment = TextAlignment::center;
    attributes.paragraphStyle = centred;
    // On one line, as the elided text fits it; its emoji drawn whole like any text's.
    const AttributedTextLayout layout(AttributedString(text, attributes), kUnwrappedWidth);
    layout.draw(painter, QPointF(band.center().x() - kUnwrappedWidth / 2, band.top()));
}

} // namespace LayoutTextDrawing
