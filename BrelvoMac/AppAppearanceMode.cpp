#include "BrelvoMac/AppAppearanceMode.h"

#include <QApplication>
#include <QDBusConnection>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QWidget>

#include "BrelvoMac/InterfaceContrast.h"
#include "BrelvoMac/PortalColorSchemeWatcher.h"
#include "model/JsonCoding.h"

namespace {

const EnumRawEntry<AppAppearanceMode> kModes[] = {
    {AppAppearanceMode::automatic, "automatic"},
    {AppAppearanceMode::light, "light"},
    {AppAppearanceMode::dark, "dark"},
};

AppAppearanceMode g_applied = AppAppearanceMode::automatic;
DesktopColorScheme g_desktop = DesktopColorScheme::noPreference;

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x2b, 0x2b, 0x2e);
    const QColor base(0x1e, 0x1e, 0x20);
    const QColor text(0xec, 0xec, 0xee);
    const QColor disabled(0x80, 0x80, 0x85);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x48, 0x48, 0x4c));
    palette.setColor(QPalette::Midlight, QColor(0x3a, 0x3a, 0x3e));
    palette.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x27));
    palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Link, QColor(0x4c, 0x9a, 0xff));
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xd6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, disabled);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

void startWatchingDesktop()
{
    static bool started = false;
    if (started || !QCoreApplication::instance())
        return;
    started = true;
    new PortalColorSchemeWatcher(QDBusConnection::sessionBus(), QCoreApplication::instance());
}

// Captions, the sidebar's headings and the second lines of rows are drawn in the placeholder
// colour, small: it reads at least 4.5:1 on the window and on the lists, with a margin for
// the antialiased edges of small glyphs.
QPalette withReadablePlaceholder(QPalette palette)
{
    QColor placeholder = palette.color(QPalette::PlaceholderText);
    for (QPalette::ColorRole surface : {QPalette::Window, QPalette::Base, QPalette::AlternateBase})
        placeholder = InterfaceContrast::atLeast(placeholder, palette.color(surface),
                                                 palette.color(QPalette::Text),
                                                 InterfaceContrast::kTextMinimum + 0.3);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::PlaceholderText, placeholder);
    return palette;
}

void setPalette(bool dark)
{
    const QPalette palette =
        withReadablePlaceholder(dark ? darkPalette() : QApplication::style()->standardPalette());
    const bool changed = palette != QApplication::palette();
    QApplication::setPalette(palette);
    if (!changed)
        return;
    // A widget with a style sheet of its own keeps the palette it was polished with; polished
    // again, it and the widgets under it take the new one.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->styleSheet().isEmpty())
            widget->setStyleSheet(widget->styleSheet());
    }
}

} // namespace

QString rawValue(AppAppearanceMode mode)
{
    return enumToRaw(kModes, mode);
}

std::optional<AppAppearanceMode> appAppearanceModeFromRawValue(QStringView raw)
{
    return enumFromRaw(kModes, raw);
}

const QList<AppAppearanceMode>& AppAppearance::allCases()
{
    static const QList<AppAppearanceMode> all = enumAllCases(kModes);
    return all;
}

QString AppAppearance::displayName(AppAppearanceMode mode)
{
    switch (mode) {
    case AppAppearanceMode::automatic:
        return QCoreApplication::translate("AppAppearance", "Automatic");
    case AppAppearanceMode::light:
        return QCoreApplication::translate("AppAppearance", "Light");
    case AppAppearanceMode::dark:
        return QCoreApplication::translate("AppAppearance", "Dark");
    }
    return {};
}

QString AppAppearance::description(AppAppearanceMode mode)
{
    switch (mode) {
    case AppAppearanceMode::automatic:
        return QCoreApplication::translate(
            "AppAppearance", "Brelvo follows the desktop's light or dark colour scheme.");
    case AppAppearanceMode::light:
        return QCoreApplication::translate(
            "AppAppearance", "Brelvo uses the light interface regardless of the desktop setting.");
    case AppAppearanceMode::dark:
        return QCoreApplication::translate(
            "AppAppearance", "Brelvo uses the dark interface regardless of the desktop setting.");
    }
    return {};
}

AppAppearanceMode AppAppearance::storedMode()
{
    const QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    const QVariant stored = settings.value(QLatin1String(kSettingsKey));
    if (!stored.isValid())
        return AppAppearanceMode::automatic;
    return appAppearanceModeFromRawValue(stored.toString()).value_or(AppAppearanceMode::automatic);
}

bool AppAppearance::isDark(AppAppearanceMode mode, DesktopColorScheme desktop)
{
    switch (mode) {
    case AppAppearanceMode::automatic:
        return desktop == DesktopColorScheme::dark;
    case AppAppearanceMode::light:
        return false;
    case AppAppearanceMode::dark:
        return true;
    }
    return false;
}

void AppAppearance::apply(AppAppearanceMode mode)
{
    g_applied = mode;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (mode == AppAppearanceMode::automatic)
        startWatchingDesktop();
    setPalette(isDark(mode, g_desktop));
}

AppAppearanceMode AppAppearance::appliedMode()
{
    return g_applied;
}

DesktopColorScheme AppAppearance::desktopColorScheme()
{
    return g_desktop;
}

void AppAppearance::setDesktopColorScheme(DesktopColorScheme scheme)
{
    const bool changed = scheme != g_desktop;
    g_desktop = scheme;
    if (changed && g_applied == AppAppearanceMode::automatic &&
        qobject_cast<QApplication*>(QCoreApplication::instance()))
        setPalette(isDark(g_applied, g_desktop));
}
