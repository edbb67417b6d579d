#include "rendering/SlideTextDrawing.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QTextBoundaryFinder>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "rendering/AttributedTextLayout.h"
#include "rendering/ColorParsing.h"
#include "rendering/RichTextAttributedStringBuilder.h"
#include "rendering/TextEffectRenderer.h"

namespace {

// What the painter's device holds so far, and where that lies in user space, for the effects
// that show the backdrop through the text.
struct Backdrop
{
    QImage image;
    QRectF drawRect;
};

thread_local const SlideTextDrawing::ScopedBackdrop* installedBackdrop = nullptr;
thread_local const SlideTextDrawing::ScopedTextLayoutCache* installedLayoutCache = nullptr;

std::optional<Backdrop> backdropSnapshot(QPainter& painter)
{
    if (installedBackdrop) {
        if (installedBackdrop->image.isNull())
            return std::nullopt;
        return Backdrop{installedBackdrop->image, installedBackdrop->drawRect};
    }
    auto* image = dynamic_cast<QImage*>(painter.device());
    if (!image || image->isNull())
        return std::nullopt;
    bool invertible = false;
    const QTransform toUser = painter.deviceTransform().inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    return Backdrop{image->copy(), toUser.mapRect(QRectF(image->rect()))};
}

// The string laid out at the frame's width: the installed cache's layout, else one laid out into
// `own`.
const AttributedTextLayout& frameLayout(const AttributedString& string, const UnitRect& frame,
                                        QSizeF size, std::optional<AttributedTextLayout>& own)
{
    const double layoutWidth = std::max(frame.width * size.width(), 1.0);
    const AttributedTextLayout* cached =
        installedLayoutCache
            ? SlideTextDrawing::cachedLayout(installedLayoutCache->cache, string, layoutWidth)
            : nullptr;
    if (cached)
        return *cached;
    own.emplace(string, layoutWidth);
    return *own;
}

void drawText(QPainter& painter, const AttributedString& string, TextEffect effect,
              const UnitRect& frame, double rotationDegrees, QSizeF size, double fontSize)
{
    // Laid out once: the same layout gives the height and is drawn.
    std::optional<AttributedTextLayout> ownLayout;
    const AttributedTextLayout& layout = frameLayout(string, frame, size, ownLayout);
    const QRectF rect =
        SlideTextDrawing::textRect(frame, size, std::max(std::ceil(layout.height()), 1.0));

    std::optional<Backdrop> backdrop;
    if (effect == TextEffect::frostedGlass)
        backdrop = backdropSnapshot(painter);

    painter.save();
    if (rotationDegrees != 0 && std::isfinite(rotationDegrees)) {
        // y grows downwards here, so a counter-clockwise turn is a negative angle.
        painter.translate(rect.center());
        painter.rotate(-rotationDegrees);
        painter.translate(-rect.center());
    }
    TextEffectRenderer::draw(painter, string, layout, effect, rect, fontSize, 1,
                             backdrop ? &backdrop->image : nullptr,
                             backdrop ? std::optional<QSizeF>(size) : std::nullopt,
                             backdrop ? std::optional<QRectF>(backdrop->drawRect) : std::nullopt);
    painter.restore();
}

// A text or rich text block, drawn at its model font size.
template <class Block>
void drawTextBlock(QPainter& painter, const Block& block, double modelFontSize, QSizeF size,
                   double fontReferenceWidth)
{
    const AttributedString string =
        RichTextAttributedStringBuilder::attributedString(block, fontReferenceWidth, true);
    drawText(painter, string, block.effect, block.frame, block.rotationDegrees, size,
             TextFonts::scaledFontSize(modelFontSize, fontReferenceWidth));
}

QString withoutLastCharacters(const QString& line, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    finder.toEnd();
    qsizetype cut = line.size();
    for (int i = 0; i < count && cut > 0; ++i)
        cut = std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    return line.left(cut);
}

} // namespace

namespace SlideTextDrawing {

struct TextLayoutCache::Entries
{
    struct Entry
    {
        AttributedString string;
        double width = 0;
        std::unique_ptr<AttributedTextLayout> layout;
        bool used = false;
    };
    std::vector<Entry> entries;
};

TextLayoutCache::TextLayoutCache()
    : m_entries(std::make_unique<Entries>())
{}

TextLayoutCache::~TextLayoutCache() = default;

void TextLayoutCache::clear()
{
    m_entries->entries.clear();
}

int TextLayoutCache::layoutCount() const
{
    return int(m_entries->entries.size());
}

const AttributedTextLayout* cachedLayout(TextLayoutCache& cache, const AttributedString& string,
                                         double width)
{
    auto& entries = cache.m_entries->entries;
    for (auto& entry : entries) {
        if (entry.width == width && entry.string == string) {
            entry.used = true;
            return entry.layout.get();
        }
    }
    entries.push_back({string, width, std::make_unique<AttributedTextLayout>(string, width), true});
    return entries.back().layout.get();
}

ScopedTextLayoutCache::ScopedTextLayoutCache(TextLayoutCache& cache)
    : cache(cache)
    , m_previous(installedLayoutCache)
{
    for (auto& entry : cache.m_entries->entries)
        entry.used = false;
    installedLayoutCache = this;
}

ScopedTextLayoutCache::~ScopedTextLayoutCache()
{
    installedLayoutCache = m_previous;
    auto& entries = cache.m_entries->entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const auto& entry) { return !entry.used; }),
                  entries.end());
}

ScopedBackdrop::ScopedBackdrop(const QImage& image, QRectF drawRect)
    : image(image)
    , drawRect(drawRect)
    , m_previous(installedBackdrop)
{
    installedBackdrop = this;
}

ScopedBackdrop::~ScopedBackdrop()
{
    installedBackdrop = m_previous;
}

QRectF textRect(const UnitRect& frame, QSizeF size, double measuredHeight)
{
    return QRectF(frame.x * size.width(), frame.y * size.height(),
                  std::max(frame.width * size.width(), 1.0), measuredHeight);
}

void drawFreeTextBlock(QPainter& painter, const TextBlock& block, QSizeF size,
                       double fontReferenceWidth)
{
    drawTextBlock(painter, block, block.style.fontSize, size, fontReferenceWidth);
}

std::optional<QRectF> plainTextPaintBounds(const TextBlock& block, QSizeF size,
                                           double fontReferenceWidth)
{
    if (block.effect != TextEffect::none)
        return std::nullopt;
    const AttributedString string =
        RichTextAttributedStringBuilder::attributedString(block, fontReferenceWidth, true);
    // As drawText lays it out.
    std::optional<AttributedTextLayout> ownLayout;
    const AttributedTextLayout& layout = frameLayout(string, block.frame, size, ownLayout);
    const QRectF rect = textRect(block.frame, size, std::max(std::ceil(layout.height()), 1.0));
    QRectF ink = rect;
    double largest = TextFonts::scaledFontSize(block.style.fontSize, fontReferenceWidth);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        ink |= run.boundingRect().translated(rect.topLeft());
        largest = std::max(largest, run.rawFont().pixelSize());
    }
    // Slanted and swashed glyphs reach a little past their boxes; two pixels of smoothing.
    const double room = 0.25 * largest + 2;
    ink.adjust(-room, -room, room, room);
    const double degrees = block.rotationDegrees;
    if (degrees != 0 && std::isfinite(degrees)) {
        QTransform turn;
        turn.translate(rect.center().x(), rect.center().y());
        turn.rotate(-degrees);
        turn.translate(-rect.center().x(), -rect.center().y());
        ink = turn.mapRect(ink);
    }
    if (!std::isfinite(ink.x()) || !std::isfinite(ink.y()) || !std::isfinite(ink.width()) ||
        !std::isfinite(ink.height()))
        return std::nullopt;
    return ink;
}

void drawRichTextBlock(QPainter& painter, const RichTextBlock& block, QSizeF size,
                       double fontReferenceWidth)
{
    drawTextBlock(painter, block, block.baseStyle.fontSize, size, fontReferenceWidth);
}

QFont font(const std::optional<QString>& family, double size, TextFontWeight weight)
{
    return TextFonts::font(family, size, weight);
}

int fontManagerWeight(TextFontWeight weight)
{
    return TextFonts::fontManagerWeight(weight);
}

QColor legacyTextColor(const QString& colorHex, const QString& fallbackHex)
{
    if (const std::optional<QColor> color = ColorParsing::fromHex(colorHex))
        return *color;
    return ColorParsing::fromHex(fallbackHex).value_or(QColor(Qt::white));
}

QStringList wrappedLines(const QString& text, const QFont& font, double maxWidth, int maxLines)
{
    const QFontMetricsF metrics(font, TextFonts::layoutDevice());
    return wrappedLines(
        text, [&](const QString& line) { return metrics.horizontalAdvance(line); }, maxWidth,
        maxLines);
}

QStringList wrappedLines(const QString& text, const std::function<double(const QString&)>& width,
                         double maxWidth, int maxLines)
{
    QStringList words;
    QString word;
    for (QChar c : text) {
        if (c.isSpace()) {
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);

    QStringList lines;
    QString current;
    for (const QString& next : words) {
        const QString candidate = current.isEmpty() ? next : current + u' ' + next;
        if (width(candidate) > maxWidth && !current.isEmpty()) {
            lines.append(current);
            current = next;
        } else {
            current = candidate;
        }
    }
    if (!current.isEmpty())
        lines.append(current);

    if (lines.size() <= maxLines)
        return lines;
    if (maxLines <= 0)
        return {};
    lines = lines.mid(0, maxLines);
    lines.last() = withoutLastCharacters(lines.last(), 2) + QChar(0x2026);
    return lines;
}

} // namespace SlideTextDrawing
