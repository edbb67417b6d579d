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
    double lineHeightFactor;
    double top; // of line 0, from the top edge
};

// Wide enough that a wrapped line never breaks again: the lines were made to fit their column.
constexpr double kUnwrappedWidth = 100000;
// Enough for any title or caption: a count above the limit shows that the text was cut.
constexpr int kUncounted = 1000;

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

bool isRightToLeft(const TextLines& lines)
{
    return TextDirection::paragraphDirection(lines.text) == Qt::RightToLeft;
}

QFont fontOf(const TextLines& lines)
{
    return SlideTextDrawing::font(lines.family, lines.fontSize, lines.weight);
}

QStringList wrappedLines(const TextLines& lines, int maxLines)
{
    if (lines.text.isEmpty() || maxLines < 1)
        return {};
    const QFont font = fontOf(lines);
    if (EmojiTextRuns::find(lines.text).isEmpty())
        return SlideTextDrawing::wrappedLines(lines.text, font, lines.wrapWidth, maxLines);
    // The colour-emoji font sets the width of the emoji, as it draws them.
    const bool rightToLeft = isRightToLeft(lines);
    return SlideTextDrawing::wrappedLines(
        lines.text,
        [&](const QString& candidate) {
            return AttributedTextLayout(lineString(candidate, font, lines.color, rightToLeft),
                                        kUnwrappedWidth)
                .naturalWidth();
        },
        lines.wrapWidth, maxLines);
}

double lineHeight(const TextLines& lines)
{
    return lines.fontSize * lines.lineHeightFactor;
}

// From the top of the first line to the bottom of the lowest line's glyphs: a tight line
// height lets a line's descenders, or a taller fallback font, hang below its line.
double blockHeight(const TextLines& lines, const QStringList& wrapped)
{
    const QFont font = fontOf(lines);
    const bool rightToLeft = isRightToLeft(lines);
    double height = 0;
    for (int i = 0; i < wrapped.size(); ++i) {
        const AttributedTextLayout layout(lineString(wrapped[i], font, lines.color, rightToLeft),
                                          kUnwrappedWidth);
        height =
            std::max(height, i * lineHeight(lines) + std::max(layout.height(), lineHeight(lines)));
    }
    return height;
}

void drawWrapped(QPainter& painter, const TextLines& lines, const QStringList& wrapped)
{
    const QFont font = fontOf(lines);
    const bool rightToLeft = isRightToLeft(lines);
    for (int i = 0; i < wrapped.size(); ++i) {
        const QRectF rect(lines.x, lines.top + i * lineHeight(lines), lines.wrapWidth,
                          lineHeight(lines));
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

// Text placed for drawing: its lines and the box they cover.
struct PlacedLines
{
    TextLines lines;
    QStringList wrapped;
    QRectF box;
};

// Which edge of its room a block keeps: its first line's top, or its last line's bottom.
enum class Anchor { top, bottom };

// The block of `height` placed at the anchored edge of its room.
PlacedLines placedIn(TextLines lines, QStringList wrapped, double height, double top, double bottom,
                     Anchor anchor)
{
    lines.top = anchor == Anchor::top ? top : bottom - height;
    const QRectF box(lines.x, lines.top, lines.wrapWidth, height);
    return {std::move(lines), std::move(wrapped), box};
}

// Leaves out the last of the wrapped lines until the rest fit in `room`; gives their height.
double keptWithin(const TextLines& lines, QStringList& wrapped, double room)
{
    double height = blockHeight(lines, wrapped);
    while (!wrapped.isEmpty() && height > room) {
        wrapped = wrappedLines(lines, int(wrapped.size()) - 1);
        height = blockHeight(lines, wrapped);
    }
    return height;
}

// A caption whose lines cannot all fit between top and bottom leaves out its last ones.
PlacedLines fittedCaption(TextLines caption, double top, double bottom, Anchor anchor)
{
    QStringList wrapped = wrappedLines(caption, caption.maxLines);
    const double height = keptWithin(caption, wrapped, bottom - top);
    return placedIn(std::move(caption), std::move(wrapped), height, top, bottom, anchor);
}

// Where a title's lines do not fit between top and bottom, or it needs more lines than it may
// have, its size steps down, to half its size at most; below that it keeps the lines that fit.
PlacedLines fittedTitle(TextLines title, double top, double bottom, Anchor anchor)
{
    constexpr double kStep = 0.92;
    const double room = bottom - top;
    const double smallest = title.fontSize * 0.5;
    QStringList wrapped;
    double height = 0;
    for (;;) {
        wrapped = wrappedLines(title, kUncounted);
        if (wrapped.size() <= title.maxLines) {
            height = blockHeight(title, wrapped);
            if (height <= room)
                break;
        }
        if (title.fontSize <= smallest) {
            wrapped = wrappedLines(title, title.maxLines);
            height = keptWithin(title, wrapped, room);
            break;
        }
        title.fontSize = std::max(title.fontSize * kStep, smallest);
    }
    return placedIn(std::move(title), std::move(wrapped), height, top, bottom, anchor);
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

struct PlacedTitle
{
    PlacedLines title;
    PlacedLines caption;
};

// The space between a title and the caption under it.
double titleGap(const PlacedLines& caption)
{
    return caption.wrapped.isEmpty() ? 0 : 0.6 * caption.lines.fontSize;
}

// The cover and credits layouts: the caption stands on the bottom margin and the title on the
// caption, both inside margins of 0.14 × F.
PlacedTitle bottomBlock(const Slide& slide, double L, double F, double H)
{
    const double ts = sizeFactor(slide.titleSize);
    const double cs = sizeFactor(slide.captionSize);
    const bool captionColorSet = !slide.captionColor.isEmpty();
    const double m = F * 0.14;
    const double top = std::min(m, H / 2);
    const double bottom = std::max(H - m, H / 2);

    PlacedLines caption =
        fittedCaption({slide.caption.value_or(QString()), slide.captionFontName,
                       TextFontWeight::medium, F * 0.028 * cs,
                       withAlpha(SlideTextDrawing::legacyTextColor(slide.captionColor, "#FFFFFF"),
                                 captionColorSet ? 1.0 : 0.86),
                       m, L - 2 * m, 3, 1.45, 0},
                      top, bottom, Anchor::bottom);
    const double titleBottom =
        caption.wrapped.isEmpty() ? bottom : caption.box.top() - titleGap(caption);
    PlacedLines title = fittedTitle(
        {slide.title.isEmpty() ? QStringLiteral("Untitled") : slide.title, slide.titleFontName,
         TextFontWeight::bold, F * 0.072 * ts,
         SlideTextDrawing::legacyTextColor(slide.titleColor, "#FFFFFF"), m, L - 2 * m, 3, 1.08, 0},
        top, titleBottom, Anchor::bottom);
    return {std::move(title), std::move(caption)};
}

// The title layout: the title from a third of the height down, the caption from 0.64 of it,
// each kept above what lies under it and a bottom margin of 0.11 × F.
PlacedTitle editorialBlock(const Slide& slide, double L, double F, double H)
{
    const double ts = sizeFactor(slide.titleSize);
    const double cs = sizeFactor(slide.captionSize);
    const bool captionColorSet = !slide.captionColor.isEmpty();
    const double bottom = std::max(H - F * 0.11, H * 0.64);

    PlacedLines caption =
        fittedCaption({slide.caption.value_or(QString()), slide.captionFontName,
                       TextFontWeight::medium, F * 0.03 * cs,
                       withAlpha(SlideTextDrawing::legacyTextColor(slide.captionColor, "#111827"),
                                 captionColorSet ? 1.0 : 0.76),
                       L * 0.11, L * 0.28, 5, 1.4, 0},
                      H * 0.64, bottom, Anchor::top);
    const double titleBottom =
        caption.wrapped.isEmpty() ? bottom : caption.box.top() - titleGap(caption);
    PlacedLines title =
        fittedTitle({slide.title.isEmpty() ? QStringLiteral("Editorial") : slide.title,
                     slide.titleFontName, TextFontWeight::bold, F * 0.072 * ts,
                     SlideTextDrawing::legacyTextColor(slide.titleColor, "#111827"), L * 0.11,
                     L * 0.32, 4, 1.11, 0},
                    H * 0.33, titleBottom, Anchor::top);
    return {std::move(title), std::move(caption)};
}

std::optional<PlacedTitle> placedTitle(const Slide& slide, double L, double F, double H)
{
    switch (slide.layout) {
    case SlideLayout::cover:
    case SlideLayout::credits:
        return bottomBlock(slide, L, F, H);
    case SlideLayout::title:
        return editorialBlock(slide, L, F, H);
    default:
        return std::nullopt;
    }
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
    const std::optional<PlacedTitle> placed =
        placedTitle(slide, layoutWidth, fontReferenceWidth, height);
    if (!placed)
        return;
    drawWrapped(painter, placed->title.lines, placed->title.wrapped);
    drawWrapped(painter, placed->caption.lines, placed->caption.wrapped);
}

LayoutTextFrames layoutTextFrames(const Slide& slide, double layoutWidth, double fontReferenceWidth,
                                  double height)
{
    const std::optional<PlacedTitle> placed =
        placedTitle(slide, layoutWidth, fontReferenceWidth, height);
    if (!placed)
        return {};
    return {placed->title.box, placed->caption.box, placed->title.lines.fontSize,
            placed->title.wrapped, placed->caption.wrapped};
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
