#include "BrelvoMac/InterimWorkspaceMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "BrelvoMac/NativeWorkspaceView.h"

void installInterimWorkspaceMenus(NativeWorkspaceView& window)
{
    const WorkspaceStandardActions& standard = window.standardActions();
    QMenuBar* bar = window.menuBar();
    NativeWorkspaceView* target = &window;

    QMenu* file = bar->addMenu(QObject::tr("&File"));
    file->addAction(standard.newDocument);
    file->addAction(standard.open);
    file->addMenu(standard.openRecent);
    file->addSeparator();
    file->addAction(standard.importWebProject);
    file->addSeparator();
    file->addAction(standard.close);
    file->addAction(standard.save);
    file->addAction(standard.saveAs);
    file->addSeparator();
    file->addAction(standard.quit);

    QMenu* edit = bar->addMenu(QObject::tr("&Edit"));
    edit->addAction(standard.undo);
    edit->addAction(standard.redo);
    edit->addSeparator();
    QAction* deselect = edit->addAction(QObject::tr("Deselect Object"), target,
                                        [target] { target->clearCanvasSelection(); });

    QMenu* slide = bar->addMenu(QObject::tr("&Slide"));
    slide->addAction(QObject::tr("Add Slide"), QKeySequence(QStringLiteral("Ctrl+Shift+N")), target,
                     [target] { target->addSlide(); });
    QAction* duplicate =
        slide->addAction(QObject::tr("Duplicate Slide"), QKeySequence(QStringLiteral("Ctrl+D")),
                         target, [target] { target->duplicateSelectedSlide(); });
    QAction* rename = slide->addAction(QObject::tr("Rename Slide..."), target,
                                       [target] { target->beginRenameSelectedSlide(); });
    slide->addSeparator();
    QAction* moveUp = slide->addAction(QObject::tr("Move Slide Up"), target,
                                       [target] { target->moveSelectedSlide(-1); });
    QAction* moveDown = slide->addAction(QObject::tr("Move Slide Down"), target,
                                         [target] { target->moveSelectedSlide(1); });
    slide->addSeparator();
    QAction* remove = slide->addAction(QObject::tr("Delete Slide"), target,
                                       [target] { target->deleteSelectedSlide(); });

    QMenu* object = bar->addMenu(QObject::tr("&Object"));
    QAction* text =
        object->addAction(QObject::tr("Add Text Block"), QKeySequence(QStringLiteral("Ctrl+T")),
                          target, [target] { target->addTextBlock(); });
    QAction* richText = object->addAction(QObject::tr("Add Rich Text Block"), target,
                                          [target] { target->addRichTextBlock(); });
    QAction* shape = object->addAction(QObject::tr("Add Shape"), target,
                                       [target] { target->addShapeOverlay(); });
    QAction* icon =
        object->addAction(QObject::tr("Add Icon"), target, [target] { target->addIconOverlay(); });
    object->addSeparator();
    QAction* deleteObject = object->addAction(QObject::tr("Delete Selected Object..."), target,
                                              [target] { target->requestDeleteSelectedObject(); });
    object->addSeparator();
    object->addAction(QObject::tr("Show Objects Panel"), target,
                      [target] { target->showObjectGroupsPanel(); });

    QMenu* help = bar->addMenu(QObject::tr("&Help"));
    help->addAction(standard.help);
    help->addSeparator();
    help->addAction(standard.checkForUpdates);
    help->addAction(standard.about);

    auto refresh = [target, deselect, duplicate, rename, moveUp, moveDown, remove, text, richText,
                    shape, icon, deleteObject] {
        const WorkspaceWindowState& state = target->state();
        const bool hasSlide = state.resolvedSelectedSlideId().has_value();
        deselect->setEnabled(state.canEditSelectedObject());
        for (QAction* action : {duplicate, rename, text, richText, shape, icon})
            action->setEnabled(hasSlide);
        moveUp->setEnabled(state.canMoveSelectedSlideUp());
        moveDown->setEnabled(state.canMoveSelectedSlideDown());
        remove->setEnabled(state.canDeleteSelectedSlide());
        deleteObject->setEnabled(state.selectedGeometryObjectCount() > 0);
    };
    QObject::connect(&window, &NativeWorkspaceView::refreshed, target, refresh);
    refresh();
}
