#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "BrelvoMac/ExportFolderCleanup.h"
#include "BrelvoMac/WorkspaceCommandActions.h"

class AppUpdateController;
class DocumentController;
class StartAssistantLaunchCoordinator;

// The application: the document controller with its windows, the single About, Help and
// Settings windows, the update controller and the launch steps. Made once, after the
// QApplication.
class BrelvoMacApp : public QObject
{
    Q_OBJECT

public:
    explicit BrelvoMacApp(QObject* parent = nullptr);
    ~BrelvoMacApp() override;

    static BrelvoMacApp* shared();

    DocumentController& documentController() { return *m_documents; }
    AppUpdateController& updateController() { return *m_updates; }
    StartAssistantLaunchCoordinator& startAssistant() { return *m_startAssistant; }

    // The launch: opens the projects named on the command line, then runs the launch steps.
    void launch(const QStringList& paths);
    // What the launch runs on the remembered export folder; ExportStaging::removeAbandoned
    // unless set.
    void setExportFolderRemoval(ExportFolderCleanup::Removal removal);

    void showAboutWindow();
    void showHelpWindow();
    void showSettingsWindow();
    void showStartAssistant();
    void checkForUpdates(QWidget* parent);
    // Closes every window, offering to save; quits unless the user cancelled.
    void quit();

    // The commands that need no document, for windows without one; alerts go to `parent`.
    ApplicationCommandActions applicationCommandActions(QWidget* parent);

    QWidget* aboutWindow() const { return m_about.data(); }
    QWidget* helpWindow() const { return m_help.data(); }

private:
    DocumentController* m_documents;
    AppUpdateController* m_updates;
    StartAssistantLaunchCoordinator* m_startAssistant;
    QPointer<QWidget> m_about;
    QPointer<QWidget> m_help;
    QPointer<QWidget> m_settings;
    ExportFolderCleanup::Removal m_exportFolderRemoval;
};
