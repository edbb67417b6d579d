/*
 * Creates one set of menu actions and connects each to a handler from the caller or to the running
 * application. make() does the creating and connecting, and onApp() wraps the calls that need the
 * application. Whether an update check is possible is the one state settled while building, and a
 * model keeps it current from then on.
 */
#include "BrelvoMac/WorkspaceStandardActions.h"

#include <QCoreApplication>

#include "BrelvoMac/AppUpdateController.h"
#include "BrelvoMac/BrelvoMacApp.h"

namespace {

// Free functions have no class context of their own, so translations of these titles must be filed
// under NativeWorkspaceView.
QString tr(const char* text)
{
    return QCoreApplication::translate("NativeWorkspaceView", text);
}

QAction* make(QObject* owner, const QString& title, const QKeySequence& shortcut,
              std::function<void()> slot)
{
    auto* action = new QAction(title, owner);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // The owner is the connection's context as well as the action's parent, so the handler cannot
    // run after the owner is gone. An empty handler is allowed: calling an empty std::function
    // would throw, so the action simply does nothing.
    QObject::connect(action, &QAction::triggered, owner, [slot = std::move(slot)] {
        if (slot)
            slot();
    });
    return action;
}

// Looks the application up at each trigger, not while building, so no pointer to it is kept in the
// action.
template <class Call> std::function<void()> onApp(Call call)
{
    return [call] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            call(*app);
    };
}

} // namespace

namespace WorkspaceStandardActionBuilder {

WorkspaceStandardActions build(QObject* owner, const DocumentHandlers& handlers)
{
    WorkspaceStandardActions actions;
    actions.newDocument = make(owner, tr("New"), QKeySequence::New, handlers.newDocument);
    actions.open = make(owner, tr("Open..."), QKeySequence::Open, handlers.open);
    actions.save = make(owner, tr("Save"), QKeySequence::Save, handlers.save);
    actions.saveAs = make(owner, tr("Save As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                          handlers.saveAs);
    actions.close = make(owner, tr("Close"), QKeySequence::Close, handlers.close);
    // Does not use onApp(), because quitting must also work without a BrelvoMacApp.
    actions.quit = make(owner, tr("Quit Brelvo"), QKeySequence::Quit, [] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->quit();
        else
            QCoreApplication::quit();
    });
    // On macOS the role lets Qt move the action into the application menu.
    actions.quit->setMenuRole(QAction::QuitRole);
    actions.undo = make(owner, tr("Undo"), QKeySequence::Undo, handlers.undo);
    actions.redo =
        make(owner, tr("Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")), handlers.redo);
    actions.importWebProject =
        make(owner, tr("Import Web Project..."), QKeySequence(QStringLiteral("Ctrl+Alt+O")),
             handlers.importWebProject);
    actions.about = make(owner, tr("About Brelvo"), {},
                         onApp([](BrelvoMacApp& app) { app.showAboutWindow(); }));
    actions.about->setMenuRole(QAction::AboutRole);
    actions.checkForUpdates = make(owner, tr("Check for Updates..."), {}, handlers.checkForUpdates);
    // Enabled exactly while the updater can start a check.
    if (BrelvoMacApp* app = BrelvoMacApp::shared()) {
        // Being a child of the owner, the model lives as long as the action it drives. The state
        // is set once by hand because the signal reports later changes only.
        auto* model = new CheckForUpdatesViewModel(app->updateController().updater(), owner);
        actions.checkForUpdates->setEnabled(model->canCheckForUpdates());
        QObject::connect(model, &CheckForUpdatesViewModel::canCheckForUpdatesChanged,
                         actions.checkForUpdates, &QAction::setEnabled);
    } else {
        actions.checkForUpdates->setEnabled(false);
    }
    actions.help = make(owner, tr("Brelvo Help"), QKeySequence(QStringLiteral("Ctrl+/")),
                        onApp([](BrelvoMacApp& app) { app.showHelpWindow(); }));
    actions.settings = make(owner, tr("Settings..."), QKeySequence(QStringLiteral("Ctrl+,")),
                            onApp([](BrelvoMacApp& app) { app.showSettingsWindow(); }));
    actions.startAssistant = make(owner, tr("Start Assistant"), {},
                                  onApp([](BrelvoMacApp& app) { app.showStartAssistant(); }));
    return actions;
}

} // namespace WorkspaceStandardActionBuilder
