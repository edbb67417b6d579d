#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/Asset.h"
#include "model/CanvasFrameOriginBounds.h"
#include "model/IconOverlay.h"
#include "model/MediaOverlay.h"
#include "model/Project.h"
#include "model/ShapeOverlay.h"
#include "model/Slide.h"

// The object a section shows: the one with the selected id, else the list's first; none only
// for an empty list. The selection itself is not rewritten by the fallback.
template <typename Object>
const Object* shownObject(const QList<Object>& objects, const std::optional<QString>& selectedId)
{
    if (selectedId) {
        for (const Object& object : objects) {
            if (object.id == *selectedId)
                return &object;
        }
    }
    return objects.isEmpty() ? nullptr : &objects.first();
}

// After deleting `deletedId`: the first other object of the list as the section saw it.
template <typename Object>
std::optional<QString> selectionAfterDelete(const QList<Object>& objects, const QString& deletedId)
{
    for (const Object& object : objects) {
        if (object.id != deletedId)
            return object.id;
    }
    return std::nullopt;
}

// The frame after writing one component: the origin is held inside the bounds of the new size
// at the object's rotation. The size is written as given; the setter limits it.
UnitRect frameWriting(const UnitRect& frame, double UnitRect::*component, double value,
                      double rotationDegrees, const ExportResolution& resolution);

// Edits of the shape section, each on a copy of the shown shape.
namespace ShapeInspectorEdits {

inline const QString defaultStrokeColor = QStringLiteral("#111111");
inline constexpr double defaultStrokeWidth = 0.004;

// A new kind takes its default size about the old centre; the same kind changes nothing.
ShapeOverlay withKind(const ShapeOverlay& shape, ShapeOverlayKind kind);
// Colour drops the fill image; image keeps whatever fill asset there was. The crop stays.
ShapeOverlay withFillMode(const ShapeOverlay& shape, ShapeOverlayFillMode mode);
QString strokeColor(const ShapeOverlay& shape);
ShapeOverlay withStrokeColor(const ShapeOverlay& shape, const QString& colorHex);
bool isOutlineEnabled(const ShapeOverlay& shape);
ShapeOverlay withOutlineEnabled(const ShapeOverlay& shape, bool enabled);
ShapeOverlay withFillImage(const ShapeOverlay& shape, const QString& assetId);
bool showsCornerRadius(const ShapeOverlay& shape);
// Still images of the library that are not GIPHY media, in library order.
QList<Asset> fillAssets(const Project& project);
// strokeWidth × 1080, rounded: "4 px".
QString outlineWidthText(double strokeWidth);
// "1.50x"
QString zoomText(double zoom);

} // namespace ShapeInspectorEdits

// Edits and texts of the icon section.
namespace IconInspectorEdits {

// The twenty common ids of a set; Material Symbols reads its vector catalog, cut to twenty.
QStringList commonIconIds(IconOverlayProvider provider);
QString defaultIconId(IconOverlayProvider provider);
// The catalog title, else the name split at ".", "-", "_" and "/" with each piece capitalised.
QString iconTitle(IconOverlayProvider provider, const QString& symbolName);
// The common ids as the catalog writes them, first occurrence kept, with the icon's own symbol
// in front when it is not one of them.
QStringList iconSuggestions(const IconOverlay& icon);

// A new set always starts at its default icon.
IconOverlay withProvider(const IconOverlay& icon, IconOverlayProvider provider);
// Trimmed; written as the catalog writes it when the set knows it. A blank name is passed on
// (the setter gives it the set's default).
IconOverlay withSymbol(const IconOverlay& icon, const QString& typed);
// Square about the old centre, then moved so the rotated box stays on the canvas.
UnitRect boundedIconFrame(const IconOverlay& icon, const Project& project);
IconOverlay withFrameComponent(const IconOverlay& icon, double UnitRect::*component, double value,
                               const Project& project);
IconOverlay withSize(const IconOverlay& icon, double sizeRatio, const Project& project);
double sizeRatio(const IconOverlay& icon, const Project& project);
// 0.03 ... min(1, H / W), the upper end never below the lower.
double minimumSize();
double maximumSize(const Project& project);

} // namespace IconInspectorEdits

// Edits and texts of the media overlay section.
namespace MediaInspectorEdits {

// The image assets of the library, in library order.
QList<Asset> overlayAssets(const Project& project);
const Asset* asset(const MediaOverlay& overlay, const Project& project);
MediaOverlayKind kind(const Asset& asset);
// The asset's file name, else its GIPHY title, else its id.
QString assetText(const Asset& asset);
std::optional<QString> creditText(const Asset& asset);

UnitRect boundedFrame(const MediaOverlay& overlay, const Project& project);
// The height a width gives at the asset's pixel aspect, else at the frame's current ratio.
double proportionalHeight(const MediaOverlay& overlay, double width, const Project& project);
MediaOverlay withProportionalSize(const MediaOverlay& overlay, double width,
                                  const Project& project);
MediaOverlay withFrameComponent(const MediaOverlay& overlay, double UnitRect::*component,
                                double value, const Project& project);
MediaOverlay replacingAsset(const MediaOverlay& overlay, const Asset& asset,
                            const Project& project);
bool isProportional(const MediaOverlay& overlay);

} // namespace MediaInspectorEdits
