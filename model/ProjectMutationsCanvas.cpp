/*
 * Maintains the stacking order, placement and grouping of a slide's canvas objects, and picks
 * default text colours and overlay frames. Stacking is held twice: in the slide's
 * `canvasObjectOrder`, listed back to front, and in each object's `zIndex`; whole-canvas moves and
 * reorders store both together. The envelope functions look a slide up for reading, compute on
 * copies and ask for the writable slide only once the slide and any named object have been found.
 * The functions taking a `Slide` directly change just the part they name, so z-indexes may need a
 * separate synchronisation after them.
 */
#include "model/ProjectMutationsCanvas.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "model/CanvasFrameOriginBounds.h"
#include "model/CanvasObjectKinds.h"
#include "model/CanvasObjectLookup.h"
#include "model/ProjectMutationsObjects.h"
#include "model/ProjectMutationsSupport.h"
#include "model/TextUtilities.h"

QList<MediaOverlayLayerMove> allMediaOverlayLayerMoves()
{
    return {MediaOverlayLayerMove::backward, MediaOverlayLayerMove::forward,
            MediaOverlayLayerMove::back, MediaOverlayLayerMove::front};
}

namespace ProjectMutations {

namespace {

// The target position of a move from `index` among `count`, or none when it changes nothing.
std::optional<qsizetype> moveTarget(qsizetype index, qsizetype count, MediaOverlayLayerMove move)
{
    // Backward from index 0 gives -1 and forward from the last index gives the same index; both
    // end as "no move" in the check below, so callers need no edge tests of their own.
    qsizetype target = index;
    switch (move) {
    case MediaOverlayLayerMove::backward:
        target = index - 1;
        break;
    case MediaOverlayLayerMove::forward:
        target = std::min(index + 1, count - 1);
        break;
    case MediaOverlayLayerMove::back:
        target = 0;
        break;
    case MediaOverlayLayerMove::front:
        target = count - 1;
        break;
    }
    if (target == index || target < 0)
        return std::nullopt;
    return target;
}

template <typename List> void setZIndexOfFirst(List& items, QStringView id, qint64 zIndex)
{
    // The lookup and comparison go through const access, because a non-const access to a shared
    // `QList` detaches it. The list is copied only when a z-index really changes.
    const qsizetype index = indexOfId(std::as_const(items), id);
    if (index >= 0 && std::as_const(items).at(index).zIndex != zIndex)
        items[index].zIndex = zIndex;
}

template <typename List>
void moveWithinKind(List& items, QStringView id, MediaOverlayLayerMove move)
{
    // Works on a sorted copy, so an unknown id or a move that changes nothing leaves `items` as it
    // was, even if it was out of order. Equal z-indexes are ordered by id, which makes the
    // neighbour to swap with predictable.
    List sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.zIndex != b.zIndex ? a.zIndex < b.zIndex : a.id < b.id;
    });
    const qsizetype index = indexOfId(std::as_const(sorted), id);
    if (index < 0)
        return;
    const std::optional<qsizetype> target = moveTarget(index, sorted.size(), move);
    if (!target)
        return;
    auto object = sorted.takeAt(index);
    sorted.insert(*target, std::move(object));
    numberByPosition(sorted);
    // The caller's list takes over the sorted sequence as well as the new numbers, so list
    // position and stacking agree afterwards.
    items = std::move(sorted);
}

QList<CanvasObjectReference> legacyOrder(const Slide& slide)
{
    return Slide::legacyCanvasObjectOrder(slide.textBlocks, slide.richTextBlocks,
                                          slide.shapeOverlays, slide.mediaOverlays,
                                          slide.iconOverlays);
}

void storeCanvasOrder(QList<CanvasObjectReference> order, Slide& slide)
{
    // The z-indexes must be written first, since the next line moves `order` away.
    synchronizeCanvasObjectZIndexes(order, slide);
    slide.canvasObjectOrder = std::move(order);
}

// Accepts an optional sign followed by hex digits of either case; a lone sign, an empty text or
// any other character gives none. It has no length check itself: the caller's limit of six
// characters, sign included, is what keeps `value` in range.
std::optional<qint64> parseSignedHex(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        i = 1;
    }
    if (i >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit; // at most six digits: no overflow
    }
    return negative ? -value : value;
}

double linearChannel(double c)
{
    // The sRGB decoding curve: a straight line for the darkest values and a power curve above,
    // taking a channel of 0 to 1 to linear light.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

UnitRect normalizedObjectFrame(const UnitRect& frame, double rotationDegrees,
                               const Project& project)
{
    // The size is clamped before the origin because the permitted origins are worked out from the
    // final size and the rotation. Clamping the origin against the raw size could leave the frame
    // outside the bounds meant for it.
    const double w = clamped(frame.width, 0.01, 1);
    const double h = clamped(frame.height, 0.01, 1);
    const UnitRect sized{clamped(frame.x, -1, 1), clamped(frame.y, -1, 1), w, h};
    return CanvasFrameOriginBounds::make(w, h, rotationDegrees, project.resolution).clamping(sized);
}

UnitRect duplicatedFrame(const UnitRect& frame)
{
    // Shifts by 0.035 but stops where the frame would pass the far edge: x 0.9 with width 0.3
    // gives min(0.935, 0.7) = 0.7. The inner maximum keeps the limit at 0 for a frame wider than
    // the canvas.
    const double x =
        std::min(std::min(std::max(frame.x + 0.035, 0.0), std::max(1 - frame.width, 0.0)), 1.0);
    const double y =
        std::min(std::min(std::max(frame.y + 0.035, 0.0), std::max(1 - frame.height, 0.0)), 1.0);
    return UnitRect{x, y, clamped(frame.width, 0.01, 1), clamped(frame.height, 0.01, 1)};
}

// Tries zero offset first and adds `step` while a moved frame would coincide with a standing one.
// With a step of 0.035 in both directions, a frame at 0.1, 0.1 and equal-sized objects there and
// at 0.135, 0.135, the result is 0.07, 0.07. All frames share one offset, so their arrangement is
// kept.
QPointF unobscuredOffset(const QList<UnitRect>& frames, const Slide& slide, QSizeF step)
{
    QList<UnitRect> standing;
    forEachCanvasObjectKind([&](auto row) {
        for (const auto& object : decltype(row)::objects(slide))
            standing.append(object.frame);
    });
    // Obscured means the same position and size, not mere overlap. The tolerance absorbs the
    // rounding of repeatedly added steps.
    const auto same = [](const UnitRect& a, const UnitRect& b) {
        constexpr double kTolerance = 1e-6;
        return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance &&
               std::abs(a.width - b.width) < kTolerance &&
               std::abs(a.height - b.height) < kTolerance;
    };
    const auto obscured = [&](QPointF offset) {
        for (const UnitRect& frame : frames) {
            const UnitRect moved{frame.x + offset.x(), frame.y + offset.y(), frame.width,
                                 frame.height};
            for (const UnitRect& other : std::as_const(standing)) {
                if (same(moved, other))
                    return true;
            }
        }
        return false;
    };
    // Tests the right and bottom edges, with a small margin so that rounding does not reject a
    // frame that ends exactly on the edge.
    const auto fits = [&](QPointF offset) {
        for (const UnitRect& frame : frames) {
            if (frame.x + offset.x() + frame.width > 1 + 1e-9 ||
                frame.y + offset.y() + frame.height > 1 + 1e-9)
                return false;
        }
        return true;
    };
    // Bounded: a slide holds few objects at one spot, and each step leaves one behind.
    QPointF offset;
    for (qsizetype steps = 0; steps <= standing.size() && obscured(offset); ++steps) {
        const QPointF next = offset + QPointF(step.width(), step.height());
        // When the next step would leave the canvas the search ends at the last offset that was
        // accepted, which may still coincide with an object.
        if (!fits(next))
            break;
        offset = next;
    }
    return offset;
}

// This and the four functions below pass the list on as it stands, without the sorting by z-index
// that `moveWithinKind` does first.
void normalizeTextBlockZIndexes(QList<TextBlock>& blocks)
{
    numberByPosition(blocks);
}

void normalizeRichTextBlockZIndexes(QList<RichTextBlock>& blocks)
{
    numberByPosition(blocks);
}

void normalizeShapeOverlayZIndexes(QList<ShapeOverlay>& shapes)
{
    numberByPosition(shapes);
}

void normalizeIconOverlayZIndexes(QList<IconOverlay>& icons)
{
    numberByPosition(icons);
}

void normalizeMediaOverlayZIndexes(QList<MediaOverlay>& overlays)
{
    numberByPosition(overlays);
}

void synchronizeCanvasObjectZIndexes(const QList<CanvasObjectReference>& order, Slide& slide)
{
    // Position in `order` becomes the z-index across all kinds, so the last entry is in front.
    // Objects that `order` does not mention keep the z-index they have.
    for (qsizetype i = 0; i < order.size(); ++i) {
        const CanvasObjectReference& reference = order.at(i);
        visitObjectsOfKind(slide, reference.kind,
                           [&](auto& items) { setZIndexOfFirst(items, reference.id, i); });
    }
}

void moveCanvasObject(const CanvasObjectReference& reference, const QString& slideId,
                      MediaOverlayLayerMove move, ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return;
    QList<CanvasObjectReference> order = reading->sanitizedCanvasObjectOrder();
    const qsizetype index = order.indexOf(reference);
    if (index < 0)
        return;
    const std::optional<qsizetype> target = moveTarget(index, order.size(), move);
    if (!target)
        return;
    // The target is a position in the finished list, so it needs no correction after the removal:
    // moving A forward in A, B, C removes it to leave B, C and inserts it at 1, giving B, A, C.
    order.removeAt(index);
    order.insert(*target, reference);
    storeCanvasOrder(std::move(order), *slideForWriting(envelope, slideId));
}

void setCanvasObjectOrder(const QList<CanvasObjectReference>& order, const QString& slideId,
                          ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return;
    // The legacy order serves as the list of objects the slide has. It filters the requested order
    // and then supplies whatever that left out.
    const QList<CanvasObjectReference> legacy = legacyOrder(*reading);
    const QSet<CanvasObjectReference> existing(legacy.cbegin(), legacy.cend());
    QList<CanvasObjectReference> result;
    QSet<CanvasObjectReference> listed;
    result.reserve(legacy.size());
    // Unknown references and repeats are dropped, the first mention winning. For a slide with A,
    // B, C, a request of C, X, C, A yields C, A here.
    for (const CanvasObjectReference& reference : order) {
        if (existing.contains(reference) && !listed.contains(reference)) {
            listed.insert(reference);
            result.append(reference);
        }
    }
    // Objects the request omitted follow in legacy order and so end up in front; in the example B
    // is added, giving C, A, B.
    for (const CanvasObjectReference& reference : legacy) {
        if (!listed.contains(reference)) {
            listed.insert(reference);
            result.append(reference);
        }
    }
    storeCanvasOrder(std::move(result), *slideForWriting(envelope, slideId));
}

void moveObjectWithinKind(const CanvasObjectReference& reference, const QString& slideId,
                          MediaOverlayLayerMove move, ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return;
    visitCanvasObjectKind(reference.kind, [&](auto row) {
        using Row = decltype(row);
        // The id is looked up in the readable slide first, so a stale reference never asks for the
        // writable one. The move reorders and renumbers this kind's list and leaves
        // `canvasObjectOrder` alone.
        if (indexOfId(Row::objects(*reading), reference.id) >= 0)
            moveWithinKind(Row::objects(*slideForWriting(envelope, slideId)), reference.id, move);
    });
}

void moveShapeOverlay(const QString& id, const QString& slideId, MediaOverlayLayerMove move,
                      ProjectEnvelope& envelope)
{
    moveObjectWithinKind({CanvasObjectReferenceKind::shapeOverlay, id}, slideId, move, envelope);
}

void listCanvasObjectInFront(const CanvasObjectReference& reference, Slide& slide)
{
    // Starting from the sanitised order and removing the reference before appending keeps it
    // listed once, whether it was listed before or not. The z-indexes are not touched here.
    QList<CanvasObjectReference> order = slide.sanitizedCanvasObjectOrder();
    order.removeAll(reference);
    order.append(reference);
    slide.canvasObjectOrder = std::move(order);
}

void unlistCanvasObject(const CanvasObjectReference& reference, Slide& slide)
{
    if (std::as_const(slide.canvasObjectOrder).contains(reference))
        slide.canvasObjectOrder.removeAll(reference);
}

// Sorts back to front. References the slide does not list get the position past the end, so they
// come last in their given sequence: with order A, B, C, the input X, C, A becomes A, C, X.
QList<CanvasObjectReference> inCanvasOrder(const QList<CanvasObjectReference>& references,
                                           const Slide& slide)
{
    const QList<CanvasObjectReference> order = slide.sanitizedCanvasObjectOrder();
    QHash<CanvasObjectReference, qsizetype> position;
    position.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        position.insert(order.at(i), i);
    QList<CanvasObjectReference> sorted = references;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const CanvasObjectReference& a, const CanvasObjectReference& b) {
                         return position.value(a, order.size()) < position.value(b, order.size());
                     });
    return sorted;
}

void pruneObjectGroups(Slide& slide)
{
    if (slide.objectGroups.isEmpty())
        return;
    const CanvasObjectLookup lookup(slide);
    QList<CanvasObjectGroup> kept;
    kept.reserve(slide.objectGroups.size());
    for (const CanvasObjectGroup& group : std::as_const(slide.objectGroups)) {
        // Members that the lookup does not recognise are dropped, and a group left with fewer than
        // two members goes with them. A surviving group keeps its id and name.
        QList<CanvasObjectReference> members = lookup.validReferences(group.members);
        if (members.size() >= 2)
            kept.append(CanvasObjectGroup{group.id, group.name, std::move(members)});
    }
    if (kept != std::as_const(slide.objectGroups))
        slide.objectGroups = std::move(kept);
}

void pruneObjectGroups(const QString& slideId, ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading || reading->objectGroups.isEmpty())
        return;
    // Prunes a copy and compares, so the writable slide is requested only when some group really
    // changed.
    Slide pruned = *reading;
    pruneObjectGroups(pruned);
    if (pruned.objectGroups != reading->objectGroups)
        *slideForWriting(envelope, slideId) = std::move(pruned);
}

// Takes six hex digits with or without a leading `#`, ignoring surrounding whitespace, and gives 0
// for black up to 1 for white. Other lengths, such as three-digit shorthand, give none.
std::optional<double> relativeLuminance(QStringView hexColor)
{
    QString text = trimmedWhitespaceAndNewlines(hexColor);
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    if (text.size() != 6)
        return std::nullopt;
    // A sign counts as one of the six characters: "-00001" parses to -1, whose low 24 bits are all
    // set, so it is measured as white.
    const std::optional<qint64> value = parseSignedHex(text);
    if (!value)
        return std::nullopt;
    // A signed value is taken bit for bit, as two's complement.
    const double r = linearChannel(double((*value >> 16) & 0xFF) / 255);
    const double g = linearChannel(double((*value >> 8) & 0xFF) / 255);
    const double b = linearChannel(double(*value & 0xFF) / 255);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

QString defaultTextColor(const SlideBackground& background)
{
    static const QString black = QStringLiteral("#000000");
    static const QString white = QStringLiteral("#FFFFFF");
    switch (background.kind()) {
    case SlideBackground::Kind::solid: {
        // A missing or unreadable colour has no luminance and gets black text. Mid grey #808080
        // comes to about 0.216 and also gets black, while pure blue #0000FF at 0.0722 gets white.
        const std::optional<double> luminance =
            relativeLuminance(background.solidColor().value_or(QString()));
        return !luminance || *luminance >= 0.179 ? black : white;
    }
    case SlideBackground::Kind::gradient:
        return background.gradientPreset() == SlideBackgroundGradientPreset::softPastel ? black
                                                                                        : white;
    case SlideBackground::Kind::asset:
        return white;
    case SlideBackground::Kind::transparent:
        break;
    }
    return black;
}

// Width and height are fractions of different canvas sides, hence the factor `canvasAspect`. On a
// 1080 by 1920 canvas (0.5625), width 0.32 gives a square asset a height of 0.18. The clamp wins
// over the proportions for extreme shapes: an aspect of 0.05 would need 3.6 and gets 1.
double proportionalOverlayHeight(double width, const Asset& asset, double canvasAspect)
{
    if (asset.width && asset.height && *asset.width >= 1 && *asset.height >= 1) {
        const double aspect = double(*asset.width) / double(*asset.height);
        return clamped(width * canvasAspect / std::max(aspect, 0.01), 0.03, 1);
    }
    // Without usable dimensions the height fraction simply equals the width fraction, which looks
    // square only on a square canvas.
    return clamped(width, 0.03, 1);
}

UnitRect defaultMediaOverlayFrame(const Asset& asset, MediaOverlayKind kind, const Project& project)
{
    // Image overlays keep this fixed size whatever the asset's proportions, landing at x 0.3 and y
    // 0.38. The other kinds get a narrower frame whose height follows the asset.
    double width = 0.4;
    double height = 0.24;
    if (kind != MediaOverlayKind::image) {
        width = 0.32;
        // The height is raised to at least 1 so that a project without a valid resolution cannot
        // cause a division by zero.
        const double canvasAspect = double(project.resolution.width) /
                                    double(std::max<qint64>(project.resolution.height, 1));
        height = proportionalOverlayHeight(width, asset, canvasAspect);
    }
    const auto centred = [](double size) {
        return std::max(std::min(0.5 - size / 2, 1 - size), 0.0);
    };
    return UnitRect{centred(width), centred(height), width, height};
}

} // namespace ProjectMutations
