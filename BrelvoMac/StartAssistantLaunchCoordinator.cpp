#include "BrelvoMac/StartAssistantLaunchCoordinator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

#include "BrelvoMac/BrelvoMacApp.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/DocumentMenuBar.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ProjectOpenCommand.h"
#include "BrelvoMac/SecondaryWindow.h"
#include "BrelvoMac/StartAssistant/StartAssistantDecisions.h"
#include "BrelvoMac/StartAssistant/StartAssistantView.h"
#include "BrelvoMac/StartAssistantPending.h"
#include "BrelvoMac/WindowPlacement.h"

namespace {

QSettings defaults()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

// The assistant's window: it survives its close button, which reports the close.
class StartAssistantWindow : public QMainWindow
{
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QMainWindow::closeEvent(event);
        if (event->isAccepted() && onClose)
            onClose();
    }
};

// Centred in its screen's free area, its frame kept inside it so the title bar stays in reach;
// a window without a screen uses the main one.
void centre(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QRect placed(QPoint(0, 0), frame.size());
    placed.moveCenter(area.center());
    placed = WindowPlacement::keptInside(placed, area);
    window->move(window->pos() + placed.topLeft() - frame.topLeft());
}

// The view at its fixed size where the screen has the room; on a smaller screen the window
// fits the screen and the view scrolls inside it.
void fitToScreen(QMainWindow* window, QScrollArea* scroll)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const int menuHeight = window->menuWidget() ? window->menuWidget()->sizeHint().height() : 0;
    QSize natural = scroll->widget()->size() + QSize(0, menuHeight);
    if (!screen) {
        window->resize(natural);
        return;
    }
    const QRect area = screen->availableGeometry();
    QSize fitted = WindowPlacement::fitted(natural, natural, area).size();
    // Too low: room for the scroll bar beside the view, so it scrolls one way only.
    if (fitted.height() < natural.height()) {
        natural.rwidth() += scroll->verticalScrollBar()->sizeHint().width();
        fitted = WindowPlacement::fitted(natural, natural, area).size();
    }
    // Where the width fits, a pixel lost to rounding at a fractional scale must not bring up a
    // second scroll bar.
    scroll->setHorizontalScrollBarPolicy(fitted.width() < natural.width() ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    window->setMaximumSize(natural);
    window->setMinimumSize(QSize(360, 240).boundedTo(fitted));
    window->resize(fitted);
}

} // namespace

bool StartAssistantPreferences::showAtLaunch(const QSettings& settings)
{
    return settings.value(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), true)
        .toBool();
}

StartAssistantLaunchCoordinator::StartAssistantLaunchCoordinator(DocumentController& controller,
                                                                 QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_openSettings([] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->showSettingsWindow();
    })
    , m_quit([] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->quit();
        else
            QCoreApplication::quit();
    })
{}

StartAssistantLaunchCoordinator::~StartAssistantLaunchCoordinator()
{
    delete m_window.data();
}

StartAssistantView* StartAssistantLaunchCoordinator::assistantView() const
{
    return m_window ? m_window->findChild<StartAssistantView*>() : nullptr;
}

void StartAssistantLaunchCoordinator::handleLaunch()
{
    QSettings settings = defaults();
    StartAssistantPendingChoices::discardStale(settings);
    switch (StartAssistantDecisions::launchOutcome(
        m_controller.hasDocuments(), StartAssistantPreferences::showAtLaunch(settings))) {
    case StartAssistantDecisions::LaunchOutcome::nothing:
        return;
    case StartAssistantDecisions::LaunchOutcome::showAssistant:
        showStartAssistant();
        return;
    case StartAssistantDecisions::LaunchOutcome::newDocument:
        m_controller.newDocument();
        return;
    }
}

void StartAssistantLaunchCoordinator::showStartAssistant()
{
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    auto* window = new StartAssistantWindow;
    window->setWindowTitle(tr("Welcome to Brelvo"));
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    StartAssistantView::Actions actions;
    actions.onBlankProject = [this](ProjectPreset preset) { createProject(preset, false); };
    actions.onFrameworkProject = [this](ProjectPreset preset) { createProject(preset, true); };
    actions.onOpenProject = [this] { openProject(); };
    actions.onOpenRecentProject = [this](const QString& path) { openRecentProject(path); };
    actions.onOpenSettings = [this] {
        if (m_openSettings)
            m_openSettings();
    };
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("startAssistantScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(new StartAssistantView(
        StartAssistantDecisions::recentProjectsForWindow(m_controller.recentDocuments()),
        std::move(actions)));
    window->setCentralWidget(scroll);
    // The application's menus, with every document command disabled.
    if (BrelvoMacApp* app = BrelvoMacApp::shared()) {
        DocumentMenuContext context;
        context.application = app->applicationCommandActions(window);
        DocumentMenuBar::useStoredSnappingPreference(context);
        DocumentMenuBar::install(window, std::move(context));
    }
    window->onClose = [this] { closedByUser(); };
    SecondaryWindow::installClosingShortcuts(window);
    m_window = window;
    fitToScreen(window, scroll);
    centre(window);
    window->show();
    centre(window);
    // Once more when the window manager has placed the frame.
    QTimer::singleShot(0, window, [window] { centre(window); });
    window->raise();
    window->activateWindow();
}

void StartAssistantLaunchCoordinator::createProject(ProjectPreset preset, bool openFrameworkPicker)
{
    // The choice goes to the window made for it, never to another window shown first.
    NativeWorkspaceView* window = m_controller.newDocument();
    if (window)
        window->applyStartAssistantChoice(preset, openFrameworkPicker);
    closeAfterAction();
}

void StartAssistantLaunchCoordinator::openProject()
{
    if (ProjectOpenCommand::run(m_controller, m_window))
        closeAfterAction();
}

void StartAssistantLaunchCoordinator::openRecentProject(const QString& path)
{
    // A stored entry passes the same checks as a chosen one.
    if (ProjectOpenCommand::openSelection(m_controller, path, m_window))
        closeAfterAction();
}

void StartAssistantLaunchCoordinator::closeAfterAction()
{
    QPointer<QWidget> window = m_window;
    m_window = nullptr;
    if (!window)
        return;
    m_closingForAction = true;
    window->close();
    m_closingForAction = false;
    window->deleteLater();
}

void StartAssistantLaunchCoordinator::closedByUser()
{
    if (m_closingForAction || m_controller.hasDocuments())
        return;
    // No window would be left: the application ends, as when its last document closes.
    QTimer::singleShot(0, this, [this] {
        if (!m_controller.hasDocuments() && !(m_window && m_window->isVisible()) && m_quit)
            m_quit();
    });
}
