/*
 * Builds a real document window around a single slide, opens the shared objects panel on it, and
 * gives tests helpers to drive the list and read back its state. Input goes as synthetic mouse and
 * drag events to the list's viewport, so it takes the widget's own event path. Results are read
 * from the document, the list model or the selection model. The panel comes from one shared
 * controller, so it outlives a window unless the fixture closes it.
 */
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/CommandMenuMnemonics.h"
#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/Components/ComponentsControlSurface.h"
#include "BrelvoMac/Components/GlobalComponentsControlSurface.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/ObjectsPanel/ComponentListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsControlSurface.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListModel.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListView.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"
#include "model/GlobalComponentLibraryStore.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ObjectsPanel/ObjectsPanelFixture.h"

// A document window with the objects panel open on one slide, and the clicks and keys its tests
// use.
namespace ObjectsPanelWindowFixture {

struct PanelWindow
{
    std::unique_ptr<NativeWorkspaceView> window;
    ObjectGroupsFloatingPanelView* view = nullptr;

    // The given slide replaces the one in a one-slide envelope before the document is created, so
    // the window never shows other content. The cast leaves view null if the shared panel's
    // content has another type.
    explicit PanelWindow(const Slide& slide)
    {
        ProjectDocumentContents contents;
        contents.envelope = envelopeWithSlides(1);
        contents.envelope.state.project.slides[0] = slide;
        auto document = std::make_unique<CarouselProjectDocument>(contents, QString(), false);
        window = std::make_unique<NativeWorkspaceView>(std::move(document));
        window->setInteractive(false);
        window->show();
        window->showObjectGroupsPanel();
        view = qobject_cast<ObjectGroupsFloatingPanelView*>(
            ObjectGroupsFloatingPanelController::shared().content());
        // The show command makes the panel the key window, as the keys below expect.
        QWidget* panel = ObjectGroupsFloatingPanelController::shared().panel();
        panel->activateWindow();
        // The wait's result is dropped, so construction goes on even if the panel has not become
        // active in time.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(panel);
    }
    ~PanelWindow()
    {
        // The window goes first, then the shared panel closes, so the next test does not start
        // with this one's panel still open.
        window.reset();
        ObjectGroupsFloatingPanelController::shared().close();
    }
    // Reads the live document on each call. Call it again after an edit instead of keeping the
    // reference.
    const Slide& slide() const { return window->document().project().slides.at(0); }
    QList<CanvasObjectReference> order() const { return slide().sanitizedCanvasObjectOrder(); }
    // Handles events already pending and returns; it does not wait for timers that are still
    // running.
    void settle() const { QApplication::processEvents(); }
};

// A point in viewport coordinates, 30 pixels in from the row's left edge. A row at (0, 40) gives
// (30, 52) by default; pass another y to aim a drop nearer the top or bottom of the row.
inline QPoint rowPoint(SlideObjectListView* list, const QString& id, int y = 12)
{
    const QRect row = list->rowRect(id);
    return QPoint(row.left() + 30, row.top() + y);
}

inline void click(SlideObjectListView* list, const QString& id,
                  Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rowPoint(list, id));
}

inline void clickButton(SlideObjectListView* list, const QString& id,
                        SlideObjectListView::Button button)
{
    // The delegate supplies the button's rectangle, so the click follows its layout instead of
    // fixed offsets.
    const QRect rect = SlideObjectRowDelegate::buttonRect(list->rowRect(id), button);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Enter, then drop on the row's viewport point; the result tells whether the list took it.
inline bool dropOn(SlideObjectListView* list, QMimeData* data, const QPoint& point)
{
    // sendEvent delivers synchronously, so the events can live on the stack. The caller keeps
    // ownership of data.
    QDragEnterEvent enter(point, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDragMoveEvent move(point, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QDropEvent drop(QPointF(point), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    // The move's acceptance is left out of the result; only enter and drop count.
    return enter.isAccepted() && drop.isAccepted();
}

// The open name editor of a list; a closed one waits for its deletion, hidden.
inline QLineEdit* nameEditor(QWidget* list, const QString& name)
{
    for (QLineEdit* field : list->findChildren<QLineEdit*>(name))
        if (field->isVisible())
            return field;
    return nullptr;
}

inline const SlideObjectPanelItem& itemOf(SlideObjectListView* list, const QString& id)
{
    // The id must be in the list, because the row found goes straight to at().
    return list->listModel()->rows().at(list->listModel()->rowOf(id));
}

inline bool rowSelected(SlideObjectListView* list, const QString& id)
{
    return list->selectionModel()->isSelected(
        list->listModel()->index(list->listModel()->rowOf(id)));
}

// Three objects of different kinds. The k strings join kind and id with a colon, so refA and kA
// name the same object.
inline const CanvasObjectReference refA{CanvasObjectReferenceKind::textBlock, QStringLiteral("a")};
inline const CanvasObjectReference refB{CanvasObjectReferenceKind::shapeOverlay,
                                        QStringLiteral("b")};
inline const CanvasObjectReference refC{CanvasObjectReferenceKind::iconOverlay,
                                        QStringLiteral("c")};
inline const QString kA = QStringLiteral("textBlock:a");
inline const QString kB = QStringLiteral("shapeOverlay:b");
inline const QString kC = QStringLiteral("iconOverlay:c");

// Answers every alert with its first button and keeps what was asked.
struct AlertLog
{
    QList<WorkspaceAlert> asked;
    void install(NativeWorkspaceView& window)
    {
        // The presenter captures this, so the log must stay in place and outlive any alert the
        // window can raise.
        window.setAlertPresenter(WorkspaceAlertPresenter(
            [this](const WorkspaceAlert& alert) {
                asked.append(alert);
                return 0;
            },
            {}));
    }
};

} // namespace ObjectsPanelWindowFixture
