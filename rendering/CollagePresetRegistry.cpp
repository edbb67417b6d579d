#include "rendering/CollagePresetRegistry.h"

#include <algorithm>
#include <cmath>

#include "rendering/CollageAreaBuilders.h"

namespace {

struct PresetRow
{
    const char* id;
    const char* label;
    CollageLayoutID layout;
    qint64 cellCount;
    std::optional<qint64> minimumSpan;
    bool archived;
};

constexpr CollageLayoutID kFour = CollageLayoutID::collage4;
constexpr CollageLayoutID kRibbon = CollageLayoutID::editorialRibbon;

// The order is the order of pickers and decides the fallback to a family's first preset.
const PresetRow kPresetRows[] = {
    {"classic-2x2", "Classic 2x2", kFour, 4, std::nullopt, false},
    {"hero-top", "Hero Top", kFour, 4, std::nullopt, false},
    {"magazine-split", "Magazine Split", kFour, 4, std::nullopt, true},
    {"polaroid-stack", "Polaroid Stack", kFour, 4, std::nullopt, false},
    {"moodboard", "Moodboard", kFour, 4, std::nullopt, false},
    {"film-strip", "Film Strip", kFour, 4, std::nullopt, false},
    {"window-grid", "Window Grid", kFour, 4, std::nullopt, false},
    {"poster-focus", "Poster Focus", kFour, 4, std::nullopt, true},
    {"masonry-4", "Masonry 4", kFour, 4, std::nullopt, false},
    {"ribbon-story", "Ribbon Story", kRibbon, 8, 4, false},
    {"twin-peaks", "Twin Peaks", kRibbon, 3, std::nullopt, false},
    {"cloudline-duo", "Cloudline Duo", kRibbon, 3, std::nullopt, false},
    {"halo-split", "Halo Split", kRibbon, 3, std::nullopt, false},
    {"triple-crown", "Triple Crown", kRibbon, 4, std::nullopt, false},
    {"topline-pivot", "Topline Pivot", kRibbon, 4, std::nullopt, false},
    {"quad-echo", "Quad Echo", kRibbon, 4, std::nullopt, false},
    {"sky-drop", "Sky Drop", kRibbon, 4, std::nullopt, false},
    {"big-bloom-rail", "Big Bloom Rail", kRibbon, 4, std::nullopt, false},
    {"stage-dive", "Stage Dive", kRibbon, 4, std::nullopt, false},
    {"moon-tower", "Moon Tower", kRibbon, 4, std::nullopt, false},
    {"sidekick-spotlight", "Sidekick Spotlight", kRibbon, 4, std::nullopt, false},
    {"split-ladder", "Split Ladder", kRibbon, 5, std::nullopt, false},
    {"billboard-diptych", "Billboard Diptych", kRibbon, 5, std::nullopt, false},
    {"marquee-pocket", "Marquee Pocket", kRibbon, 5, std::nullopt, false},
    {"comet-rail", "Comet Rail", kRibbon, 5, std::nullopt, false},
    {"tall-drop", "Tall Drop", kRibbon, 5, std::nullopt, false},
    {"layer-cake", "Layer Cake", kRibbon, 5, std::nullopt, false},
    {"duo-matrix", "Duo Matrix", kRibbon, 5, std::nullopt, false},
    {"mirror-market", "Mirror Market", kRibbon, 6, std::nullopt, false},
    {"portal-columns", "Portal Columns", kRibbon, 7, std::nullopt, false},
    {"soft-gridline", "Soft Gridline", kRibbon, 8, std::nullopt, false},
    {"pixel-parade", "Pixel Parade", kRibbon, 8, std::nullopt, false},
    {"offset-arcade", "Offset Arcade", kRibbon, 8, std::nullopt, false},
    {"center-runway", "Center Runway", kRibbon, 8, std::nullopt, false},
    {"banner-pop", "Banner Pop", kRibbon, 9, std::nullopt, false},
    {"tile-totem", "Tile Totem", kRibbon, 9, std::nullopt, false},
    {"triptych-ladder", "Triptych Ladder", kRibbon, 9, std::nullopt, false},
    {"quad-flicker", "Quad Flicker", kRibbon, 12, std::nullopt, false},
    {"soft-grid-4x4", "Soft Grid 4x4", kRibbon, 16, std::nullopt, false},
};

qint64 spanMinimum(const CollagePresetDefinition& definition)
{
    return definition.minimumSpan ? std::max<qint64>(*definition.minimumSpan, 1) : 1;
}

} // namespace

CollagePresetRegistry::CollagePresetRegistry()
    : m_presets(defaultPresets())
{}

CollagePresetRegistry::CollagePresetRegistry(QList<CollagePresetDefinition> presets,
                                             QHash<QString, AreaBuilder> areaBuilders)
    : m_presets(std::move(presets))
    , m_areaBuilders(std::move(areaBuilders))
{}

const CollagePresetRegistry& CollagePresetRegistry::shared()
{
    static const CollagePresetRegistry registry;
    return registry;
}

QList<CollagePresetDefinition> CollagePresetRegistry::defaultPresets()
{
    QList<CollagePresetDefinition> presets;
    for (const PresetRow& row : kPresetRows) {
        CollagePresetDefinition definition;
        definition.id = QLatin1String(row.id);
        definition.label = QLatin1String(row.label);
        definition.layouts = {row.layout};
        definition.cellCount = row.cellCount;
        definition.supportsMultiPanel = row.layout == kRibbon;
        definition.minimumSpan = row.minimumSpan;
        definition.archived = row.archived;
        presets.append(definition);
    }
    return presets;
}

QString CollagePresetRegistry::defaultCollagePresetId()
{
    return QStringLiteral("classic-2x2");
}

QString CollagePresetRegistry::defaultEditorialRibbonPresetId()
{
    return QStringLiteral("ribbon-story");
}

CollageLayoutID CollagePresetRegistry::layoutID(const std::optional<QString>& presetId,
                                                qint64 requestedSpan) const
{
    const CollageLayoutID fallback = requestedSpan > 1 ? kRibbon : kFour;
    if (!presetId)
        return fallback;
    const auto found = std::find_if(m_presets.cbegin(), m_presets.cend(),
                                    [&](const auto& preset) { return preset.id == *presetId; });
    if (found == m_presets.cend())
        return fallback;
    return found->layouts.contains(kRibbon) ? kRibbon : fallback;
}

CollagePresetDefinition CollagePresetRegistry::definition(const std::optional<QString>& presetId,
                                                          CollageLayoutID layout) const
{
    QList<const CollagePresetDefinition*> candidates;
    for (const CollagePresetDefinition& preset : m_presets) {
        if (preset.layouts.contains(layout))
            candidates.append(&preset);
    }
    const auto withId = [&](const QString& id) -> const CollagePresetDefinition* {
        for (const CollagePresetDefinition* candidate : candidates) {
            if (candidate->id == id)
                return candidate;
        }
        return nullptr;
    };
    if (presetId) {
        if (const CollagePresetDefinition* found = withId(*presetId))
            return *found;
    }
    if (candidates.isEmpty())
        return m_presets.isEmpty() ? CollagePresetDefinition() : m_presets.first();
    const QString defaultId =
        layout == kRibbon ? defaultEditorialRibbonPresetId() : defaultCollagePresetId();
    if (const CollagePresetDefinition* found = withId(defaultId))
        return *found;
    return *candidates.first();
}

qint64 CollagePresetRegistry::normalizedSpan(const std::optional<QString>& presetId,
                                             CollageLayoutID layout, qint64 requestedSpan,
                                             qint64 maxSpan) const
{
    if (layout == kFour)
        return 1;
    const CollagePresetDefinition resolved = definition(presetId, layout);
    if (resolved.fixedSpan)
        return std::max<qint64>(*resolved.fixedSpan, 1);
    const qint64 minimum = spanMinimum(resolved);
    // Never below the minimum, even when the maximum is lower.
    return std::min(std::max(minimum, requestedSpan), std::max(minimum, maxSpan));
}

CollageSpanRange CollagePresetRegistry::spanRange(const std::optional<QString>& presetId,
                                                  CollageLayoutID layout, qint64 maxSpan) const
{
    if (layout == kFour)
        return {1, 1};
    const CollagePresetDefinition resolved = definition(presetId, layout);
    if (resolved.fixedSpan) {
        const qint64 fixed = std::max<qint64>(*resolved.fixedSpan, 1);
        return {fixed, fixed};
    }
    const qint64 minimum = spanMinimum(resolved);
    return {minimum, std::max(minimum, maxSpan)};
}

QList<CollagePresetPickerOption>
CollagePresetRegistry::pickerOptions(CollageLayoutID layout,
                                     const std::optional<QString>& currentId) const
{
    QList<CollagePresetPickerOption> options;
    for (const CollagePresetDefinition& preset : m_presets) {
        if (preset.layouts.contains(layout) && !preset.archived)
            options.append({preset.id, preset.label});
    }
    if (!currentId)
        return options;
    const bool listed = std::any_of(options.cbegin(), options.cend(),
                                    [&](const auto& option) { return option.id == *currentId; });
    // Keeps an archived or unknown preset of an existing slide selectable.
    if (!listed)
        options.prepend({*currentId, QStringLiteral("Current: ") + *currentId});
    return options;
}

QList<CollageArea> CollagePresetRegistry::areas(const std::optional<QString>& presetId,
                                                CollageLayoutID layout,
                                                const QSizeF& canvasSize) const
{
    const QString id = definition(presetId, layout).id;
    const double width = canvasSize.width();
    const double height = canvasSize.height();
    if (const auto builder = m_areaBuilders.constFind(id); builder != m_areaBuilders.cend())
        return (*builder)(canvasSize);
    if (id == defaultEditorialRibbonPresetId())
        return CollageAreaBuilders::buildRibbonStoryAreas(width, height);
    if (layout == kFour)
        return CollageAreaBuilders::buildCollage4Areas(id, width, height);
    return CollageAreaBuilders::buildEditorialRibbonAreas(id, width, height);
}

QRectF CollagePresetRegistry::visibleImageRect(const CollageArea& area,
                                               const std::optional<QString>& presetId)
{
    if (!area.frameStyle)
        return area.rect;
    const QRectF rect = area.rect.normalized();
    if (*area.frameStyle == CollageFrameStyle::bordered && area.frameInsets) {
        const CollageFrameInsets& insets = *area.frameInsets;
        // The bottom inset goes on the minimum y: the bottom edge in a y-up drawing space.
        return QRectF(rect.x() + insets.left, rect.y() + insets.bottom,
                      rect.width() - insets.left - insets.right,
                      rect.height() - insets.top - insets.bottom);
    }
    if (presetId == QStringLiteral("polaroid-stack"))
        return area.rect; // the polaroid card is its frame
    const double factor = *area.frameStyle == CollageFrameStyle::bordered ? 0.06 : 0.032;
    const double inset = std::max(std::round(std::min(rect.width(), rect.height()) * factor), 8.0);
    const QRectF shrunk = rect.adjusted(inset, inset, -inset, -inset);
    if (shrunk.width() < 0 || shrunk.height() < 0)
        return QRectF();
    return shrunk;
}

QRectF CollagePresetRegistry::polaroidCardRect(const QRectF& rect, CollageVerticalAxis verticalAxis)
{
    const QRectF r = rect.normalized();
    const double m = std::max(std::round(std::min(r.width(), r.height()) * 0.055), 8.0);
    const double y = verticalAxis == CollageVerticalAxis::topDown ? r.y() - m : r.y() - 1.8 * m;
    return QRectF(r.x() - m, y, r.width() + 2 * m, r.height() + 2.8 * m);
}

double CollagePresetRegistry::topDownRotationDegrees(double areaDegrees, double cellDegrees)
{
    return areaDegrees + cellDegrees;
}

double CollagePresetRegistry::bottomUpRotationDegrees(double areaDegrees, double cellDegrees)
{
    return -(areaDegrees + cellDegrees);
}
