#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The application's appearance: follow the desktop, or force the light or the dark palette.
enum class AppAppearanceMode { automatic, light, dark };
QString rawValue(AppAppearanceMode mode);
// Exact, case-sensitive raw values only.
std::optional<AppAppearanceMode> appAppearanceModeFromRawValue(QStringView raw);

// The desktop's colour scheme as its settings portal reports it.
enum class DesktopColorScheme { noPreference, dark, light };

namespace AppAppearance {

inline const char* const kSettingsKey = "appAppearanceMode";

const QList<AppAppearanceMode>& allCases();
QString displayName(AppAppearanceMode mode); // "Automatic", "Light", "Dark"
// The settings pane's sentence about the mode.
QString description(AppAppearanceMode mode);

// The stored mode; anything unrecognised or absent is automatic.
AppAppearanceMode storedMode();
// Whether the mode draws dark: automatic follows the desktop, which is light without a
// preference.
bool isDark(AppAppearanceMode mode, DesktopColorScheme desktop);

// Sets the light or dark Fusion palette for every window. Automatic also keeps following the
// desktop portal's colour scheme while the application runs.
void apply(AppAppearanceMode mode);
// The mode last applied.
AppAppearanceMode appliedMode();
// The desktop's scheme as last reported; the portal watcher calls the setter.
DesktopColorScheme desktopColorScheme();
void setDesktopColorScheme(DesktopColorScheme scheme);

} // namespace AppAppearance
