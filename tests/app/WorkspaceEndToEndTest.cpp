#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/SlidePreviewRendering.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "model/ProjectCodec.h"

namespace {

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

} // namespace

// A user's first session: a new project, a slide and a text block added through the window's
// command record, undone and redone, saved, reopened, and one slide rendered to PNG.
TEST(WorkspaceEndToEnd, CreateEditSaveReopenAndRender)
{
    QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo")).clear();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    DocumentController controller;
    NativeWorkspaceView* window = controller.newDocument(false);
    window->setInteractive(false);
    window->show();
    EXPECT_EQ(window->document().project().title, QStringLiteral("Untitled Carousel"));
    EXPECT_EQ(window->document().project().slides.size(), 1);
    EXPECT_FALSE(window->document().isModified());

    WorkspaceCommandActions actions = WorkspaceCommandWiring::workspaceCommandActions(*window);
    EXPECT_FALSE(actions.canDeleteSelectedSlide);
    actions.addSlide();
    const Project& afterSlide = window->document().project();
    ASSERT_EQ(afterSlide.slides.size(), 2);
    const QString slideId = afterSlide.slides.at(1).id;
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), slideId);

    actions = WorkspaceCommandWiring::workspaceCommandActions(*window);
    EXPECT_TRUE(actions.canDeleteSelectedSlide);
    actions.addTextBlock();
    const auto block = window->state().selectedTextBlock();
    ASSERT_TRUE(block.has_value());
    TextBlock edited = *block;
    edited.text = QStringLiteral("Five ways to plan a carousel");
    window->editor().setTextBlock(edited, edited.id, slideId);
    QCoreApplication::processEvents(); // the end of the user event closes the undo groups

    EXPECT_EQ(window->undoManager().undoMenuItemTitle(), QStringLiteral("Undo Edit Text Block"));
    const ProjectEnvelope finished = window->document().envelope();
    window->undo();
    EXPECT_NE(window->document().envelope(), finished);
    window->redo();
    EXPECT_EQ(window->document().envelope(), finished);
    EXPECT_TRUE(window->document().isModified());

    const QString package = QDir(root.path()).filePath("First.brelvo");
    ASSERT_TRUE(window->document().saveTo(package).hasValue());
    EXPECT_FALSE(window->isWindowModified());

    DocumentController second;
    auto reopened = second.openDocument(package, false);
    ASSERT_TRUE(reopened.hasValue()) << reopened.error().description().toStdString();
    const ProjectEnvelope& read = (*reopened)->document().envelope();
    // The slides' stacking order is stored in its complete form, so compare what is stored.
    EXPECT_EQ(ProjectCodec().encode(read).value(), ProjectCodec().encode(finished).value());
    EXPECT_EQ(read, ProjectCodec().decode(ProjectCodec().encode(finished).value()).value());

    const Project& project = read.state.project;
    const auto image =
        SlidePreviewRendering::render(project.slides.at(1), project, {}, QSize(540, 675));
    ASSERT_TRUE(image.hasValue()) << image.error().description().toStdString();
    EXPECT_EQ(image->size(), QSize(540, 675));
    EXPECT_GT(distinctColours(*image), 2); // the text shows on the plain background

    const QString png = QDir(root.path()).filePath("slide-2.png");
    QSaveFile file(png);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QImageWriter(&file, "png").write(*image));
    ASSERT_TRUE(file.commit());
    QImageReader reader(png, "png");
    EXPECT_EQ(reader.read().size(), QSize(540, 675));

    // The window's own preview draws the same slide.
    window->contentView()->renderPendingPreview();
    EXPECT_FALSE(window->contentView()->previewImage().isNull());
    EXPECT_TRUE(window->contentView()->previewError().isEmpty());
}
