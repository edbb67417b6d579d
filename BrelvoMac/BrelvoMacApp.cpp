#include "BrelvoMac/BrelvoMacApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

#include "BrelvoMac/AboutBrelvoView.h"
#include "BrelvoMac/AppUpdateController.h"
#include "BrelvoMac/BrelvoAppDelegate.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/ExportFolderCleanup.h"
#include "BrelvoMac/ExternalLinks.h"
#include "BrelvoMac/FileDialogSetup.h"
#include "BrelvoMac/Help/BrelvoHelpView.h"
#include "BrelvoMac/ProjectOpenCommand.h"
#include "BrelvoMac/SecondaryWindow.h"
#include "BrelvoMac/Settings/AppSettingsView.h"
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"
#include "BrelvoMac/WebProjectImportCommand.h"

namespace {

BrelvoMacApp* g_shared = nullptr;

void bringUp(QWidget* window)
{
    SecondaryWindow::present(window);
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
    // An export killed last time left its files where exports go; the next export into another
    // folder would not find them.
    if (const QString folder = FileDialogSetup::rememberedFolder(QStringLiteral("export"));
        !folder.isEmpty())
        ExportFolderCleanup::start(folder, m_exportFolderRemoval);
}

void BrelvoMacApp::setExportFolderRemoval(ExportFolderCleanup::Removal removal)
{
    m_exportFolderRemoval = std::move(removal);
}

void BrelvoMacApp::showAboutWindow()
{
    if (!m_about) {
        auto* about = new AboutBrelvoView;
        about->setAttribute(Qt::WA_DeleteOnClose);
        SecondaryWindow::installClosingShortcuts(about);
        m_about = about;
    }
    bringUp(m_about);
}

void BrelvoMacApp::showHelpWindow()
{
    if (!m_help) {
        auto* help = new BrelvoHelpView;
        help->setAttribute(Qt::WA_DeleteOnClose);
        SecondaryWindow::installClosingShortcuts(help);
        m_help = help;
    }
    bringUp(m_help);
}

void BrelvoMacApp::showSettingsWindow()
{
    if (!m_settings) {
        auto* settings = new AppSettingsView;
        settings->setAttribute(Qt::WA_DeleteOnClose);
        SecondaryWindow::installClosingShortcuts(settings);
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

ApplicationCommandActions BrelvoMacApp::applicationCommandActions(QWidget* parent)
{
    const QPointer<QWidget> owner(parent);
    ApplicationCommandActions actions;
    actions.newDocument = [this] { m_documents->newDocument(); };
    actions.newFromStartAssistant = [this] { showStartAssistant(); };
    actions.openDocument = [this, owner] { ProjectOpenCommand::run(*m_documents, owner); };
    actions.openProject = actions.openDocument;
    actions.importWebProject = [this, owner] { WebProjectImportCommand::run(*m_documents, owner); };
    actions.recentDocuments = [this] { return m_documents->recentDocuments(); };
    actions.openRecentDocument = [this, owner](const QString& path) {
        ProjectOpenCommand::openProject(*m_documents, path, owner);
    };
    actions.clearRecentDocuments = [this] { m_documents->clearRecentDocuments(); };
    actions.showAbout = [this] { showAboutWindow(); };
    actions.canCheckForUpdates = [this] { return m_updates->updater().canCheckForUpdates(); };
    actions.checkForUpdates = [this, owner] { checkForUpdates(owner); };
    actions.showHelp = [this] { showHelpWindow(); };
    actions.showStartAssistant = [this] { showStartAssistant(); };
    actions.showSettings = [this] { showSettingsWindow(); };
    actions.openLink = [owner](const QString& url) { ExternalLinks::open(QUrl(url), owner); };
    actions.quit = [this] { quit(); };
    return actions;
}
