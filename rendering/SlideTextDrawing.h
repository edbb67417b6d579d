#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "model/RichTextBlock.h"
#include "model/TextBlock.h"
#include "rendering/TextFonts.h"

class AttributedString;
class AttributedTextLayout;

// Drawing of text blocks and rich-text blocks, and the text helpers of slide titles and
// captions. The painter's user space is the canvas area in points, origin at its top-left
// corner, y down; `size` is that area (for a multi-panel slide all panels together) and
// fontReferenceWidth one panel's width. The caller skips hidden and empty blocks.
namespace SlideTextDrawing {

// Top-aligned at frame.y: the block grows downwards by its measured height, whatever the
// stored frame height. Positive rotation turns it counter-clockwise about the centre of that
// measured rectangle. The block's opacity lives in its text colour.
void drawFreeTextBlock(QPainter& painter, const TextBlock& block, QSizeF size,
                       double fontReferenceWidth);
void drawRichTextBlock(QPainter& painter, const RichTextBlock& block, QSizeF size,
                       double fontReferenceWidth);

// The rectangle a text of this measured height occupies: (frame.x × W, frame.y × H,
// max(frame.width × W, 1), height).
QRectF textRect(const UnitRect& frame, QSizeF size, double measuredHeight);
// Where drawFreeTextBlock may paint a block without an effect: its glyphs and its frame's
// width, turned with it. None for a block with an effect, which reaches past its glyphs in
// its own way. Uses the installed layout cache when there is one.
std::optional<QRectF> plainTextPaintBounds(const TextBlock& block, QSizeF size,
                                           double fontReferenceWidth);

QFont font(const std::optional<QString>& family, double size, TextFontWeight weight);
int fontManagerWeight(TextFontWeight weight);

// The colour, else the fallback, else white.
QColor legacyTextColor(const QString& colorHex, const QString& fallbackHex);

// Words (split at any white space) filled greedily into lines no wider than maxWidth, a word
// too wide for any line standing alone; beyond maxLines the last kept line loses its last two
// characters and ends in "…".
QStringList wrappedLines(const QString& text, const QFont& font, double maxWidth, int maxLines);
// The same, with the width of a candidate line measured by `width`.
QStringList wrappedLines(const QString& text, const std::function<double(const QString&)>& width,
                         double maxWidth, int maxLines);

// While one is alive on its thread, frosted-glass text reads `image`, lying over `drawRect` of
// the painter's user space, instead of what the painter's device holds so far. A null image
// draws the glass without a picture behind it.
class ScopedBackdrop
{
public:
    ScopedBackdrop(const QImage& image, QRectF drawRect);
    ~ScopedBackdrop();
    ScopedBackdrop(const ScopedBackdrop&) = delete;
    ScopedBackdrop& operator=(const ScopedBackdrop&) = delete;

    const QImage image;
    const QRectF drawRect;

private:
    const ScopedBackdrop* m_previous;
};

// Layouts of text blocks kept from one drawing of a slide to the next, so a redraw lays out
// only the text that changed. Main use: the live canvas preview, redrawn on every edit.
class TextLayoutCache
{
public:
    TextLayoutCache();
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // Drops every layout, e.g. when the fonts on the system change.
    void clear();
    int layoutCount() const;

private:
    friend class ScopedTextLayoutCache;
    friend const AttributedTextLayout* cachedLayout(TextLayoutCache&, const AttributedString&,
                                                    double);
    struct Entries;
    std::unique_ptr<Entries> m_entries;
};

// The cache's layout of the string at that width, laid out now if it holds none.
const AttributedTextLayout* cachedLayout(TextLayoutCache& cache, const AttributedString& string,
                                         double width);

// While one is alive on its thread, text drawing reuses the cache's layout of an equal string
// at an equal width; layouts not drawn while it was alive are dropped when it ends.
class ScopedTextLayoutCache
{
public:
    explicit ScopedTextLayoutCache(TextLayoutCache& cache);
    ~ScopedTextLayoutCache();
    ScopedTextLayoutCache(const ScopedTextLayoutCache&) = delete;
    ScopedTextLayoutCache& operator=(const ScopedTextLayoutCache&) = delete;

    TextLayoutCache& cache;

private:
    const ScopedTextLayoutCache* m_previous;
};

} // namespace SlideTextDrawing
