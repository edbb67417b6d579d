#include "BrelvoMac/StartAssistantLaunchCoordinator.h"

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QWidget>

#include "BrelvoMac/BrelvoMacApp.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/DocumentMenuBar.h"
#include "BrelvoMac/ProjectOpenCommand.h"
#include "BrelvoMac/SecondaryWindow.h"
#include "BrelvoMac/WebProjectImportCommand.h"
#include "BrelvoMac/WorkspacePlaceholderView.h"

StartAssistantLaunchCoordinator::StartAssistantLaunchCoordinator(DocumentController& controller,
                                                                 QObject* parent)
    : QObject(parent)
    , m_controller(controller)
{}

void StartAssistantLaunchCoordinator::handleLaunch()
{
    if (m_controller.hasDocuments())
        return;
    const QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    if (settings.value(QLatin1String(kShowAtLaunchKey), true).toBool())
        showStartAssistant();
    else
        m_controller.newDocument();
}

void StartAssistantLaunchCoordinator::showStartAssistant()
{
    if (m_window) {
        SecondaryWindow::present(m_window);
        return;
    }
    // Until the assistant itself exists: its three ways into a project and the recent list.
    auto* window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("Welcome to Brelvo"));
    auto* body = new QWidget(window);
    window->setCentralWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(new WorkspacePlaceholderView(
        tr("Start Assistant"), tr("Presets, frameworks and the guided start will appear here."),
        window));
    auto* newProject = new QPushButton(tr("New Project"), window);
    auto* open = new QPushButton(tr("Open Brelvo Project..."), window);
    auto* importWeb = new QPushButton(tr("Import Web Project..."), window);
    layout->addWidget(newProject);
    layout->addWidget(open);
    layout->addWidget(importWeb);
    auto* recentLabel = new QLabel(tr("Recent Projects"), window);
    recentLabel->setTextFormat(Qt::PlainText);
    auto* recent = new QListWidget(window);
    for (const QString& path : m_controller.recentDocuments()) {
        auto* item = new QListWidgetItem(path, recent);
        item->setToolTip(path);
    }
    layout->addWidget(recentLabel);
    layout->addWidget(recent);

    connect(newProject, &QPushButton::clicked, window, [this, window] {
        m_controller.newDocument();
        window->close();
    });
    connect(open, &QPushButton::clicked, window, [this, window] {
        ProjectOpenCommand::run(m_controller, window);
        if (m_controller.hasDocuments())
            window->close();
    });
    connect(importWeb, &QPushButton::clicked, window, [this, window] {
        WebProjectImportCommand::run(m_controller, window);
        if (m_controller.hasDocuments())
            window->close();
    });
    connect(recent, &QListWidget::itemActivated, window, [this, window](QListWidgetItem* item) {
        if (ProjectOpenCommand::isSupportedProjectSelection(item->text()))
            ProjectOpenCommand::openProject(m_controller, item->text(), window);
        else
            ProjectOpenCommand::presentUnsupportedSelectionAlert(window);
        if (m_controller.hasDocuments())
            window->close();
    });
    // The application's menus, with every document command disabled.
    if (BrelvoMacApp* app = BrelvoMacApp::shared()) {
        DocumentMenuContext context;
        context.application = app->applicationCommandActions(window);
        DocumentMenuBar::useStoredSnappingPreference(context);
        DocumentMenuBar::install(window, std::move(context));
    }
    window->resize(520, 560);
    SecondaryWindow::installClosingShortcuts(window);
    SecondaryWindow::present(window);
    m_window = window;
}
