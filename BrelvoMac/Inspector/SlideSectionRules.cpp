/*
 * Works out what the slide background, image and collage cards display and what a picker choice
 * turns into, without touching a widget. The functions take the project, slide or preset registry
 * as const input and return values, apart from shownCell, which returns a pointer into the slide
 * it was given. Missing data leads to a fallback or an empty optional instead of an error. For
 * collages the layout is looked up first, since the preset definition and span lookups depend on
 * it.
 */
#include "BrelvoMac/Inspector/SlideSectionRules.h"

#include "model/ProjectMutationsAssets.h"

namespace {

const QString kGradientColor = QStringLiteral("#111827");
const QString kFallbackColor = QStringLiteral("#FFFFFF");

} // namespace

// Folds four stored kinds into two: asset and transparent backgrounds both come out as solid. The
// result is thus too coarse to rebuild the original background from.
SlideBackgroundKind SlideBackgroundRules::kind(const SlideBackground& background)
{
    return background.kind() == SlideBackground::Kind::gradient ? SlideBackgroundKind::gradient
                                                                : SlideBackgroundKind::solid;
}

SlideBackground SlideBackgroundRules::withKind(const SlideBackground& background,
                                               SlideBackgroundKind kind)
{
    // A preset already stored is kept; a background without one gets the default from
    // shownGradient.
    if (kind == SlideBackgroundKind::gradient)
        return SlideBackground::gradient(shownGradient(background));
    // The new colour comes from what was shown before: a transparent background turns into solid
    // #FFFFFF, a gradient into solid #111827, and a solid one keeps its colour.
    return SlideBackground::solid(shownColor(background));
}

QString SlideBackgroundRules::shownColor(const SlideBackground& background)
{
    // Without a default label, compilers can warn here when a new kind is added and not handled.
    switch (background.kind()) {
    case SlideBackground::Kind::solid:
        return background.solidColor().value_or(kFallbackColor);
    case SlideBackground::Kind::gradient:
        return kGradientColor;
    case SlideBackground::Kind::asset:
    case SlideBackground::Kind::transparent:
        break;
    }
    return kFallbackColor;
}

SlideBackgroundGradientPreset SlideBackgroundRules::shownGradient(const SlideBackground& background)
{
    return background.gradientPreset().value_or(SlideBackgroundGradientPreset::instagramSunsetNeon);
}

QList<Asset> SlideImageRules::libraryImages(const Project& project)
{
    QList<Asset> images;
    for (const Asset& asset : project.assets) {
        if (ProjectMutations::isPlainImageAsset(asset))
            images.append(asset);
    }
    return images;
}

// Returns the first match as a copy. No id and an id that matches nothing both give an empty
// result, so a caller that must tell them apart has to test the id itself, as assetText does.
std::optional<Asset> SlideImageRules::asset(const Project& project,
                                            const std::optional<QString>& assetId)
{
    if (!assetId)
        return std::nullopt;
    for (const Asset& asset : project.assets) {
        if (asset.id == *assetId)
            return asset;
    }
    return std::nullopt;
}

QString SlideImageRules::fileText(const Asset& asset)
{
    return asset.filename.value_or(QStringLiteral("Local image"));
}

std::optional<QString> SlideImageRules::pixelsText(const Asset& asset)
{
    // Tests whether the sides are present, not whether they are positive.
    if (!asset.width || !asset.height)
        return std::nullopt;
    return QString::number(*asset.width) + QLatin1Char('x') + QString::number(*asset.height);
}

CollageSectionState CollageSectionState::make(const Slide& slide,
                                              const CollagePresetRegistry& registry)
{
    CollageSectionState state;
    // Must come first, because the definition, the options and the span range are all looked up
    // with this layout.
    state.layout = registry.layoutID(slide.collagePreset, slide.span);
    state.definition = registry.definition(slide.collagePreset, state.layout);
    state.options = registry.pickerOptions(state.layout, slide.collagePreset);
    if (slide.collagePreset) {
        state.presetId = *slide.collagePreset;
    } else {
        // The picker needs an id even when the slide stores no preset, so it takes the id of the
        // definition the registry gives for the span alone.
        const CollageLayoutID implied = registry.layoutID(std::nullopt, slide.span);
        state.presetId = registry.definition(std::nullopt, implied).id;
    }
    if (state.definition.supportsMultiPanel)
        state.spanRange = registry.spanRange(slide.collagePreset, state.layout,
                                             CollagePresetRegistry::maximumSpan);
    return state;
}

CollagePresetWrite CollagePresetWrite::make(const Slide& slide, const QString& presetId,
                                            const CollagePresetRegistry& registry)
{
    // Combines the new preset with the slide's current span. That same span is then normalized for
    // the pair, so the stored span may differ from the slide's.
    const CollageLayoutID layout = registry.layoutID(presetId, slide.span);
    const CollagePresetDefinition definition = registry.definition(presetId, layout);
    // The values follow the field order of the struct. Cell count and span are both integers, so
    // swapping them would still compile.
    return {
        presetId, definition.cellCount,
        registry.normalizedSpan(presetId, layout, slide.span, CollagePresetRegistry::maximumSpan)};
}

const CollageCell* CollageCellRules::shownCell(const Slide& slide,
                                               const std::optional<QString>& selectedCellId)
{
    // Also protects constFirst below, which must not be called on an empty list.
    if (slide.cells.isEmpty())
        return nullptr;
    if (selectedCellId) {
        // The loop variable has to be a reference: its address is returned and must be that of the
        // element in the slide, not of a loop copy. A selected id that no longer matches falls
        // through to the first cell.
        for (const CollageCell& cell : slide.cells) {
            if (cell.id == *selectedCellId)
                return &cell;
        }
    }
    return &slide.cells.constFirst();
}

// Falls back in steps: "None" without an id, then the file name, then the bare id. A cell with id
// "a7" and no such asset in the project shows "a7".
QString CollageCellRules::assetText(const Project& project, const CollageCell& cell)
{
    if (!cell.assetId)
        return QStringLiteral("None");
    if (const auto asset = SlideImageRules::asset(project, cell.assetId))
        return asset->filename.value_or(*cell.assetId);
    return *cell.assetId;
}
