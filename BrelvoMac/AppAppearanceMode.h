#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The application's appearance: follow the desktop, or force the light or the dark palette.
enum class AppAppearanceMode { automatic, light, dark };
QString rawValue(AppAppearanceMode mode);
// Exact, case-sensitive raw values only.
std::optional<AppAppearanceMode> appAppearanceModeFromRawValue(QStringView raw);

namespace AppAppearance {

inline const char* const kSettingsKey = "appAppearanceMode";

// The stored mode; anything unrecognised or absent is automatic.
AppAppearanceMode storedMode();
// Sets the Fusion palette for the mode; automatic restores the style's own palette.
void apply(AppAppearanceMode mode);

} // namespace AppAppearance
