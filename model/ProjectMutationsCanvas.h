#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/Asset.h"
#include "model/CanvasObjectReference.h"
#include "model/MediaOverlay.h"
#include "model/Project.h"
#include "model/ProjectEnvelope.h"
#include "model/Slide.h"
#include "model/SlideBackground.h"
#include "model/UnitRect.h"

// One layer move, for objects of every kind; never stored.
enum class MediaOverlayLayerMove { backward, forward, back, front };
QList<MediaOverlayLayerMove> allMediaOverlayLayerMoves();

// The rules every canvas object operation shares: frames kept on the canvas, duplicate offsets,
// z-index numbering, the stored layering, group pruning, default colours and overlay frames.
//
// Two numberings of zIndex coexist: after an operation on the canvas order every listed object's
// zIndex is its position in that order (canvas numbering); after an operation on one kind's list
// every object of the kind has its position in that list (kind numbering). zIndex only decides
// the place of objects that the stored order does not list.
namespace ProjectMutations {

// Width and height within 0.01 ... 1; the origin kept so that the rotated bounding box stays on
// the canvas where it fits (a box larger than the canvas is held so that it covers it).
UnitRect normalizedObjectFrame(const UnitRect& frame, double rotationDegrees,
                               const Project& project);
// Where a copy lands: 0.035 right and down, kept on the canvas.
UnitRect duplicatedFrame(const UnitRect& frame);
// How far new objects move right and down, in whole steps, so that none of them lies exactly
// where an object of the slide of its size lies and each can be seen and picked; zero when
// none does. It stops before a step would carry an object past the canvas's edge.
QPointF unobscuredOffset(const QList<UnitRect>& frames, const Slide& slide, QSizeF step);

void normalizeTextBlockZIndexes(QList<TextBlock>& blocks);
void normalizeRichTextBlockZIndexes(QList<RichTextBlock>& blocks);
void normalizeShapeOverlayZIndexes(QList<ShapeOverlay>& shapes);
void normalizeIconOverlayZIndexes(QList<IconOverlay>& icons);
void normalizeMediaOverlayZIndexes(QList<MediaOverlay>& overlays);
// Each referenced object's zIndex becomes its position in the order; others keep theirs.
void synchronizeCanvasObjectZIndexes(const QList<CanvasObjectReference>& order, Slide& slide);

// Stores the slide's sanitized order with the reference moved to the front, for an object just
// added: it never takes the place of a deleted object that had its kind and id.
void listCanvasObjectInFront(const CanvasObjectReference& reference, Slide& slide);
// Drops the reference from the stored order, for an object just deleted.
void unlistCanvasObject(const CanvasObjectReference& reference, Slide& slide);
// The references sorted back to front by the slide's sanitized order; those it does not hold
// keep their order after all others.
QList<CanvasObjectReference> inCanvasOrder(const QList<CanvasObjectReference>& references,
                                           const Slide& slide);

// Moves one object within the slide's sanitized order and stores the whole order.
void moveCanvasObject(const CanvasObjectReference& reference, const QString& slideId,
                      MediaOverlayLayerMove move, ProjectEnvelope& envelope);
// Stores the given order (unknown and repeated references dropped) followed by every object it
// leaves out, in legacy order.
void setCanvasObjectOrder(const QList<CanvasObjectReference>& order, const QString& slideId,
                          ProjectEnvelope& envelope);

// The same move within the shape overlays' own list (ordered by zIndex, then id); the canvas
// order is not touched. Other kinds move through moveObjectWithinKind.
void moveShapeOverlay(const QString& id, const QString& slideId, MediaOverlayLayerMove move,
                      ProjectEnvelope& envelope);

// Each group keeps its members that exist, each once; a group left with fewer than two is
// dropped. Neither the canvas order nor the objects' groupId change.
void pruneObjectGroups(Slide& slide);
void pruneObjectGroups(const QString& slideId, ProjectEnvelope& envelope);

// WCAG relative luminance of "#RRGGBB" or "RRGGBB" (blanks around allowed); none otherwise.
std::optional<double> relativeLuminance(QStringView hexColor);
// The colour of new text on the background: black on light or unknown colours, white on dark
// ones, on assets and on every gradient but the soft pastel.
QString defaultTextColor(const SlideBackground& background);

// The height that shows the asset's proportions at the width; the width when the asset has no
// pixel size. Within 0.03 ... 1.
double proportionalOverlayHeight(double width, const Asset& asset, double canvasAspect);
// A centred frame: 0.4 x 0.24 for images, 0.32 wide in the asset's proportions for GIFs and
// stickers.
UnitRect defaultMediaOverlayFrame(const Asset& asset, MediaOverlayKind kind,
                                  const Project& project);

} // namespace ProjectMutations
