/*
 * Drives the slide canvas of a real workspace window with synthetic mouse, drag-and-drop and
 * accessibility calls, then reads the outcome back from the document, the selection state and the
 * undo history. CanvasWindow builds the project, shows the window and turns slide fractions into
 * widget pixels for the tests. Edits and selections reach the window partly through the event
 * loop, so events have to be processed between an action and the checks on it.
 */
#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/RichTextIslandHost.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "tests/app/AppTestSupport.h"

namespace {

using K = CanvasObjectReferenceKind;
// Selections name an object by slide id and object id, so this has to match the id that
// envelopeWithSlides gives its first slide.
const QString kSlide = QStringLiteral("slide-1");

ShapeOverlay shape(const QString& id, UnitRect frame)
{
    ShapeOverlay s;
    s.id = id;
    s.frame = frame;
    return s;
}

// A shown window over one slide holding the given objects, and its canvas.
struct CanvasWindow
{
    // Owns the canvas below, which is a plain pointer into the window's widget tree and is valid
    // only as long as the window lives.
    std::unique_ptr<NativeWorkspaceView> window;
    InteractiveSlideCanvas* canvas = nullptr;

    // The objects are put into the envelope before the document exists, so they are its starting
    // state and not an edit. That is why the tests can expect an undo count of exactly 1 after one
    // gesture, or 0 after mere selecting.
    explicit CanvasWindow(const std::function<void(Project&)>& build)
    {
        ProjectEnvelope envelope = envelopeWithSlides(1);
        build(envelope.state.project);
        // `build` writes the object lists directly, so the order across the object kinds is
        // brought in line with them before the document takes the envelope.
        envelope.state.project.slides[0].normalizeCanvasObjectOrder();
        ProjectDocumentContents contents;
        contents.envelope = envelope;
        window = std::make_unique<NativeWorkspaceView>(
            std::make_unique<CarouselProjectDocument>(contents, QString(), false));
        window->setInteractive(false);
        window->resize(1440, 900);
        window->show();
        // Lets the shown window lay itself out before a test reads the canvas size, on which all
        // the points depend.
        QApplication::processEvents();
        canvas = window->contentView()->storyboard()->canvas();
    }

    // Read through this again after each edit. A frame that is needed for a later comparison is
    // copied out, as the resize test does with `before`.
    const Slide& slide() const { return window->document().project().slides.at(0); }
    QSizeF size() const { return canvas->router().size(); }
    // Content points are the canvas's own units and widget points are where the mouse events go.
    // The result is rounded to whole pixels, so a gesture may start a fraction of a pixel away
    // from the exact spot.
    QPoint at(QPointF contentPoint) const { return canvas->widgetPoint(contentPoint).toPoint(); }
    QPoint atFraction(double x, double y) const
    {
        return at({x * size().width(), y * size().height()});
    }
    // Moves through the midpoint before the end point, so the canvas sees a drag under way and not
    // one jump. The modifiers go with the press and the release only; the moves are sent without
    // them.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(canvas, Qt::LeftButton, modifiers, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, to);
        QApplication::processEvents(); // the window ends its undo group after the event
    }
    // A click is a drag of no length: it still sends two moves, both at the pressed point, and
    // must not count as moving the object.
    void click(QPoint point) { drag(point, point); }
};

} // namespace

TEST(InteractiveSlideCanvasEditing, ShapeSnapsToTheCentreLineInOneUndoStep)
{
    CanvasWindow w([](Project& p) {
        p.slides[0].shapeOverlays = {shape("s", {0.1, 0.1, 0.2, 0.2})};
    });
    // The distances below are shares of the width, so a canvas that was never laid out would make
    // the snap figures meaningless.
    ASSERT_GT(w.size().width(), 100);
    const double W = w.size().width();
    // The centre goes from 0.2 W to 6 points right of the middle line.
    const QPoint from = w.atFraction(0.2, 0.2);
    // The shape's centre is at 0.1 + 0.2 / 2 = 0.2 of the width. Adding 0.3 W and 6 brings it to
    // 0.5 W + 6, close enough to the middle to snap but not on it.
    const QPoint to = from + QPoint(qRound(0.3 * W + 6), 0);
    QTest::mousePress(w.canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(w.canvas, to);
    // The guides exist only while the drag is live, so they are read before the release. After it
    // the live state has to be empty again.
    ASSERT_EQ(w.canvas->router().live().snapGuides.size(), 1);
    EXPECT_DOUBLE_EQ(w.canvas->router().live().snapGuides.at(0).position, W / 2);
    QTest::mouseRelease(w.canvas, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();

    // The snap drops the 6 extra points: the centre lands on 0.5, and half the width of 0.2 to its
    // left gives 0.4. Without a snap x would be larger by 6 / W.
    EXPECT_NEAR(w.slide().shapeOverlays.at(0).frame.x, 0.4, 1e-9);
    EXPECT_EQ(w.window->undoManager().undoCount(), 1);
    EXPECT_EQ(w.window->undoManager().undoMenuItemTitle(), QStringLiteral("Undo Edit Shape"));
    EXPECT_EQ(w.window->state().canvasSelection(),
              CanvasSelection::object(K::shapeOverlay, kSlide, "s"));
    EXPECT_TRUE(w.canvas->router().live().isEmpty());
    w.window->undo();
    EXPECT_DOUBLE_EQ(w.slide().shapeOverlays.at(0).frame.x, 0.1);
}

TEST(InteractiveSlideCanvasEditing, ShiftResizeOfAnImageKeepsItsAspect)
{
    CanvasWindow w([](Project& p) {
        MediaOverlay image;
        image.id = QStringLiteral("m");
        image.assetId = QStringLiteral("missing");
        image.frame = {0.2, 0.2, 0.3, 0.2};
        p.slides[0].mediaOverlays = {image};
    });
    w.click(w.atFraction(0.3, 0.3));
    ASSERT_EQ(w.window->state().canvasSelection().objectId, "m");
    const QList<CanvasObjectResizeHandle> handles =
        w.canvas->router().selectedObjectResizeHandles();
    ASSERT_EQ(handles.size(), 4);
    const QPoint corner = w.at(handles.at(3).position); // bottom right
    const UnitRect before = w.slide().mediaOverlays.at(0).frame;
    // Frames are fractions of two different lengths, so width over height is not the visible
    // aspect. Both have to be scaled to canvas points first.
    const double aspect = before.width * w.size().width() / (before.height * w.size().height());
    // The pull is 60 across but only 5 down. A free resize would flatten the image, so the
    // unchanged aspect shows that the height followed the width.
    w.drag(corner, corner + QPoint(60, 5), Qt::ShiftModifier | Qt::AltModifier);

    const UnitRect after = w.slide().mediaOverlays.at(0).frame;
    EXPECT_GT(after.width, before.width);
    EXPECT_NEAR(after.width * w.size().width() / (after.height * w.size().height()), aspect, 1e-6);
    EXPECT_DOUBLE_EQ(after.x, before.x); // the opposite corner stays
    EXPECT_EQ(w.window->undoManager().undoCount(), 1);
    EXPECT_EQ(w.window->undoManager().undoMenuItemTitle(),
              QStringLiteral("Undo Edit Media Overlay"));
}

TEST(InteractiveSlideCanvasEditing, GroupDragIsOneUndoStep)
{
    CanvasWindow w([](Project& p) {
        p.slides[0].shapeOverlays = {shape("a", {0.1, 0.1, 0.1, 0.1}),
                                     shape("b", {0.3, 0.1, 0.1, 0.1}),
                                     shape("c", {0.5, 0.1, 0.1, 0.1})};
    });
    w.window->editState()->setCanvasObjectSelectionSet(
        {CanvasSelection::object(K::shapeOverlay, kSlide, "a"),
         CanvasSelection::object(K::shapeOverlay, kSlide, "b"),
         CanvasSelection::object(K::shapeOverlay, kSlide, "c")});
    QApplication::processEvents();
    EXPECT_EQ(w.canvas->router().groupSelectionTargets().size(), 3);
    // A group can be dragged but offers no resize handles, unlike the single image above.
    EXPECT_TRUE(w.canvas->router().selectedObjectResizeHandles().isEmpty());
    // The middle of b: 0.3 + 0.1 / 2 across and 0.1 + 0.1 / 2 down. Grabbing one member has to
    // move all three.
    const QPoint from = w.atFraction(0.35, 0.15);
    w.drag(from, from + QPoint(0, 100), Qt::AltModifier);

    // The 100 pixels count as 100 content points, so each y grows by 100 over the canvas height.
    // One undo then has to bring back all three frames.
    for (const ShapeOverlay& s : w.slide().shapeOverlays)
        EXPECT_NEAR(s.frame.y, 0.1 + 100 / w.size().height(), 1e-2) << s.id.toStdString();
    EXPECT_EQ(w.window->undoManager().undoCount(), 1);
    w.window->undo();
    for (const ShapeOverlay& s : w.slide().shapeOverlays)
        EXPECT_DOUBLE_EQ(s.frame.y, 0.1);
}

TEST(InteractiveSlideCanvasEditing, OneClickOnEmptyCanvasClearsAMixedSelection)
{
    CanvasWindow w([](Project& p) {
        TextBlock text;
        text.id = QStringLiteral("t");
        text.text = QStringLiteral("Hello");
        text.frame = {0.3, 0.1, 0.3, 0.1};
        IconOverlay icon;
        icon.id = QStringLiteral("i");
        icon.frame = {0.7, 0.1, 0.1, 0.1};
        p.slides[0].shapeOverlays = {shape("s", {0.1, 0.1, 0.1, 0.1})};
        p.slides[0].textBlocks = {text};
        p.slides[0].iconOverlays = {icon};
    });
    w.window->editState()->setCanvasObjectSelectionSet(
        {CanvasSelection::object(K::textBlock, kSlide, "t"),
         CanvasSelection::object(K::shapeOverlay, kSlide, "s"),
         CanvasSelection::object(K::iconOverlay, kSlide, "i")});
    QApplication::processEvents();
    ASSERT_EQ(w.canvas->router().groupSelectionTargets().size(), 3);

    // All three objects end at 0.2 of the height, so this point is far below them and hits
    // nothing.
    w.click(w.atFraction(0.5, 0.8));

    EXPECT_TRUE(w.window->state().canvasSelection().isNone());
    EXPECT_TRUE(w.window->state().activeObjectSelectionSet().isEmpty());
    EXPECT_TRUE(w.canvas->router().groupSelectionTargets().isEmpty());
}

TEST(InteractiveSlideCanvasEditing, ClicksWalkAStackAndTheObjectMenuCyclesIt)
{
    CanvasWindow w([](Project& p) {
        // The two squares overlap from 0.2 to 0.5 in both directions, so the point at 0.4, 0.4
        // lies in both. The zIndex of 1 puts this one on top.
        ShapeOverlay high = shape("high", {0.2, 0.2, 0.4, 0.4});
        high.zIndex = 1;
        p.slides[0].shapeOverlays = {shape("low", {0.1, 0.1, 0.4, 0.4}), high};
    });
    // Fetched once, before any click, and asked again after each step. The cycle is worked out at
    // the time of the call, so the same context first gives nothing, then the actions, then
    // nothing again.
    const DocumentMenuContext menu = WorkspaceCommandWiring::documentMenuContext(*w.window);
    EXPECT_FALSE(menu.focused.canvasObjectCycle());
    const QPoint overlap = w.atFraction(0.4, 0.4);
    w.click(overlap);
    EXPECT_EQ(w.window->state().canvasSelection().objectId, "high");
    // A second click at the same point goes on to the object underneath instead of choosing the
    // top one again.
    w.click(overlap);
    EXPECT_EQ(w.window->state().canvasSelection().objectId, "low");

    const std::optional<CanvasObjectCycleCommandActions> cycle = menu.focused.canvasObjectCycle();
    ASSERT_TRUE(cycle);
    EXPECT_TRUE(cycle->canSelectNextObject);
    EXPECT_TRUE(cycle->canSelectPreviousObject);
    cycle->selectNextObject();
    EXPECT_EQ(w.window->state().canvasSelection().objectId, "high");

    // Empty canvas deselects; the context is gone with a press over one object or none.
    w.click(w.atFraction(0.9, 0.9));
    EXPECT_TRUE(w.window->state().canvasSelection().isNone());
    EXPECT_FALSE(menu.focused.canvasObjectCycle());
    // Selecting, cycling and deselecting are not edits and leave no undo step.
    EXPECT_EQ(w.window->undoManager().undoCount(), 0);
}

TEST(InteractiveSlideCanvasEditing, DroppedComponentTextInsertsItCentredWhereItLands)
{
    CanvasWindow w([](Project& p) {
        TextBlock block;
        block.id = QStringLiteral("text-1");
        block.text = QStringLiteral("Hello");
        block.frame = {0.0, 0.0, 0.2, 0.1};
        p.componentLibrary.components = {
            CanvasComponent{"comp-1", "Title", {CanvasComponentObject(block)}, std::nullopt}};
    });
    // Sends the enter and drop events straight to the canvas and returns whether the enter was
    // accepted. The drop event follows even after a refusal, so the first call below also shows
    // that a foreign text inserts nothing.
    const auto drop = [&](const QString& text, QPointF contentPoint) {
        QMimeData data;
        // The events only point to this object and do not own it, so it has to outlive both of
        // them.
        data.setText(text);
        const QPointF point = w.canvas->widgetPoint(contentPoint);
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data,
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.canvas, &enter);
        const bool accepted = enter.isAccepted();
        if (accepted) {
            // The source offers copy and move. The canvas has to settle on copy, because the
            // component stays in the library.
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
            EXPECT_TRUE(w.canvas->isComponentDropTargeted());
        }
        QDropEvent dropEvent(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(w.canvas, &dropEvent);
        EXPECT_FALSE(w.canvas->isComponentDropTargeted());
        QApplication::processEvents();
        return accepted;
    };

    EXPECT_FALSE(drop(QStringLiteral("comp-1"), {100, 100})); // no prefix: not ours
    EXPECT_TRUE(w.slide().textBlocks.isEmpty());
    EXPECT_EQ(w.window->undoManager().undoCount(), 0);

    const QPointF point(0.6 * w.size().width(), 0.5 * w.size().height());
    // The spaces around the text are ignored; what counts is the prefix followed by the
    // component's id.
    EXPECT_TRUE(drop(QStringLiteral("  brelvo-component:comp-1 "), point));
    ASSERT_EQ(w.slide().textBlocks.size(), 1);
    const UnitRect frame = w.slide().textBlocks.at(0).frame;
    // The block is 0.2 by 0.1, so a centre at 0.6, 0.5 means a frame that starts at 0.5, 0.45. The
    // component's own position at 0, 0 plays no part.
    EXPECT_NEAR(frame.x + frame.width / 2, 0.6, 1e-6);
    EXPECT_NEAR(frame.y + frame.height / 2, 0.5, 1e-6);
    EXPECT_EQ(w.window->state().activeObjectSelectionSet(),
              (QList<CanvasSelection>{
                  CanvasSelection::object(K::textBlock, kSlide, w.slide().textBlocks.at(0).id)}));
    EXPECT_EQ(w.window->undoManager().undoMenuItemTitle(), QStringLiteral("Undo Insert Component"));
}

TEST(InteractiveSlideCanvasEditing, ScreenReadersListTheSlidesObjects)
{
    CanvasWindow w([](Project& p) {
        ShapeOverlay star = shape("s", {0.1, 0.1, 0.2, 0.2});
        star.kind = ShapeOverlayKind::star;
        star.isLocked = true;
        TextBlock block;
        block.id = QStringLiteral("t");
        block.text = QStringLiteral("Big news");
        p.slides[0].shapeOverlays = {star};
        p.slides[0].textBlocks = {block};
    });
    // The star is locked, yet a click still selects it, which its value below reports.
    w.click(w.atFraction(0.2, 0.2));
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(w.canvas);
    ASSERT_TRUE(canvas);
    ASSERT_EQ(canvas->childCount(), 2);
    QAccessibleInterface* star = canvas->child(0);
    EXPECT_EQ(star->text(QAccessible::Name), QStringLiteral("Star shape"));
    EXPECT_EQ(star->text(QAccessible::Value), QStringLiteral("Selected"));
    // The value leads the description, which this Qt's bridge carries; the hint stays the help.
    EXPECT_EQ(star->text(QAccessible::Description), QStringLiteral("Selected. Locked shape"));
    EXPECT_EQ(star->text(QAccessible::Help), QStringLiteral("Locked shape"));
    EXPECT_EQ(canvas->child(1)->text(QAccessible::Name), QStringLiteral("Text block Big news"));
    EXPECT_EQ(canvas->child(1)->text(QAccessible::Value), QStringLiteral("Not selected"));
    // An accessible rectangle is in screen coordinates, so the canvas point is mapped to the
    // screen before the comparison.
    EXPECT_TRUE(star->rect().contains(w.canvas->mapToGlobal(w.atFraction(0.2, 0.2))));
}

TEST(InteractiveSlideCanvasEditing, IslandHostPlacesTheEditorAndEndsWithEditing)
{
    CanvasWindow w([](Project& p) {
        RichTextBlock block;
        block.id = QStringLiteral("r");
        block.text = QStringLiteral("Inline");
        block.frame = {0.1, 0.4, 0.5, 0.1};
        p.slides[0].richTextBlocks = {block};
    });
    RichTextIslandHost* host = w.window->contentView()->storyboard()->islandHost();
    ASSERT_TRUE(host);
    // Created without a parent. The host only borrows it: the test takes it back with
    // clearIslandWidget at the end and deletes it itself.
    auto* island = new QLabel(QStringLiteral("editor"));
    host->setIslandWidget(island);
    EXPECT_FALSE(island->isVisible());
    int ended = 0;
    QObject::connect(host, &RichTextIslandHost::editingEnded, [&] { ++ended; });

    w.window->editState()->setSelectedRichTextBlockId(QStringLiteral("r"));
    // A plain field assignment. The host is asked about it only after the event loop has run.
    w.window->editState()->editingRichTextBlockId = QStringLiteral("r");
    QApplication::processEvents();
    ASSERT_TRUE(host->isEditing());
    QWidget* viewport = w.window->contentView()->storyboard()->scrollArea()->viewport();
    // The editor sits in the scroll area's viewport and not in the canvas, so it can be wider than
    // a narrow canvas: its width never falls below 602.
    EXPECT_EQ(island->parentWidget(), viewport);
    EXPECT_TRUE(island->isVisible());
    EXPECT_EQ(island->width(), int(std::max(w.canvas->canvasSize().width(), 602.0)));
    // The edited block is left out of the drawn slide.
    EXPECT_TRUE(w.canvas->router().liveSlide().richTextBlocks.isEmpty());

    // A click far from the block ends editing.
    w.click(w.atFraction(0.9, 0.95));
    QApplication::processEvents();
    EXPECT_FALSE(w.window->state().editingRichTextBlockId);
    EXPECT_FALSE(host->isEditing());
    EXPECT_FALSE(island->isVisible());
    // Counted rather than flagged, so that a signal sent twice for one end of editing would show
    // up.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(host->clearIslandWidget(), island);
    delete island;
}
