#include "BrelvoMac/AppAppearanceMode.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QStyle>

#include "model/JsonCoding.h"

namespace {

const EnumRawEntry<AppAppearanceMode> kModes[] = {
    {AppAppearanceMode::automatic, "automatic"},
    {AppAppearanceMode::light, "light"},
    {AppAppearanceMode::dark, "dark"},
};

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
    palette.setColor(QPalette::Link, QColor(0x4c, 0x9a, 0xff));
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xd6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, disabled);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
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

AppAppearanceMode AppAppearance::storedMode()
{
    const QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    const QVariant stored = settings.value(QLatin1String(kSettingsKey));
    if (!stored.isValid())
        return AppAppearanceMode::automatic;
    return appAppearanceModeFromRawValue(stored.toString()).value_or(AppAppearanceMode::automatic);
}

void AppAppearance::apply(AppAppearanceMode mode)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    switch (mode) {
    case AppAppearanceMode::automatic:
        // A palette without explicit roles gives the desktop's own again.
        QApplication::setPalette(QPalette());
        break;
    case AppAppearanceMode::light:
        QApplication::setPalette(QApplication::style()->standardPalette());
        break;
    case AppAppearanceMode::dark:
        QApplication::setPalette(darkPalette());
        break;
    }
}
