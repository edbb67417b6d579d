/*
 * Computes the edits and texts behind the inspector's shape, icon and media controls. The edit
 * functions take a record, change a copy and return it; nothing here writes to the document, so
 * the caller has to store the result. Frame edits share one pattern: set the new size or position
 * first, then clamp the frame with bounds made from that new size, the rotation and the canvas
 * resolution. Icon names pass through the catalog so that one icon is stored under one spelling.
 */
#include "BrelvoMac/Inspector/ObjectInspectorEdits.h"

#include <QSet>

#include <algorithm>
#include <cmath>

#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "icons/IconLibraryCatalog.h"
#include "icons/IconVectorCatalog.h"
#include "model/IconFrameGeometry.h"
#include "model/TextUtilities.h"

namespace {

// The upper bound is applied last, so it wins if lo is ever above hi.
double clampedTo(double value, double lo, double hi)
{
    if (value <= lo)
        value = lo;
    return hi < value ? hi : value;
}

CanvasFrameOriginBounds boundsOf(const UnitRect& frame, double rotationDegrees,
                                 const ExportResolution& resolution)
{
    return CanvasFrameOriginBounds::make(frame.width, frame.height, rotationDegrees, resolution);
}

} // namespace

// The bounds are made from the frame after the write. A larger width is thus checked with the
// limits for that width, not with those of the old one.
UnitRect frameWriting(const UnitRect& frame, double UnitRect::*component, double value,
                      double rotationDegrees, const ExportResolution& resolution)
{
    UnitRect written = frame;
    written.*component = value;
    return boundsOf(written, rotationDegrees, resolution).clamping(written);
}

namespace ShapeInspectorEdits {

// A new kind takes that kind's default size around the old centre. Choosing the current kind again
// leaves a hand-set size alone.
ShapeOverlay withKind(const ShapeOverlay& shape, ShapeOverlayKind kind)
{
    ShapeOverlay edited = shape;
    edited.kind = kind;
    if (kind != shape.kind) {
        const UnitRect size = defaultFrame(kind);
        edited.frame = shape.frame.resizedAroundCenter(size.width, size.height);
    }
    return edited;
}

// Going to a plain colour forgets the fill image; any other mode keeps the asset id.
ShapeOverlay withFillMode(const ShapeOverlay& shape, ShapeOverlayFillMode mode)
{
    ShapeOverlay edited = shape;
    edited.fillMode = mode;
    if (mode == ShapeOverlayFillMode::color)
        edited.fillAssetId.reset();
    return edited;
}

QString strokeColor(const ShapeOverlay& shape)
{
    return shape.strokeColorHex.value_or(defaultStrokeColor);
}

// A width of 0 is raised to the default, since a colour alone would draw no line. A width already
// set is kept.
ShapeOverlay withStrokeColor(const ShapeOverlay& shape, const QString& colorHex)
{
    ShapeOverlay edited = shape;
    edited.strokeColorHex = colorHex;
    if (shape.strokeWidth == 0)
        edited.strokeWidth = defaultStrokeWidth;
    return edited;
}

// Either a colour or a positive width counts as an outline, so switching it off has to clear both.
bool isOutlineEnabled(const ShapeOverlay& shape)
{
    return shape.strokeColorHex.has_value() || shape.strokeWidth > 0;
}

// Switching on keeps a colour or width that is already there and fills in defaults for the rest.
// Switching off discards both, so off and on again gives the default outline, not the former one.
ShapeOverlay withOutlineEnabled(const ShapeOverlay& shape, bool enabled)
{
    ShapeOverlay edited = shape;
    if (enabled) {
        edited.strokeColorHex = strokeColor(shape);
        if (shape.strokeWidth == 0)
            edited.strokeWidth = defaultStrokeWidth;
    } else {
        edited.strokeColorHex.reset();
        edited.strokeWidth = 0;
    }
    return edited;
}

// Sets mode and asset together, so the shape is not left in image mode with the previous asset.
ShapeOverlay withFillImage(const ShapeOverlay& shape, const QString& assetId)
{
    ShapeOverlay edited = shape;
    edited.fillMode = ShapeOverlayFillMode::image;
    edited.fillAssetId = assetId;
    return edited;
}

bool showsCornerRadius(const ShapeOverlay& shape)
{
    return shape.kind == ShapeOverlayKind::rectangle ||
           shape.kind == ShapeOverlayKind::roundedRectangle;
}

// Images with Giphy metadata are left out here, whereas overlayAssets() includes them.
QList<Asset> fillAssets(const Project& project)
{
    QList<Asset> assets;
    for (const Asset& asset : project.assets) {
        if (asset.mediaType == MediaType::image && !asset.giphyMetadata)
            assets.append(asset);
    }
    return assets;
}

// The stored width is a fraction that is scaled by 1080 for display: 0.05 gives "54 px".
QString outlineWidthText(double strokeWidth)
{
    return QString::number(inspectorRoundedInteger(strokeWidth * 1080)) + QStringLiteral(" px");
}

// 1.5 becomes "1.50x". NaN and infinity show as "0.00x", and the clamp limits how many digits a
// huge value can print.
QString zoomText(double zoom)
{
    const double shown = std::isfinite(zoom) ? std::clamp(zoom, -1e15, 1e15) : 0;
    return QString::number(shown, 'f', 2) + u'x';
}

} // namespace ShapeInspectorEdits

namespace IconInspectorEdits {

namespace {

// The order of the outer list matters, because commonIconIds() picks by position. The first name
// of each inner list matters too: defaultIconId() uses it when the provider changes.
const QList<QStringList>& commonLists()
{
    static const QList<QStringList> lists = {
        {u"arrow.right.circle.fill"_qs,
         u"arrow.left.circle.fill"_qs,
         u"arrow.up.circle.fill"_qs,
         u"arrow.down.circle.fill"_qs,
         u"chevron.right.circle.fill"_qs,
         u"chevron.left.circle.fill"_qs,
         u"play.circle.fill"_qs,
         u"pause.circle.fill"_qs,
         u"plus.circle.fill"_qs,
         u"checkmark.circle.fill"_qs,
         u"xmark.circle.fill"_qs,
         u"star.fill"_qs,
         u"heart.fill"_qs,
         u"bookmark.fill"_qs,
         u"tag.fill"_qs,
         u"bolt.fill"_qs,
         u"sparkles"_qs,
         u"quote.opening"_qs,
         u"info.circle.fill"_qs,
         u"exclamationmark.triangle.fill"_qs},
        {u"arrow-right"_qs, u"arrow-left"_qs,    u"chevron-right"_qs,  u"chevron-left"_qs,
         u"alarm-clock"_qs, u"circle-check"_qs,  u"circle-x"_qs,       u"circle-alert"_qs,
         u"info"_qs,        u"star"_qs,          u"heart"_qs,          u"bookmark"_qs,
         u"tag"_qs,         u"zap"_qs,           u"sparkles"_qs,       u"play"_qs,
         u"pause"_qs,       u"shopping-cart"_qs, u"message-circle"_qs, u"share"_qs},
        {u"outline/arrow-right"_qs,
         u"outline/arrow-left"_qs,
         u"outline/chevron-right"_qs,
         u"outline/chevron-left"_qs,
         u"outline/check-circle"_qs,
         u"outline/x-circle"_qs,
         u"outline/exclamation-triangle"_qs,
         u"outline/information-circle"_qs,
         u"outline/star"_qs,
         u"outline/heart"_qs,
         u"outline/bookmark"_qs,
         u"outline/tag"_qs,
         u"outline/bolt"_qs,
         u"outline/sparkles"_qs,
         u"outline/play"_qs,
         u"outline/pause"_qs,
         u"outline/shopping-cart"_qs,
         u"outline/chat-bubble-left-right"_qs,
         u"solid/arrow-right"_qs,
         u"solid/check-circle"_qs},
        {u"regular/arrow-right"_qs,
         u"regular/arrow-left"_qs,
         u"regular/caret-right"_qs,
         u"regular/caret-left"_qs,
         u"regular/check-circle"_qs,
         u"regular/x-circle"_qs,
         u"regular/warning-circle"_qs,
         u"regular/info"_qs,
         u"regular/star"_qs,
         u"regular/heart"_qs,
         u"regular/bookmark-simple"_qs,
         u"regular/tag"_qs,
         u"regular/lightning"_qs,
         u"regular/sparkle"_qs,
         u"regular/play"_qs,
         u"regular/pause"_qs,
         u"regular/shopping-cart"_qs,
         u"regular/chat-circle"_qs,
         u"fill/arrow-right"_qs,
         u"fill/check-circle"_qs},
        {QStringLiteral("\U0001F4A1"),       QStringLiteral("\u2728"),
         QStringLiteral("\U0001F525"),       QStringLiteral("\u2705"),
         QStringLiteral("\U0001F680"),       QStringLiteral("\U0001F3AF"),
         QStringLiteral("\U0001F440"),       QStringLiteral("\U0001F4CC"),
         QStringLiteral("\U0001F4AC"),       QStringLiteral("\U0001F4C8"),
         QStringLiteral("\u2B50\uFE0F"),     QStringLiteral("\u2764\uFE0F"),
         QStringLiteral("\u26A1\uFE0F"),     QStringLiteral("\U0001F9E0"),
         QStringLiteral("\U0001F6E0\uFE0F"), QStringLiteral("\U0001F389"),
         QStringLiteral("\u23F1\uFE0F"),     QStringLiteral("\U0001F512"),
         QStringLiteral("\U0001F511"),       QStringLiteral("\U0001F449")},
    };
    return lists;
}

// The name as the set's catalog writes it, else the name itself. Only the in-memory catalog is
// consulted: a name never becomes a path or a resource.
QString catalogName(IconOverlayProvider provider, const QString& name)
{
    if (const auto item = IconLibraryCatalog::item({provider, name}))
        return item->symbolName;
    return name;
}

} // namespace

QStringList commonIconIds(IconOverlayProvider provider)
{
    switch (provider) {
    case IconOverlayProvider::sfSymbols:
        return commonLists()[0];
    case IconOverlayProvider::lucide:
        return commonLists()[1];
    case IconOverlayProvider::heroicons:
        return commonLists()[2];
    case IconOverlayProvider::phosphorIcons:
        return commonLists()[3];
    case IconOverlayProvider::emoji:
        return commonLists()[4];
    // Takes the first 20 names of the catalog, the same number as the fixed lists hold.
    case IconOverlayProvider::materialSymbols:
        return IconVectorCatalog::iconNames(provider).mid(0, 20);
    }
    // Reached only for a value outside the listed providers; defaultIconId() then turns to
    // defaultSymbolName().
    return {};
}

QString defaultIconId(IconOverlayProvider provider)
{
    const QStringList ids = commonIconIds(provider);
    return ids.isEmpty() ? defaultSymbolName(provider) : ids.first();
}

// The catalog's title wins. Otherwise the name is split at dots, dashes, underscores and slashes
// and each piece is capitalized: "outline/x-circle" becomes "Outline X Circle".
QString iconTitle(IconOverlayProvider provider, const QString& symbolName)
{
    if (const auto item = IconLibraryCatalog::item({provider, symbolName}))
        return item->title;
    QStringList pieces;
    QString piece;
    // Empty pieces are skipped, so doubled or leading separators add no extra spaces.
    const auto flush = [&] {
        if (!piece.isEmpty())
            pieces.append(piece.left(1).toUpper() + piece.mid(1).toLower());
        piece.clear();
    };
    for (const QChar c : symbolName) {
        if (c == u'.' || c == u'-' || c == u'_' || c == u'/')
            flush();
        else
            piece.append(c);
    }
    // The last piece has no separator after it and would be lost without this call.
    flush();
    return pieces.join(u' ');
}

// Duplicates are judged by catalog name, as two ids may lead to the same one; the set does the
// lookup and the list keeps the order. The icon's current symbol is put in front if it is missing,
// so 20 common icons give at most 21 entries.
QStringList iconSuggestions(const IconOverlay& icon)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& id : commonIconIds(icon.provider)) {
        const QString name = catalogName(icon.provider, id);
        if (seen.contains(name))
            continue;
        seen.insert(name);
        result.append(name);
    }
    const QString current = catalogName(icon.provider, icon.symbolName);
    if (!result.contains(current))
        result.prepend(current);
    return result;
}

// Symbol names belong to one provider, so the old name is replaced by the new provider's default.
// For heroicons that is "outline/arrow-right".
IconOverlay withProvider(const IconOverlay& icon, IconOverlayProvider provider)
{
    IconOverlay edited = icon;
    edited.provider = provider;
    edited.symbolName = defaultIconId(provider);
    return edited;
}

// Surrounding whitespace is removed before the lookup. A name the catalog does not know is stored
// as typed.
IconOverlay withSymbol(const IconOverlay& icon, const QString& typed)
{
    IconOverlay edited = icon;
    edited.symbolName = catalogName(icon.provider, trimmedWhitespaceAndNewlines(typed));
    return edited;
}

// The frame is made square first and the bounds are taken from that square, so the order of these
// steps matters. The rotation comes from the icon itself.
UnitRect boundedIconFrame(const IconOverlay& icon, const Project& project)
{
    const double size = IconFrameGeometry::sizeRatio(icon.frame, project);
    const UnitRect square = IconFrameGeometry::squareFrame(icon.frame, size, project);
    return boundsOf(square, icon.rotationDegrees, project.resolution).clamping(square);
}

// Whichever member is written, the whole frame is rebuilt as a square afterwards, so a single side
// cannot be stretched on its own.
IconOverlay withFrameComponent(const IconOverlay& icon, double UnitRect::*component, double value,
                               const Project& project)
{
    IconOverlay edited = icon;
    edited.frame.*component = value;
    edited.frame = boundedIconFrame(edited, project);
    return edited;
}

// The frame is resized from the old one, then bounded through the edited copy, which carries the
// new size.
IconOverlay withSize(const IconOverlay& icon, double sizeRatio, const Project& project)
{
    IconOverlay edited = icon;
    edited.frame = IconFrameGeometry::squareFrame(icon.frame, sizeRatio, project);
    edited.frame = boundedIconFrame(edited, project);
    return edited;
}

double sizeRatio(const IconOverlay& icon, const Project& project)
{
    return IconFrameGeometry::sizeRatio(icon.frame, project);
}

double minimumSize()
{
    return IconFrameGeometry::minimumSizeRatio;
}

double maximumSize(const Project& project)
{
    // A canvas far wider than tall would give an upper end below the lower one.
    return std::max(IconFrameGeometry::maximumSizeRatio(project), minimumSize());
}

} // namespace IconInspectorEdits

namespace MediaInspectorEdits {

namespace {

// Smallest width and height of a media frame, equal to the lower end of the section's size
// sliders. It also keeps the divisor in proportionalHeight() above zero.
constexpr double kMinimumSide = 0.03;

} // namespace

QList<Asset> overlayAssets(const Project& project)
{
    QList<Asset> assets;
    for (const Asset& asset : project.assets) {
        if (asset.mediaType == MediaType::image)
            assets.append(asset);
    }
    return assets;
}

// Returns a pointer into project.assets, valid only as long as that list is unchanged. Null when
// no asset has the overlay's id.
const Asset* asset(const MediaOverlay& overlay, const Project& project)
{
    for (const Asset& asset : project.assets) {
        if (asset.id == overlay.assetId)
            return &asset;
    }
    return nullptr;
}

// Giphy metadata decides: without it the asset is an image, with it a sticker or, for every other
// content type, a GIF.
MediaOverlayKind kind(const Asset& asset)
{
    if (!asset.giphyMetadata)
        return MediaOverlayKind::image;
    return asset.giphyMetadata->contentType == GiphyContentType::sticker ? MediaOverlayKind::sticker
                                                                         : MediaOverlayKind::gif;
}

// Falls back from the filename to the Giphy title and then to the id, so there is a text even for
// an unnamed asset.
QString assetText(const Asset& asset)
{
    if (asset.filename)
        return *asset.filename;
    if (asset.giphyMetadata)
        return asset.giphyMetadata->title;
    return asset.id;
}

std::optional<QString> creditText(const Asset& asset)
{
    if (!asset.giphyMetadata)
        return std::nullopt;
    return asset.giphyMetadata->creditName();
}

UnitRect boundedFrame(const MediaOverlay& overlay, const Project& project)
{
    return boundsOf(overlay.frame, overlay.rotationDegrees, project.resolution)
        .clamping(overlay.frame);
}

// Frames are fractions of the canvas, so the asset's aspect has to be corrected by the canvas
// aspect. On 1080 by 1920 (0.5625) a 400 by 200 asset (2) at width 0.4 gets height 0.5625 * 0.4 /
// 2 = 0.1125, which is 432 by 216 pixels.
double proportionalHeight(const MediaOverlay& overlay, double width, const Project& project)
{
    double height = 0;
    const Asset* shown = asset(overlay, project);
    if (shown && shown->width && shown->height && *shown->width >= 1 && *shown->height >= 1) {
        const double canvasAspect =
            double(project.resolution.width) / std::max(double(project.resolution.height), 1.0);
        const double assetAspect = double(*shown->width) / double(*shown->height);
        height = canvasAspect * width / std::max(assetAspect, 0.01);
    } else {
        // Without usable asset dimensions the present frame's ratio is kept: 0.4 by 0.2 taken to
        // width 0.6 gives height 0.3.
        height = std::max(overlay.frame.height, kMinimumSide) * width /
                 std::max(overlay.frame.width, kMinimumSide);
    }
    // At either limit the range wins over the proportion: a computed height of 2.25 becomes 1.
    return clampedTo(height, kMinimumSide, 1);
}

MediaOverlay withProportionalSize(const MediaOverlay& overlay, double width, const Project& project)
{
    const UnitRect& f = overlay.frame;
    const double w = clampedTo(width, kMinimumSide, 1);
    const double h = proportionalHeight(overlay, w, project);
    MediaOverlay edited = overlay;
    // Resizes around the old centre. With x 0.1 and width 0.4 the centre is 0.3, so a new width of
    // 0.2 gives x 0.2. The bounds may then still move the frame.
    edited.frame = UnitRect{f.x + f.width / 2 - w / 2, f.y + f.height / 2 - h / 2, w, h};
    edited.frame = boundedFrame(edited, project);
    return edited;
}

// Writes one member and leaves the other side as it is, which is why it suits images, whose width
// and height are free.
MediaOverlay withFrameComponent(const MediaOverlay& overlay, double UnitRect::*component,
                                double value, const Project& project)
{
    MediaOverlay edited = overlay;
    edited.frame =
        frameWriting(overlay.frame, component, value, overlay.rotationDegrees, project.resolution);
    return edited;
}

// An image keeps the old frame untouched. A GIF or sticker keeps the width and centre and gets a
// new height.
MediaOverlay replacingAsset(const MediaOverlay& overlay, const Asset& asset, const Project& project)
{
    MediaOverlay edited = overlay;
    edited.assetId = asset.id;
    edited.kind = kind(asset);
    if (edited.kind != MediaOverlayKind::image) {
        const UnitRect& f = overlay.frame;
        const double w = clampedTo(f.width, kMinimumSide, 1);
        // Passes the edited copy, which already names the new asset; the old overlay would yield
        // the former asset's proportions.
        const double h = proportionalHeight(edited, w, project);
        edited.frame = UnitRect{f.x + f.width / 2 - w / 2, f.y + f.height / 2 - h / 2, w, h};
    }
    return edited;
}

// Decides whether the section offers one Size slider or separate Width and Height.
bool isProportional(const MediaOverlay& overlay)
{
    return overlay.kind != MediaOverlayKind::image;
}

} // namespace MediaInspectorEdits
