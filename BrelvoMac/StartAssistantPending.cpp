#include "BrelvoMac/StartAssistantPending.h"

#include <QSettings>

#include <cmath>

std::optional<StartAssistantPendingAction>
StartAssistantPendingActions::consume(QSettings& settings)
{
    const QVariant stored = settings.value(QLatin1String(kActionKey));
    settings.remove(QLatin1String(kActionKey));
    if (stored.isValid() && stored.toString() == QLatin1String("framework"))
        return StartAssistantPendingAction::framework;
    return std::nullopt;
}

std::optional<ProjectPreset>
StartAssistantPendingProjectSettings::consumePreset(QSettings& settings)
{
    const QVariant preset = settings.value(QLatin1String(kPresetKey));
    if (preset.isValid()) {
        settings.remove(QLatin1String(kPresetKey));
        return projectPresetFromRawValue(preset.toString());
    }
    const QVariant format = settings.value(QLatin1String(kFormatKey));
    if (!format.isValid())
        return std::nullopt;
    settings.remove(QLatin1String(kFormatKey));
    const auto canvas = canvasFormatFromRawValue(format.toString());
    if (!canvas)
        return std::nullopt;
    const qint64 height = qint64(std::round(1080.0 / aspectRatio(*canvas)));
    return matchingProjectPreset(*canvas, ExportResolution{1080, height})
        .value_or(ProjectPreset::custom);
}

void StartAssistantPendingChoices::discardStale(QSettings& settings)
{
    StartAssistantPendingActions::consume(settings);
    settings.remove(QLatin1String(StartAssistantPendingProjectSettings::kPresetKey));
    settings.remove(QLatin1String(StartAssistantPendingProjectSettings::kFormatKey));
}
