/*
 * Remembers computed text hit geometry so that an unchanged block need not be laid out again. A
 * key copies the block's content, frame and style along with the slide id and canvas measures, so
 * an edit to one of these leads to a new entry and no explicit invalidation is needed. Both block
 * kinds build their key through one shared constructor, and geometry() calls the caller's function
 * only when the key is not found.
 */
#include "canvas/CanvasTextHitGeometry.h"

namespace {

// Mixes in a 1 before a present value, so that an unset option and a stored 0 feed the hash
// differently.
size_t hashOptional(const std::optional<double>& value, size_t seed)
{
    return value ? qHashMulti(seed, 1, *value) : qHash(0, seed);
}

} // namespace

// Any style field that comes to affect the layout has to be copied here too; otherwise changing it
// would still find the old geometry.
CanvasTextHitGeometryCache::TextStyleSignature::TextStyleSignature(const TextStyle& style)
    : fontName(style.fontName)
    , fontSize(style.fontSize)
    , fontWeight(style.fontWeight)
    , lineHeight(style.lineHeight)
    , letterSpacing(style.letterSpacing)
    , alignment(style.alignment)
{}

// Options stay unset instead of being filled from the base style, which has its own place in the
// key.
CanvasTextHitGeometryCache::RichTextRunSignature::RichTextRunSignature(const RichTextRun& run)
    : location(run.range.location)
    , length(run.range.length)
    , fontName(run.style.fontName)
    , fontSize(run.style.fontSize)
    , fontWeight(run.style.fontWeight)
    , isItalic(run.style.isItalic)
    , isUnderlined(run.style.isUnderlined)
    , letterSpacing(run.style.letterSpacing)
{}

// The style is a separate argument because plain blocks call it style and rich ones baseStyle.
// Runs stay empty here; the rich text constructor adds them afterwards. The kind keeps a plain and
// a rich block with the same id apart.
template <class Block>
CanvasTextHitGeometryCache::Key::Key(CanvasHitTargetKind kind_, const Block& block,
                                     const TextStyle& style_, const QString& slideId_, QSizeF size,
                                     double fontReferenceWidth_)
    : kind(kind_)
    , slideId(slideId_)
    , objectId(block.id)
    , canvasWidth(size.width())
    , canvasHeight(size.height())
    , fontReferenceWidth(fontReferenceWidth_)
    , text(block.text)
    , frame(block.frame)
    , widthMode(block.widthMode)
    , rotationDegrees(block.rotationDegrees)
    , style(style_)
{}

CanvasTextHitGeometryCache::Key::Key(const TextBlock& block, const QString& slideId_, QSizeF size,
                                     double fontReferenceWidth_)
    : Key(CanvasHitTargetKind::textBlock, block, block.style, slideId_, size, fontReferenceWidth_)
{}

CanvasTextHitGeometryCache::Key::Key(const RichTextBlock& block, const QString& slideId_,
                                     QSizeF size, double fontReferenceWidth_)
    : Key(CanvasHitTargetKind::richTextBlock, block, block.baseStyle, slideId_, size,
          fontReferenceWidth_)
{
    runs.reserve(block.runs.size());
    for (const RichTextRun& run : block.runs)
        runs.append(RichTextRunSignature(run));
}

size_t qHash(const CanvasTextHitGeometryCache::Key& key, size_t seed) noexcept
{
    // Each call takes the previous result as its seed, so all groups of fields count. Equal keys
    // must hash alike, so only fields that take part in key equality may be added.
    size_t h = qHashMulti(seed, int(key.kind), key.slideId, key.objectId, key.canvasWidth,
                          key.canvasHeight, key.fontReferenceWidth, key.text);
    h = qHashMulti(h, key.frame.x, key.frame.y, key.frame.width, key.frame.height,
                   int(key.widthMode), key.rotationDegrees);
    h = qHashMulti(h, key.style.fontName.value_or(QString()), key.style.fontSize,
                   key.style.fontWeight, key.style.lineHeight, key.style.letterSpacing,
                   int(key.style.alignment));
    for (const auto& run : key.runs) {
        h = qHashMulti(h, run.location, run.length, run.fontName.value_or(QString()));
        h = hashOptional(run.fontSize, h);
        h = hashOptional(run.fontWeight, h);
        h = hashOptional(run.letterSpacing, h);
        // Three states become three numbers: unset is 0, false is 1 and true is 2.
        h = qHashMulti(h, run.isItalic.has_value() ? 1 + int(*run.isItalic) : 0,
                       run.isUnderlined.has_value() ? 1 + int(*run.isUnderlined) : 0);
    }
    return h;
}

// A limit of zero or less is raised to 1, so the latest result is kept.
CanvasTextHitGeometryCache::CanvasTextHitGeometryCache(qsizetype maximumEntryCount)
    : m_maximumEntryCount(std::max<qsizetype>(maximumEntryCount, 1))
{}

CanvasTextHitGeometry
CanvasTextHitGeometryCache::geometry(const Key& key,
                                     const std::function<CanvasTextHitGeometry()>& compute)
{
    if (!m_storage.isEmpty()) {
        const auto found = m_storage.constFind(key);
        if (found != m_storage.constEnd())
            return found.value();
    }
    // Runs before the cache is touched, so an exception from compute leaves the stored entries as
    // they were. The result must depend only on what the key holds, since later calls with an
    // equal key get this copy. With a limit of 2 and two entries stored, a third key clears both
    // and leaves one entry.
    const CanvasTextHitGeometry computed = compute();
    if (m_storage.size() >= m_maximumEntryCount)
        m_storage.clear(); // no recency order: a full cache starts again
    m_storage.insert(key, computed);
    return computed;
}
