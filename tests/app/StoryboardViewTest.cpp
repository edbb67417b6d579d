/*
 * Drives the slide canvas of a real workspace window and checks its zoom, preview mode and
 * repainting from the outside. Most tests open a window on a two-slide document, act through the
 * menu, the editor or undo, let posted events run, and then read sizes, rendered images or painted
 * regions back. Layout and painting happen in the event loop, so a check made before the events
 * have run would see the state before the action. The header test works on a header of its own,
 * with no document behind it.
 */
#include "BrelvoMac/Canvas/StoryboardView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include <gtest/gtest.h>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/PreviewZoomSlider.h"
#include "BrelvoMac/Canvas/StoryboardHeader.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentMenuBar.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "BrelvoMac/WorkspaceObjectCommands.h"
#include "canvas/FinalRenderPreview.h"
#include "tests/app/AppTestSupport.h"

namespace {

std::unique_ptr<NativeWorkspaceView> slideWindow()
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(2);
    auto document = std::make_unique<CarouselProjectDocument>(contents, QString(), false);
    auto window = std::make_unique<NativeWorkspaceView>(std::move(document));
    window->setInteractive(false);
    window->resize(1400, 900);
    window->show();
    // The show and resize events are handled before the slide is selected, so the slide page opens
    // in a window that already has its size.
    QCoreApplication::processEvents();
    window->editState()->setSidebarSelection(
        WorkspaceSidebarSelection::slide(QStringLiteral("slide-1")));
    return window;
}

// Refreshes the menu bar before the lookup, so that an enabled check made right after a command
// sees the state that command left. The tests therefore fetch an item again after a change of
// mode, zoom or page. Gives null when the window has no document menu bar.
QAction* menuItem(NativeWorkspaceView& window, const QStringList& path)
{
    auto* bar = window.menuBar()->findChild<DocumentMenuBar*>();
    if (!bar)
        return nullptr;
    bar->refresh();
    return bar->action(path);
}

void settleLayout()
{
    // One layout pass can post requests for further passes in nested widgets, so a single round
    // may stop half way. Five rounds is a fixed bound; nothing here tests whether the layout has
    // come to rest.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST(StoryboardView, ViewMenuSwitchesModesAndZooms)
{
    auto window = slideWindow();
    StoryboardView* storyboard = window->contentView()->storyboard();
    InteractiveSlideCanvas* canvas = storyboard->canvas();
    EXPECT_EQ(storyboard->header()->metadataText().left(3), QStringLiteral("4:5"));
    // The size at zoom 1 is the baseline: one zoom step must give about 1.1 times this width, and
    // a reset must bring back exactly this size.
    const QSizeF fitted = canvas->canvasSize();
    ASSERT_GT(fitted.width(), 100);

    ASSERT_EQ(window->contentView()->currentPageTitle(), QStringLiteral("Slide"));
    ASSERT_TRUE(window->contentView()->storyboardCommandActions().has_value());
    QAction* editPreview = menuItem(*window, {"View", "Edit Preview"});
    QAction* finalPreview = menuItem(*window, {"View", "Final Preview"});
    ASSERT_TRUE(editPreview && finalPreview);
    // The entry of the mode in use is disabled and the other one enabled; after the trigger the
    // two must have swapped.
    EXPECT_FALSE(editPreview->isEnabled());
    ASSERT_TRUE(finalPreview->isEnabled());
    finalPreview->trigger();
    EXPECT_EQ(canvas->mode(), StoryboardPreviewMode::final);
    EXPECT_TRUE(storyboard->header()->finalButton()->isChecked());
    EXPECT_TRUE(menuItem(*window, {"View", "Edit Preview"})->isEnabled());
    EXPECT_FALSE(menuItem(*window, {"View", "Final Preview"})->isEnabled());
    ASSERT_TRUE(canvas->finalStore());
    // The final render arrives through the event loop some time after the switch. Each round
    // sleeps 5 ms, so the wait lasts at least 5 seconds before it gives up, and a render that
    // never comes fails the size check below instead of hanging the test.
    for (int i = 0; i < 1000 && canvas->finalStore()->panels().isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    EXPECT_EQ(canvas->finalStore()->panels().size(), 1);

    // Zoom 1.0 is the lower end of the range, so there is nothing to zoom out of or to reset yet.
    EXPECT_FALSE(menuItem(*window, {"View", "Zoom Out"})->isEnabled());
    EXPECT_FALSE(menuItem(*window, {"View", "Reset Preview Zoom"})->isEnabled());
    menuItem(*window, {"View", "Zoom In"})->trigger();
    EXPECT_DOUBLE_EQ(storyboard->previewZoom(), 1.1);
    EXPECT_DOUBLE_EQ(window->state().storyboardPreviewZoom, 1.1);
    EXPECT_NEAR(canvas->canvasSize().width(), fitted.width() * 1.1, 1);
    EXPECT_EQ(storyboard->header()->zoomText(), QStringLiteral("110%"));
    // The loop stops triggering once the entry is disabled, so spare rounds do no harm. Even at
    // 0.1 a step, 29 steps lead from 1.1 to 4.0, which forty rounds cover.
    for (int i = 0; i < 40; ++i)
        if (QAction* zoomIn = menuItem(*window, {"View", "Zoom In"}); zoomIn->isEnabled())
            zoomIn->trigger();
    EXPECT_DOUBLE_EQ(storyboard->previewZoom(), 4.0);
    EXPECT_FALSE(menuItem(*window, {"View", "Zoom In"})->isEnabled());
    // The scroll bars get their ranges from layout, so it has to settle before their maximums mean
    // anything.
    settleLayout();
    EXPECT_GT(storyboard->scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(storyboard->scrollArea()->horizontalScrollBar()->maximum(), 0);

    QAction* reset = menuItem(*window, {"View", "Reset Preview Zoom"});
    ASSERT_TRUE(reset->isEnabled());
    reset->trigger();
    EXPECT_DOUBLE_EQ(storyboard->previewZoom(), 1.0);
    EXPECT_EQ(canvas->canvasSize(), fitted);
    settleLayout();
    EXPECT_EQ(storyboard->scrollArea()->verticalScrollBar()->maximum(), 0);

    // Away from the slide page the storyboard's commands are off.
    window->editState()->setSidebarSelection(WorkspaceSidebarSelection::projectOverview());
    // The canvas was left in final mode, where this entry is enabled on the slide page, so finding
    // it disabled here can only come from the change of page.
    EXPECT_FALSE(menuItem(*window, {"View", "Edit Preview"})->isEnabled());
}

TEST(StoryboardView, EditsAndUndoRedrawTheCanvas)
{
    auto window = slideWindow();
    InteractiveSlideCanvas* canvas = window->contentView()->storyboard()->canvas();
    const QImage before = canvas->renderCanvasImage();
    window->perform(&WorkspaceObjectCommands::addShapeOverlay);
    // Closes the undo group, so that the undo below takes back the added shape as one step.
    window->undoManager().endEvent();
    const QImage withShape = canvas->renderCanvasImage();
    EXPECT_NE(withShape, before);
    window->undo();
    EXPECT_EQ(canvas->renderCanvasImage(), before);
}

namespace {

// The rectangles the canvas is asked to repaint.
class PaintRecorder final : public QObject
{
public:
    // Grows by the region of each paint event until a test clears it, so an edit painted in
    // several events is still judged as a whole.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the event go on to the canvas, which paints as it would without the
        // recorder.
        return false;
    }
};

} // namespace

// An edit of one shape repaints the shape's old and new places and its selection; a change of
// text, or of what lies around the objects, repaints the whole canvas; a refresh that changes
// nothing drawn repaints nothing. What the canvas shows is the document's state after each.
TEST(StoryboardView, AShapeEditRepaintsOnlyWhereTheShapeWas)
{
    auto window = slideWindow();
    InteractiveSlideCanvas* canvas = window->contentView()->storyboard()->canvas();
    window->perform(&WorkspaceObjectCommands::addShapeOverlay);
    window->undoManager().endEvent();
    // The paints caused by adding the shape are let through before the recorder is installed, so
    // they are not counted against the first edit.
    settleLayout();
    const auto shape = [&] {
        return window->document().project().slides.first().shapeOverlays.first();
    };
    PaintRecorder recorder;
    canvas->installEventFilter(&recorder);
    // Works on a copy of the slide but hands only its first shape to the editor, so other changes
    // made to the copy would not reach the document. The record is cleared first and the events
    // are run last, which leaves in it just the paints of this edit.
    const auto edit = [&](const std::function<void(Slide&)>& change) {
        recorder.painted = QRegion();
        Slide slide = window->document().project().slides.first();
        change(slide);
        window->editor().setShapeOverlay(slide.shapeOverlays.first(), slide.shapeOverlays[0].id,
                                         slide.id);
        window->undoManager().endEvent();
        settleLayout();
    };
    // Turns a frame given in fractions of the slide into widget pixels: scaled by the content
    // size, then moved by the place of the canvas origin. With a content width of 400, an x of
    // 0.25 lies 100 pixels right of that origin.
    const auto widgetRect = [&](const UnitRect& frame) {
        const QSizeF size = canvas->contentRect().size();
        const QRectF rect(frame.x * size.width(), frame.y * size.height(),
                          frame.width * size.width(), frame.height * size.height());
        return rect.translated(canvas->widgetPoint(QPointF(0, 0))).toRect();
    };
    const int partial = canvas->partialRepaintCount();
    // A copy of the old frame, needed because the shape is read anew from the document after the
    // edit.
    const UnitRect before = shape().frame;
    edit([](Slide& slide) {
        slide.shapeOverlays[0].frame.x += 0.2;
        slide.shapeOverlays[0].fillColorHex = QStringLiteral("#0000FF");
    });
    EXPECT_GT(canvas->partialRepaintCount(), partial);
    EXPECT_TRUE(recorder.painted.contains(widgetRect(before)));
    EXPECT_TRUE(recorder.painted.contains(widgetRect(shape().frame)));
    // A point at the middle of the top edge, away from both places of the shape; had it been
    // painted, the whole canvas would probably have been redrawn.
    EXPECT_FALSE(recorder.painted.contains(QPoint(canvas->width() / 2, 2)));
    const QImage moved = canvas->renderCanvasImage();

    // Nothing drawn changed: nothing repainted.
    recorder.painted = QRegion();
    window->noteStateChanged();
    settleLayout();
    EXPECT_TRUE(recorder.painted.isEmpty());

    window->undo();
    settleLayout();
    EXPECT_NE(canvas->renderCanvasImage(), moved);
    window->redo();
    settleLayout();
    EXPECT_EQ(canvas->renderCanvasImage(), moved);

    // The slide's own fields and text reach beyond any one shape.
    recorder.painted = QRegion();
    window->editor().setSlideBackground(SlideBackground::solid(QStringLiteral("#FF0000")),
                                        QStringLiteral("slide-1"));
    window->undoManager().endEvent();
    settleLayout();
    EXPECT_TRUE(recorder.painted.contains(canvas->rect()));
}

TEST(StoryboardView, NarrowHeaderShrinksTheTitleAndKeepsTheControls)
{
    StoryboardHeader header;
    header.resize(1200, StoryboardHeader::kHeight);
    header.show();
    settleLayout();
    EXPECT_EQ(header.titleScale(), 1);
    EXPECT_FALSE(header.isStacked());
    // Width of the full-size slider, against which the compact one is measured below.
    const int sliderWidth = header.slider()->width();
    // Just wide enough for the shrunk title beside the controls.
    int width = 800;
    // Tries a width 10 pixels smaller and keeps it only if the header stays in one row. If 540
    // stacks, the loop ends with 550, the narrowest width tried that still fits.
    while (width > 200) {
        header.resize(width - 10, header.height());
        settleLayout();
        if (header.isStacked())
            break;
        width -= 10;
    }
    // The last try left the header stacked, so going back to the fitting width also checks that it
    // returns to one row.
    header.resize(width, header.height());
    settleLayout();
    ASSERT_FALSE(header.isStacked());
    EXPECT_LT(header.titleScale(), 1);
    // The title shrinks to no less than 0.82 of its size; when that is not enough, the header
    // stacks instead.
    EXPECT_GE(header.titleScale(), 0.82);
    EXPECT_EQ(header.slider()->width(), sliderWidth - 40); // the compact slider's fixed width

    // Narrower still, the controls move below the title, which is then shown whole.
    header.resize(header.minimumWidth(), header.height());
    settleLayout();
    EXPECT_TRUE(header.isStacked());
    EXPECT_EQ(header.titleScale(), 1);
    EXPECT_GT(header.height(), StoryboardHeader::kHeight);
    EXPECT_LE(header.slider()->geometry().right(), header.width());
}
