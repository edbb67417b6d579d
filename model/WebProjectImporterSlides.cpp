/*
 * Turns the decoded web-edition slide records into the app's own slide model and supplies a value
 * for what the export leaves out. A slide goes in through mapSlide, which copies plain fields and
 * hands the rest to the smaller mappers for layout, background, cells, text, crop, look, timing
 * and border. Percentages become fractions on the way, and a keyword that isn't recognised ends in
 * a default instead of an error. Apart from a constant transition table nothing is kept between
 * calls, so a result depends on the arguments alone.
 */
#include <QSet>

#include <algorithm>

#include "model/WebProjectImporter.h"

namespace {

// The match is exact and case-sensitive, and a missing value matches nothing. "Cover" is therefore
// treated like an unknown keyword and takes the caller's fallback.
bool isText(const std::optional<QString>& value, const char* text)
{
    return value && *value == QLatin1String(text);
}

bool isNonEmpty(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// Folds an empty string into a missing one, so that a value_or after it replaces both.
std::optional<QString> nonEmpty(const std::optional<QString>& value)
{
    return isNonEmpty(value) ? value : std::nullopt;
}

// Has a floor but no ceiling: -20 gives 0 and 150 gives 1.5. Callers that need a limit of 1 apply
// it themselves.
double fractionFloored(double percent)
{
    const double fraction = percent / 100;
    return fraction <= 0 ? 0 : fraction;
}

// Floored at 0 and capped at 1: focus points, overlays and watermark opacity.
double unitFraction(double percent)
{
    return std::min(fractionFloored(percent), 1.0);
}

// Zoom can enlarge but not shrink: 250 gives 2.5, while 80 and 100 both give 1. There is no upper
// limit.
double zoomFactor(double percent)
{
    const double zoom = percent / 100;
    return zoom <= 1 ? 1 : zoom;
}

// The optionals are tested for presence, not for their value, so a focus of 0 stays at the edge
// and only a missing one moves to the centre at 0.5.
CropSettings mapCrop(std::optional<double> focusX, std::optional<double> focusY,
                     std::optional<double> zoom)
{
    return CropSettings{focusX ? unitFraction(*focusX) : 0.5, focusY ? unitFraction(*focusY) : 0.5,
                        zoom ? zoomFactor(*zoom) : 1.0};
}

// Shared by slides and collage cells, so a changed default or scale here affects both.
ImageLook mapLook(const std::optional<QString>& filterPreset, std::optional<double> filterIntensity,
                  const std::optional<WebAdjustments>& adjustments)
{
    // A missing record becomes one with every field missing, which lets the fallbacks below cover
    // both cases.
    const WebAdjustments a = adjustments.value_or(WebAdjustments{});
    ImageLook look;
    look.filterPreset = filterPreset.value_or(ImageLook::originalFilterPreset());
    look.filterIntensity = filterIntensity.value_or(0);
    look.brightness = a.brightness.value_or(0);
    // The web offsets around 0 become multipliers around 1, each with its own divisor: contrast 80
    // gives 1.5 and -80 gives 0.5, while saturation reaches 1.5 at 60.
    look.contrast = a.contrast ? 1 + *a.contrast / 160 : 1;
    look.saturation = a.saturation ? 1 + *a.saturation / 120 : 1;
    look.temperature = a.temperature.value_or(0);
    look.fade = a.fade.value_or(0);
    look.vignette = a.vignette.value_or(0);
    look.grainAmount = a.grainAmount.value_or(0);
    // Size and roughness don't fall back to 0 as the amount does: a record that sets only
    // grainAmount gets size 10 and roughness 50.
    look.grainSize = a.grainSize.value_or(10);
    look.grainRoughness = a.grainRoughness.value_or(50);
    // The web records have no field for blur or a creative effect, so both are fixed here.
    look.blurRadius = 0;
    look.creativeEffect = std::nullopt;
    return look;
}

// The order decides: a "background" slide counts as generated even if it still carries an asset
// id. Local is the remainder and also covers a slide without an asset.
SlideSourceType mapSourceType(const WebSlide& slide, const QSet<QString>& stockAssetIds)
{
    if (isText(slide.sourceType, "background"))
        return SlideSourceType::generated;
    if (isNonEmpty(slide.assetId) && stockAssetIds.contains(*slide.assetId))
        return SlideSourceType::stock;
    return SlideSourceType::local;
}

// Duration, transitions and panning each have their own mode. Unless that mode is "custom", the
// stored values are ignored and the SlideTiming defaults stay.
SlideTiming mapTiming(const WebSlide& slide, qsizetype slideIndex)
{
    SlideTiming timing;
    if (isText(slide.videoDurationMode, "custom"))
        timing.duration = slide.videoDuration;
    if (isText(slide.transitionMode, "custom")) {
        // Only the first slide enters; every later slide is entered by its predecessor's exit.
        if (slideIndex == 0) {
            timing.entryTransition = WebProjectImporter::mapTransition(slide.entryTransitionType);
            timing.entryTransitionDuration = slide.entryTransitionDuration;
        }
        // Type and duration fall back to the entry values separately: entry "fade" with 0.5 and an
        // exit duration of 1 gives a fade of 1. This also holds for later slides, whose entry
        // values aren't used otherwise. An empty exit type counts as present and maps to none.
        timing.exitTransition = WebProjectImporter::mapTransition(
            slide.exitTransitionType ? slide.exitTransitionType : slide.entryTransitionType);
        timing.exitTransitionDuration = slide.exitTransitionDuration
                                            ? slide.exitTransitionDuration
                                            : slide.entryTransitionDuration;
    }
    if (isText(slide.panMode, "custom")) {
        timing.panDirection = WebProjectImporter::mapPanDirection(slide.panDirection);
        timing.panDuration = slide.panDuration;
    }
    return timing;
}

// Text blocks that share an id keep only the first place in the order. Only text blocks are
// listed, so their ids alone tell the references apart.
QList<CanvasObjectReference> canvasOrder(const QList<TextBlock>& textBlocks)
{
    QList<CanvasObjectReference> order;
    QSet<QString> seenIds;
    // "First" refers to the order this call returns, not to the list passed in.
    for (const CanvasObjectReference& reference :
         Slide::legacyCanvasObjectOrder(textBlocks, {}, {}, {}, {})) {
        if (seenIds.contains(reference.id))
            continue;
        seenIds.insert(reference.id);
        order.append(reference);
    }
    return order;
}

} // namespace

namespace WebProjectImporter {

// slideIndex counts from 0 and matters only for the entry transition; stockAssetIds matters only
// for the source type.
Slide mapSlide(const WebSlide& web, qsizetype slideIndex, const QSet<QString>& stockAssetIds)
{
    Slide slide;
    slide.id = web.id;
    slide.title = web.title.value_or(QString());
    slide.role = std::nullopt;
    slide.caption = web.caption;
    slide.titleSize = web.titleSize.value_or(100);
    slide.captionSize = web.captionSize.value_or(100);
    slide.titleColor = web.titleColor.value_or(QString());
    slide.captionColor = web.captionColor.value_or(QString());
    slide.titleFontName = std::nullopt;
    slide.captionFontName = std::nullopt;
    slide.layout = mapLayout(web.layout);
    // Takes the raw layout name because mapLayout loses the distinction: "editorial-ribbon"
    // becomes a single image but still keeps its span.
    slide.span = normalizedSpan(web.span, web.layout);
    slide.assetId = nonEmpty(web.assetId);
    slide.sourceType = mapSourceType(web, stockAssetIds);
    slide.background = mapBackground(web.background);
    // Cleared before appending, so the result holds the web cells alone whatever a new Slide
    // starts with.
    slide.cells.clear();
    for (const WebCell& cell : web.cells)
        slide.cells.append(mapCell(cell));
    slide.collagePreset = nonEmpty(web.collagePreset);
    slide.textBlocks.clear();
    for (const WebTextBlock& block : web.textBlocks)
        slide.textBlocks.append(mapTextBlock(block));
    slide.richTextBlocks.clear();
    slide.shapeOverlays.clear();
    slide.iconOverlays.clear();
    slide.mediaOverlays.clear();
    slide.objectGroups.clear();
    // Has to come after the text blocks are filled, since the order is built from the mapped
    // blocks.
    slide.canvasObjectOrder = canvasOrder(slide.textBlocks);
    slide.crop = mapCrop(web.focusX, web.focusY, web.zoom);
    slide.overlay = web.overlay ? unitFraction(*web.overlay) : 0;
    slide.watermarkMode = mapWatermarkMode(web.watermarkMode);
    slide.localWatermark = mapWatermark(web.watermark);
    slide.imageLook = mapLook(web.filterPreset, web.filterIntensity, web.adjustments);
    slide.timing = mapTiming(web, slideIndex);
    slide.border = mapSlideBorder(web);
    return slide;
}

// Names don't always correspond: "editorial" becomes title and "caption" becomes credits. Missing
// and unknown names give a single image.
SlideLayout mapLayout(const std::optional<QString>& layout)
{
    if (isText(layout, "cover"))
        return SlideLayout::cover;
    if (isText(layout, "editorial"))
        return SlideLayout::title;
    if (isText(layout, "split-focus"))
        return SlideLayout::splitFocus;
    if (isText(layout, "collage-4"))
        return SlideLayout::collage;
    if (isText(layout, "caption"))
        return SlideLayout::credits;
    return SlideLayout::singleImage;
}

// Other layouts get 1 whatever is stored. For the two named here 0 gives 1, 35 gives 20 and a
// missing span gives 1.
qint64 normalizedSpan(std::optional<qint64> span, const std::optional<QString>& layout)
{
    if (!isText(layout, "split-focus") && !isText(layout, "editorial-ribbon"))
        return 1;
    return std::clamp<qint64>(span.value_or(1), 1, 20);
}

SlideBackground mapBackground(const std::optional<WebBackground>& background)
{
    // Comparing the optional with true makes a missing flag count as disabled. Such a background
    // is white, unlike an enabled one without a colour, which gets the dark fallback at the end.
    if (!background || background->enabled != true)
        return SlideBackground::solid(QStringLiteral("#ffffff"));
    // Tested before the colour, so a colour stored beside a gradient is ignored.
    if (isText(background->type, "gradient"))
        return SlideBackground::gradient(
            slideBackgroundGradientPresetFromWebIdentifier(background->gradient));
    if (isNonEmpty(background->color))
        return SlideBackground::solid(*background->color);
    return SlideBackground::solid(QStringLiteral("#111827"));
}

CollageCell mapCell(const WebCell& web)
{
    CollageCell cell;
    cell.id = web.id;
    cell.assetId = nonEmpty(web.assetId);
    cell.frame = UnitRect{0, 0, 1, 1}; // the collage preset places cells when drawn
    cell.crop = mapCrop(web.focusX, web.focusY, web.zoom);
    cell.rotationDegrees = 0;
    cell.overlay = web.overlay ? unitFraction(*web.overlay) : 0;
    cell.imageLook = mapLook(web.filterPreset, web.filterIntensity, web.adjustments);
    return cell;
}

// No value means the slide has no border of its own. A "custom" border without a width is still
// returned, with width 0.
std::optional<BorderSettings> mapSlideBorder(const WebSlide& slide)
{
    if (!isText(slide.borderMode, "custom"))
        return std::nullopt;
    return BorderSettings{slide.borderWidth.value_or(0),
                          nonEmpty(slide.borderColor).value_or(QStringLiteral("#ffffff")),
                          slide.borderRadius.value_or(0)};
}

WatermarkMode mapWatermarkMode(const std::optional<QString>& mode)
{
    if (isText(mode, "custom"))
        return WatermarkMode::custom;
    if (isText(mode, "off"))
        return WatermarkMode::hidden;
    return WatermarkMode::inheritProject;
}

// The result doesn't depend on the watermark mode, which mapSlide stores separately. A stored
// opacity of 0 stays 0; only a missing one becomes 0.82.
WatermarkSettings mapWatermark(const std::optional<WebWatermark>& watermark)
{
    if (!watermark)
        return WatermarkSettings{false, std::nullopt, 0.82};
    return WatermarkSettings{watermark->enabled == true, nonEmpty(watermark->name),
                             watermark->opacity ? unitFraction(*watermark->opacity) : 0.82};
}

SlideTransition mapTransition(const std::optional<QString>& transition)
{
    if (!transition)
        return SlideTransition::none;
    struct Entry
    {
        const char* web;
        SlideTransition transition;
    };
    // Several web spellings may share one transition, and plain "push" means to the left. A name
    // without a row here falls through to none.
    static const Entry kEntries[] = {
        {"fade", SlideTransition::fade},
        {"fadeblack", SlideTransition::fade},
        {"fade-black", SlideTransition::fade},
        {"dissolve", SlideTransition::dissolve},
        {"push", SlideTransition::pushLeft},
        {"pushleft", SlideTransition::pushLeft},
        {"pushright", SlideTransition::pushRight},
        {"slideleft", SlideTransition::slideLeft},
        {"slideright", SlideTransition::slideRight},
        {"smoothleft", SlideTransition::smoothLeft},
        {"smoothright", SlideTransition::smoothRight},
    };
    for (const Entry& entry : kEntries) {
        if (*transition == QLatin1String(entry.web))
            return entry.transition;
    }
    return SlideTransition::none;
}

VideoPanDirection mapPanDirection(const std::optional<QString>& direction)
{
    if (isText(direction, "rtl") || isText(direction, "right-to-left") ||
        isText(direction, "right"))
        return VideoPanDirection::rightToLeft;
    return VideoPanDirection::leftToRight;
}

// A stored value that isn't recognised is treated like a missing one, and the canvas format then
// picks the preset.
SafeZonePreset mapSafeZonePreset(const std::optional<QString>& storedValue, CanvasFormat format)
{
    if (storedValue) {
        if (const std::optional<SafeZonePreset> preset =
                safeZonePresetFromStoredValue(*storedValue))
            return *preset;
    }
    return format == CanvasFormat::portraitFourFive ? SafeZonePreset::feedPortrait
                                                    : SafeZonePreset::story;
}

TextBlock mapTextBlock(const WebTextBlock& web)
{
    const auto unitClamped = [](double percent) { return std::min(fractionFloored(percent), 1.0); };
    TextBlock block;
    block.id = web.id;
    block.objectName = std::nullopt;
    block.text = web.text.value_or(QString());
    // The web block has no height, so 0.2 is fixed. Each value is clamped by itself, not their
    // sum: x 80 with width 50 gives 0.8 and 0.5.
    block.frame = UnitRect{web.x ? unitClamped(*web.x) : 0, web.y ? unitClamped(*web.y) : 0,
                           web.width ? unitClamped(*web.width) : 0.45, 0.2};
    block.style.fontName = web.fontFamily;
    block.style.fontSize = web.fontSize.value_or(64);
    block.style.fontWeight = web.fontWeight.value_or(700);
    block.style.lineHeight = web.lineHeight.value_or(1.1);
    block.style.letterSpacing = web.letterSpacing.value_or(0);
    block.style.colorHex = nonEmpty(web.color).value_or(QStringLiteral("#ffffff"));
    block.style.alignment = mapTextAlignment(web.align);
    block.widthMode = isText(web.widthMode, "auto") ? TextWidthMode::auto_ : TextWidthMode::manual;
    block.rotationDegrees = web.rotation.value_or(0);
    block.opacity = web.opacity ? unitClamped(*web.opacity) : 1;
    // Two fallbacks meet here: one for a missing effect and one for a name that
    // textEffectFromRawValue doesn't know.
    block.effect = web.effect ? textEffectFromRawValue(*web.effect).value_or(TextEffect::none)
                              : TextEffect::none;
    // The web value can be any double, and a plain cast of one outside the integer range is
    // undefined in C++, hence the helper.
    block.zIndex = web.zIndex ? saturatedInteger(*web.zIndex) : 0;
    // The flags have opposite defaults: without a value a block is visible and unlocked.
    block.isVisible = web.visible.value_or(true);
    block.isLocked = web.locked == true;
    block.groupId = nonEmpty(web.groupId);
    return block;
}

TextAlignment mapTextAlignment(const std::optional<QString>& align)
{
    if (isText(align, "center"))
        return TextAlignment::center;
    if (isText(align, "right"))
        return TextAlignment::trailing;
    return TextAlignment::leading;
}

} // namespace WebProjectImporter
