/*
 * Builds the rows of the objects panel from a slide: one item per object that can be found, with
 * its title, detail, symbol, states and possible moves. The rowTraits overloads supply what
 * differs by kind, makeItem turns that into an item, and itemFound joins the two with a lookup
 * passed in as a functor. Building all rows uses an index and then numbers the default titles;
 * building a single row searches the slide's lists and leaves the titles unnumbered.
 */
#include "BrelvoMac/ObjectsPanel/SlideObjectPanelItem.h"

#include <QHash>

#include "canvas/SlideObjectIndex.h"
#include "model/CanvasObjectKinds.h"
#include "model/TextUtilities.h"

namespace {

struct RowTraits
{
    QString fallbackValue;
    QString fallback;
    QString detail;
    QString systemImage;
    bool valueIsContent = false; // a text's own words, never numbered
};

template <typename Object> const Object* findObject(const QList<Object>& objects, const QString& id)
{
    for (const Object& object : objects) {
        if (object.id == id)
            return &object;
    }
    return nullptr;
}

// A slide's objects by id for building all its rows at once; the first object of an id
// answers, as findObject does.
class ObjectIndex
{
public:
    explicit ObjectIndex(const Slide& slide)
        : m_index(slide)
    {}

    // The list goes unused, since the index finds by type and id; it is there so that itemFound
    // can call this and LinearSearch alike.
    template <class Object> const Object* operator()(const QList<Object>&, const QString& id) const
    {
        return m_index.template find<Object>(id);
    }

private:
    SlideObjectIndex m_index;
};

// For a single row, where building an index over the whole slide would cost more than one search.
struct LinearSearch
{
    template <typename Object>
    const Object* operator()(const QList<Object>& objects, const QString& id) const
    {
        return findObject(objects, id);
    }
};

QString mediaKindName(MediaOverlayKind kind)
{
    switch (kind) {
    case MediaOverlayKind::image:
        return QStringLiteral("Image Overlay");
    case MediaOverlayKind::gif:
        return QStringLiteral("GIF Overlay");
    case MediaOverlayKind::sticker:
        return QStringLiteral("Sticker Overlay");
    }
    return {};
}

QString mediaKindSymbol(MediaOverlayKind kind)
{
    switch (kind) {
    case MediaOverlayKind::image:
        return QStringLiteral("photo");
    case MediaOverlayKind::gif:
        return QStringLiteral("play.rectangle");
    case MediaOverlayKind::sticker:
        return QStringLiteral("sparkles.rectangle.stack");
    }
    return QStringLiteral("photo");
}

template <typename Object>
SlideObjectPanelItem makeItem(const Object& object, const CanvasObjectReference& reference,
                              const Slide& slide, const RowTraits& traits)
{
    SlideObjectPanelItem item;
    // The kind is part of the row id, so two objects of different kinds that share an id still get
    // separate rows.
    item.id = rawValue(reference.kind) + QLatin1Char(':') + object.id;
    item.reference = reference;
    item.selection = CanvasSelection::object(reference.kind, slide.id, object.id);
    item.title =
        SlideObjectPanelItem::objectTitle(object.objectName, traits.fallbackValue, traits.fallback);
    const QString cleanedFallback = cleanedObjectName(traits.fallbackValue);
    item.defaultTitle = cleanedFallback.isEmpty() ? traits.fallback : cleanedFallback;
    // A name that is empty after cleaning counts as no name, so objectName, when set, always holds
    // text to show.
    if (object.objectName) {
        const QString name = cleanedObjectName(*object.objectName);
        if (!name.isEmpty())
            item.objectName = name;
    }
    // Marks the title for numbering. Named objects are left out, and so are texts shown by their
    // own words, but an empty text block falls back to its kind's name and is numbered like the
    // rest.
    if (!item.objectName && (!traits.valueIsContent || cleanedFallback.isEmpty()))
        item.numberedName = item.defaultTitle;
    item.detail = traits.detail;
    item.systemImage = traits.systemImage;
    item.isVisible = object.isVisible;
    item.isLocked = object.isLocked;
    return item;
}

// What a row of each kind shows without a name of its own.
RowTraits rowTraits(const TextBlock& block)
{
    return {block.text, QStringLiteral("Text Block"), QStringLiteral("Text Block"),
            QStringLiteral("textformat"), true};
}

RowTraits rowTraits(const RichTextBlock& block)
{
    return {block.text, QStringLiteral("Rich Text Block"), QStringLiteral("Rich Text Block"),
            QStringLiteral("textformat.alt"), true};
}

RowTraits rowTraits(const ShapeOverlay& shape)
{
    const QString name = displayName(shape.kind);
    return {name, name, QStringLiteral("Shape"), QStringLiteral("square.on.square")};
}

RowTraits rowTraits(const MediaOverlay& media)
{
    const QString name = mediaKindName(media.kind);
    return {name, name, media.assetId, mediaKindSymbol(media.kind)};
}

RowTraits rowTraits(const IconOverlay& icon)
{
    return {icon.symbolName, QStringLiteral("Icon"), displayName(icon.provider),
            QStringLiteral("sparkle")};
}

// Looks the object up in the list of its kind and gives no row if it is missing. The index counts
// from the back: of three objects, index 2 is in front and cannot move forward, index 0 is at the
// back and cannot move backward.
template <class Find>
std::optional<SlideObjectPanelItem> itemFound(const CanvasObjectReference& reference,
                                              const Slide& slide, qsizetype globalIndex,
                                              qsizetype globalCount, const Find& find)
{
    std::optional<SlideObjectPanelItem> row = visitCanvasObjectKind(
        reference.kind, [&](auto kind) -> std::optional<SlideObjectPanelItem> {
            const auto* object = find(decltype(kind)::objects(slide), reference.id);
            if (!object)
                return std::nullopt;
            return makeItem(*object, reference, slide, rowTraits(*object));
        });
    if (row) {
        row->canMoveForward = globalIndex < globalCount - 1;
        row->canMoveBackward = globalIndex > 0;
    }
    return row;
}

} // namespace

// Line breaks become spaces so that a title fits on one line: "Title\nTwo" gives "Title Two".
QString cleanedObjectName(const QString& text)
{
    QString joined = text;
    joined.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return trimmedWhitespaceAndNewlines(joined);
}

QList<SlideObjectPanelItem> SlideObjectPanelItem::items(const Slide& slide)
{
    const QList<CanvasObjectReference> order = slide.sanitizedCanvasObjectOrder();
    const ObjectIndex objects(slide);
    QList<SlideObjectPanelItem> rows;
    rows.reserve(order.size());
    // The order runs from back to front and the panel shows the front first, so it is walked from
    // its end. Skipped objects still count in the positions passed on.
    for (qsizetype index = order.size() - 1; index >= 0; --index) {
        if (auto row = itemFound(order[index], slide, index, order.size(), objects))
            rows.append(std::move(*row));
    }
    numberDefaultTitles(rows);
    return rows;
}

void SlideObjectPanelItem::numberDefaultTitles(QList<SlideObjectPanelItem>& rows)
{
    QHash<QString, int> counts;
    // Counts from the back-most row, so an object added in front does not renumber those behind
    // it. Three unnamed text blocks without words read, from the front, "Text Block 3", "Text
    // Block 2" and "Text Block".
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->numberedName.isEmpty())
            continue;
        const int number = ++counts[row->numberedName];
        row->defaultTitle =
            number == 1 ? row->numberedName : row->numberedName + u' ' + QString::number(number);
        // Overwriting the title loses no name, because numberedName is set only on rows without
        // one.
        row->title = row->defaultTitle;
    }
}

std::optional<SlideObjectPanelItem>
SlideObjectPanelItem::item(const CanvasObjectReference& reference, const Slide& slide,
                           qsizetype globalIndex, qsizetype globalCount)
{
    return itemFound(reference, slide, globalIndex, globalCount, LinearSearch{});
}

// Takes the first that has text after cleaning: the object's name, then the fallback value. The
// last resort is returned as given.
QString SlideObjectPanelItem::objectTitle(const std::optional<QString>& objectName,
                                          const QString& fallbackValue, const QString& fallback)
{
    if (objectName) {
        const QString name = cleanedObjectName(*objectName);
        if (!name.isEmpty())
            return name;
    }
    const QString value = cleanedObjectName(fallbackValue);
    return value.isEmpty() ? fallback : value;
}

CanvasObjectDeletionTargets SlideObjectPanelItem::deletionTargets() const
{
    CanvasObjectDeletionTargets targets;
    targets.ids(reference.kind).insert(reference.id);
    return targets;
}
