#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "model/ProjectPreset.h"

class DocumentController;
class QSettings;
class StartAssistantView;

namespace StartAssistantPreferences {

// On when the setting was never stored.
bool showAtLaunch(const QSettings& settings);

} // namespace StartAssistantPreferences

// Decides at launch whether to show the start assistant or open a new project, shows the
// assistant on request (one window, reused), and carries out its choices.
class StartAssistantLaunchCoordinator : public QObject
{
    Q_OBJECT

public:
    static inline const char* const kShowAtLaunchKey = "showStartAssistantAtLaunch";

    explicit StartAssistantLaunchCoordinator(DocumentController& controller,
                                             QObject* parent = nullptr);
    ~StartAssistantLaunchCoordinator() override;

    // Drops choices an earlier run left behind; then nothing when a document is open already,
    // otherwise the assistant when the setting asks for it at launch, else a new untitled
    // project.
    void handleLaunch();
    // Brings the existing window to the front as it was, or builds a new one.
    void showStartAssistant();
    QWidget* assistantWindow() const { return m_window.data(); }
    StartAssistantView* assistantView() const;

    // What the assistant's actions do with the application; tests replace them.
    void setOpenSettings(std::function<void()> openSettings)
    {
        m_openSettings = std::move(openSettings);
    }
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

private:
    void createProject(ProjectPreset preset, bool openFrameworkPicker);
    void openProject();
    void openRecentProject(const QString& path);
    // Closes the window after an action made a document window; the next showing builds a new
    // one.
    void closeAfterAction();
    void closedByUser();

    DocumentController& m_controller;
    QPointer<QWidget> m_window;
    bool m_closingForAction = false;
    std::function<void()> m_openSettings;
    std::function<void()> m_quit;
};
