/*
 * Drives copy, cut and paste through the menus of a workspace view and checks what arrives in the
 * project, on the clipboard and in the undo titles. Window builds a small project with known
 * overlays, and the tests select objects, trigger menu items by title and then read the slide
 * back. The clipboard belongs to the application rather than to one window, which lets one view
 * paste what another copied and also means that the fixture has to empty it after each test.
 */
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QMimeData>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentMenuBar.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Stock/LocalImageImporter.h"
#include "BrelvoMac/WorkspaceClipboardCommands.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "model/AssetIdentity.h"

namespace {

using Kind = CanvasObjectReferenceKind;

// A photo as a phone writes it: a JPEG with real detail, not a flat colour.
QByteArray photoBytes(int width = 64, int height = 48)
{
    // The colours change from pixel to pixel, so the encoder has detail to store. qRgb keeps the
    // low eight bits of each channel: in the 80 pixel wide picture x = 79 gives 316, stored as 60.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// A window on a two-slide project whose first slide shows a photo overlay and a shape.
struct Window
{
    std::unique_ptr<NativeWorkspaceView> view;
    // Borrowed from the view's menu bar, so it is valid just as long as the view lives.
    DocumentMenuBar* bar = nullptr;

    // Without the photo the project holds the shape but no asset and no managed file, so whatever
    // asset turns up later was brought by a paste.
    explicit Window(bool withPhoto = true)
    {
        ProjectDocumentContents contents;
        ProjectEnvelope& envelope = contents.envelope;
        envelope = ProjectEnvelope::emptyProject(QStringLiteral("Clipboard"));
        // The second slide is copied before any overlay is added, so it receives neither photo nor
        // shape. It needs an id of its own because slides are selected by id.
        envelope.state.project.slides.append(envelope.state.project.slides.first());
        envelope.state.project.slides[1].id = QStringLiteral("slide-two");
        // Taken after the append, which may move the list's elements and would leave an earlier
        // reference dangling.
        Slide& first = envelope.state.project.slides[0];
        if (withPhoto) {
            const QByteArray photo = photoBytes();
            const QString path = QStringLiteral("Assets/originals/beach.jpg");
            // The bytes are stored under the same path that the asset names as its source, and the
            // asset carries the hash of these same bytes.
            contents.managedFiles.insert(path, photo);
            envelope.state.project.assets.append(Asset::make(
                QStringLiteral("asset-beach"), AssetSource::managedFile(path), MediaType::image,
                QStringLiteral("beach.jpg"), 64, 48, std::nullopt, std::nullopt, std::nullopt,
                std::nullopt, AssetIdentity::sha256Hex(photo)));
            MediaOverlay overlay;
            overlay.id = QStringLiteral("media-1");
            overlay.assetId = QStringLiteral("asset-beach");
            overlay.frame = UnitRect{0.2, 0.2, 0.4, 0.3};
            first.mediaOverlays.append(overlay);
        }
        ShapeOverlay shape;
        shape.id = QStringLiteral("shape-1");
        shape.frame = UnitRect{0.1, 0.6, 0.3, 0.2};
        // The lock lets the tests see that a pasted copy keeps it and that the menus react to it.
        shape.isLocked = true;
        first.shapeOverlays.append(shape);
        first.normalizeCanvasObjectOrder();
        envelope.state.selectedSlideId = first.id;
        view = std::make_unique<NativeWorkspaceView>(
            std::make_unique<CarouselProjectDocument>(std::move(contents), QString(), false));
        view->setInteractive(false);
        bar = view->menuBar()->findChild<DocumentMenuBar*>();
    }

    const Project& project() const { return view->document().project(); }
    const Slide& slide(int index) const { return project().slides.at(index); }
    QAction* item(const QStringList& path)
    {
        // Titles and enabled states follow the window's state, so the bar is refreshed before the
        // lookup. A title that is not in the menu at this moment gives null, which the tests use
        // to show that a row is absent.
        bar->refresh();
        return bar->action(path);
    }
    void selectAll(int slideIndex)
    {
        // Selects the slide before the objects, so that the selection set refers to the slide now
        // being edited. The set follows the slide's own object order.
        QList<CanvasSelection> all;
        for (const CanvasObjectReference& reference :
             slide(slideIndex).sanitizedCanvasObjectOrder())
            all.append(CanvasSelection::object(reference, slide(slideIndex).id));
        view->editState()->selectSlide(slide(slideIndex).id);
        view->editState()->setCanvasObjectSelectionSet(all);
    }
    QList<CanvasObjectReference> selected() const
    {
        return WorkspaceClipboardCommands::selectedObjects(view->state());
    }
};

// Empties the clipboard after each test, so that no test starts with what another one left there.
struct WorkspaceClipboardTest : ::testing::Test
{
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(WorkspaceClipboardTest, ObjectsPasteOnTheirSlideSteppedAndOnAnotherInPlaceAsOneStepEach)
{
    Window window;
    window.selectAll(0);
    QAction* copy = window.item({"Edit", "Copy"});
    ASSERT_TRUE(copy && copy->isEnabled());
    copy->trigger();
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    // A copy offers two forms at once: the program's own format, which keeps the objects editable,
    // and a PNG picture for other programs.
    ASSERT_TRUE(offered->hasFormat(CanvasObjectClipboard::contentType()));
    EXPECT_TRUE(offered->hasFormat(QStringLiteral("image/png")));

    QAction* paste = window.item({"Edit", "Paste"});
    ASSERT_TRUE(paste && paste->isEnabled());
    paste->trigger();
    const Slide& first = window.slide(0);
    ASSERT_EQ(first.mediaOverlays.size(), 2);
    // The originals are still on this slide, so the copy is moved to the right instead of hiding
    // its source.
    EXPECT_GT(first.mediaOverlays.at(1).frame.x, first.mediaOverlays.at(0).frame.x);
    EXPECT_TRUE(first.shapeOverlays.at(1).isLocked);
    // The pasted objects are the selection, and one undo takes them back.
    EXPECT_EQ(window.selected().size(), 2);
    // Two objects are selected and the original shape is not among them, so the copies carry new
    // ids.
    EXPECT_FALSE(window.selected().contains({Kind::shapeOverlay, QStringLiteral("shape-1")}));
    EXPECT_TRUE(window.item({"Edit", "Undo Paste Objects"}));
    window.view->undo();
    EXPECT_EQ(window.slide(0).mediaOverlays.size(), 1);

    // Slide two has no such object, so the same clipboard content lands at exactly the copied
    // frame.
    window.view->editState()->selectSlide(QStringLiteral("slide-two"));
    window.item({"Edit", "Paste"})->trigger();
    ASSERT_EQ(window.slide(1).mediaOverlays.size(), 1);
    EXPECT_EQ(window.slide(1).mediaOverlays.first().frame, (UnitRect{0.2, 0.2, 0.4, 0.3}));

    // Cut takes them away in one step, and they come back where they were.
    window.selectAll(0);
    window.item({"Edit", "Cut"})->trigger();
    EXPECT_TRUE(window.slide(0).mediaOverlays.isEmpty());
    EXPECT_TRUE(window.item({"Edit", "Undo Cut"}));
    window.view->editState()->selectSlide(window.slide(0).id);
    window.item({"Edit", "Paste"})->trigger();
    // Cut has removed the originals, so pasting on their own slide takes the old frame {0.2, 0.2,
    // 0.4, 0.3} without a step.
    ASSERT_EQ(window.slide(0).mediaOverlays.size(), 1);
    EXPECT_EQ(window.slide(0).mediaOverlays.first().frame, (UnitRect{0.2, 0.2, 0.4, 0.3}));
}

TEST_F(WorkspaceClipboardTest, APasteIntoAnotherDocumentBringsThePhoto)
{
    Window source;
    source.selectAll(0);
    WorkspaceClipboardCommands::copySelectedObjects(*source.view);
    // The target starts with no assets. An overlay pasted alone would refer to an asset id that
    // this project does not know.
    Window target(false);
    WorkspaceClipboardCommands::paste(*target.view);
    ASSERT_EQ(target.slide(0).mediaOverlays.size(), 1);
    const QString assetId = target.slide(0).mediaOverlays.first().assetId;
    ASSERT_EQ(target.project().assets.size(), 1);
    const Asset& asset = target.project().assets.first();
    EXPECT_EQ(asset.id, assetId);
    // The two documents may store the photo under different paths, so each is looked up by its own
    // path and the bytes are compared.
    EXPECT_EQ(target.view->document().managedFilesSoFar().value(asset.source.value),
              source.view->document().managedFilesSoFar().value(
                  QStringLiteral("Assets/originals/beach.jpg")));
}

TEST_F(WorkspaceClipboardTest, AnImageFromAnotherProgramIsImportedOnceAndCentred)
{
    Window window(false);
    // Browsers commonly offer a link and the picture together. The clipboard takes ownership of
    // the data object in setMimeData, so the test does not delete it.
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<img src=\"https://example.com/beach.jpg\">"));
    data->setData(QStringLiteral("image/jpeg"), photoBytes(80, 60));
    QGuiApplication::clipboard()->setMimeData(data);
    window.item({"Edit", "Paste"})->trigger();
    EXPECT_TRUE(window.item({"Edit", "Undo Paste Image"}));
    window.item({"Edit", "Paste"})->trigger();
    // The same picture twice: one library photo, two overlays, each visible.
    ASSERT_EQ(window.project().assets.size(), 1);
    // 80 is the width of the JPEG bytes put on the clipboard, so the picture came from there.
    EXPECT_EQ(window.project().assets.first().width, 80);
    const QList<MediaOverlay>& overlays = window.slide(0).mediaOverlays;
    ASSERT_EQ(overlays.size(), 2);
    EXPECT_NEAR(overlays.at(0).frame.x + overlays.at(0).frame.width / 2, 0.5, 1e-9);
    EXPECT_NEAR(overlays.at(0).frame.y + overlays.at(0).frame.height / 2, 0.5, 1e-9);
    // The second paste must not cover the first exactly, or the user would see a single picture.
    EXPECT_NE(overlays.at(1).frame, overlays.at(0).frame);
    EXPECT_EQ(window.selected(),
              (QList<CanvasObjectReference>{{Kind::mediaOverlay, overlays.at(1).id}}));
    // One undo takes back the first paste's photo and overlay together.
    window.view->undo();
    window.view->undo();
    EXPECT_TRUE(window.slide(0).mediaOverlays.isEmpty());
    EXPECT_TRUE(window.project().assets.isEmpty());
    // Redoing both pastes puts the photo and overlays back, so the refusal below is checked
    // against a project that has content to lose.
    window.view->redo();
    window.view->redo();

    // A damaged picture is refused with its reason, and nothing changes.
    QString refusal;
    // The handler writes into a local variable, so it has to be taken out again before this test
    // returns.
    LocalImageImporter::setRefusalAlert(
        [&](QWidget*, const QString&, const QString& message) { refusal = message; });
    window.view->setInteractive(true);
    auto* damaged = new QMimeData;
    // Forty bytes hold no more than the start of a JPEG, too little to learn the picture's size,
    // and they are announced as PNG besides.
    damaged->setData(QStringLiteral("image/png"), photoBytes().left(40));
    QGuiApplication::clipboard()->setMimeData(damaged);
    // A copy by value, so that the later comparison is with the state before the paste.
    const ProjectEnvelope before = window.view->document().envelope();
    window.item({"Edit", "Paste"})->trigger();
    window.view->setInteractive(false);
    LocalImageImporter::setRefusalAlert({});
    EXPECT_EQ(window.view->document().envelope(), before);
    // The file it waited in is none of the user's.
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("The picture on the clipboard cannot be pasted. "
                                                  "Its pixel size cannot be read")))
        << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(QStringLiteral("Pasted Image"))) << refusal.toStdString();
}

TEST_F(WorkspaceClipboardTest, TextBecomesATextBlockAndAnUnknownFormatIsNamedNotPasted)
{
    Window window(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("Grüße aus Kyōto 🌸"));
    window.item({"Edit", "Paste"})->trigger();
    ASSERT_EQ(window.slide(0).textBlocks.size(), 1);
    EXPECT_EQ(window.slide(0).textBlocks.first().text, QStringLiteral("Grüße aus Kyōto 🌸"));
    EXPECT_TRUE(window.item({"Edit", "Undo Paste Text"}));

    auto* foreign = new QMimeData;
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    foreign->setData(QStringLiteral("application/x-vector-drawing"), QByteArray("\0\1\2", 3));
    QGuiApplication::clipboard()->setMimeData(foreign);
    const ProjectEnvelope before = window.view->document().envelope();
    EXPECT_FALSE(window.item({"Edit", "Paste"}));
    QAction* named =
        window.item({"Edit", "Paste (Clipboard Holds \u201Capplication/x-vector-drawing\u201D)"});
    ASSERT_TRUE(named);
    EXPECT_FALSE(named->isEnabled());
    // Called directly, past the disabled menu row: the command itself must also leave the document
    // alone.
    WorkspaceClipboardCommands::paste(*window.view);
    EXPECT_EQ(window.view->document().envelope(), before);
}

TEST_F(WorkspaceClipboardTest, TheContextMenusListEveryRowAndDisableWhatCannotApply)
{
    Window window;
    const auto titles = [](const QList<CommandMenuItem>& items) {
        QStringList shown;
        for (const CommandMenuItem& item : items) {
            if (item.kind != CommandMenuItem::Kind::separator)
                shown.append(item.title);
        }
        return shown;
    };
    const auto row = [](const QList<CommandMenuItem>& items, const QString& title) {
        for (const CommandMenuItem& item : items) {
            if (item.title == title)
                return item;
        }
        // Records the failure but returns an empty item, so the remaining checks still run.
        ADD_FAILURE() << "no row " << title.toStdString();
        return CommandMenuItem{};
    };
    // Built once and used again after the selection changes below, so the menus it yields have to
    // follow the view's current state.
    const DocumentMenuContext context = WorkspaceCommandWiring::documentMenuContext(*window.view);

    // Nothing selected: every row is there, off but Paste.
    QList<CommandMenuItem> items = DocumentMenuModel::canvasObjectMenu(context);
    EXPECT_EQ(titles(items),
              (QStringList{"Cut", "Copy", "Paste", "Duplicate", "Delete", "Bring to Front",
                           "Bring Forward", "Send Backward", "Send to Back", "Lock", "Hide",
                           "Group", "Save as Component", "Edit Text"}));
    EXPECT_FALSE(row(items, "Copy").isEnabled);

    // The locked shape alone: it cannot be hidden, and says why.
    window.view->editState()->setCanvasObjectSelectionSet({CanvasSelection::object(
        {Kind::shapeOverlay, QStringLiteral("shape-1")}, window.slide(0).id)});
    items = DocumentMenuModel::canvasObjectMenu(context);
    EXPECT_TRUE(row(items, "Copy").isEnabled);
    EXPECT_EQ(row(items, "Unlock").isEnabled, true);
    EXPECT_FALSE(row(items, "Hide").isEnabled);
    EXPECT_EQ(row(items, "Hide").toolTip, QStringLiteral("Unlock this object to hide it."));
    EXPECT_FALSE(row(items, "Edit Text").isEnabled);
    EXPECT_FALSE(row(items, "Send to Back").isEnabled); // it is at the back already
    EXPECT_TRUE(row(items, "Bring to Front").isEnabled);

    // Two objects grouped: Group is off in the Object menu, with its reason.
    window.selectAll(0);
    window.item({"Object", "Create Group"})->trigger();
    window.selectAll(0);
    // The row keeps its title once the group exists; it is merely disabled, and the tool tip
    // carries the reason.
    QAction* group = window.item({"Object", "Create Group"});
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_TRUE(
        group->toolTip().startsWith(QStringLiteral("These objects already form the group")));
    EXPECT_EQ(window.slide(0).objectGroups.size(), 1);

    const QList<CommandMenuItem> slideItems = DocumentMenuModel::canvasSlideMenu(context);
    EXPECT_EQ(titles(slideItems), (QStringList{"Paste", "Select All", "Background...", "Layout"}));
}

} // namespace
