#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/Components/ComponentsControlSurface.h"
#include "BrelvoMac/Components/ComponentsDestinationView.h"
#include "BrelvoMac/DocumentMenuBar.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/InterfaceContrast.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/TypingUndoKeystroke.h"
#include "BrelvoMac/WorkspaceAlert.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "tests/app/AppTestSupport.h"

namespace {

using K = CanvasObjectReferenceKind;
const QString kSlide = QStringLiteral("slide-1");

ShapeOverlay shape(const QString& id, UnitRect frame)
{
    ShapeOverlay s;
    s.id = id;
    s.frame = frame;
    return s;
}

// A shown, active window whose first slide holds the given objects; the keyboard's clock is
// the test's.
struct KeyWindow
{
    qint64 now = 0;
    std::unique_ptr<NativeWorkspaceView> window;
    InteractiveSlideCanvas* canvas = nullptr;

    explicit KeyWindow(const std::function<void(Project&)>& build, int slides = 1)
    {
        TypingUndoKeystroke::setClockForTesting([this] { return now; });
        ProjectEnvelope envelope = envelopeWithSlides(slides);
        build(envelope.state.project);
        envelope.state.project.slides[0].normalizeCanvasObjectOrder();
        ProjectDocumentContents contents;
        contents.envelope = envelope;
        window = std::make_unique<NativeWorkspaceView>(
            std::make_unique<CarouselProjectDocument>(contents, QString(), false));
        window->setInteractive(false);
        window->resize(1440, 900);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
        canvas = window->contentView()->storyboard()->canvas();
    }
    ~KeyWindow() { TypingUndoKeystroke::setClockForTesting({}); }

    // One key to whatever has the focus, 50 ms after the last, with the window's event end.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        now += 50;
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : canvas;
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    const Slide& slide() const { return window->document().project().slides.at(0); }
    QString selectedId() const { return window->state().canvasSelection().objectId; }
    QWidget* focus() const { return QApplication::focusWidget(); }
};

} // namespace

TEST(CanvasKeyboard, TabWalksTheObjectsFrontFirstAndMovesOnWithoutTrapping)
{
    KeyWindow w([](Project& p) {
        ShapeOverlay back = shape("back", {0.1, 0.1, 0.2, 0.2});
        back.kind = ShapeOverlayKind::star;
        ShapeOverlay front = shape("front", {0.5, 0.5, 0.2, 0.2});
        front.zIndex = 1;
        p.slides[0].shapeOverlays = {back, front};
    });
    EXPECT_TRUE(w.canvas->focusPolicy() & Qt::TabFocus);
    ASSERT_EQ(w.focus(), static_cast<QWidget*>(w.canvas));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(w.canvas);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->focusChild());

    w.key(Qt::Key_Tab);
    EXPECT_EQ(w.selectedId(), "front");
    EXPECT_EQ(w.focus(), static_cast<QWidget*>(w.canvas));
    w.key(Qt::Key_Tab);
    EXPECT_EQ(w.selectedId(), "back");
    // A reader follows the selected object as the canvas's focused child.
    QAccessibleInterface* focused = reader->focusChild();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("Star shape"));
    EXPECT_TRUE(focused->state().focused);
    EXPECT_TRUE(focused->rect().contains(
        w.canvas->mapToGlobal(w.canvas
                                  ->widgetPoint({0.2 * w.canvas->router().size().width(),
                                                 0.2 * w.canvas->router().size().height()})
                                  .toPoint())));
    w.key(Qt::Key_Tab); // past the last object the focus goes on
    EXPECT_NE(w.focus(), static_cast<QWidget*>(w.canvas));
    EXPECT_EQ(w.selectedId(), "back");
    EXPECT_FALSE(reader->focusChild());

    // Shift+Tab comes back to the canvas and walks the other way, then leaves the same way.
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(w.focus(), static_cast<QWidget*>(w.canvas));
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.selectedId(), "front");
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(w.focus(), static_cast<QWidget*>(w.canvas));
}

TEST(CanvasKeyboard, ArrowsMoveTheSelectionOneBurstOneUndoStepAndEscapeClears)
{
    KeyWindow w([](Project& p) { p.slides[0].shapeOverlays = {shape("s", {0.1, 0.1, 0.2, 0.2})}; });
    w.key(Qt::Key_Tab);
    ASSERT_EQ(w.selectedId(), "s");
    // One press is one pixel of the export, ten with Shift.
    const ExportResolution export_ = w.window->document().project().resolution;
    for (int i = 0; i < 3; ++i)
        w.key(Qt::Key_Right);
    w.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_NEAR(w.slide().shapeOverlays.at(0).frame.x, 0.1 + 3.0 / double(export_.width), 1e-9);
    EXPECT_NEAR(w.slide().shapeOverlays.at(0).frame.y, 0.1 + 10.0 / double(export_.height), 1e-9);
    EXPECT_EQ(w.window->undoManager().undoCount(), 1);
    EXPECT_EQ(w.window->undoManager().undoMenuItemTitle(), QStringLiteral("Undo Edit Shape"));
    EXPECT_EQ(w.focus(), static_cast<QWidget*>(w.canvas));

    w.key(Qt::Key_Escape);
    EXPECT_TRUE(w.window->state().canvasSelection().isNone());
    w.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.slide().shapeOverlays.at(0).frame, (UnitRect{0.1, 0.1, 0.2, 0.2}));
}

// Ctrl+A and Edit > Select All on the canvas select every object it shows, locked ones too;
// a text field keeps them for its text, and elsewhere the item stays off.
TEST(CanvasKeyboard, SelectAllOnTheCanvasSelectsItsObjectsAndLeavesTextFieldsTheirs)
{
    KeyWindow w([](Project& p) {
        ShapeOverlay locked = shape("locked", {0.1, 0.1, 0.2, 0.2});
        locked.isLocked = true;
        ShapeOverlay hidden = shape("hidden", {0.5, 0.5, 0.2, 0.2});
        hidden.isVisible = false;
        p.slides[0].shapeOverlays = {locked, hidden, shape("plain", {0.4, 0.1, 0.2, 0.2})};
    });
    auto* bar = w.window->menuBar()->findChild<DocumentMenuBar*>();
    ASSERT_TRUE(bar);
    const auto selectAll = [&] {
        bar->refresh();
        return bar->action({"Edit", "Select All"});
    };
    w.canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(selectAll() && selectAll()->isEnabled());
    w.key(Qt::Key_A, Qt::ControlModifier);
    const QList<CanvasSelection> all{CanvasSelection::object(K::shapeOverlay, kSlide, "plain"),
                                     CanvasSelection::object(K::shapeOverlay, kSlide, "locked")};
    EXPECT_EQ(w.window->state().activeObjectSelectionSet(), all);
    w.key(Qt::Key_Escape);
    selectAll()->trigger();
    EXPECT_EQ(w.window->state().activeObjectSelectionSet(), all);
    EXPECT_EQ(w.window->undoManager().undoCount(), 0);

    w.key(Qt::Key_Escape);
    auto* search = w.window->sidebarView()->findChild<QLineEdit*>();
    ASSERT_TRUE(search);
    search->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(search, "hook");
    w.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(search->selectedText(), "hook");
    EXPECT_TRUE(w.window->state().activeObjectSelectionSet().isEmpty());

    search->clear(); // the list shows its slides again
    w.window->sidebarView()->slideList()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(w.focus(), w.window->sidebarView()->slideList());
    EXPECT_FALSE(selectAll()->isEnabled());
}

// Delete on a row of the Components page asks about that component, even while the canvas
// keeps objects selected behind the page; the canvas objects stay.
TEST(CanvasKeyboard, DeleteOnAComponentsRowAsksForItsComponentNotTheSelectedObjects)
{
    KeyWindow w([](Project& p) {
        p.slides[0].shapeOverlays = {shape("plain", {0.1, 0.1, 0.2, 0.2})};
        TextBlock block;
        block.id = QStringLiteral("text-1");
        block.text = QStringLiteral("logo");
        p.componentLibrary.components = {
            CanvasComponent{"component-1", "Logo", {CanvasComponentObject(block)}, std::nullopt}};
    });
    QStringList asked;
    w.window->setAlertPresenter(WorkspaceAlertPresenter(
        [&](const WorkspaceAlert& alert) {
            asked.append(alert.title);
            return alert.escapeButton;
        },
        {}));
    w.window->editState()->setSelectedShapeOverlayId(QStringLiteral("plain"));
    w.window->editState()->setSidebarSelection(WorkspaceSidebarSelection::components());
    QApplication::processEvents();
    ASSERT_EQ(w.window->state().activeObjectSelectionSet().size(), 1);

    ComponentLibraryRow* row =
        w.window->contentView()->componentsPage()->projectSurface()->row("component-1");
    ASSERT_TRUE(row && row->isVisible());
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, row->height() / 2));
    ASSERT_EQ(w.focus(), row);
    w.key(Qt::Key_Delete);
    w.key(Qt::Key_Backspace);
    EXPECT_EQ(asked, QStringList({"Delete Component?", "Delete Component?"}));
    EXPECT_EQ(w.slide().shapeOverlays.size(), 1);
    EXPECT_EQ(w.window->document().project().componentLibrary.components.size(), 1);
}

TEST(CanvasKeyboard, FocusFrameShowsOnlyWhileTheCanvasHasTheKeyboard)
{
    KeyWindow w([](Project&) {});
    ASSERT_EQ(w.focus(), static_cast<QWidget*>(w.canvas));
    // On the frame's line, midway down the card's left side.
    const QPoint onFrame(InteractiveSlideCanvas::kShadowRoom - InteractiveSlideCanvas::kCardMargin -
                             3,
                         w.canvas->height() / 2);
    const QImage focused = w.canvas->grab().toImage();
    const QColor accent = focused.pixelColor(onFrame);
    const QColor rim = focused.pixelColor(onFrame - QPoint(2, 0));
    EXPECT_EQ(rim.rgb(), w.canvas->palette().color(QPalette::Window).rgb());
    EXPECT_GE(InterfaceContrast::ratio(accent, rim), InterfaceContrast::kNonTextMinimum);
    w.window->sidebarView()->slideList()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage unfocused = w.canvas->grab().toImage();
    EXPECT_NE(unfocused.pixelColor(onFrame).rgb(), accent.rgb());
}

TEST(CanvasKeyboard, CommandsLeaveTheKeyboardInTheDocument)
{
    KeyWindow w(
        [](Project& p) {
            TextBlock text;
            text.id = QStringLiteral("t");
            text.text = QStringLiteral("Plain words");
            text.frame = {0.1, 0.1, 0.5, 0.1};
            p.slides[0].textBlocks = {text};
        },
        2);
    w.window->setAlertPresenter(WorkspaceAlertPresenter(
        [](const WorkspaceAlert& alert) { return alert.escapeButton; },
        [](const WorkspaceTextPrompt&) { return std::optional<QString>(QStringLiteral("Hook")); }));

    // Convert to Rich Text from the inspector's button: the keyboard goes to the new block.
    w.window->editState()->setSelectedTextBlockId(QStringLiteral("t"));
    QApplication::processEvents();
    QPushButton* convert = nullptr;
    for (QPushButton* button : w.window->inspectorView()->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Convert to Rich Text") && button->isVisible())
            convert = button;
    }
    ASSERT_TRUE(convert);
    convert->setFocus(Qt::TabFocusReason);
    QTest::keyClick(convert, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_EQ(w.slide().richTextBlocks.size(), 1);
    EXPECT_EQ(w.focus(), static_cast<QWidget*>(w.canvas));
    EXPECT_EQ(w.window->state().canvasSelection().kind, CanvasSelection::Kind::richTextBlock);
    w.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.slide().textBlocks.size(), 1) << "Ctrl+Z undoes the conversion";

    // The same from the Object menu, with the keyboard in the slide list.
    w.window->editState()->setSelectedTextBlockId(QStringLiteral("t"));
    QApplication::processEvents();
    w.window->sidebarView()->slideList()->setFocus(Qt::TabFocusReason);
    WorkspaceCommandWiring::workspaceCommandActions(*w.window).convertSelectedTextBlockToRichText();
    QApplication::processEvents();
    EXPECT_EQ(w.slide().richTextBlocks.size(), 1);
    EXPECT_EQ(w.focus(), static_cast<QWidget*>(w.canvas));
    w.key(Qt::Key_Z, Qt::ControlModifier);

    // Add Slide: the new slide's row, from which Up goes back to the slide before it.
    w.key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(w.window->document().project().slides.size(), 3);
    QListWidget* slides = w.window->sidebarView()->slideList();
    EXPECT_EQ(w.focus(), static_cast<QWidget*>(slides));
    const QString added = w.window->state().resolvedSelectedSlideId().value_or(QString());
    EXPECT_EQ(added, w.window->document().project().slides.at(1).id);
    w.key(Qt::Key_Up);
    EXPECT_EQ(w.window->state().resolvedSelectedSlideId(), kSlide);

    // Rename: the renamed slide's row.
    w.canvas->setFocus(Qt::OtherFocusReason);
    w.key(Qt::Key_F2);
    EXPECT_EQ(w.slide().title, QStringLiteral("Hook"));
    EXPECT_EQ(w.focus(), static_cast<QWidget*>(slides));
    w.key(Qt::Key_Down);
    EXPECT_EQ(w.window->state().resolvedSelectedSlideId(), added);
}

TEST(CanvasKeyboard, EscapeThenTabOrCtrlTabLeavesWithoutWalkingTheObjects)
{
    KeyWindow w([](Project& p) {
        ShapeOverlay back = shape("back", {0.1, 0.1, 0.2, 0.2});
        ShapeOverlay front = shape("front", {0.5, 0.5, 0.2, 0.2});
        front.zIndex = 1;
        p.slides[0].shapeOverlays = {back, front};
    });
    QWidget* canvas = w.canvas;
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(canvas);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->text(QAccessible::Description).contains(QStringLiteral("Escape then Tab")));
    EXPECT_TRUE(reader->text(QAccessible::Description).contains(QStringLiteral("Ctrl+Tab")));

    ASSERT_EQ(w.focus(), canvas);
    w.key(Qt::Key_Tab);
    ASSERT_EQ(w.selectedId(), "front");
    w.key(Qt::Key_Escape);
    EXPECT_TRUE(w.window->state().canvasSelection().isNone());
    w.key(Qt::Key_Tab);
    EXPECT_NE(w.focus(), canvas);
    EXPECT_TRUE(w.window->state().canvasSelection().isNone());

    // Back in, Tab walks again; Ctrl+Tab leaves from any object, Ctrl+Shift+Tab the other way.
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(w.focus(), canvas);
    w.key(Qt::Key_Tab);
    EXPECT_EQ(w.selectedId(), "front");
    EXPECT_EQ(w.focus(), canvas);
    w.key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(w.focus(), canvas);
    EXPECT_EQ(w.selectedId(), "front");
    canvas->setFocus(Qt::OtherFocusReason);
    w.key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(w.focus(), canvas);

    // Escape and then an arrow key: the Tab after it walks, as Escape's way out has lapsed.
    canvas->setFocus(Qt::OtherFocusReason);
    w.key(Qt::Key_Escape);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Tab);
    EXPECT_EQ(w.focus(), canvas);
    EXPECT_EQ(w.selectedId(), "front");
}

TEST(CanvasKeyboard, ReturnAndF2EditTheSelectedTextWhereItsWordsAreEdited)
{
    KeyWindow w(
        [](Project& p) {
            TextBlock text;
            text.id = QStringLiteral("t");
            text.text = QStringLiteral("Plain words");
            text.frame = {0.1, 0.1, 0.5, 0.1};
            p.slides[0].textBlocks = {text};
            RichTextBlock rich;
            rich.id = QStringLiteral("r");
            rich.text = QStringLiteral("Rich words");
            rich.frame = {0.1, 0.5, 0.5, 0.1};
            RichTextBlock turned = rich;
            turned.id = QStringLiteral("turned");
            turned.frame = {0.1, 0.75, 0.5, 0.1};
            turned.rotationDegrees = 30;
            p.slides[0].richTextBlocks = {rich, turned};
        },
        1);
    int prompts = 0;
    w.window->setAlertPresenter(
        WorkspaceAlertPresenter([](const WorkspaceAlert& alert) { return alert.escapeButton; },
                                [&prompts](const WorkspaceTextPrompt&) {
                                    ++prompts;
                                    return std::optional<QString>(QStringLiteral("Renamed"));
                                }));
    const auto select = [&](K kind, const QString& id) {
        w.window->editState()->setPrimaryCanvasSelection(CanvasSelection::object(kind, kSlide, id));
        w.canvas->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    };

    for (const int key : {int(Qt::Key_Return), int(Qt::Key_F2)}) {
        SCOPED_TRACE(key);
        select(K::richTextBlock, QStringLiteral("r"));
        w.key(key);
        EXPECT_EQ(w.window->state().editingRichTextBlockId, QStringLiteral("r"));
        w.window->editState()->endRichTextEditing();
        QApplication::processEvents();

        // Plain text is edited in the inspector's Text field, which takes the keyboard.
        select(K::textBlock, QStringLiteral("t"));
        w.key(key);
        auto* field = qobject_cast<QPlainTextEdit*>(w.focus());
        ASSERT_TRUE(field);
        EXPECT_EQ(field->accessibleName(), QStringLiteral("Text"));
        EXPECT_EQ(field->toPlainText(), QStringLiteral("Plain words"));
    }
    // A rotated block cannot be edited in place; F2 is still no Rename Slide over it.
    select(K::richTextBlock, QStringLiteral("turned"));
    w.key(Qt::Key_F2);
    EXPECT_FALSE(w.window->state().editingRichTextBlockId);
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(w.slide().title, QStringLiteral("Slide 1"));

    // With no text selected F2 renames the slide, as before.
    select(K::richTextBlock, QStringLiteral("r"));
    w.window->editState()->setPrimaryCanvasSelection(CanvasSelection::none());
    QApplication::processEvents();
    w.key(Qt::Key_F2);
    EXPECT_EQ(prompts, 1);
}

TEST(CanvasKeyboard, ADoubleClickOrReturnOpensTheObjectAndTheMenuKeysOpenItsMenu)
{
    KeyWindow w([](Project& p) {
        TextBlock text;
        text.id = QStringLiteral("t");
        text.text = QStringLiteral("Plain words");
        text.frame = {0.1, 0.1, 0.5, 0.1};
        p.slides[0].textBlocks = {text};
        ShapeOverlay shape;
        shape.id = QStringLiteral("s");
        shape.frame = {0.6, 0.4, 0.3, 0.2};
        p.slides[0].shapeOverlays = {shape};
        RichTextBlock locked;
        locked.id = QStringLiteral("r");
        locked.text = QStringLiteral("Locked words");
        locked.frame = {0.1, 0.75, 0.5, 0.1};
        locked.isLocked = true;
        RichTextBlock open = locked;
        open.id = QStringLiteral("open");
        open.text = QStringLiteral("Open words");
        open.frame = {0.1, 0.55, 0.5, 0.1};
        open.isLocked = false;
        p.slides[0].richTextBlocks = {locked, open};
    });
    const auto at = [&](double x, double y) {
        const QSizeF size = w.canvas->router().size();
        return w.canvas->widgetPoint({x * size.width(), y * size.height()}).toPoint();
    };
    const auto doubleClick = [&](QPoint point) {
        QTest::mouseClick(w.canvas, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(w.canvas, Qt::LeftButton, Qt::NoModifier, point);
        QApplication::processEvents();
    };

    doubleClick(at(0.2, 0.15));
    auto* field = qobject_cast<QPlainTextEdit*>(w.focus());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Text"));
    EXPECT_EQ(field->textCursor().selectedText(), QStringLiteral("Plain words"));

    // Rich text opens on the canvas with the keyboard in it; Escape leaves, the block selected.
    doubleClick(at(0.2, 0.6));
    EXPECT_EQ(w.window->state().editingRichTextBlockId, QStringLiteral("open"));
    QApplication::processEvents();
    auto* island = qobject_cast<QTextEdit*>(w.focus());
    ASSERT_TRUE(island);
    // The caret is where the click was, not at an end.
    const int caret = island->textCursor().position();
    EXPECT_GT(caret, 0);
    EXPECT_LT(caret, QStringLiteral("Open words").size());
    w.key(Qt::Key_Escape);
    EXPECT_FALSE(w.window->state().editingRichTextBlockId);
    EXPECT_EQ(w.focus(), w.canvas);
    EXPECT_EQ(w.selectedId(), QStringLiteral("open"));

    // A locked block says why it does not open.
    doubleClick(at(0.2, 0.8));
    EXPECT_FALSE(w.window->state().editingRichTextBlockId);
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("Canvas editing requires an unlocked, non-rotated rich text block."));
    QToolTip::hideText();

    // Return on a shape opens its inspector section.
    w.window->editState()->setPrimaryCanvasSelection(
        CanvasSelection::object(K::shapeOverlay, kSlide, QStringLiteral("s")));
    w.canvas->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    w.key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.window->inspectorView()->currentScope(), InspectorScope::media);
    EXPECT_TRUE(w.window->inspectorView()->visibleSection(InspectorSectionKind::shapeOverlays));

    // Shift+F10 and the Menu key open the selection's menu; a right-click off every object
    // opens the slide's and lets the selection go.
    QStringList shown;
    const auto closeNextMenu = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown.append(menu->objectName());
                menu->close();
            }
        });
    };
    w.canvas->setFocus(Qt::OtherFocusReason);
    closeNextMenu();
    w.key(Qt::Key_F10, Qt::ShiftModifier);
    closeNextMenu();
    QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, w.canvas->rect().center());
    QApplication::sendEvent(w.canvas, &fromKey);
    closeNextMenu();
    QContextMenuEvent fromMouse(QContextMenuEvent::Mouse, at(0.95, 0.95),
                                w.canvas->mapToGlobal(at(0.95, 0.95)));
    QApplication::sendEvent(w.canvas, &fromMouse);
    EXPECT_EQ(shown, (QStringList{"canvasObjectMenu", "canvasObjectMenu", "canvasSlideMenu"}));
    EXPECT_FALSE(w.window->state().canvasSelection().isObject());
}

// Where the inspector is hidden, a command that leads into it shows it, so the keyboard does
// not land in a hidden field.
TEST(CanvasKeyboard, OpeningAnObjectShowsAHiddenInspector)
{
    KeyWindow w([](Project& p) {
        TextBlock text;
        text.id = QStringLiteral("t");
        text.text = QStringLiteral("Plain words");
        text.frame = {0.1, 0.1, 0.5, 0.1};
        p.slides[0].textBlocks = {text};
        p.slides[0].shapeOverlays = {shape(QStringLiteral("s"), {0.6, 0.4, 0.3, 0.2})};
    });
    struct Case
    {
        const char* name;
        CanvasSelection selection;
        InspectorScope scope;
    };
    const Case cases[] = {
        {"a text", CanvasSelection::object(K::textBlock, kSlide, QStringLiteral("t")),
         InspectorScope::text},
        {"a shape", CanvasSelection::object(K::shapeOverlay, kSlide, QStringLiteral("s")),
         InspectorScope::media},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (w.window->isInspectorShown())
            w.window->toggleInspector();
        QApplication::processEvents();
        ASSERT_FALSE(w.window->inspectorView()->isVisible());
        w.window->editState()->setPrimaryCanvasSelection(c.selection);
        w.canvas->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        w.key(Qt::Key_Return);
        EXPECT_TRUE(w.window->inspectorView()->isVisible());
        EXPECT_EQ(w.window->inspectorView()->currentScope(), c.scope);
        ASSERT_TRUE(w.focus());
        EXPECT_TRUE(w.focus()->isVisible()) << w.focus()->metaObject()->className();
    }
}
