/*
 * Keeps the library of reusable components and puts component or clipboard objects on slides. A
 * component is captured from an object group as copies of its members, so later edits to the
 * library and to slides do not affect each other. Inserting and pasting share one path: read the
 * slide's ids and its order, work out a single offset for all objects, append the copies, then
 * place them on top and group them. The order has to be read before the first copy is appended.
 * Component names are chosen through ComponentNames, which remembers the names it has given out.
 */
#include "model/ProjectMutationsComponents.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "model/CanvasObjectLookup.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsObjects.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsSupport.h"
#include "model/TextUtilities.h"
#include "model/ValueClamping.h"

namespace ProjectMutations {

namespace {

// No objects means there was nothing to capture, whether the slide or group was not found or too
// few members were left; the other fields are filled in only together with the objects.
struct GroupCapture
{
    bool pruned = false; // the group was stale and the slide's groups were pruned
    std::optional<QList<CanvasComponentObject>> objects;
    CanvasComponentSource source;
    QString groupName;
};

// The group's valid members as component objects, two at least.
GroupCapture captureGroup(const QString& groupId, const QString& slideId, ProjectEnvelope& envelope)
{
    // The envelope is writable because a group with fewer than two valid members is pruned on the
    // way, so a call that captures nothing may still change the slide.
    GroupCapture capture;
    const Slide* slide = slideForReading(envelope, slideId);
    if (!slide)
        return capture;
    const qsizetype groupIndex = indexOfId(slide->objectGroups, groupId);
    if (groupIndex < 0)
        return capture;
    const CanvasObjectGroup& group = slide->objectGroups.at(groupIndex);
    const CanvasObjectLookup lookup(*slide);
    const QList<CanvasObjectReference> members = lookup.validReferences(group.members);
    if (members.size() < 2) {
        // The slide and group were read from the envelope that is changed here, so neither is used
        // after this call.
        pruneObjectGroups(slideId, envelope);
        capture.pruned = true;
        return capture;
    }
    // Members may be listed in any order (the objects panel lists them front first); the
    // component keeps the stacking they had.
    QList<CanvasComponentObject> objects;
    for (const CanvasObjectReference& member : inCanvasOrder(members, *slide)) {
        if (std::optional<CanvasComponentObject> object = lookup.componentObject(member))
            objects.append(std::move(*object));
    }
    // The lookup may give no object for a member, so the minimum of two is checked again on what
    // was really collected.
    if (objects.size() < 2)
        return capture;
    capture.objects = std::move(objects);
    capture.source = CanvasComponentSource{slide->id, group.id, group.name};
    capture.groupName = group.name;
    return capture;
}

UnitRect frameOf(const CanvasComponentObject& object)
{
    return std::visit([](const auto& payload) { return payload.frame; }, object.payload());
}

// Gives the object its new id, frame and z-index on the slide, appends it to its kind's list and
// returns its reference.
CanvasObjectReference appendInsertedObject(const CanvasComponentObject& object,
                                           ComponentPlacementOffset offset,
                                           QHash<CanvasObjectReferenceKind, QSet<QString>>& ids,
                                           Slide& slide)
{
    const CanvasObjectReferenceKind kind = object.kind();
    // The reference pairs kind with id, so the new id is chosen against the ids of the object's
    // own kind.
    QSet<QString>& taken = ids[kind];
    return std::visit(
        [&](auto copy) {
            using Row = CanvasObjectKindRowOf<decltype(copy)>;
            auto& list = Row::objects(slide);
            copy.id = nextObjectId(QString::fromLatin1(canvasObjectKindInfo(kind).idPrefix), taken);
            copy.frame.x += offset.dx;
            copy.frame.y += offset.dy;
            // A provisional place at the end of the kind's list; placeOnTop renumbers it to the
            // position in the canvas order.
            copy.zIndex = list.size();
            tidyCopiedObject(copy);
            taken.insert(copy.id);
            // Taken before the move, which leaves the copy's id unspecified.
            const QString id = copy.id;
            list.append(std::move(copy));
            return CanvasObjectReference{kind, id};
        },
        object.payload());
}

// The slide's object ids by kind, for minting ids that are free in every kind.
QHash<CanvasObjectReferenceKind, QSet<QString>> objectIdsByKind(const Slide& slide)
{
    QHash<CanvasObjectReferenceKind, QSet<QString>> ids;
    ids[CanvasObjectReferenceKind::textBlock] = idsOf(slide.textBlocks);
    ids[CanvasObjectReferenceKind::richTextBlock] = idsOf(slide.richTextBlocks);
    ids[CanvasObjectReferenceKind::shapeOverlay] = idsOf(slide.shapeOverlays);
    ids[CanvasObjectReferenceKind::mediaOverlay] = idsOf(slide.mediaOverlays);
    ids[CanvasObjectReferenceKind::iconOverlay] = idsOf(slide.iconOverlays);
    return ids;
}

// The inserted objects go above the slide's others, in the order they came.
void placeOnTop(const QList<CanvasObjectReference>& inserted, QList<CanvasObjectReference> order,
                Slide& slide)
{
    // The given order must be the sanitized one from before the insertion. It then holds no entry
    // for a deleted object whose kind and id a new object may have received, and appending the new
    // references puts them last, which is the front.
    normalizeObjectZIndexes(slide);
    order.append(inserted);
    slide.canvasObjectOrder = Slide::sanitizedCanvasObjectOrder(
        order, slide.textBlocks, slide.richTextBlocks, slide.shapeOverlays, slide.mediaOverlays,
        slide.iconOverlays);
    synchronizeCanvasObjectZIndexes(slide.canvasObjectOrder, slide);
}

} // namespace

// The name is the first one that is not blank: the given name, the group's name, then a numbered
// default. A given or group name is not made unique, so two components may share one.
std::optional<QString> createComponentFromObjectGroup(const QString& groupId,
                                                      const QString& slideId,
                                                      const std::optional<QString>& name,
                                                      ProjectEnvelope& envelope)
{
    GroupCapture capture = captureGroup(groupId, slideId, envelope);
    if (!capture.objects)
        return std::nullopt;

    CanvasComponentLibrary& library = envelope.state.project.componentLibrary;
    const QString id = nextComponentId(idsOf(library.components));
    QString chosenName = name ? trimmedWhitespaceAndNewlines(*name) : QString();
    if (chosenName.isEmpty())
        chosenName = trimmedWhitespaceAndNewlines(capture.groupName);
    if (chosenName.isEmpty())
        chosenName = defaultComponentName(library);
    library.components.append(
        CanvasComponent{id, chosenName, std::move(*capture.objects), capture.source});
    return id;
}

void renameComponent(const QString& id, const QString& name, ProjectEnvelope& envelope)
{
    // A blank name is ignored and the old one stays. The new name is not compared with those of
    // other components.
    const QString trimmed = trimmedWhitespaceAndNewlines(name);
    const qsizetype index =
        indexOfId(std::as_const(envelope.state.project.componentLibrary.components), id);
    if (index < 0 || trimmed.isEmpty())
        return;
    envelope.state.project.componentLibrary.components[index].name = trimmed;
}

std::optional<QString> duplicateComponent(const QString& id, ProjectEnvelope& envelope)
{
    CanvasComponentLibrary& library = envelope.state.project.componentLibrary;
    const qsizetype index = indexOfId(std::as_const(library.components), id);
    if (index < 0)
        return std::nullopt;
    CanvasComponent copy = library.components.at(index);
    // Both id and name are worked out before the copy is appended, so they are compared with the
    // library as it stands. Objects and source are carried over unchanged.
    copy.id = nextComponentId(idsOf(library.components));
    copy.name = duplicateComponentName(copy.name, library);
    library.components.append(copy);
    return copy.id;
}

void removeComponent(const QString& id, ProjectEnvelope& envelope)
{
    CanvasComponentLibrary& library = envelope.state.project.componentLibrary;
    if (indexOfId(std::as_const(library.components), id) < 0)
        return;
    // Slides keep what was inserted from the component, since insertion made independent objects
    // with their own ids.
    library.components.removeIf(
        [&](const CanvasComponent& component) { return component.id == id; });
}

bool replaceComponentFromObjectGroup(const QString& id, const QString& groupId,
                                     const QString& slideId, ProjectEnvelope& envelope)
{
    // The index stays valid across the capture, which may prune a slide's groups but does not
    // touch the library.
    const qsizetype index =
        indexOfId(std::as_const(envelope.state.project.componentLibrary.components), id);
    if (index < 0)
        return false;
    GroupCapture capture = captureGroup(groupId, slideId, envelope);
    if (!capture.objects)
        return false;
    CanvasComponent& component = envelope.state.project.componentLibrary.components[index];
    // Id and name stay, so the component remains the same library entry with new content and a new
    // source.
    component.objects = std::move(*capture.objects);
    component.source = capture.source;
    return true;
}

std::optional<CanvasComponentInsertionResult>
insertComponent(const QString& id, const QString& slideId,
                const std::optional<CanvasComponentPlacement>& placement, ProjectEnvelope& envelope)
{
    const QList<CanvasComponent>& components = envelope.state.project.componentLibrary.components;
    const qsizetype componentIndex = indexOfId(components, id);
    if (componentIndex < 0)
        return std::nullopt;
    // Held by value, so that it does not depend on the envelope while the slide is being changed.
    const CanvasComponent component = components.at(componentIndex);
    if (component.objects.isEmpty())
        return std::nullopt;
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return std::nullopt;

    QHash<CanvasObjectReferenceKind, QSet<QString>> ids = objectIdsByKind(*slide);
    QList<CanvasObjectReference> order = slide->sanitizedCanvasObjectOrder();
    // One offset serves all objects, which keeps their arrangement; it is measured from their
    // common bounds.
    const ComponentPlacementOffset offset = componentPlacementOffset(component.objects, placement);

    QList<CanvasObjectReference> members;
    bool insertedIcon = false;
    for (const CanvasComponentObject& object : component.objects) {
        members.append(appendInsertedObject(object, offset, ids, *slide));
        insertedIcon = insertedIcon || object.iconOverlay();
    }
    placeOnTop(members, std::move(order), *slide);

    std::optional<QString> groupId;
    // A group needs two members at least, so a component of one object is inserted ungrouped and
    // the result has no group id.
    if (members.size() >= 2) {
        groupId = nextObjectGroupId(idsOf(slide->objectGroups));
        slide->objectGroups.append(CanvasObjectGroup{*groupId, component.name, members});
    }
    envelope.state.selectedSlideId = slide->id;
    if (insertedIcon)
        recomputePublicationCredits(envelope.state.project);
    return CanvasComponentInsertionResult{component.id, groupId, members};
}

std::optional<QList<CanvasObjectReference>>
pasteCanvasObjects(const CanvasObjectClipboardContent& content,
                   const CanvasObjectPasteMediaPlan& plan, const QString& slideId,
                   ProjectEnvelope& envelope)
{
    // The slide is checked before any asset is added, so a paste to an unknown slide leaves the
    // media library alone.
    if (content.objects.isEmpty() || !slideForReading(envelope, slideId))
        return std::nullopt;
    Project& project = envelope.state.project;
    QHash<QString, QString> upserted; // the upsert may merge an item into one with its bytes
    for (const Asset& asset : plan.addedAssets)
        upserted.insert(asset.id, upsertLibraryAsset(asset, envelope, plan.libraryContentHashes));
    // Two steps lead to the final asset: the plan may rename it, and the upsert may merge the
    // renamed one. If the plan maps "a" to "b" and the upsert returns "c" for "b", objects using
    // "a" end up with "c". An id without an entry passes through unchanged.
    const auto mapped = [&](const QString& id) {
        const QString planned = plan.assetIds.value(id, id);
        return upserted.value(planned, planned);
    };
    Slide* slide = slideForWriting(envelope, slideId);

    QList<CanvasComponentObject> objects;
    QList<UnitRect> frames;
    bool carriesCredits = false;
    for (const CanvasComponentObject& original : content.objects) {
        // An overlay of refused media stays behind; a shape filled with it keeps its colour.
        if (const MediaOverlay* media = original.mediaOverlay();
            media && plan.refusedAssetIds.contains(media->assetId))
            continue;
        CanvasComponentObject object = std::visit(
            [&](auto payload) {
                using Object = decltype(payload);
                if constexpr (std::is_same_v<Object, MediaOverlay>)
                    payload.assetId = mapped(payload.assetId);
                if constexpr (std::is_same_v<Object, ShapeOverlay>) {
                    // Refusal is tested with the id from the clipboard, before mapping, because
                    // the plan lists refused assets by that id.
                    if (payload.fillAssetId &&
                        plan.refusedAssetIds.contains(*payload.fillAssetId)) {
                        payload.fillAssetId.reset();
                        payload.fillMode = ShapeOverlayFillMode::color;
                    } else if (payload.fillAssetId) {
                        payload.fillAssetId = mapped(*payload.fillAssetId);
                    }
                }
                frames.append(payload.frame);
                return CanvasComponentObject(std::move(payload));
            },
            original.payload());
        carriesCredits = carriesCredits || canvasObjectKindInfo(object.kind()).carriesCredits;
        objects.append(std::move(object));
    }
    if (objects.isEmpty())
        return std::nullopt;
    const ExportResolution& resolution = project.resolution;
    // A step is 20 units of the export resolution as a fraction of the canvas: at 1920 x 1080
    // about 0.0104 across and 0.0185 down. The lower limit of 1 prevents a division by zero.
    const QSizeF step(20.0 / std::max<qint64>(resolution.width, 1),
                      20.0 / std::max<qint64>(resolution.height, 1));
    // Has to come before the copies are appended; otherwise they would themselves count as objects
    // lying in the same place.
    const QPointF shift = unobscuredOffset(frames, *slide, step);

    QHash<CanvasObjectReferenceKind, QSet<QString>> ids = objectIdsByKind(*slide);
    QList<CanvasObjectReference> order = slide->sanitizedCanvasObjectOrder();
    QHash<CanvasObjectReference, CanvasObjectReference> renamed;
    QList<CanvasObjectReference> members;
    for (const CanvasComponentObject& object : std::as_const(objects)) {
        const CanvasObjectReference added = appendInsertedObject(
            object, ComponentPlacementOffset{shift.x(), shift.y()}, ids, *slide);
        // The object still has its clipboard id here, as only asset fields were altered, so the
        // key is the reference that the clipboard's groups use.
        renamed.insert(object.reference(), added);
        members.append(added);
    }
    placeOnTop(members, std::move(order), *slide);

    // Groups are rebuilt from the members that were pasted. If one of three was refused, a group
    // of two remains; if one of two was, the other is pasted ungrouped.
    for (const CanvasObjectGroup& group : content.groups) {
        QList<CanvasObjectReference> groupMembers;
        for (const CanvasObjectReference& member : group.members) {
            if (const auto found = renamed.constFind(member); found != renamed.cend())
                groupMembers.append(*found);
        }
        if (groupMembers.size() < 2)
            continue;
        // The ids are collected anew for each group, so that groups added by earlier passes are
        // counted as taken.
        slide->objectGroups.append(CanvasObjectGroup{nextObjectGroupId(idsOf(slide->objectGroups)),
                                                     group.name, groupMembers});
    }
    envelope.state.selectedSlideId = slide->id;
    if (carriesCredits)
        recomputePublicationCredits(project);
    return members;
}

// The count covers all components, while the set holds each trimmed name once, so the two may
// differ.
ComponentNames::ComponentNames(const CanvasComponentLibrary& library)
    : m_count(library.components.size())
{
    m_names.reserve(library.components.size());
    for (const CanvasComponent& component : library.components)
        m_names.insert(trimmedWhitespaceAndNewlines(component.name));
}

QString ComponentNames::defaultName() const
{
    // Starts just after the count and skips taken names: with three components the first try is
    // "Component 4", and if that exists, "Component 5".
    for (qint64 n = m_count + 1;; ++n) {
        QString candidate = QStringLiteral("Component ") + QString::number(n);
        if (!m_names.contains(candidate))
            return candidate;
    }
}

// Chooses a name and reserves it, so successive calls on one object never give the same name
// twice. With copy set, the suffix is added even if the plain name is free.
QString ComponentNames::take(const QString& name, bool copy)
{
    QString base = trimmedWhitespaceAndNewlines(name);
    if (base.isEmpty())
        base = defaultName();
    QString chosen = !copy && !m_names.contains(base) ? base : copyName(base);
    m_names.insert(chosen);
    // Counting the new component keeps the default numbering in step with a library that grows
    // along with the calls.
    ++m_count;
    return chosen;
}

// Names are only added, so the numbers below the last one taken for a name stay taken.
QString ComponentNames::copyName(const QString& base)
{
    QString copy = base + QStringLiteral(" Copy");
    if (!m_names.contains(copy))
        return copy;
    auto next = m_nextCopyNumber.find(copy);
    if (next == m_nextCopyNumber.end())
        next = m_nextCopyNumber.insert(copy, 2);
    // k refers to the stored number, so the search resumes where it last ended. With "Logo" and
    // "Logo Copy" taken, the first call gives "Logo Copy 2"; once take has reserved that, the next
    // call starts at 2, finds it taken and gives "Logo Copy 3".
    for (qint64& k = next.value();; ++k) {
        QString candidate = copy + QLatin1Char(' ') + QString::number(k);
        if (!m_names.contains(candidate))
            return candidate;
    }
}

QString defaultComponentName(const CanvasComponentLibrary& library)
{
    return ComponentNames(library).defaultName();
}

QString duplicateComponentName(const QString& name, const CanvasComponentLibrary& library)
{
    // The reservation ends with this temporary object, so the component must be in the library
    // before another name is asked for. For many names at once, one ComponentNames saves going
    // over the library each time.
    return ComponentNames(library).take(name, true);
}

QString uniqueImportedComponentName(const QString& name, const CanvasComponentLibrary& library)
{
    return ComponentNames(library).take(name, false);
}

// The bounds enclose the frames as stored, without regard to rotation. No objects, or a single
// frame that is not finite, gives no bounds.
std::optional<UnitRect> componentBounds(const QList<CanvasComponentObject>& objects)
{
    if (objects.isEmpty())
        return std::nullopt;
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    // The negated maximum is the lowest double; numeric_limits::min() would be the smallest
    // positive one and hide negative edges.
    double maxRight = -minX;
    double maxBottom = -minX;
    for (const CanvasComponentObject& object : objects) {
        const UnitRect frame = frameOf(object);
        const double right = frame.x + frame.width;
        const double bottom = frame.y + frame.height;
        // A NaN would slip through min and max unnoticed.
        if (!std::isfinite(frame.x) || !std::isfinite(frame.y) || !std::isfinite(right) ||
            !std::isfinite(bottom))
            return std::nullopt;
        minX = std::min(minX, frame.x);
        minY = std::min(minY, frame.y);
        maxRight = std::max(maxRight, right);
        maxBottom = std::max(maxBottom, bottom);
    }
    // The lower limit gives objects without width or height, such as a flat line, a box of at
    // least 0.01 each way.
    return UnitRect{minX, minY, std::max(maxRight - minX, 0.01), std::max(maxBottom - minY, 0.01)};
}

ComponentPlacementOffset
componentPlacementOffset(const QList<CanvasComponentObject>& objects,
                         const std::optional<CanvasComponentPlacement>& placement)
{
    // Without a placement, or without usable bounds, the default offset is returned.
    if (!placement)
        return {};
    const std::optional<UnitRect> bounds = componentBounds(objects);
    if (!bounds)
        return {};
    const double centerX = clampedToRange(placement->centerX, 0, 1);
    const double centerY = clampedToRange(placement->centerY, 0, 1);
    // The far edge is limited first and the near edge last, so a box larger than the slide starts
    // at 0 and overhangs right or below: for size 1.2, 1 - size is -0.2, which then becomes 0.
    const auto keptOnSlide = [](double origin, double size) {
        if (origin > 1 - size)
            origin = 1 - size;
        return origin < 0 ? 0 : origin;
    };
    const double x = keptOnSlide(centerX - bounds->width / 2, bounds->width);
    const double y = keptOnSlide(centerY - bounds->height / 2, bounds->height);
    // The offset is the way from the old corner to the new one. A box at x 0.1, 0.4 wide, centred
    // on 0.9 would start at 0.7, is held at 0.6, and so moves by 0.5.
    return {x - bounds->x, y - bounds->y};
}

} // namespace ProjectMutations
