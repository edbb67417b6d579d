#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QObject;

// The application-wide and document commands every window offers in its menus; a menu bar
// places them where it wants.
struct WorkspaceStandardActions
{
    QAction* newDocument = nullptr;
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
    QAction* close = nullptr;
    QAction* quit = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* importWebProject = nullptr;
    QAction* about = nullptr;
    QAction* checkForUpdates = nullptr;
    QAction* help = nullptr;
    QAction* settings = nullptr;
    QAction* startAssistant = nullptr;
};

// Builds the standard actions with their titles, shortcuts and menu roles. The window's
// document commands come from the caller; the application commands go to the running
// application (and do nothing without one).
namespace WorkspaceStandardActionBuilder {

struct DocumentHandlers
{
    std::function<void()> newDocument;
    std::function<void()> open;
    std::function<void()> save;
    std::function<void()> saveAs;
    std::function<void()> close;
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<void()> importWebProject;
    std::function<void()> checkForUpdates;
};

// The actions are children of `owner`.
WorkspaceStandardActions build(QObject* owner, const DocumentHandlers& handlers);

} // namespace WorkspaceStandardActionBuilder
