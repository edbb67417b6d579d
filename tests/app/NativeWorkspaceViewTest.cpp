#include "BrelvoMac/NativeWorkspaceView.h"

#include <QSettings>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/StartAssistantPending.h"
#include "tests/app/AppTestSupport.h"

namespace {

std::unique_ptr<NativeWorkspaceView> windowFor(const ProjectEnvelope& envelope)
{
    ProjectDocumentContents contents;
    contents.envelope = envelope;
    auto document = std::make_unique<CarouselProjectDocument>(contents, QString(), false);
    auto window = std::make_unique<NativeWorkspaceView>(std::move(document));
    window->setInteractive(false);
    window->show();
    return window;
}

void endUserEvent(NativeWorkspaceView& window)
{
    window.undoManager().endEvent();
}

} // namespace

TEST(NativeWorkspaceView, DeletingSeveralObjectsAsksThenMakesOneStep)
{
    auto window = windowFor(envelopeWithSlides(1));
    for (int i = 0; i < 3; ++i) {
        window->addShapeOverlay();
        endUserEvent(*window);
    }
    const Slide& slide = window->document().project().slides.at(0);
    ASSERT_EQ(slide.shapeOverlays.size(), 3);
    QList<CanvasSelection> all;
    for (const ShapeOverlay& shape : slide.shapeOverlays)
        all.append(
            CanvasSelection::object(CanvasObjectReferenceKind::shapeOverlay, slide.id, shape.id));
    window->setCanvasObjectSelectionSet(all);

    EXPECT_EQ(window->objectDeletionTitle(), QStringLiteral("Delete Selected Object?"));
    window->requestDeleteSelectedObject();
    ASSERT_TRUE(window->pendingObjectDeletion().has_value());
    EXPECT_EQ(window->objectDeletionTitle(), QStringLiteral("Delete Selected Objects?"));
    EXPECT_EQ(window->objectDeletionMessage(),
              QStringLiteral("This will remove 3 selected objects from the slide."));
    // Nothing goes before the confirmation.
    EXPECT_EQ(window->document().project().slides.at(0).shapeOverlays.size(), 3);

    window->confirmObjectDeletion();
    EXPECT_FALSE(window->pendingObjectDeletion().has_value());
    EXPECT_TRUE(window->document().project().slides.at(0).shapeOverlays.isEmpty());
    EXPECT_TRUE(window->state().activeObjectSelectionSet().isEmpty());
    EXPECT_EQ(window->undoManager().undoActionName(), QStringLiteral("Delete Objects"));

    // With nothing selected there is nothing to ask about.
    window->requestDeleteSelectedObject();
    EXPECT_FALSE(window->pendingObjectDeletion().has_value());
}

TEST(NativeWorkspaceView, EscapeClearsObjectsButKeepsACell)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    CollageCell cell;
    cell.id = QStringLiteral("c1");
    envelope.state.project.slides[0].cells.append(cell);
    auto window = windowFor(envelope);

    window->setSelectedCellId(QStringLiteral("c1"));
    window->handleEscape();
    EXPECT_EQ(window->state().canvasSelection().kind, CanvasSelection::Kind::collageCell);

    window->addTextBlock();
    EXPECT_TRUE(window->state().canEditSelectedObject());
    window->handleEscape();
    EXPECT_TRUE(window->state().canvasSelection().isNone());
    EXPECT_TRUE(window->state().activeObjectSelectionSet().isEmpty());
}

TEST(NativeWorkspaceView, RenameTrimsAndIgnoresBlankTitles)
{
    auto window = windowFor(envelopeWithSlides(1));
    window->beginRenameSelectedSlide();
    EXPECT_EQ(window->slideRenameTitle(), QStringLiteral("Slide 1"));

    window->renameSelectedSlide(QStringLiteral(" \n "), window->editor());
    EXPECT_FALSE(window->undoManager().canUndo());
    window->renameSelectedSlide(QStringLiteral("  Hook \n"), window->editor());
    EXPECT_EQ(window->document().project().slides.at(0).title, QStringLiteral("Hook"));
    EXPECT_EQ(window->undoManager().undoActionName(), QStringLiteral("Edit Slide Title"));
}

TEST(NativeWorkspaceView, SlideCommandsFollowTheProjectSelectionAndUndoOneStepEach)
{
    auto window = windowFor(envelopeWithSlides(2));
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), QStringLiteral("slide-1"));
    window->addSlide();
    endUserEvent(*window);
    const QString added = *window->state().resolvedSelectedSlideId();
    EXPECT_EQ(window->document().project().slides.at(1).id, added);

    window->deleteSelectedSlide();
    endUserEvent(*window);
    // The slide that took its place is selected.
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), QStringLiteral("slide-2"));
    EXPECT_EQ(window->undoManager().undoActionName(), QStringLiteral("Delete Slide"));
    window->undo();
    EXPECT_EQ(window->document().project().slides.size(), 3);
    EXPECT_EQ(window->undoManager().undoActionName(), QStringLiteral("Add Slide"));

    // Changing the slide drops the object selection of the previous one.
    window->selectSlide(QStringLiteral("slide-1"));
    window->addTextBlock();
    window->selectSlide(QStringLiteral("slide-2"));
    EXPECT_TRUE(window->state().canvasSelection().isNone());
}

TEST(NativeWorkspaceView, PendingStartAssistantPresetAppliesWithoutUndo)
{
    QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    settings.setValue(QLatin1String(StartAssistantPendingProjectSettings::kPresetKey),
                      QStringLiteral("story-reel"));
    auto window = windowFor(envelopeWithSlides(1));
    EXPECT_EQ(window->document().project().preset, ProjectPreset::storyReel);
    EXPECT_FALSE(window->undoManager().canUndo());
    EXPECT_FALSE(
        settings.contains(QLatin1String(StartAssistantPendingProjectSettings::kPresetKey)));

    // The older format key is matched at width 1080.
    settings.setValue(QLatin1String(StartAssistantPendingProjectSettings::kFormatKey),
                      QStringLiteral("1:1"));
    EXPECT_EQ(StartAssistantPendingProjectSettings::consumePreset(settings), ProjectPreset::square);
    EXPECT_FALSE(StartAssistantPendingProjectSettings::consumePreset(settings).has_value());
}

TEST(NativeWorkspaceView, ObjectsPanelAsksForItsContentHeight)
{
    auto window = windowFor(envelopeWithSlides(1));
    EXPECT_EQ(window->objectGroupsPanelPreferredContentSize(), QSizeF(340, 400));
    for (int i = 0; i < 10; ++i)
        window->addShapeOverlay();
    EXPECT_EQ(window->objectGroupsPanelPreferredContentSize(), QSizeF(340, 674));
}
