/*
 * Measures laid-out text and finds how far its ink reaches above and below the line box. Both
 * layout overloads go through cachedLayout, which looks up a textual key and, on a miss, builds
 * the attributed string, measures it and stores the result. For line heights below 1, measuring
 * draws the text into a bitmap and searches its rows, with the glyph boxes as fallback. The key
 * has to cover every input of that path: a new style property that changes the layout but is not
 * in the key would return stale sizes.
 */
#include "canvas/TextBlockPreviewTypography.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "model/CostAwareCache.h"
#include "model/ValueClamping.h"
#include "rendering/AttributedTextLayout.h"
#include "rendering/RichTextAttributedStringBuilder.h"

namespace {

// Ordinary text is scanned at most 384 pixels on its longer side; a huge text may go below the
// usual 0.25 floor so that the bitmap never exceeds 4,096 pixels on a side.
constexpr double kInkScanSide = 384;
constexpr double kInkScanMinimumScale = 0.25;
constexpr double kInkScanMaximumSide = 4096;

CostAwareCache<QString, TextBlockPreviewTypography::Layout>& layoutCache()
{
    // Built on the first call and shared by every caller in the process.
    static CostAwareCache<QString, TextBlockPreviewTypography::Layout> cache(
        TextBlockPreviewTypography::kLayoutCacheLimit);
    return cache;
}

void appendText(QString& key, const QString& text)
{
    // The text "ab" becomes "2:ab", so a '|' or ';' inside a text cannot be mistaken for the end
    // of a field. The length counts UTF-16 units, as QString does.
    key += QString::number(text.size());
    key += u':';
    key += text;
}

QString alignmentWord(TextAlignment alignment)
{
    return rawValue(alignment);
}

QString styleKey(const QString& text, const TextStyle& style, double width,
                 double fontReferenceWidth)
{
    using TextBlockPreviewTypography::keyNumber;
    QString key;
    // The extra 96 characters are room for the other fields; a longer key simply grows.
    key.reserve(text.size() + 96);
    appendText(key, text);
    key += u'|';
    // A style without a font name is keyed like one with an empty name, as "0:".
    appendText(key, style.fontName.value_or(QString()));
    key += u'|';
    key += keyNumber(width);
    key += u'|';
    key += keyNumber(fontReferenceWidth);
    key += u'|';
    key += keyNumber(style.fontSize);
    key += u'|';
    key += keyNumber(style.fontWeight);
    key += u'|';
    key += keyNumber(style.lineHeight);
    key += u'|';
    key += keyNumber(style.letterSpacing);
    key += u'|';
    appendText(key, style.colorHex);
    key += u'|';
    key += alignmentWord(style.alignment);
    return key;
}

QString optionalNumber(const std::optional<double>& value)
{
    // An unset value leaves its field empty, which keyNumber never does, so unset and 0 stay
    // apart.
    return value ? TextBlockPreviewTypography::keyNumber(*value) : QString();
}

QString optionalFlag(const std::optional<bool>& value)
{
    // Three states need three spellings: unset is empty and thus differs from an explicit false.
    if (!value)
        return QString();
    return *value ? QStringLiteral("true") : QStringLiteral("false");
}

TextBlockPreviewTypography::Layout measure(const AttributedString& string, double width,
                                           double lineHeight)
{
    using namespace TextBlockPreviewTypography;
    const AttributedTextLayout text(string, width);
    Layout result;
    result.lineFragmentSize = QSizeF(std::max(std::ceil(text.naturalWidth()), 1.0),
                                     std::max(std::ceil(text.height()), 1.0));
    const double laidOutWidth = result.lineFragmentSize.width();
    // Lines set tighter than their natural height let glyphs reach outside the line box, so the
    // ink itself is searched for. From 1 upwards the line box serves as the extent, which saves
    // drawing a bitmap.
    if (lineHeight < 1.0) {
        if (const std::optional<QRectF> ink =
                inkVerticalBounds(string, width, result.lineFragmentSize.height())) {
            // Rounded outwards so that no inked row is cut: ink from -3.4 to 41.2 gives a top of
            // -4 and a height of 42 + 4 = 46.
            const double top = std::floor(ink->top());
            result.visualBounds =
                QRectF(0, top, laidOutWidth, std::max(std::ceil(ink->bottom()) - top, 1.0));
        } else {
            result.visualBounds = glyphVerticalBounds(string, result.lineFragmentSize, width);
        }
    } else {
        result.visualBounds = QRectF(QPointF(0, 0), result.lineFragmentSize);
    }
    return result;
}

template <class Block>
TextBlockPreviewTypography::Layout cachedLayout(const Block& block, const TextStyle& style,
                                                double width, double fontReferenceWidth)
{
    // Built before the attributed string, so a hit costs neither string building nor text layout.
    const QString key =
        TextBlockPreviewTypography::layoutCacheKey(block, width, fontReferenceWidth);
    if (std::optional<TextBlockPreviewTypography::Layout> hit = layoutCache().value(key))
        return *hit;
    const AttributedString string =
        RichTextAttributedStringBuilder::attributedString(block, fontReferenceWidth, false);
    const TextBlockPreviewTypography::Layout result = measure(string, width, style.lineHeight);
    // Each layout is stored at the same cost of 1, however long its text.
    layoutCache().store(result, key, 1);
    return result;
}

bool isInked(const uchar* pixel)
{
    // One channel above 2 is enough, so the byte order of the pixel does not matter; values up to
    // 2 are ignored as traces of antialiasing.
    return pixel[0] > 2 || pixel[1] > 2 || pixel[2] > 2 || pixel[3] > 2;
}

} // namespace

namespace TextBlockPreviewTypography {

QString keyNumber(double value)
{
    // NaN and the infinities have no integer to round to, so they get words of their own before
    // the multiplication.
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Widths of 100.001 and 100.004 both give "10000" and share a layout, while 100.006 gives
    // "10001".
    return QString::number(roundedSaturatedInteger(value * 100));
}

QString layoutCacheKey(const TextBlock& block, double width, double fontReferenceWidth)
{
    return styleKey(block.text, block.style, width, fontReferenceWidth);
}

QString layoutCacheKey(const RichTextBlock& block, double width, double fontReferenceWidth)
{
    return styleKey(block.text, block.baseStyle, width, fontReferenceWidth) + u'|' +
           runsCacheKey(block.runs);
}

QString runsCacheKey(const QList<RichTextRun>& runs)
{
    // Fields keep their commas even when unset, so position tells them apart: a run at 0 of length
    // 5 that sets only a weight of 700 reads "0:5,,,70000,,,,". The order of the runs is part of
    // the key.
    QString key;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const RichTextRun& run = runs.at(i);
        if (i > 0)
            key += u';';
        key += QString::number(run.range.location);
        key += u':';
        key += QString::number(run.range.length);
        key += u',';
        if (run.style.fontName)
            appendText(key, *run.style.fontName);
        key += u',';
        key += optionalNumber(run.style.fontSize);
        key += u',';
        key += optionalNumber(run.style.fontWeight);
        key += u',';
        key += optionalFlag(run.style.isItalic);
        key += u',';
        key += optionalFlag(run.style.isUnderlined);
        key += u',';
        if (run.style.colorHex)
            appendText(key, *run.style.colorHex);
        key += u',';
        key += optionalNumber(run.style.letterSpacing);
    }
    return key;
}

Layout layout(const TextBlock& block, double width, double fontReferenceWidth)
{
    return cachedLayout(block, block.style, width, fontReferenceWidth);
}

Layout layout(const RichTextBlock& block, double width, double fontReferenceWidth)
{
    return cachedLayout(block, block.baseStyle, width, fontReferenceWidth);
}

QSizeF textKitLineFragmentSize(const AttributedString& string, double width)
{
    // Empty text takes the whole width at height 1, whereas other text reports its natural width.
    if (string.length() == 0)
        return QSizeF(std::max(std::ceil(width), 1.0), 1);
    const AttributedTextLayout text(string, std::max(width, 1.0));
    return QSizeF(std::max(std::ceil(text.naturalWidth()), 1.0),
                  std::max(std::ceil(text.height()), 1.0));
}

double maxFontSize(const AttributedString& string)
{
    double largest = 8.0;
    for (const AttributedSpan& span : string.spans())
        if (span.attributes.font)
            largest = std::max(largest, span.attributes.font->pointSizeF());
    return largest;
}

std::optional<QRectF> inkVerticalBounds(const AttributedString& string, double width,
                                        double lineFragmentHeight)
{
    if (string.length() == 0 || !std::isfinite(width) || !std::isfinite(lineFragmentHeight))
        return std::nullopt;
    // Room above and below the line box, since ink may lie outside it: a largest font of 20 points
    // gives 24 on each side.
    const double pad = std::max(std::ceil(maxFontSize(string) * 1.2), 12.0);
    const double areaHeight = 2 * pad + lineFragmentHeight;
    const double longer = std::max({areaHeight, width, 1.0});
    // A longer side of 768 scales by 0.5 to 384 pixels, and one of 2000 is held at 0.25, giving
    // 500. At 20,000 the next line lowers the scale to 0.2048, giving 4,096. Small text is never
    // enlarged.
    double scale = std::min(std::max(kInkScanSide / longer, kInkScanMinimumScale), 1.0);
    scale = std::min(scale, kInkScanMaximumSide / longer);
    const int pixelWidth = int(std::clamp(std::ceil(width * scale), 1.0, kInkScanMaximumSide));
    const int pixelHeight =
        int(std::clamp(std::ceil(areaHeight * scale), 1.0, kInkScanMaximumSide));

    QImage bitmap(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.setDotsPerMeterX(2835); // 72 dpi: one point is one pixel at scale 1
    bitmap.setDotsPerMeterY(2835);
    bitmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the rows are read, so all drawing has reached
        // the bitmap by then.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        // Drawn pad points down, so ink above the top of the text still lands inside the bitmap.
        AttributedTextLayout(string, width).draw(painter, QPointF(0, pad));
    }

    const int bytesPerPixel = std::max(bitmap.depth() / 8, 1);
    int first = -1;
    int last = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            // One inked pixel settles a row, so the scan moves on to the next; first keeps the
            // topmost such row and last the lowest.
            if (isInked(row + x * bytesPerPixel)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    if (first < 0)
        return std::nullopt;
    // Converts rows back to points and takes off the padding. Rows 10 to 29 at scale 0.5 with a
    // pad of 24 give y = 20 - 24 = -4 and a height of 20 / 0.5 = 40.
    return QRectF(0, first / scale - pad, width, (last - first + 1) / scale);
}

QRectF glyphVerticalBounds(const AttributedString& string, QSizeF lineFragmentSize, double width)
{
    if (string.length() == 0)
        return QRectF(QPointF(0, 0), lineFragmentSize);
    const AttributedTextLayout text(string, std::max(width, 1.0));
    QRectF glyphs;
    for (const QGlyphRun& run : text.glyphRuns())
        glyphs = glyphs.united(run.boundingRect());
    // Nothing was united, or only empty boxes, so the line box stands in.
    if (glyphs.isNull())
        return QRectF(QPointF(0, 0), lineFragmentSize);
    // The extent can only grow beyond the line box: glyphs from -3.2 to 38 in a box 40 high give y
    // = -4 and a height of 44.
    const double top = std::min(std::floor(glyphs.top()), 0.0);
    const double bottom = std::max(std::ceil(glyphs.bottom()), lineFragmentSize.height());
    return QRectF(0, top, lineFragmentSize.width(), std::max(bottom - top, 1.0));
}

void clearLayoutCache()
{
    layoutCache().removeAll();
}

qsizetype layoutCacheCount()
{
    return layoutCache().count();
}

} // namespace TextBlockPreviewTypography
