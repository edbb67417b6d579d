#include "BrelvoMac/BrelvoMacApp.h"

#include <QApplication>
#include <QFileInfo>

#include "BrelvoMac/AboutBrelvoView.h"
#include "BrelvoMac/AppUpdateController.h"
#include "BrelvoMac/BrelvoAppDelegate.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/ProjectOpenCommand.h"
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"
#include "BrelvoMac/WorkspacePlaceholderView.h"

namespace {

BrelvoMacApp* g_shared = nullptr;

void bringUp(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

BrelvoMacApp::BrelvoMacApp(QObject* parent)
    : QObject(parent)
    , m_documents(new DocumentController(this))
    , m_updates(new AppUpdateController(this))
    , m_startAssistant(new StartAssistantLaunchCoordinator(*m_documents, this))
{
    if (!g_shared)
        g_shared = this;
}

BrelvoMacApp::~BrelvoMacApp()
{
    delete m_about.data();
    delete m_help.data();
    delete m_settings.data();
    if (g_shared == this)
        g_shared = nullptr;
}

BrelvoMacApp* BrelvoMacApp::shared()
{
    return g_shared;
}

void BrelvoMacApp::launch(const QStringList& paths)
{
    // Paths given on the command line stand for projects opened from the file manager.
    for (const QString& path : paths) {
        const QString normalized =
            ProjectOpenCommand::normalizedProjectURL(QFileInfo(path).absoluteFilePath());
        if (ProjectOpenCommand::isSupportedProjectSelection(normalized))
            ProjectOpenCommand::openProject(*m_documents, normalized);
        else
            ProjectOpenCommand::presentUnsupportedSelectionAlert();
    }
    auto* delegate = new BrelvoAppDelegate(*m_startAssistant, this);
    delegate->applicationDidFinishLaunching();
}

void BrelvoMacApp::showAboutWindow()
{
    if (!m_about) {
        auto* about = new AboutBrelvoView;
        about->setAttribute(Qt::WA_DeleteOnClose);
        m_about = about;
    }
    bringUp(m_about);
}

void BrelvoMacApp::showHelpWindow()
{
    if (!m_help) {
        auto* help = new WorkspacePlaceholderView(
            tr("Brelvo Help"), tr("The help topics, starting with Quick Start, will appear here."));
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->setWindowTitle(tr("Brelvo Help"));
        help->resize(980, 700);
        m_help = help;
    }
    bringUp(m_help);
}

void BrelvoMacApp::showSettingsWindow()
{
    if (!m_settings) {
        auto* settings = new WorkspacePlaceholderView(
            tr("Settings"), tr("Appearance, API keys and support options will appear here."));
        settings->setAttribute(Qt::WA_DeleteOnClose);
        settings->setWindowTitle(tr("Settings"));
        settings->resize(640, 420);
        m_settings = settings;
    }
    bringUp(m_settings);
}

void BrelvoMacApp::showStartAssistant()
{
    m_startAssistant->showStartAssistant();
}

void BrelvoMacApp::checkForUpdates(QWidget* parent)
{
    m_updates->updater().checkForUpdatesShowingResult(parent);
}

void BrelvoMacApp::quit()
{
    if (!m_documents->closeAllWindows())
        return;
    QApplication::closeAllWindows();
    QApplication::quit();
}
