#pragma once

#include <optional>

#include "model/ProjectPreset.h"

class QSettings;

// What the start assistant leaves for the next document window: read once, then removed.
enum class StartAssistantPendingAction { framework };

namespace StartAssistantPendingActions {

inline const char* const kActionKey = "pendingStartAssistantAction";

// Reads and removes the pending action; only "framework" names one.
std::optional<StartAssistantPendingAction> consume(QSettings& settings);

} // namespace StartAssistantPendingActions

namespace StartAssistantPendingProjectSettings {

inline const char* const kPresetKey = "pendingStartAssistantProjectPreset";
inline const char* const kFormatKey = "pendingStartAssistantProjectFormat";

// Reads and removes the pending preset; with none stored, the older format key (also removed)
// is matched to a preset of width 1080, custom when none matches.
std::optional<ProjectPreset> consumePreset(QSettings& settings);

} // namespace StartAssistantPendingProjectSettings

namespace StartAssistantPendingChoices {

// The assistant hands its choices to the window it makes; keys an earlier version left in the
// settings would reach whichever window came first, so they are dropped unread.
void discardStale(QSettings& settings);

} // namespace StartAssistantPendingChoices
