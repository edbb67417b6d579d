/*
 * Drives the shape, icon and media sections of the inspector in a shown window, using real clicks,
 * drags and key presses. A helper opens the window on an envelope, selects the first slide and
 * chooses the media scope; the tests then act on the controls and read the slide and the undo
 * history back from the document. The window refreshes through the event loop, so the tests let it
 * settle between an action and the checks that follow. Several tests also fix that a whole gesture
 * makes a single undo step.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/IconOverlaysInspectorSection.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/MediaOverlaysInspectorSection.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/Inspector/ShapeOverlaysInspectorSection.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerPopover.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/UndoManager.h"
#include "rendering/EmojiTextRuns.h"
#include "tests/app/AppTestSupport.h"

namespace {

const QString kSlide = QStringLiteral("slide-1");

// A shown document window on `envelope`, slide 1 selected, in the media scope.
struct MediaWindow
{
    std::unique_ptr<NativeWorkspaceView> window;

    explicit MediaWindow(const ProjectEnvelope& envelope)
    {
        ProjectDocumentContents contents;
        contents.envelope = envelope;
        window = std::make_unique<NativeWorkspaceView>(
            std::make_unique<CarouselProjectDocument>(contents, QString(), false));
        window->setInteractive(false);
        window->resize(1400, 900);
        window->show();
        // The window is shown and laid out before the slide and scope are chosen, and settles
        // again so the sections exist when a test looks for them.
        settle();
        window->editState()->setSidebarSelection(WorkspaceSidebarSelection::slide(kSlide));
        window->inspectorView()->chooseScope(InspectorScope::media);
        settle();
    }

    // Handling one event can post others, such as layout and paint requests, so the queue is run
    // several times.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    template <typename Section> Section* section() const
    {
        // The section is found by its class, and the result is null when the inspector holds none;
        // the tests assert on it before use.
        return window->inspectorView()->findChild<Section*>();
    }
    const Slide& slide() const { return window->document().project().slides.first(); }
    UndoManager& undo() const { return window->undoManager(); }

    // A press, a few moves and a release across the track, settling between events as a user's
    // drag would.
    void drag(InspectorSlider* slider, double fromFraction, double toFraction) const
    {
        InspectorSliderTrack* track = slider->track();
        const int w = track->width();
        // Turns a fraction of the track's width into a point on it, at a fixed height, so a drag
        // moves only sideways.
        const auto at = [&](double f) { return QPoint(int(f * w), 11); };
        QTest::mousePress(track, Qt::LeftButton, {}, at(fromFraction));
        settle();
        // The moves stop at three quarters of the way: from 0.9 to 0.4 they fall at 0.775, 0.65
        // and 0.525. The release lands on the target, so the final value depends on it.
        for (int step = 1; step <= 3; ++step) {
            // A move event names no button of its own; the left button is given as held, which is
            // what marks it as a drag.
            QMouseEvent move(
                QEvent::MouseMove, at(fromFraction + (toFraction - fromFraction) * step / 4.0),
                track->mapToGlobal(at(fromFraction)), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(track, &move);
            settle();
        }
        QTest::mouseRelease(track, Qt::LeftButton, {}, at(toFraction));
        settle();
    }
};

ProjectEnvelope envelopeWithShapes(int count)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    for (int i = 0; i < count; ++i)
        ProjectMutations::appendShapeOverlay(ShapeOverlayKind::roundedRectangle, kSlide, envelope);
    return envelope;
}

} // namespace

TEST(ShapeOverlaysInspectorSection, ASelectedShapeOpensMediaAndAnOpacityDragIsOneUndoStep)
{
    ProjectEnvelope envelope = envelopeWithShapes(2);
    MediaWindow media(envelope);
    // The helper starts in the media scope, so the scope is changed first; otherwise the switch
    // caused by the selection could not be seen.
    media.window->inspectorView()->chooseScope(InspectorScope::slide);
    const QString second = media.slide().shapeOverlays[1].id;
    media.window->editState()->setSelectedShapeOverlayId(second);
    MediaWindow::settle();
    EXPECT_EQ(media.window->inspectorView()->currentScope(), InspectorScope::media);

    auto* shapes = media.section<ShapeOverlaysInspectorSection>();
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->objectPicker()->currentData().toString(), second);
    InspectorSlider* opacity = shapes->slider(u"Opacity"_qs);
    ASSERT_TRUE(opacity);
    const qsizetype before = media.undo().undoCount();
    media.drag(opacity, 0.9, 0.4);
    // The value comes from a whole pixel on the track, so it is only near 0.4.
    EXPECT_NEAR(media.slide().shapeOverlays[1].opacity, 0.4, 0.02);
    EXPECT_EQ(media.slide().shapeOverlays[0].opacity, 1);
    // The press, the three moves and the release must all join one step, although the window
    // settles between them.
    EXPECT_EQ(media.undo().undoCount(), before + 1);
    EXPECT_EQ(media.undo().undoMenuItemTitle(), u"Undo Edit Shape"_qs);
    EXPECT_EQ(opacity->displayValue(), u"40%"_qs);

    media.window->undo();
    MediaWindow::settle();
    // One undo goes back to the value before the press, not to one passed during the drag.
    EXPECT_EQ(media.slide().shapeOverlays[1].opacity, 1);
}

// The next control Tab reaches from `widget`.
QWidget* nextTabStop(QWidget* widget)
{
    // The focus chain is a ring, so the walk ends when it comes back to the start, and null means
    // no other control can be reached.
    for (QWidget* next = widget->nextInFocusChain(); next && next != widget;
         next = next->nextInFocusChain()) {
        // The chain also holds widgets Tab would skip: those without the tab focus flag, hidden
        // ones and disabled ones.
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled())
            return next;
    }
    return nullptr;
}

TEST(ShapeOverlaysInspectorSection, KeysOnASliderEditTheShapeInOneStepAndTabFollowsTheLayout)
{
    MediaWindow media(envelopeWithShapes(1));
    media.window->editState()->setSelectedShapeOverlayId(media.slide().shapeOverlays[0].id);
    MediaWindow::settle();
    auto* shapes = media.section<ShapeOverlaysInspectorSection>();
    ASSERT_TRUE(shapes);
    const auto track = [&](const char* title) {
        return shapes->slider(QString::fromUtf8(title))->track();
    };
    // The shared rows are made first but laid out among the shape's own: Tab goes down the
    // column as it is drawn.
    EXPECT_EQ(nextTabStop(track("X")), track("Y"));
    EXPECT_EQ(nextTabStop(track("Height")), track("Opacity"));
    EXPECT_EQ(nextTabStop(track("Opacity")), track("Blur"));

    media.window->activateWindow();
    // Keyboard focus needs an active window, and activation depends on the window system, so the
    // test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(media.window.get()));
    InspectorSliderTrack* opacity = track("Opacity");
    opacity->setFocus(Qt::TabFocusReason);
    const qsizetype before = media.undo().undoCount();
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Left}) {
        QTest::keyClick(opacity, key);
        MediaWindow::settle(); // the window redraws after every edit
    }
    // Starting from 1, the two page keys take 0.1 each and the arrow 0.01, which leaves 0.79.
    EXPECT_NEAR(media.slide().shapeOverlays[0].opacity, 0.79, 1e-9);
    EXPECT_EQ(shapes->slider(u"Opacity"_qs)->displayValue(), u"79%"_qs);
    // The redraw after each key must not rebuild the slider or take its focus, or the next key
    // would go elsewhere.
    EXPECT_TRUE(opacity->hasFocus());
    QTest::keyClick(opacity, Qt::Key_Tab);
    MediaWindow::settle();
    EXPECT_TRUE(track("Blur")->hasFocus());
    // Three key presses on the same slider count as one step, and moving on with Tab adds none.
    EXPECT_EQ(media.undo().undoCount(), before + 1);
    EXPECT_EQ(media.undo().undoMenuItemTitle(), u"Undo Edit Shape"_qs);

    media.window->undo();
    MediaWindow::settle();
    EXPECT_EQ(media.slide().shapeOverlays[0].opacity, 1);
}

TEST(ShapeOverlaysInspectorSection, AddDeleteAndTheEmptyForm)
{
    MediaWindow media(envelopeWithSlides(1));
    auto* shapes = media.section<ShapeOverlaysInspectorSection>();
    ASSERT_TRUE(shapes);
    EXPECT_TRUE(shapes->showsEmptyForm());
    shapes->findChild<QPushButton*>(u"addButton"_qs)->click();
    MediaWindow::settle();
    // Asserted, because the next line takes the first element and the list must not be empty.
    ASSERT_EQ(media.slide().shapeOverlays.size(), 1);
    EXPECT_EQ(media.slide().shapeOverlays.first().fillColorHex, u"#FFB000"_qs);
    EXPECT_FALSE(shapes->showsEmptyForm());
    EXPECT_EQ(media.undo().undoActionName(), u"Add Shape"_qs);
    // Every layer button is off for the only object of the slide.
    for (MediaOverlayLayerMove move : allMediaOverlayLayerMoves())
        EXPECT_FALSE(shapes->layerButton(move)->isEnabled());

    shapes->deleteButton()->click();
    MediaWindow::settle();
    EXPECT_TRUE(media.slide().shapeOverlays.isEmpty());
    // With its last shape gone the section returns to the form it began with.
    EXPECT_TRUE(shapes->showsEmptyForm());
    EXPECT_EQ(media.undo().undoActionName(), u"Delete Shape"_qs);
}

TEST(IconOverlaysInspectorSection, TheIconIdCommitsOnReturnNotOnEveryKeystroke)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ProjectMutations::appendIconOverlay(IconOverlayProvider::lucide, u"arrow-right"_qs, kSlide,
                                        envelope);
    MediaWindow media(envelope);
    auto* icons = media.section<IconOverlaysInspectorSection>();
    ASSERT_TRUE(icons);
    QLineEdit* field = icons->iconIdField();
    EXPECT_EQ(field->text(), u"arrow-right"_qs);
    field->setFocus();
    field->selectAll();
    // Clearing the field is only typing, so the stored symbol must survive an empty field as well.
    QTest::keyClick(field, Qt::Key_Backspace);
    MediaWindow::settle();
    QTest::keyClicks(field, u" heart "_qs);
    MediaWindow::settle();
    // The refresh has run by now, so both sides are tested: the slide keeps the old symbol while
    // the field keeps the unfinished text.
    EXPECT_EQ(media.slide().iconOverlays.first().symbolName, u"arrow-right"_qs);
    EXPECT_EQ(field->text(), u" heart "_qs); // the refresh keeps what is typed
    QTest::keyClick(field, Qt::Key_Return);
    MediaWindow::settle();
    // Committing trims the spaces around the typed name.
    EXPECT_EQ(media.slide().iconOverlays.first().symbolName, u"heart"_qs);
    EXPECT_EQ(media.undo().undoActionName(), u"Edit Icon"_qs);
}

TEST(IconOverlaysInspectorSection, TheIconIdFieldShowsAnEmojiSequenceWhole)
{
    // The widths compared below mean nothing without a colour emoji font, so the test is skipped
    // where there is none.
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ProjectMutations::appendIconOverlay(IconOverlayProvider::emoji, u"\U0001F600"_qs, kSlide,
                                        envelope);
    MediaWindow media(envelope);
    auto* icons = media.section<IconOverlaysInspectorSection>();
    ASSERT_TRUE(icons);
    QLineEdit* field = icons->iconIdField();
    // Each colour emoji is as wide as another: a sequence drawn whole ends where one emoji
    // ends, one split into its parts further right.
    const auto endOf = [field](const QString& text) {
        field->setText(text);
        field->setCursorPosition(int(text.size()));
        // With the cursor after the last character, the left edge of its rectangle tells how wide
        // the text was drawn.
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRectF().left();
    };
    const double single = endOf(u"\U0001F600"_qs);
    // Each of these is several code points that form one picture, joined by a zero width joiner or
    // closed by a keycap mark.
    for (const char* sequence : {"#\uFE0F\u20E3", "\U0001F3F3\uFE0F\u200D\U0001F308",
                                 "\U0001F6B6\u200D\u2640\uFE0F\u200D\u27A1\uFE0F"}) {
        SCOPED_TRACE(sequence);
        EXPECT_NEAR(endOf(QString::fromUtf8(sequence)), single, 1);
    }
}

TEST(MediaOverlaysInspectorSection, AnAssetPickedInThePopupAddsASelectedOverlay)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    Asset image;
    image.id = u"asset-photo"_qs;
    image.filename = u"photo.png"_qs;
    image.width = 1000;
    image.height = 500;
    Asset video;
    video.id = u"asset-video"_qs;
    video.mediaType = MediaType::video;
    envelope.state.project.assets = {image, video};
    MediaWindow media(envelope);
    auto* overlays = media.section<MediaOverlaysInspectorSection>();
    ASSERT_TRUE(overlays);
    EXPECT_TRUE(overlays->showsEmptyForm());

    AssetLibraryPickerButton* picker = overlays->addPicker();
    picker->setPresented(true);
    // The popup must be laid out before the tile's rectangle is asked for, or the click could
    // miss.
    MediaWindow::settle();
    QListView* grid = picker->popover()->grid();
    ASSERT_EQ(grid->model()->rowCount(), 1); // videos are never offered
    const QRect tile = grid->visualRect(grid->model()->index(0, 0));
    // An item view takes its mouse events on the viewport, and the tile's rectangle is in viewport
    // coordinates too.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile.center());
    MediaWindow::settle();

    ASSERT_EQ(media.slide().mediaOverlays.size(), 1);
    const MediaOverlay& added = media.slide().mediaOverlays.first();
    EXPECT_EQ(added.assetId, u"asset-photo"_qs);
    EXPECT_EQ(added.kind, MediaOverlayKind::image);
    // The new overlay must become the canvas selection, so the section goes on to show it and not
    // the empty form.
    EXPECT_EQ(media.window->state().canvasSelection().mediaOverlayId(kSlide), added.id);
    EXPECT_EQ(overlays->assetLabel()->text(), u"photo.png"_qs);
    // An image overlay has its own width slider and no single size slider.
    EXPECT_TRUE(overlays->slider(u"Width"_qs));
    EXPECT_FALSE(overlays->slider(u"Size"_qs));
}

TEST(MediaOverlaysInspectorSection, TheAddFromLibraryRowReadsFullyAtEveryColumnWidth)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    Asset image;
    image.id = u"asset-photo"_qs;
    envelope.state.project.assets = {image};
    MediaWindow media(envelope);
    auto* overlays = media.section<MediaOverlaysInspectorSection>();
    ASSERT_TRUE(overlays);
    AssetLibraryPickerButton* picker = overlays->addPicker();
    auto* splitter = qobject_cast<QSplitter*>(media.window->inspectorView()->parentWidget());
    ASSERT_TRUE(splitter);
    auto* title = picker->findChild<QLabel*>();
    ASSERT_TRUE(title);
    for (int width : {280, 320, 420}) {
        SCOPED_TRACE(width);
        QList<int> sizes = splitter->sizes();
        // The inspector is the last pane of the splitter, so only its size is replaced.
        sizes.last() = width;
        splitter->setSizes(sizes);
        MediaWindow::settle();
        // A splitter treats sizes as a request and may adjust them, so the real width is confirmed
        // before anything is judged at it.
        ASSERT_EQ(media.window->inspectorView()->width(), width);
        EXPECT_EQ(title->text(), u"Add from Library"_qs);
        // A label narrower than its size hint would cut off its text, while text() would still
        // return all of it.
        EXPECT_GE(title->width(), title->sizeHint().width());
        EXPECT_EQ(picker->field()->text(), u"Choose Asset"_qs); // not elided
        // The field ends inside the section's card.
        const QPoint end = picker->field()->mapTo(overlays, QPoint(picker->field()->width(), 0));
        EXPECT_LE(end.x(), overlays->width());
    }
}

TEST(ProjectInspectorView, ACanvasSelectionRevealsItsSectionAndAnotherScopeStartsAtTheTop)
{
    ProjectEnvelope envelope = envelopeWithShapes(2);
    ProjectMutations::appendIconOverlay(IconOverlayProvider::lucide, u"star"_qs, kSlide, envelope);
    Asset image;
    image.id = u"asset-photo"_qs;
    envelope.state.project.assets = {image};
    const QString overlay =
        *ProjectMutations::appendMediaOverlay(image.id, MediaOverlayKind::image, kSlide, envelope);
    MediaWindow media(envelope);
    // A lower window makes the sections taller than the view, so there is something to scroll.
    media.window->resize(1400, 700);
    MediaWindow::settle();
    auto* scroll = media.window->inspectorView()->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);

    media.window->editState()->setSelectedMediaOverlayId(overlay);
    MediaWindow::settle();
    const auto* overlays = media.section<MediaOverlaysInspectorSection>();
    ASSERT_TRUE(overlays);
    EXPECT_GT(bar->value(), 0);
    // The section's top edge must lie within the visible part, which runs from the scroll value
    // down by the viewport's height.
    EXPECT_GE(overlays->y(), bar->value());
    EXPECT_LT(overlays->y(), bar->value() + scroll->viewport()->height());

    // The same selection again keeps the user's place.
    bar->setValue(bar->value() + 40);
    // Read back, because a scroll bar limits the value to its range and may stop short of the 40
    // pixels.
    const int place = bar->value();
    // Announces a state change while the selection stays the same, which must not scroll to the
    // section again.
    media.window->noteStateChanged();
    MediaWindow::settle();
    EXPECT_EQ(bar->value(), place);

    media.window->inspectorView()->chooseScope(InspectorScope::slide);
    MediaWindow::settle();
    EXPECT_EQ(bar->value(), 0);
}

TEST(ObjectInspectorSection, ARotationDragWithTwoObjectsSelectedTurnsBothInOneStep)
{
    ProjectEnvelope envelope = envelopeWithShapes(1);
    ProjectMutations::appendIconOverlay(IconOverlayProvider::lucide, u"star"_qs, kSlide, envelope);
    MediaWindow media(envelope);
    const QString shape = media.slide().shapeOverlays.first().id;
    const QString icon = media.slide().iconOverlays.first().id;
    // The icon is first in the set, while the drag below uses the slider in the shape's section.
    media.window->editState()->setCanvasObjectSelectionSet(
        {CanvasSelection::object(CanvasObjectReferenceKind::iconOverlay, kSlide, icon),
         CanvasSelection::object(CanvasObjectReferenceKind::shapeOverlay, kSlide, shape)});
    MediaWindow::settle();

    auto* shapes = media.section<ShapeOverlaysInspectorSection>();
    ASSERT_TRUE(shapes);
    EXPECT_TRUE(shapes->multiSelection().rotation.has_value());
    const qsizetype before = media.undo().undoCount();
    media.drag(shapes->slider(u"Rotation"_qs), 0.5, 0.75);
    // Starting in the middle at 0, a quarter of the track is 90 degrees, which fits a range from
    // -180 to 180. The margin of 2 covers rounding to pixels.
    EXPECT_NEAR(media.slide().shapeOverlays.first().rotationDegrees, 90, 2);
    EXPECT_NEAR(media.slide().iconOverlays.first().rotationDegrees, 90, 2);
    // Both objects are turned during the same drag, so one step holds both changes and one undo
    // sets both back to 0.
    EXPECT_EQ(media.undo().undoCount(), before + 1);
    EXPECT_EQ(media.undo().undoActionName(), u"Edit Shape"_qs);

    media.window->undo();
    MediaWindow::settle();
    EXPECT_EQ(media.slide().shapeOverlays.first().rotationDegrees, 0);
    EXPECT_EQ(media.slide().iconOverlays.first().rotationDegrees, 0);
}
