#pragma once

#include <QObject>

class StartAssistantLaunchCoordinator;

// The launch steps once the application is up: the stored appearance, the diagnostics line and,
// a moment later, the start assistant's decision.
class BrelvoAppDelegate : public QObject
{
    Q_OBJECT

public:
    static constexpr int kStartAssistantDelayMilliseconds = 150;

    explicit BrelvoAppDelegate(StartAssistantLaunchCoordinator& startAssistant,
                               QObject* parent = nullptr);

    void applicationDidFinishLaunching();

private:
    StartAssistantLaunchCoordinator& m_startAssistant;
};
