/*
 * Builds, reads and writes slides, and keeps the one list that orders a slide's text, rich text,
 * shapes, media and icons together. Objects live in five separate lists, while the order holds
 * only references of kind and id, so the two can drift apart. Making, decoding and encoding a
 * slide therefore pass the order through sanitizedCanvasObjectOrder, which drops unknown and
 * repeated references and adds missing objects by kind, zIndex and id. The object lists must be in
 * place before that call. The last answer is remembered per thread and reused while the same list
 * buffers come in.
 */
#include "model/Slide.h"

#include <QSet>

#include <algorithm>
#include <numeric>
#include <tuple>
#include <vector>

#include "model/CanvasObjectKinds.h"
#include "model/ObjectIdTable.h"

namespace {

// UTF-16 order differs from scalar-value order only where a surrogate meets a unit at or above
// U+E000; shifting those two ranges makes a unit-wise comparison scalar-wise.
char16_t scalarOrderKey(char16_t unit)
{
    // This test must precede the surrogate one, which these units would also pass. U+E000 to
    // U+FFFF move down to 0xD800 to 0xF7FF, making room above them for the surrogates.
    if (unit >= 0xE000)
        return char16_t(unit - 0x800);
    // Surrogates move to 0xF800 to 0xFFFF, so no two units share a key. For example 0xD83D, the
    // first half of a pair, becomes 0xF83D and sorts after U+FFFD, whose key is 0xF7FD.
    if (unit >= 0xD800)
        return char16_t(unit + 0x2000);
    return unit;
}

// The first differing unit decides. If one string is the start of the other, the shorter comes
// first, and equal strings give false both ways, as a sort comparator must.
bool scalarLess(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = scalarOrderKey(a.at(i).unicode());
        const char16_t y = scalarOrderKey(b.at(i).unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// Ascending zIndex, ties by id in canonical string order; stable, so full ties keep list order.
template <class Object>
void appendSortedReferences(const QList<Object>& objects, CanvasObjectReferenceKind kind,
                            QList<CanvasObjectReference>& out)
{
    // The sort works on these small keys rather than on the objects, and each id is normalised
    // once instead of at every comparison.
    struct Key
    {
        qint64 zIndex;
        QString normalizedId;
        qsizetype index;
    };
    QList<Key> keys;
    keys.reserve(objects.size());
    // Composed and decomposed spellings of an id become equal here: "e" with a combining acute
    // matches the single letter U+00E9. Such objects tie when their zIndex is equal too, and stay
    // in list order.
    for (qsizetype i = 0; i < objects.size(); ++i)
        keys.append(
            Key{objects[i].zIndex, objects[i].id.normalized(QString::NormalizationForm_C), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.zIndex != b.zIndex)
            return a.zIndex < b.zIndex;
        return scalarLess(a.normalizedId, b.normalizedId);
    });
    // The reference takes the object's own id, not the normalised one, because references are
    // matched with objects by the id as stored.
    for (const Key& key : keys)
        out.append(CanvasObjectReference{kind, objects[key.index].id});
}

template <class Block> QSet<QString> idsOfVisibleNonEmptyText(const QList<Block>& blocks)
{
    QSet<QString> ids;
    for (const Block& block : blocks) {
        // Only a truly empty text is left out; a visible block holding nothing but spaces still
        // counts.
        if (block.isVisible && !block.text.isEmpty())
            ids.insert(block.id);
    }
    return ids;
}

// The objects of one kind by id, each id once, and whether the order holds it yet.
template <class Object> class PlacedObjects
{
public:
    // The flags are sized by the list, not by the number of distinct ids, because they are indexed
    // by an object's position. With repeated ids some flags are simply never set.
    explicit PlacedObjects(const QList<Object>& objects)
        : m_ids(objects)
        , m_placed(size_t(objects.size()), false)
    {}

    // Counts ids, not list entries. An order can name an id of one kind only once, so this is the
    // number of references a complete order holds for the kind.
    qsizetype count() const { return m_ids.size(); }
    void reset() { std::fill(m_placed.begin(), m_placed.end(), false); }

    // The lookup of ObjectIdTable, in its stages.
    size_t hashOf(QStringView id) const { return m_ids.hashOf(id); }
    void prefetchSlot(size_t hash) const { m_ids.prefetchSlot(hash); }
    void prefetchObject(size_t hash) const { m_ids.prefetchObject(hash); }
    qsizetype indexOf(QStringView id, size_t hash) const { return m_ids.indexOf(id, hash); }

    // True the first time the id at an index indexOf gave is placed.
    bool place(qsizetype index)
    {
        // A negative index stands for an id the slide doesn't have. Unknown and repeated
        // references get the same answer, since callers drop both.
        if (index < 0 || m_placed[size_t(index)])
            return false;
        m_placed[size_t(index)] = true;
        return true;
    }

private:
    ObjectIdTable<Object> m_ids;
    std::vector<bool> m_placed; // by the position of the id's first object
};

// Every object of a slide, and which of them an order has placed so far.
class SlidePlacement
{
public:
    // The lists are passed in the order of the tuple's elements; both must change together when a
    // kind is added.
    SlidePlacement(const QList<TextBlock>& textBlocks, const QList<RichTextBlock>& richTextBlocks,
                   const QList<ShapeOverlay>& shapeOverlays,
                   const QList<MediaOverlay>& mediaOverlays, const QList<IconOverlay>& iconOverlays)
        : m_objects(textBlocks, richTextBlocks, shapeOverlays, mediaOverlays, iconOverlays)
    {}

    qsizetype count() const
    {
        // Adds up the five tables, which gives the length of a complete order.
        return std::apply([](const auto&... objects) { return (objects.count() + ...); },
                          m_objects);
    }

    void reset()
    {
        std::apply([](auto&... objects) { (objects.reset(), ...); }, m_objects);
    }

    // Places the references in turn and tells placed(reference, newly) of each whether it was
    // placed now, until that returns false.
    template <class Placed>
    void place(const QList<CanvasObjectReference>& references, Placed placed)
    {
        // The work is split into two callbacks. The first picks the table for a reference's kind
        // and hands it over with the id to look up; the second gets the index found, marks the
        // object as placed and reports to the caller. Marking happens only in the second, so of
        // two equal references the earlier one wins.
        lookUpInStages(
            size_t(references.size()),
            [&](size_t i, const auto& look) {
                withKind(references[i].kind,
                         [&](auto& objects) { look(objects, references[i].id); });
            },
            [&](size_t i, auto& objects, qsizetype index) {
                // The caller's answer is passed on: false ends the walk and leaves the marks made
                // so far in place.
                return placed(references[i], objects.place(index));
            });
    }

private:
    // Turns a kind known at run time into a table of the matching type. The visitor must be
    // generic, as it is compiled for every object type.
    template <class Visit> void withKind(CanvasObjectReferenceKind kind, Visit visit)
    {
        visitCanvasObjectKind(kind, [&](auto row) {
            using Object = typename decltype(row)::ObjectType;
            // The table is found by its type, not its position, so each object type may appear in
            // the tuple only once; a second would not compile.
            visit(std::get<PlacedObjects<Object>>(m_objects));
        });
    }

    // In the order of the kind table's rows.
    std::tuple<PlacedObjects<TextBlock>, PlacedObjects<RichTextBlock>, PlacedObjects<ShapeOverlay>,
               PlacedObjects<MediaOverlay>, PlacedObjects<IconOverlay>>
        m_objects;
};

} // namespace

Slide Slide::make(QString id, QString title, std::optional<SlideRole> role,
                  std::optional<QString> caption, double titleSize, double captionSize,
                  QString titleColor, QString captionColor, std::optional<QString> titleFontName,
                  std::optional<QString> captionFontName, SlideLayout layout, qint64 span,
                  std::optional<QString> assetId, SlideSourceType sourceType,
                  SlideBackground background, QList<CollageCell> cells,
                  std::optional<QString> collagePreset, QList<TextBlock> textBlocks,
                  QList<RichTextBlock> richTextBlocks, QList<ShapeOverlay> shapeOverlays,
                  QList<IconOverlay> iconOverlays, QList<MediaOverlay> mediaOverlays,
                  QList<CanvasObjectGroup> objectGroups,
                  const std::optional<QList<CanvasObjectReference>>& canvasObjectOrder,
                  CropSettings crop, double overlay, WatermarkMode watermarkMode,
                  std::optional<WatermarkSettings> localWatermark, ImageLook imageLook,
                  SlideTiming timing, std::optional<BorderSettings> border)
{
    // Arguments are taken by value and moved into the slide, so a caller that hands over
    // temporaries pays for no copies. After its line below, a moved parameter must not be read
    // again.
    Slide slide;
    slide.id = std::move(id);
    slide.title = std::move(title);
    slide.role = role;
    slide.caption = std::move(caption);
    slide.titleSize = titleSize;
    slide.captionSize = captionSize;
    slide.titleColor = std::move(titleColor);
    slide.captionColor = std::move(captionColor);
    slide.titleFontName = std::move(titleFontName);
    slide.captionFontName = std::move(captionFontName);
    slide.layout = layout;
    slide.span = span;
    slide.assetId = std::move(assetId);
    slide.sourceType = sourceType;
    slide.background = std::move(background);
    slide.cells = std::move(cells);
    slide.collagePreset = std::move(collagePreset);
    slide.textBlocks = std::move(textBlocks);
    slide.richTextBlocks = std::move(richTextBlocks);
    slide.shapeOverlays = std::move(shapeOverlays);
    slide.iconOverlays = std::move(iconOverlays);
    slide.mediaOverlays = std::move(mediaOverlays);
    slide.objectGroups = std::move(objectGroups);
    // Reads the lists from the slide, because the parameters of the same names have been moved
    // from by now. Keep this after the five list assignments, or the order would be checked
    // against empty lists and lose its references.
    slide.canvasObjectOrder =
        sanitizedCanvasObjectOrder(canvasObjectOrder, slide.textBlocks, slide.richTextBlocks,
                                   slide.shapeOverlays, slide.mediaOverlays, slide.iconOverlays);
    slide.crop = crop;
    slide.overlay = overlay;
    slide.watermarkMode = watermarkMode;
    slide.localWatermark = std::move(localWatermark);
    slide.imageLook = std::move(imageLook);
    slide.timing = std::move(timing);
    slide.border = std::move(border);
    return slide;
}

// Builds an order from the lists alone, for slides without a stored one and for objects a stored
// one misses. The kind comes first and zIndex ranks only within it: a shape with zIndex 9 still
// precedes a text block with zIndex 0.
QList<CanvasObjectReference> Slide::legacyCanvasObjectOrder(
    const QList<TextBlock>& textBlocks, const QList<RichTextBlock>& richTextBlocks,
    const QList<ShapeOverlay>& shapeOverlays, const QList<MediaOverlay>& mediaOverlays,
    const QList<IconOverlay>& iconOverlays)
{
    QList<CanvasObjectReference> order;
    order.reserve(textBlocks.size() + richTextBlocks.size() + shapeOverlays.size() +
                  mediaOverlays.size() + iconOverlays.size());
    // The sequence of these calls is the result's order of kinds, and it differs from the order of
    // the parameters. Rearranging them would reorder every slide that relies on this fallback.
    appendSortedReferences(shapeOverlays, CanvasObjectReferenceKind::shapeOverlay, order);
    appendSortedReferences(iconOverlays, CanvasObjectReferenceKind::iconOverlay, order);
    appendSortedReferences(mediaOverlays, CanvasObjectReferenceKind::mediaOverlay, order);
    appendSortedReferences(textBlocks, CanvasObjectReferenceKind::textBlock, order);
    appendSortedReferences(richTextBlocks, CanvasObjectReferenceKind::richTextBlock, order);
    return order;
}

namespace {

// Keeps the stored sequence as far as it is valid, then adds what is missing. With text blocks a
// and b and a shape s, a stored order of a, an unknown shape and a again keeps only the first a;
// the fallback order s, a, b then adds s and b, giving a, s, b.
QList<CanvasObjectReference>
sanitizedOrderOf(const std::optional<QList<CanvasObjectReference>>& order,
                 const QList<TextBlock>& textBlocks, const QList<RichTextBlock>& richTextBlocks,
                 const QList<ShapeOverlay>& shapeOverlays, const QList<MediaOverlay>& mediaOverlays,
                 const QList<IconOverlay>& iconOverlays)
{
    // Every object of the slide, and whether the result holds it yet: one lookup per reference.
    SlidePlacement placement(textBlocks, richTextBlocks, shapeOverlays, mediaOverlays,
                             iconOverlays);
    const qsizetype count = placement.count();
    // Most stored orders are sound already: then they are shared as they are, not copied
    // reference by reference.
    if (order && order->size() == count) {
        // As many references as objects, each newly placed, must cover every object, so no
        // separate search for missing ones is needed. Starting from true also lets an empty order
        // pass for a slide without objects.
        bool sound = true;
        placement.place(*order, [&sound](const CanvasObjectReference&, bool placed) {
            // Returning the same flag stops at the first bad reference, so sound holds the verdict
            // on the last reference looked at.
            sound = placed;
            return placed;
        });
        if (sound)
            return *order;
        // The failed trial has already marked the references before the bad one. Without clearing
        // them, both passes below would refuse those objects and the result would lose them.
        placement.reset();
    }

    QList<CanvasObjectReference> result;
    result.reserve(count);
    // Unlike the trial above, this goes on after a bad reference, so one stale entry doesn't cost
    // the valid ones behind it.
    const auto append = [&result](const CanvasObjectReference& reference, bool placed) {
        if (placed)
            result.append(reference);
        return true;
    };
    if (order)
        placement.place(*order, append);
    // A stored order that places every object needs no sorting for the rest, as there is none.
    if (result.size() == count)
        return result;
    // This list names every object again, but those placed from the stored order are still marked
    // and are skipped. Both passes must share one placement for that reason.
    placement.place(Slide::legacyCanvasObjectOrder(textBlocks, richTextBlocks, shapeOverlays,
                                                   mediaOverlays, iconOverlays),
                    append);
    return result;
}

} // namespace

QList<CanvasObjectReference> Slide::sanitizedCanvasObjectOrder(
    const std::optional<QList<CanvasObjectReference>>& order, const QList<TextBlock>& textBlocks,
    const QList<RichTextBlock>& richTextBlocks, const QList<ShapeOverlay>& shapeOverlays,
    const QList<MediaOverlay>& mediaOverlays, const QList<IconOverlay>& iconOverlays)
{
    // One redraw asks for a slide's order many times; the last answer on this thread is kept
    // with the very lists it came from, which cannot change while it holds them.
    struct Memo
    {
        // Copying a QList shares its buffer and counts another holder, so keeping these costs
        // little. It also means that the next change to one of the slide's lists detaches it into
        // a new buffer, which is what makes the comparison below notice the edit.
        std::optional<QList<CanvasObjectReference>> order;
        QList<TextBlock> textBlocks;
        QList<RichTextBlock> richTextBlocks;
        QList<ShapeOverlay> shapeOverlays;
        QList<MediaOverlay> mediaOverlays;
        QList<IconOverlay> iconOverlays;
        // Absent until the first call on a thread. A fresh memo, with no order and empty lists,
        // could otherwise match an empty slide without having an answer.
        std::optional<QList<CanvasObjectReference>> result;
    };
    // One entry per thread needs no lock. It holds a single slide's lists, so a caller alternating
    // between two slides computes the order each time.
    thread_local Memo memo;
    // Presence is compared first, so memo.order is dereferenced only when both orders exist.
    const bool sameOrder =
        order.has_value() == memo.order.has_value() && (!order || order->isSharedWith(*memo.order));
    // This compares buffers, not contents. Equal lists in separate buffers miss and are worked out
    // again, which costs time but gives the same order. Every input of the computation must be
    // tested here; one left out would let a stale order through.
    if (memo.result && sameOrder && textBlocks.isSharedWith(memo.textBlocks) &&
        richTextBlocks.isSharedWith(memo.richTextBlocks) &&
        shapeOverlays.isSharedWith(memo.shapeOverlays) &&
        mediaOverlays.isSharedWith(memo.mediaOverlays) &&
        iconOverlays.isSharedWith(memo.iconOverlays))
        return *memo.result;
    QList<CanvasObjectReference> result = sanitizedOrderOf(
        order, textBlocks, richTextBlocks, shapeOverlays, mediaOverlays, iconOverlays);
    // Inputs and result are replaced together, so the memo never pairs an answer with other lists.
    memo =
        Memo{order, textBlocks, richTextBlocks, shapeOverlays, mediaOverlays, iconOverlays, result};
    return result;
}

QList<CanvasObjectReference> Slide::sanitizedCanvasObjectOrder() const
{
    // Leaves the slide as it is; normalizeCanvasObjectOrder is the one that stores the result.
    return sanitizedCanvasObjectOrder(canvasObjectOrder, textBlocks, richTextBlocks, shapeOverlays,
                                      mediaOverlays, iconOverlays);
}

void Slide::normalizeCanvasObjectOrder()
{
    canvasObjectOrder = sanitizedCanvasObjectOrder();
}

// Cuts the order in two just before the first text that has something to show. For a shape, a
// hidden text block, a visible one and an icon, the first part is the shape and the hidden block,
// the second the visible block and the icon.
CanvasObjectOrderSegments Slide::canvasObjectOrderSegmentsAtFirstVisibleText() const
{
    const QList<CanvasObjectReference> order = sanitizedCanvasObjectOrder();
    // The two kinds keep separate sets because a reference is identified by kind and id together;
    // the same id may occur in both.
    const QSet<QString> visibleText = idsOfVisibleNonEmptyText(textBlocks);
    const QSet<QString> visibleRichText = idsOfVisibleNonEmptyText(richTextBlocks);
    for (qsizetype i = 0; i < order.size(); ++i) {
        const CanvasObjectReference& reference = order[i];
        const bool qualifies = (reference.kind == CanvasObjectReferenceKind::textBlock &&
                                visibleText.contains(reference.id)) ||
                               (reference.kind == CanvasObjectReferenceKind::richTextBlock &&
                                visibleRichText.contains(reference.id));
        // The qualifying text opens the second part. If it is first in the order, the first part
        // is empty.
        if (qualifies)
            return CanvasObjectOrderSegments{order.first(i), order.sliced(i)};
    }
    // Without any visible text the whole order is the first part and the second is empty.
    return CanvasObjectOrderSegments{order, {}};
}

SlideLayoutPreset slideLayoutPresetFor(const Slide& slide)
{
    return slideLayoutPresetFor(slide.layout, slide.sourceType, slide.collagePreset);
}

Slide JsonCodec<Slide>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    Slide slide;
    slide.id = reader.required<QString>("id");
    slide.title = reader.required<QString>("title");
    slide.role = reader.optional<SlideRole>("role");
    slide.caption = reader.optional<QString>("caption");
    // Written out here rather than taken from a default-built slide, so these fallbacks don't
    // follow the initialisers of Slide.
    slide.titleSize = reader.valueOr<double>("titleSize", 100);
    slide.captionSize = reader.valueOr<double>("captionSize", 100);
    slide.titleColor = reader.valueOr<QString>("titleColor", QString());
    slide.captionColor = reader.valueOr<QString>("captionColor", QString());
    slide.titleFontName = reader.optional<QString>("titleFontName");
    slide.captionFontName = reader.optional<QString>("captionFontName");
    slide.layout = reader.required<SlideLayout>("layout");
    slide.span = reader.required<qint64>("span");
    slide.assetId = reader.optional<QString>("assetId");
    slide.sourceType = reader.required<SlideSourceType>("sourceType");
    slide.background = reader.required<SlideBackground>("background");
    slide.cells = reader.required<QList<CollageCell>>("cells");
    slide.collagePreset = reader.optional<QString>("collagePreset");
    slide.textBlocks = reader.required<QList<TextBlock>>("textBlocks");
    // This list and the four after it may be missing and are then empty, whereas the cells and
    // plain text blocks are required.
    slide.richTextBlocks = reader.valueOr<QList<RichTextBlock>>("richTextBlocks", {});
    slide.shapeOverlays = reader.valueOr<QList<ShapeOverlay>>("shapeOverlays", {});
    slide.iconOverlays = reader.valueOr<QList<IconOverlay>>("iconOverlays", {});
    slide.mediaOverlays = reader.valueOr<QList<MediaOverlay>>("mediaOverlays", {});
    slide.objectGroups = reader.valueOr<QList<CanvasObjectGroup>>("objectGroups", {});
    // Must follow the reading of all five object lists, since the order is checked against them. A
    // file without an order gets the fallback order here, so a decoded slide starts with a
    // complete one.
    slide.canvasObjectOrder = Slide::sanitizedCanvasObjectOrder(
        reader.optional<QList<CanvasObjectReference>>("canvasObjectOrder"), slide.textBlocks,
        slide.richTextBlocks, slide.shapeOverlays, slide.mediaOverlays, slide.iconOverlays);
    slide.crop = reader.valueOr<CropSettings>("crop", CropSettings{});
    slide.overlay = reader.valueOr<double>("overlay", 0);
    slide.watermarkMode = reader.required<WatermarkMode>("watermarkMode");
    slide.localWatermark = reader.optional<WatermarkSettings>("localWatermark");
    slide.imageLook = reader.required<ImageLook>("imageLook");
    slide.timing = reader.required<SlideTiming>("timing");
    slide.border = reader.optional<BorderSettings>("border");
    return slide;
}

QJsonValue JsonCodec<Slide>::encode(const Slide& slide)
{
    // Fields that decoding reads as optional go through setOptional; the rest are written even
    // when empty or equal to their fallback. A key added here needs its counterpart in decode.
    JsonObjectWriter writer;
    writer.set("id", slide.id);
    writer.set("title", slide.title);
    writer.setOptional("role", slide.role);
    writer.setOptional("caption", slide.caption);
    writer.set("titleSize", slide.titleSize);
    writer.set("captionSize", slide.captionSize);
    writer.set("titleColor", slide.titleColor);
    writer.set("captionColor", slide.captionColor);
    writer.setOptional("titleFontName", slide.titleFontName);
    writer.setOptional("captionFontName", slide.captionFontName);
    writer.set("layout", slide.layout);
    writer.set("span", slide.span);
    writer.setOptional("assetId", slide.assetId);
    writer.set("sourceType", slide.sourceType);
    writer.set("background", slide.background);
    writer.set("cells", slide.cells);
    writer.setOptional("collagePreset", slide.collagePreset);
    writer.set("textBlocks", slide.textBlocks);
    writer.set("richTextBlocks", slide.richTextBlocks);
    writer.set("shapeOverlays", slide.shapeOverlays);
    writer.set("iconOverlays", slide.iconOverlays);
    writer.set("mediaOverlays", slide.mediaOverlays);
    writer.set("objectGroups", slide.objectGroups);
    // Written in its corrected form, not as stored, because the object lists may have changed
    // since the order was last normalised. The slide being saved is not altered.
    writer.set("canvasObjectOrder", slide.sanitizedCanvasObjectOrder());
    writer.set("crop", slide.crop);
    writer.set("overlay", slide.overlay);
    writer.set("watermarkMode", slide.watermarkMode);
    writer.setOptional("localWatermark", slide.localWatermark);
    writer.set("imageLook", slide.imageLook);
    writer.set("timing", slide.timing);
    writer.setOptional("border", slide.border);
    return writer.object();
}
