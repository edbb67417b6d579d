#include "BrelvoMac/BrelvoAppDelegate.h"

#include <QPointer>
#include <QTimer>

#include "BrelvoMac/AppAppearanceMode.h"
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"
#include "BrelvoMac/SupportDiagnostics.h"

BrelvoAppDelegate::BrelvoAppDelegate(StartAssistantLaunchCoordinator& startAssistant,
                                     QObject* parent)
    : QObject(parent)
    , m_startAssistant(startAssistant)
{}

void BrelvoAppDelegate::applicationDidFinishLaunching()
{
    AppAppearance::apply(AppAppearance::storedMode());
    SupportDiagnostics::record(QStringLiteral("Application launched."));
    QPointer<StartAssistantLaunchCoordinator> coordinator(&m_startAssistant);
    QTimer::singleShot(kStartAssistantDelayMilliseconds, [coordinator] {
        if (coordinator)
            coordinator->handleLaunch();
    });
}
