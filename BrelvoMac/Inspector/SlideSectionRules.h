#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/Asset.h"
#include "model/Project.h"
#include "model/Slide.h"
#include "model/SlideBackground.h"
#include "rendering/CollagePresetRegistry.h"

// What the slide, image and collage sections show and write, apart from their widgets.

// The type picker of the background section: images and transparency show as a colour.
enum class SlideBackgroundKind { solid, gradient };

namespace SlideBackgroundRules {
SlideBackgroundKind kind(const SlideBackground& background);
// The background the type picker writes for `kind`.
SlideBackground withKind(const SlideBackground& background, SlideBackgroundKind kind);
QString shownColor(const SlideBackground& background);
SlideBackgroundGradientPreset shownGradient(const SlideBackground& background);
} // namespace SlideBackgroundRules

namespace SlideImageRules {
// The project's plain images (no GIPHY media), in stored order.
QList<Asset> libraryImages(const Project& project);
// The asset of that id anywhere in the library.
std::optional<Asset> asset(const Project& project, const std::optional<QString>& assetId);
// "File" of an attached asset.
QString fileText(const Asset& asset);
// "1080x1350", none unless both sides are known.
std::optional<QString> pixelsText(const Asset& asset);
} // namespace SlideImageRules

// The collage section's picker and panel rows for one slide.
struct CollageSectionState
{
    CollageLayoutID layout = CollageLayoutID::collage4;
    CollagePresetDefinition definition;
    QList<CollagePresetPickerOption> options;  // "Current: " entry first when needed
    QString presetId;                          // what the picker shows
    std::optional<CollageSpanRange> spanRange; // only for multi-panel presets

    static CollageSectionState make(const Slide& slide, const CollagePresetRegistry& registry);
};

// What choosing a collage preset stores.
struct CollagePresetWrite
{
    QString presetId;
    qint64 cellCount = 0;
    qint64 span = 1;

    static CollagePresetWrite make(const Slide& slide, const QString& presetId,
                                   const CollagePresetRegistry& registry);
    bool operator==(const CollagePresetWrite&) const = default;
};

namespace CollageCellRules {
// The cell the section edits: the selected one, else the first; null without cells.
const CollageCell* shownCell(const Slide& slide, const std::optional<QString>& selectedCellId);
QString assetText(const Project& project, const CollageCell& cell);
} // namespace CollageCellRules
