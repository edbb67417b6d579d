#include "BrelvoMac/Stock/LocalImageImporter.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <gtest/gtest.h>

#include "BrelvoMac/Stock/LocalImageImportProgress.h"
#include "model/AssetIdentity.h"
#include "tests/app/EditorTestWindow.h"
#include "tests/rendering/HeifFixtures.h"

namespace {

QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

using Window = EditorTestWindow;

// Answers the panel with fixed paths (or a cancel) and records what it was asked.
struct PanelStub
{
    std::optional<QStringList> answer;
    QList<ImageOpenPanelRequest> requests;

    PanelStub()
    {
        LocalImageImporter::setOpenPanel([this](QWidget*, const ImageOpenPanelRequest& request) {
            requests.append(request);
            return answer;
        });
    }
    ~PanelStub() { LocalImageImporter::setOpenPanel({}); }
};

class LocalImageImporterTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    Window window;
    PanelStub panel;

    QString png(const char* name, int width = 4, int height = 3)
    {
        return writeFile(folder.path(), QString::fromUtf8(name), pngBytes(width, height));
    }
    const Project& project() const { return window.envelope.state.project; }
};

TEST_F(LocalImageImporterTest, CancelledPanelCallsNothing)
{
    const ProjectEnvelope before = window.envelope;
    EXPECT_EQ(LocalImageImporter::importImagesToLibrary(window.editor()), LocalImageImportResult{});
    LocalImageImporter::importImage(QStringLiteral("slide-1"), window.editor());
    EXPECT_EQ(window.envelope, before);
    EXPECT_FALSE(window.undo.canUndo());
    ASSERT_EQ(panel.requests.size(), 2);
    EXPECT_TRUE(panel.requests[0].allowsMultipleSelection);
    EXPECT_FALSE(panel.requests[1].allowsMultipleSelection);
    EXPECT_EQ(panel.requests[1].message, "Choose a local image for the selected slide.");
    EXPECT_EQ(panel.requests[1].prompt, "Import");
    EXPECT_EQ(panel.requests[0].title, "Import Assets");
    EXPECT_EQ(panel.requests[1].title, "Import Image");
}

// The real dialog is set up as every file dialog is: the instruction in its own label, the
// title naming the command, at least the shared minimum size.
TEST_F(LocalImageImporterTest, TheFileDialogSharesTheCommonSetup)
{
    LocalImageImporter::setOpenPanel({});
    QString title;
    QString message;
    QSize size;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("fileDialogMessage")))
            message = label->text();
        size = dialog->size();
        dialog->reject();
    });
    LocalImageImporter::importImagesToLibrary(window.editor());
    EXPECT_EQ(title, "Import Assets");
    EXPECT_EQ(message, "Choose one or more images to add to the project library.");
    // At least the shared minimum, as far as the screen holds it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(size.width(), std::min(900, area.width() - 16));
    EXPECT_GE(size.height(), std::min(600, area.height() - 48));
}

TEST_F(LocalImageImporterTest, SlideImportAddsTheAssetThenUsesIt)
{
    panel.answer = QStringList{png("photo.png", 5, 2)};
    const auto result = LocalImageImporter::importImage(QStringLiteral("slide-1"), window.editor());
    ASSERT_EQ(result.assetIds.size(), 1);
    ASSERT_EQ(project().assets.size(), 1);
    EXPECT_EQ(project().assets[0].filename, "photo.png");
    EXPECT_EQ(project().assets[0].width, 5);
    EXPECT_EQ(project().slides[0].assetId, result.assetIds[0]);
    EXPECT_EQ(window.undo.undoActionName(), "Use Library Asset");

    // The same bytes under another name reuse the asset: only the second step is registered.
    window.undo.endEvent();
    window.editor().clearSlideAsset(QStringLiteral("slide-1"));
    window.undo.endEvent();
    panel.answer = QStringList{writeFile(folder.path(), "copy.png", readFile(panel.answer->at(0)))};
    EXPECT_EQ(LocalImageImporter::importImage(QStringLiteral("slide-1"), window.editor()).assetIds,
              result.assetIds);
    EXPECT_EQ(project().assets.size(), 1);
    window.undo.endEvent();
    window.undo.undo();
    EXPECT_EQ(window.undo.undoActionName(), "Remove Slide Image");
}

TEST_F(LocalImageImporterTest, RefusedFilesChangeNothingAndAreNamed)
{
    const QString fake = writeFile(folder.path(), "notes.jpg", "just some text, not a JPEG");
    panel.answer = QStringList{fake};
    const ProjectEnvelope before = window.envelope;
    const auto result = LocalImageImporter::importImage(QStringLiteral("slide-1"), window.editor());
    EXPECT_EQ(window.envelope, before);
    EXPECT_FALSE(window.undo.canUndo());
    EXPECT_EQ(result.rejectedFilenames, QStringList{"notes.jpg"});
    ASSERT_EQ(result.refusals.size(), 1);
    EXPECT_EQ(LocalImageImporter::rejectionMessage(result.refusals),
              "The file \u201Cnotes.jpg\u201D cannot be imported. It is not a JPEG, PNG, WebP or "
              "TIFF image.");
    // The inspector's buttons show what the importer found.
    QString shown;
    LocalImageImporter::setRefusalAlert(
        [&](QWidget*, const QString&, const QString& message) { shown = message; });
    LocalImageImporter::reportRefusals(nullptr, "Import Image", result);
    LocalImageImporter::setRefusalAlert({});
    EXPECT_EQ(shown, LocalImageImporter::rejectionMessage(result.refusals));

    // Several files: the good ones are imported, the bad one skipped.
    panel.answer = QStringList{png("a.png", 2, 2), fake, png("b.png", 3, 3)};
    const auto library = LocalImageImporter::importImagesToLibrary(window.editor());
    EXPECT_EQ(library.assetIds.size(), 2);
    EXPECT_EQ(library.rejectedFilenames, QStringList{"notes.jpg"});
    EXPECT_EQ(project().assets.size(), 2);
    EXPECT_EQ(LocalImageImporter::rejectionMessage(
                  {{"a.heic", "First reason."}, {"b.txt", "Second reason."}}),
              "2 files cannot be imported:\n\u201Ca.heic\u201D: First reason.\n\u201Cb.txt\u201D: "
              "Second reason.");
}

// A phone photo is stored as the JPEG it was converted into, under its own name; the same photo
// again finds that asset, and a damaged one is refused with its reason.
TEST_F(LocalImageImporterTest, APhonePhotoIsStoredAsTheJpegItBecomes)
{
    const QByteArray heic =
        HeifFixtures::written(HeifFixtures::Codec::heic, {HeifFixtures::quadrants(), 6, {}, false});
    ASSERT_FALSE(heic.isEmpty());
    panel.answer = QStringList{writeFile(folder.path(), "IMG_0042.HEIC", heic),
                               writeFile(folder.path(), "IMG_0043.HEIC", heic.left(300))};
    const auto result = LocalImageImporter::importImagesToLibrary(window.editor());
    ASSERT_EQ(result.assetIds.size(), 1);
    EXPECT_EQ(result.rejectedFilenames, QStringList{"IMG_0043.HEIC"});
    EXPECT_TRUE(result.refusals.value(0).reason.startsWith(u"The photo is damaged"))
        << result.refusals.value(0).reason.toStdString();
    ASSERT_EQ(project().assets.size(), 1);
    const Asset& asset = project().assets[0];
    EXPECT_EQ(asset.filename, u"IMG_0042.jpg");
    EXPECT_EQ(asset.width, 64);
    EXPECT_EQ(asset.height, 48);
    EXPECT_TRUE(asset.source.value.endsWith(u".jpg")) << asset.source.value.toStdString();
    const QByteArray stored = window.files.value(asset.source.value);
    EXPECT_TRUE(stored.startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(QImage::fromData(stored).size(), QSize(64, 48));

    panel.answer = QStringList{writeFile(folder.path(), "again.heic", heic)};
    EXPECT_EQ(LocalImageImporter::importImagesToLibrary(window.editor()).assetIds, result.assetIds);
    EXPECT_EQ(project().assets.size(), 1);
}

TEST_F(LocalImageImporterTest, CellImportForAMissingCellOnlyAddsTheAsset)
{
    panel.answer = QStringList{png("cell.png")};
    const auto result = LocalImageImporter::importImage(QStringLiteral("no-cell"),
                                                        QStringLiteral("slide-1"), window.editor());
    EXPECT_EQ(result.assetIds.size(), 1);
    EXPECT_EQ(project().assets.size(), 1);
    EXPECT_EQ(window.undo.undoActionName(), "Import Asset");
    EXPECT_EQ(panel.requests.last().message, "Choose a local image for the selected collage cell.");
}

// A check that holds on its second file until the test lets it go, as a large photo does.
struct SlowCheck
{
    QSemaphore release;
    std::atomic<int> finished{0};

    SlowCheck()
    {
        LocalImageImporter::setImageCheck(
            [this, begun = std::make_shared<std::atomic<int>>(0)](
                const QString&) -> Expected<MediaPixelDimensions, QString> {
                if (begun->fetch_add(1) == 1)
                    release.acquire();
                ++finished;
                return MediaPixelDimensions{4, 3};
            });
    }
    ~SlowCheck() { LocalImageImporter::setImageCheck({}); }
};

// Paints and keys that reach a widget.
struct EventCount : QObject
{
    int paints = 0;
    int keys = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        keys += event->type() == QEvent::KeyPress;
        return false;
    }
};

// A shown window over which the import works, counting what reaches it.
struct WatchedParent
{
    QWidget widget;
    EventCount events;

    WatchedParent()
    {
        widget.resize(300, 200);
        widget.show();
        widget.installEventFilter(&events);
    }
    // The paints that one asked-for repaint brought.
    int paintsOnUpdate()
    {
        const int before = events.paints;
        widget.update();
        QTest::qWaitFor([&] { return events.paints > before; }, 10000);
        return events.paints - before;
    }
};

QProgressDialog* shownProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(widget);
            progress && progress->isVisible())
            return progress;
    }
    return nullptr;
}

// While the files are checked the window paints but takes no keys; a check that lasts shows
// which file it is at, and Cancel imports nothing.
TEST_F(LocalImageImporterTest, ALongCheckShowsItsProgressAndCancelImportsNothing)
{
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "let finish");
        SlowCheck check;
        WatchedParent parent;
        panel.answer = QStringList{png("a.png", 2, 2), png("b.png", 3, 3), png("c.png", 5, 2)};
        const ProjectEnvelope before = window.envelope;
        QString label;
        int paintsWhileHeld = 0;
        QTimer::singleShot(0, [&] {
            const bool shown = QTest::qWaitFor([] { return shownProgress() != nullptr; }, 10000);
            paintsWhileHeld = parent.paintsOnUpdate();
            QTest::keyClick(&parent.widget, Qt::Key_Delete);
            if (!shown) {
                check.release.release();
                return;
            }
            QProgressDialog* progress = shownProgress();
            QTest::qWaitFor([&] { return progress->labelText().contains("2 of"); }, 10000);
            label = progress->labelText();
            EXPECT_EQ(progress->windowTitle(), "Import Assets");
            if (cancel)
                progress->findChild<QPushButton*>()->click();
            check.release.release();
        });
        const auto result =
            LocalImageImporter::importImagesToLibrary(window.editor(), &parent.widget);
        EXPECT_EQ(label, "Checking image 2 of 3\u2026");
        EXPECT_GE(paintsWhileHeld, 1);
        EXPECT_EQ(parent.events.keys, 0);
        if (cancel) {
            EXPECT_EQ(result, LocalImageImportResult{});
            EXPECT_EQ(window.envelope, before);
        } else {
            EXPECT_EQ(result.assetIds.size(), 3);
            EXPECT_EQ(project().assets.size(), 3);
        }
        // A cancelled check stops after the file it was at, on its own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return check.finished == (cancel ? 2 : 3); }, 10000));
        EXPECT_FALSE(shownProgress());
    }
}

// The library step after the files, held after its real work until the test lets it go. A
// cancelled step ends unobserved, maybe after this is gone: it holds what it touches.
struct HeldLibraryStep
{
    struct Hold
    {
        QSemaphore release;
        std::atomic<bool> reached{false};
    };
    std::shared_ptr<Hold> hold = std::make_shared<Hold>();

    HeldLibraryStep()
    {
        LocalImageImportProgress::setLibraryPreparation(
            [hold = hold](const AssetLibraryContents& library, const QSet<QString>& incoming,
                          std::stop_token stop) {
                AssetImport::hashUnhashedImages(library, incoming, stop);
                hold->reached = true;
                hold->release.acquire();
            });
    }
    ~HeldLibraryStep() { LocalImageImportProgress::setLibraryPreparation({}); }
};

// Runs `work` with the library step held once it has begun: what the dialog said then and the
// paints one repaint of the window brought meanwhile; Cancel when asked.
struct HeldRun
{
    QString label;
    int paints = 0;
};
template <class Work> HeldRun whileLibraryStepHeld(WatchedParent& parent, bool cancel, Work&& work)
{
    HeldLibraryStep step;
    HeldRun run;
    QTimer::singleShot(0, [&] {
        const bool held = QTest::qWaitFor(
            [&] { return step.hold->reached && shownProgress() != nullptr; }, 10000);
        if (held) {
            QProgressDialog* progress = shownProgress();
            QTest::qWaitFor([&] { return progress->labelText().startsWith("Comparing"); }, 10000);
            run.label = progress->labelText();
            run.paints = parent.paintsOnUpdate();
            if (cancel)
                progress->findChild<QPushButton*>()->click();
        }
        step.hold->release.release();
    });
    work();
    return run;
}

// The work after the check (here the hashing of media the project stored before hashes were
// recorded) runs off the GUI thread: the window paints meanwhile, and Cancel still imports
// nothing and leaves no undo step. Let finish, the files come in as one step. A badge, which
// has no files to check, waits for the same step alone.
TEST_F(LocalImageImporterTest, WorkAfterTheCheckPaintsAndCancelStillImportsNothing)
{
    const Asset legacy = Asset::make("legacy", AssetSource::managedFile("Assets/originals/old.png"),
                                     MediaType::image, QString("old.png"), 6, 6, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    window.envelope.state.project.assets = {legacy};
    window.files.insert(legacy.source.value, pngBytes(6, 6));
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "let finish");
        // As opened afresh: a cancelled step keeps the hashes it had worked out.
        window.fileHashes = std::make_shared<ManagedFileHashes>();
        WatchedParent parent;
        panel.answer = QStringList{png("a.png", 2, 2), png("b.png", 3, 3), png("c.png", 5, 2)};
        const ProjectEnvelope before = window.envelope;
        const ManagedFileMap filesBefore = window.files;
        LocalImageImportResult result;
        const HeldRun run = whileLibraryStepHeld(parent, cancel, [&] {
            result = LocalImageImporter::importImagesToLibrary(window.editor(), &parent.widget);
        });
        EXPECT_EQ(run.label, "Comparing with the project\u2019s images\u2026");
        EXPECT_GE(run.paints, 1);
        window.undo.endEvent();
        if (cancel) {
            EXPECT_EQ(result, LocalImageImportResult{});
            EXPECT_EQ(window.envelope, before);
            EXPECT_EQ(window.files, filesBefore);
            EXPECT_FALSE(window.undo.canUndo());
        } else {
            EXPECT_EQ(result.assetIds.size(), 3);
            EXPECT_EQ(project().assets.size(), 4);
            EXPECT_EQ(window.undo.undoCount(), 1);
            EXPECT_EQ(window.undo.undoActionName(), "Import Asset");
            // Hashed once, on the work's thread, for this import and the ones to come.
            EXPECT_TRUE(window.fileHashes->contains(legacy.source.value,
                                                    window.files.value(legacy.source.value)));
        }
        EXPECT_FALSE(shownProgress());

        window.fileHashes = std::make_shared<ManagedFileHashes>();
        bool ready = !cancel;
        const HeldRun alone = whileLibraryStepHeld(parent, cancel, [&] {
            ready = LocalImageImportProgress::readyLibrary(&parent.widget, "Add as Overlay",
                                                           window.editor().libraryContents(), {});
        });
        EXPECT_EQ(ready, !cancel);
        EXPECT_EQ(alone.label, run.label);
        EXPECT_GE(alone.paints, 1);
    }
    // Nothing left to hash: no step, no dialog.
    EXPECT_TRUE(LocalImageImportProgress::readyLibrary(nullptr, "Add as Overlay",
                                                       window.editor().libraryContents(), {}));
}

TEST(LocalImageImporter, DescribesFilesWithTheSizeWhenReadable)
{
    QTemporaryDir folder;
    const QString good = writeFile(folder.path(), "x.png", pngBytes(7, 9));
    const QString bad = writeFile(folder.path(), "y.png", "nope");
    const auto files = LocalImageImporter::importedFiles({good, bad});
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], (ImportedImageFile{good, "x.png", 7, 9}));
    EXPECT_EQ(files[1].width, std::nullopt);
    EXPECT_EQ(files[1].height, std::nullopt);
    // A file that is no picture says why it cannot come in.
    ASSERT_TRUE(files[1].refusal.has_value());
    EXPECT_EQ(files[1].refusal, "It is not a JPEG, PNG, WebP or TIFF image.");
}

} // namespace

// A paste's comparison with the library hashes nothing on the window's thread once its step has
// run: the image stored without a hash, and the clips whose shared claim one of them holds untrue.
TEST(LocalImageImporter, PastedMediaFindTheLibraryHashedAhead)
{
    EditorTestWindow window;
    const QByteArray photo = pngBytes(8, 6);
    const QByteArray clip = pngBytes(5, 5);
    const QString clipHash = AssetIdentity::sha256Hex(clip);
    const auto add = [&](const char* id, MediaType type, std::optional<QString> hash,
                         const QByteArray& bytes) {
        const QString path = QStringLiteral("Assets/originals/%1").arg(QLatin1String(id));
        window.envelope.state.project.assets.append(
            Asset::make(QString::fromLatin1(id), AssetSource::managedFile(path), type, std::nullopt,
                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, std::move(hash)));
        window.files.insert(path, bytes);
    };
    add("old-photo", MediaType::image, std::nullopt, photo);
    add("clip", MediaType::video, clipHash, clip);
    add("swapped-clip", MediaType::video, clipHash, photo);

    // The same photo copied from another project.
    CanvasObjectClipboardContent content;
    content.media = {CanvasObjectClipboardMedia{
        Asset::make("pasted", AssetSource::managedFile("Assets/originals/pasted.png"),
                    MediaType::image),
        photo}};
    ASSERT_TRUE(LocalImageImportProgress::readyPastedMedia(
        nullptr, "Paste", window.editor().libraryContents(), content.media));
    EXPECT_EQ(window.fileHashes->computedCount(), 3);

    ManagedFileMap files = window.files;
    const CanvasObjectPasteMediaPlan plan =
        CanvasObjectClipboard::planMedia(content, window.project(), files, *window.fileHashes);
    EXPECT_EQ(window.fileHashes->computedCount(), 3);
    EXPECT_EQ(plan.assetIds.value("pasted"), QStringLiteral("old-photo"));
    EXPECT_TRUE(LocalImageImportProgress::readyPastedMedia(
        nullptr, "Paste", window.editor().libraryContents(), content.media));
    EXPECT_EQ(window.fileHashes->computedCount(), 3);
}
