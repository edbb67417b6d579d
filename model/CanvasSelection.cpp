/*
 * Builds, compares and stores canvas selections, single ones and ordered sets. A selection is
 * stored as one line of three parts, and a set as such lines joined by line feeds; escaping the
 * ids keeps both separators unambiguous. Reading does not fail: what cannot be understood becomes
 * a none selection, which the set then drops. Mapping between selection kinds and object kinds
 * goes through the kinds table, and sets built from outside data pass through
 * uniqueObjectSelections.
 */
#include "model/CanvasSelection.h"

#include <QByteArray>
#include <QSet>

#include "model/CanvasObjectKinds.h"
#include "model/CanvasObjectLookup.h"
#include "model/JsonCoding.h"
#include "model/Slide.h"

namespace {

using Kind = CanvasSelection::Kind;

// Has two words more than the table of object kinds, none and collageCell. The words are the first
// part of a stored selection, so changing one makes older stored values read as none.
const EnumRawEntry<Kind> kKindTable[] = {
    {Kind::none, "none"},
    {Kind::collageCell, "collageCell"},
    {Kind::textBlock, "textBlock"},
    {Kind::richTextBlock, "richTextBlock"},
    {Kind::shapeOverlay, "shapeOverlay"},
    {Kind::mediaOverlay, "mediaOverlay"},
    {Kind::iconOverlay, "iconOverlay"},
};

bool needsEscape(QChar c)
{
    // The percent sign must be escaped too: an id that really contains "%7C" is stored as "%257C",
    // and would otherwise come back as "|".
    return c == u'%' || c == u'|' || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString encodedId(const QString& id)
{
    QString out;
    out.reserve(id.size());
    for (const QChar c : id) {
        if (!needsEscape(c)) {
            out += c;
            continue;
        }
        out += u'%';
        // Padding to two digits matters because the decoder reads two hex digits after each
        // percent sign. A line feed, code 0x0A, gives "A" and becomes "%0A"; a bar becomes "%7C".
        out += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    }
    return out;
}

QString decodedId(QStringView part)
{
    if (!part.contains(u'%'))
        return part.toString();
    // Going through UTF-8 bytes lets characters outside ASCII, which encodedId leaves as they are,
    // survive next to the escapes.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part.toUtf8()));
}

template <class Object> bool containsId(const QList<Object>& objects, const QString& id)
{
    for (const Object& object : objects)
        if (object.id == id)
            return true;
    return false;
}

} // namespace

QString rawValue(CanvasSelection::Kind kind)
{
    return enumToRaw(kKindTable, kind);
}

std::optional<CanvasSelection::Kind> canvasSelectionKindFromRawValue(QStringView raw)
{
    return enumFromRaw(kKindTable, raw);
}

QList<CanvasSelection::Kind> allCanvasSelectionKinds()
{
    return enumAllCases(kKindTable);
}

CanvasSelection CanvasSelection::collageCell(QString slideId, QString cellId)
{
    return CanvasSelection{Kind::collageCell, std::move(slideId), std::move(cellId)};
}

CanvasSelection CanvasSelection::object(CanvasObjectReferenceKind kind, QString slideId,
                                        QString objectId)
{
    // The two enumerations do not line up, as textBlock is 0 among object kinds and 2 among
    // selection kinds, so the kind is looked up rather than cast.
    return CanvasSelection{canvasObjectKindInfo(kind).selectionKind, std::move(slideId),
                           std::move(objectId)};
}

CanvasSelection CanvasSelection::object(const CanvasObjectReference& reference, QString slideId)
{
    return object(reference.kind, std::move(slideId), reference.id);
}

bool CanvasSelection::isObject() const
{
    return objectKind().has_value();
}

std::optional<CanvasObjectReferenceKind> CanvasSelection::objectKind() const
{
    // Empty for none and collageCell, since no row of the kinds table names them. isObject and
    // objectReference rest on this.
    return canvasObjectKind(kind);
}

std::optional<CanvasObjectReference> CanvasSelection::objectReference() const
{
    if (const auto objectKind = this->objectKind())
        return CanvasObjectReference{*objectKind, objectId};
    return std::nullopt;
}

std::optional<QString> CanvasSelection::storageValue() const
{
    if (kind == Kind::none)
        return std::nullopt;
    // An empty id still leaves its bar in place: a text block with an empty object id on slide
    // "s1" gives "textBlock|s1|", which reads back as three parts.
    return rawValue(kind) + u'|' + encodedId(slideId) + u'|' + encodedId(objectId);
}

CanvasSelection CanvasSelection::fromStorageValue(const std::optional<QString>& storageValue)
{
    if (!storageValue || storageValue->isEmpty())
        return none();
    // Splitting comes before decoding, so an escaped bar inside an id cannot add a part. A split
    // yields at least one part, which makes first() below valid.
    const QList<QStringView> parts = QStringView(*storageValue).split(u'|');
    const std::optional<Kind> kind = canvasSelectionKindFromRawValue(parts.first());
    // The word "none" is refused although the table knows it, and so is a fourth part:
    // "textBlock|a|b|c" gives none. The size test also guards parts[1] and parts[2] below.
    if (!kind || *kind == Kind::none || parts.size() != 3)
        return none();
    return CanvasSelection{*kind, decodedId(parts[1]), decodedId(parts[2])};
}

std::optional<QString> CanvasSelection::idFor(Kind wanted,
                                              const std::optional<QString>& slideId) const
{
    // Without a slide id there is no match, even when the kind is right. The public id accessors
    // all go through this test.
    if (kind != wanted || !slideId || *slideId != this->slideId)
        return std::nullopt;
    return objectId;
}

std::optional<QString> CanvasSelection::cellId(const std::optional<QString>& slideId) const
{
    return idFor(Kind::collageCell, slideId);
}

std::optional<QString> CanvasSelection::textBlockId(const std::optional<QString>& slideId) const
{
    return idFor(Kind::textBlock, slideId);
}

std::optional<QString> CanvasSelection::richTextBlockId(const std::optional<QString>& slideId) const
{
    return idFor(Kind::richTextBlock, slideId);
}

std::optional<QString> CanvasSelection::shapeOverlayId(const std::optional<QString>& slideId) const
{
    return idFor(Kind::shapeOverlay, slideId);
}

std::optional<QString> CanvasSelection::mediaOverlayId(const std::optional<QString>& slideId) const
{
    return idFor(Kind::mediaOverlay, slideId);
}

std::optional<QString> CanvasSelection::iconOverlayId(const std::optional<QString>& slideId) const
{
    return idFor(Kind::iconOverlay, slideId);
}

std::optional<QString> CanvasSelection::idOfKind(CanvasObjectReferenceKind kind,
                                                 const std::optional<QString>& slideId) const
{
    return idFor(canvasObjectKindInfo(kind).selectionKind, slideId);
}

bool CanvasSelection::exists(const Slide& slide) const
{
    // The slide id is compared first because the same object id may occur on another slide.
    if (kind == Kind::none || slideId != slide.id)
        return false;
    // Cells have no row in the kinds table, so they are searched apart from the object lists.
    if (kind == Kind::collageCell)
        return containsId(slide.cells, objectId);
    const std::optional<CanvasObjectReferenceKind> object = objectKind();
    // The left side guards the dereference: the visit runs only when the selection names an object
    // kind.
    return object && visitCanvasObjectKind(*object, [&](auto row) {
               return decltype(row)::find(slide, objectId) != nullptr;
           });
}

bool CanvasSelection::operator==(const CanvasSelection& other) const
{
    if (kind != other.kind)
        return false;
    // Leftover ids on a none selection do not count, so two none selections are equal whatever ids
    // they hold.
    return kind == Kind::none || (slideId == other.slideId && objectId == other.objectId);
}

size_t qHash(const CanvasSelection& selection, size_t seed) noexcept
{
    // Must match operator==: equal selections need equal hashes, so the ids are left out for none.
    // Hashing them would let equal values land apart in a QSet.
    if (selection.kind == CanvasSelection::Kind::none)
        return qHashMulti(seed, static_cast<int>(selection.kind));
    return qHashMulti(seed, static_cast<int>(selection.kind), selection.slideId,
                      selection.objectId);
}

std::optional<QString> CanvasObjectSelectionSet::storageValue() const
{
    QStringList lines;
    for (const CanvasSelection& selection : selections)
        if (const std::optional<QString> line = selection.storageValue())
            lines.append(*line);
    // A set that is empty or holds only none selections is stored as absent, not as an empty
    // string.
    if (lines.isEmpty())
        return std::nullopt;
    // A line feed inside an id is escaped as "%0A", so each line holds exactly one selection.
    return lines.join(u'\n');
}

CanvasObjectSelectionSet
CanvasObjectSelectionSet::fromStorageValue(const std::optional<QString>& storageValue)
{
    if (!storageValue || storageValue->isEmpty())
        return {};
    QList<CanvasSelection> parsed;
    // A line that does not parse turns into a none selection here and is dropped by
    // uniqueObjectSelections below, together with cells and repeats. One bad line thus does not
    // cost the others.
    for (const QStringView line : QStringView(*storageValue).split(u'\n', Qt::SkipEmptyParts))
        parsed.append(CanvasSelection::fromStorageValue(line.toString()));
    return {uniqueObjectSelections(parsed)};
}

CanvasObjectSelectionSet
CanvasObjectSelectionSet::removingInvalidSelections(const Slide* slide) const
{
    if (!slide)
        return {};
    QList<CanvasSelection> kept;
    // A collage cell can pass this test when it is on the slide, but the normalising below still
    // removes it.
    for (const CanvasSelection& selection : selections)
        if (selection.exists(*slide))
            kept.append(selection);
    return {uniqueObjectSelections(kept)};
}

QList<CanvasObjectReference> CanvasObjectSelectionSet::objectReferences(const Slide& slide) const
{
    QList<CanvasObjectReference> references;
    for (const CanvasSelection& selection : selections) {
        // References carry no slide id, so members of other slides must be left out here;
        // afterwards they could not be told apart.
        if (selection.slideId != slide.id)
            continue;
        if (const std::optional<CanvasObjectReference> reference = selection.objectReference())
            references.append(*reference);
    }
    return references;
}

CanvasObjectSelectionSet CanvasObjectSelectionSet::objectGroup(const CanvasObjectGroup& group,
                                                               const Slide& slide,
                                                               const CanvasObjectLookup& lookup)
{
    QList<CanvasSelection> members;
    // Existence is answered by the lookup, while the slide gives only its id. The lookup must
    // therefore be built from this same slide and be up to date, or members are kept or dropped
    // wrongly.
    for (const CanvasObjectReference& reference : lookup.validReferences(group.members))
        members.append(CanvasSelection::object(reference, slide.id));
    return {uniqueObjectSelections(members)};
}

QList<CanvasSelection>
CanvasObjectSelectionSet::uniqueObjectSelections(const QList<CanvasSelection>& selections)
{
    QList<CanvasSelection> unique;
    QSet<CanvasSelection> seen;
    for (const CanvasSelection& selection : selections) {
        // The first occurrence keeps its place, so the primary member stays first if it is an
        // object. From A, a cell, B, A the result is A, B.
        if (!selection.isObject() || seen.contains(selection))
            continue;
        seen.insert(selection);
        unique.append(selection);
    }
    return unique;
}
