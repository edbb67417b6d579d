/*
 * Runs MP4 and image series exports through real document windows and checks that a stopped export
 * leaves the destination folder as it was. ScriptedWindow supplies a small project and answers and
 * records the window's alerts, while a callback given to each export fills an optional that the
 * tests wait on. Exports go on while the event loop runs, so results are awaited with a timeout
 * rather than read right after the start. RunningExports is shared by the exports of the process,
 * which is why several tests also check that a destination is free again at the end.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sched.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/ExportDestinationGuard.h"
#include "BrelvoMac/ExportProgressModel.h"
#include "BrelvoMac/ExportProgressWindow.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/SelectedSlideExporter.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Runs the process on one core while it lives, so that a long export is long enough on any
// machine for a stop to land in its middle.
struct OneCore
{
    // The mask to put back; it holds something worth restoring only when pinned is true.
    cpu_set_t saved;
    bool pinned = false;
    OneCore()
    {
        CPU_ZERO(&saved);
        if (::sched_getaffinity(0, sizeof(saved), &saved) != 0)
            return;
        // Takes the first core the process may already use. Core 0 could lie outside the allowed
        // set, for example in a container limited to cores 4 to 7, where this picks 4.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved)) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                // Zero means the calling thread. Threads it starts later inherit the mask, so the
                // object has to exist before the export starts.
                pinned = ::sched_setaffinity(0, sizeof(one), &one) == 0;
                return;
            }
        }
    }
    ~OneCore()
    {
        if (pinned)
            ::sched_setaffinity(0, sizeof(saved), &saved);
    }
};

// Hidden entries are listed too, so a leftover staged file with a leading dot would make a
// comparison fail. Sorting by name lets the tests compare with fixed lists.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A window whose alerts are answered by `answer` and recorded.
struct ScriptedWindow
{
    // Has to stay above window, whose initializer calls it: members are initialized in the order
    // they are declared.
    DocumentController controller;
    NativeWorkspaceView* window = controller.newDocument(false);
    // Alerts in the order they were shown; the tests check both the count and the positions.
    QList<WorkspaceAlert> asked;
    // By default each alert is turned down with its escape button, so a test has to opt in to
    // replacing, stopping or closing.
    std::function<int(const WorkspaceAlert&)> answer = [](const WorkspaceAlert& alert) {
        return alert.escapeButton;
    };

    explicit ScriptedWindow(int slides, double slideDuration = 0.4)
    {
        window->setInteractive(false);
        // The presenter looks up `answer` at the moment of asking, so a test can swap it between
        // two steps. It holds a pointer to this object, which therefore has to stay at its address
        // and outlive the window's last alert.
        window->setAlertPresenter(WorkspaceAlertPresenter(
            [this](const WorkspaceAlert& alert) {
                asked.append(alert);
                return answer(alert);
            },
            {}));
        window->editor().perform(QStringLiteral("Test Setup"), [&](ProjectEnvelope& envelope) {
            Project& project = envelope.state.project;
            project.title = QStringLiteral("Trip");
            project.resolution = {64, 80};
            project.video.frameRate = 30;
            project.video.slideDuration = slideDuration;
            // Only adds slides up to the wanted number. Each id uses the size at that moment and
            // so differs from the other added ones: starting from one slide, a request for 3
            // appends extra-1 and extra-2.
            while (project.slides.size() < slides)
                project.slides.append(ProjectMutations::newSlide(
                    QStringLiteral("extra-%1").arg(project.slides.size()), QStringLiteral("S")));
        });
    }
};

// Returns the first visible progress window, or null. A hidden one may still be a child of the
// document window, so being found is not enough.
ExportProgressWindow* progressWindowOf(NativeWorkspaceView& window)
{
    const QList<ExportProgressWindow*> found = window.findChildren<ExportProgressWindow*>();
    for (ExportProgressWindow* progress : found)
        if (progress->isVisible())
            return progress;
    return nullptr;
}

} // namespace

TEST(ImageSeriesExportPlan, NamesTheFilesItWritesAndThoseItWouldLeave)
{
    Project project = Project::empty(QStringLiteral("Trip"));
    project.slides = {ProjectMutations::newSlide("a", "A"), ProjectMutations::newSlide("b", "B")};
    project.exportFormat = ImageExportFormat::jpeg;
    const QStringList planned = ImageSeriesExportPlan::fileNames(project);
    // The title is lowercased for the file name and the numbers start at 01 with two digits.
    EXPECT_EQ(planned, (QStringList{"trip-01.jpg", "trip-02.jpg"}));

    struct Case
    {
        QStringList existing;
        QStringList replaced;
        QStringList higher;
    };
    // Two files are planned, so a series file numbered above 2 counts as higher whatever its
    // extension, letter case or zero padding: trip-003.jpeg and trip-03.PNG are both 3. The names
    // come back sorted, not in the order of the folder listing. Names such as trip.jpg, trip-x.jpg
    // and trips-09.jpg do not belong to the series.
    for (const Case& c : {
             Case{{}, {}, {}},
             Case{{"other.jpg", "trip.jpg", "trip-x.jpg", "trips-09.jpg"}, {}, {}},
             Case{{"trip-02.jpg"}, {"trip-02.jpg"}, {}},
             // An older, longer series: its tail stays beside the new files.
             Case{{"trip-01.jpg", "trip-02.jpg", "trip-10.jpg", "trip-03.PNG", "trip-003.jpeg"},
                  {"trip-01.jpg", "trip-02.jpg"},
                  {"trip-003.jpeg", "trip-03.PNG", "trip-10.jpg"}},
             Case{{"trip-07.jpg"}, {}, {"trip-07.jpg"}},
         }) {
        const ImageSeriesOverwrite check =
            ImageSeriesExportPlan::check(planned, QStringLiteral("trip"), c.existing);
        EXPECT_EQ(check.replaced, c.replaced) << c.existing.join(',').toStdString();
        EXPECT_EQ(check.higherNumbered, c.higher) << c.existing.join(',').toStdString();
        // A leftover tail alone is enough to ask: trip-07.jpg replaces nothing, yet it would sit
        // beside the new series as if it were part of it.
        EXPECT_EQ(check.needsQuestion(), !c.replaced.isEmpty() || !c.higher.isEmpty());
    }

    // Files to be replaced are given as a count, the higher-numbered one by its name.
    const WorkspaceAlert question = ImageSeriesExportPlan::question(
        {{"trip-01.jpg", "trip-02.jpg"}, {"trip-03.jpg"}}, QStringLiteral("Out"));
    EXPECT_TRUE(question.informativeText.contains(u"2 files"));
    EXPECT_TRUE(question.informativeText.contains(u"trip-03.jpg"));
    // Enter and Escape keep the files.
    EXPECT_EQ(question.buttons.at(question.defaultButton).role, WorkspaceAlert::Role::reject);
    EXPECT_EQ(question.escapeButton, question.defaultButton);
}

TEST(RunningExports, ADestinationIsTakenWhileItsClaimLives)
{
    QTemporaryDir root;
    RunningExports exports;
    const QString clip = QDir(root.path()).filePath("clip.mp4");
    {
        // The claim lasts as long as this object, so the inner block decides when the destination
        // becomes free again.
        const RunningExports::Claim claim = exports.claim(clip, QStringLiteral("Export MP4"));
        struct Case
        {
            QString path;
            bool taken;
        };
        // Neither clip.mp4 nor the folder sub exists, so the spellings have to be matched by
        // cleaning the path text. A claim on a file takes neither its neighbours nor the folder
        // that holds it.
        for (const Case& c : {Case{clip, true}, Case{root.path() + "/./clip.mp4", true},
                              Case{root.path() + "/sub/../clip.mp4", true},
                              Case{root.path() + "/other.mp4", false}, Case{root.path(), false}})
            EXPECT_EQ(exports.runningExportFor(c.path).has_value(), c.taken)
                << c.path.toStdString();
        EXPECT_EQ(exports.runningExportFor(clip), QStringLiteral("Export MP4"));
        const WorkspaceAlert refusal = RunningExports::refusal(clip, QStringLiteral("Export MP4"));
        EXPECT_TRUE(refusal.informativeText.contains(u"Export MP4"));
        EXPECT_TRUE(refusal.informativeText.contains(u"clip.mp4"));
    }
    EXPECT_FALSE(exports.runningExportFor(clip).has_value());
}

// Closing the progress window and confirming stops the MP4; the file that was there stays
// byte for byte, and a second export into it is refused while the first runs.
TEST(ExportSafety, StoppingAnMp4KeepsTheOldDestinationAndSecondExportsAreRefused)
{
    QTemporaryDir root;
    const QString clip = writeFile(root.path(), "clip.mp4", "the old movie");
    // Three slides of 30 seconds make a movie long enough to be still running through all the
    // steps below.
    ScriptedWindow w(3, 30.0);
    // Empty until the export ends, then holds its result or its error, so "still running" and
    // "failed" can be told apart.
    std::optional<Expected<VideoExportResult, VideoExportError>> video;
    ASSERT_TRUE(SelectedSlideExporter::startMP4Export(*w.window, clip,
                                                      [&](const auto& r) { video.emplace(r); }));
    ExportProgressWindow* progress = progressWindowOf(*w.window);
    ASSERT_TRUE(progress);

    // The claim of the first export refuses this one before anything is written. It returns false
    // and shows one alert, which is the first recorded because the first export asked nothing.
    EXPECT_FALSE(SelectedSlideExporter::startMP4Export(*w.window, clip));
    ASSERT_EQ(w.asked.size(), 1);
    EXPECT_TRUE(w.asked.at(0).informativeText.contains(u"Export MP4"));

    // Escape keeps the export going.
    progress->close();
    // The question may come after close() has returned, so its arrival is awaited. The default
    // answer is the escape button, which leaves the export running.
    QTRY_COMPARE_WITH_TIMEOUT(w.asked.size(), 2, 5000);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(video.has_value());

    // Index 0 is the first button of the alert.
    w.answer = [](const WorkspaceAlert&) { return 0; }; // "Stop Export"
    progress->close();
    QTRY_VERIFY_WITH_TIMEOUT(video.has_value(), 60000);
    ASSERT_FALSE(video->hasValue());
    // A stop is reported through the same callback as an error with its own reason, not as a
    // missing result.
    EXPECT_EQ(video->error().reason, VideoExportError::Reason::cancelled);
    EXPECT_EQ(readFile(clip), QByteArray("the old movie"));
    // The partly written movie must be gone as well, not just kept out of clip.mp4.
    EXPECT_EQ(entries(root.path()), QStringList{"clip.mp4"});
    EXPECT_FALSE(RunningExports::shared().runningExportFor(clip).has_value());
}

// Stop and Escape end a running export at once, without a question, at any point of it: the
// files that were there stay byte for byte, nothing staged is left, and the window says the
// export stopped (nothing is reported as exported) until it is closed.
TEST(ExportSafety, StopAndEscapeEndTheExportAndTheWindowSaysItStopped)
{
    struct Point
    {
        const char* name;
        double fraction; // the share of frames or images to wait for before stopping
        bool escape;
    };
    // A negative fraction skips the wait. 0.0 waits until progress is above zero, that is until
    // some work is done, and 0.5 until more than half is.
    const Point points[] = {
        {"at once", -1, false}, {"first frames", 0.0, true}, {"half way", 0.5, false}};
    // Two kinds of export at three points each make six runs, each with a fresh folder and window.
    for (const bool video : {true, false}) {
        for (const Point& point : points) {
            SCOPED_TRACE(std::string(video ? "MP4 " : "image series ") + point.name);
            QTemporaryDir root;
            const QString clip = writeFile(root.path(), "clip.mp4", "the old movie");
            writeFile(root.path(), "trip-01.jpg", "old one");
            // Declared before the window and the export, so the export's threads start with the
            // narrowed mask, and the old mask comes back only after the window is destroyed.
            const OneCore oneCore;
            // An MP4 gets its length from the slide duration, an image series from the number of
            // slides and, below, from their size.
            ScriptedWindow w(video ? 3 : 30, video ? 20.0 : 0.4);
            if (!video) {
                w.window->editor().perform(QStringLiteral("Test Setup"), [](ProjectEnvelope& e) {
                    e.state.project.resolution = {1080, 1350};
                });
            }
            // The folder already holds trip-01.jpg, so the series asks before it starts and needs
            // button 0. An alert with a single button is only a notice and is dismissed.
            w.answer = [](const WorkspaceAlert& alert) {
                return alert.buttons.size() > 1 ? 0 : alert.escapeButton; // replace the series
            };
            // Three states: empty while the export runs, true when it was cancelled, false when it
            // finished or failed for another reason. The wait below accepts either end; the check
            // after it accepts only true.
            std::optional<bool> cancelled;
            if (video) {
                ASSERT_TRUE(
                    SelectedSlideExporter::startMP4Export(*w.window, clip, [&](const auto& r) {
                        cancelled = !r && r.error().reason == VideoExportError::Reason::cancelled;
                    }));
            } else {
                ASSERT_TRUE(SelectedSlideExporter::startCarouselExport(
                    *w.window, root.path(), [&](const auto& r) {
                        cancelled = !r && r.error().reason == ImageExportError::Reason::cancelled;
                    }));
            }
            // Taken after the start because the image series has already asked its replace
            // question by now. From here on the count must not grow.
            const qsizetype askedBefore = w.asked.size();
            // Turns null when the window is deleted, which the last wait of the pass relies on.
            const QPointer<ExportProgressWindow> progress = progressWindowOf(*w.window);
            ASSERT_TRUE(progress);
            // Takes the first push button found without a name; the check of its accessible name
            // makes sure it is the stop button.
            auto* stop = progress->findChild<QPushButton*>();
            ASSERT_TRUE(stop);
            EXPECT_EQ(stop->accessibleName(), u"Stop Export");
            if (point.fraction >= 0) {
                // Until a fraction is known the value counts as -1, so it cannot pass for progress
                // even at the point 0.0.
                QTRY_VERIFY_WITH_TIMEOUT(
                    progress->model().fractionCompleted.value_or(-1) > point.fraction, 30000);
                // An export that finished before the stop would make the checks below meaningless,
                // so the run fails here with a clear reason.
                ASSERT_FALSE(cancelled.has_value()) << "ended before the stop";
            }
            if (point.escape)
                QTest::keyClick(progress, Qt::Key_Escape);
            else
                stop->click();
            // The phase changes within the click or key press itself, before the export has ended.
            // The button is disabled at the same time, so a second stop cannot be sent while the
            // first is under way.
            EXPECT_EQ(progress->model().phase, ExportProgressModel::Phase::stopping);
            EXPECT_FALSE(stop->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(cancelled.has_value(), 30000);
            EXPECT_TRUE(*cancelled);
            // Only the two old files remain: no trip-02.jpg or later image, and no staged file.
            EXPECT_EQ(entries(root.path()), (QStringList{"clip.mp4", "trip-01.jpg"}));
            EXPECT_EQ(readFile(clip), QByteArray("the old movie"));
            EXPECT_EQ(readFile(root.path() + "/trip-01.jpg"), QByteArray("old one"));
            EXPECT_FALSE(RunningExports::shared().runningExportFor(video ? clip : root.path()));

            // Nothing is reported as exported: no alert, no count, no percentage.
            EXPECT_EQ(w.asked.size(), askedBefore);
            ASSERT_TRUE(progress);
            EXPECT_TRUE(progress->isVisible());
            EXPECT_EQ(progress->model().title, u"Export stopped");
            EXPECT_TRUE(progress->model().message.contains(
                video ? QStringLiteral("clip.mp4") : QFileInfo(root.path()).fileName()));
            EXPECT_TRUE(progress->model().detail.isEmpty());
            EXPECT_TRUE(progress->model().percentText().isEmpty());
            // The same button now closes the window instead of stopping.
            EXPECT_EQ(stop->accessibleName(), u"Close");
            EXPECT_TRUE(stop->isEnabled());
            // Escape has changed its meaning with the button: while running it stopped the export,
            // now it closes the window, still without a question.
            QTest::keyClick(progress, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!progress, 5000);
            EXPECT_EQ(w.asked.size(), askedBefore);
        }
    }
}

TEST(ExportSafety, AnImageSeriesAsksBeforeReplacingAndAStoppedOneWritesNothing)
{
    QTemporaryDir root;
    writeFile(root.path(), "trip-01.jpg", "old one");
    writeFile(root.path(), "trip-05.jpg", "old five");
    // Two slides plan trip-01.jpg and trip-02.jpg. So trip-01.jpg would be replaced, and
    // trip-05.jpg is the higher-numbered file the question has to name.
    ScriptedWindow w(2);
    std::optional<Expected<CarouselImageExportResult, ImageExportError>> images;
    const auto done = [&](const auto& result) { images.emplace(result); };

    // Cancel (the default) starts nothing.
    EXPECT_FALSE(SelectedSlideExporter::startCarouselExport(*w.window, root.path(), done));
    ASSERT_EQ(w.asked.size(), 1);
    EXPECT_TRUE(w.asked.at(0).informativeText.contains(u"1 file"));
    EXPECT_TRUE(w.asked.at(0).informativeText.contains(u"trip-05.jpg"));
    EXPECT_EQ(readFile(root.path() + "/trip-01.jpg"), QByteArray("old one"));

    // Replaced, then stopped at once: the folder stays as it was. Large slides on one core keep
    // the export running until the stop lands, however busy the machine.
    w.window->editor().perform(QStringLiteral("Test Setup"), [](ProjectEnvelope& e) {
        e.state.project.resolution = {1080, 1350};
    });
    // Button 0 serves for both questions that follow: replacing the files, and stopping the export
    // when its progress window is closed.
    w.answer = [](const WorkspaceAlert&) { return 0; };
    // Built in place, because a temporary copy would restore the mask as it is destroyed. The
    // optional lets the narrowing end before the test does.
    std::optional<OneCore> oneCore(std::in_place);
    ASSERT_TRUE(SelectedSlideExporter::startCarouselExport(*w.window, root.path(), done));
    ExportProgressWindow* progress = progressWindowOf(*w.window);
    ASSERT_TRUE(progress);
    progress->close();
    QTRY_VERIFY_WITH_TIMEOUT(images.has_value(), 30000);
    // The last export has to finish, so it gets the full set of cores back.
    oneCore.reset();
    EXPECT_FALSE(images->hasValue());
    EXPECT_EQ(entries(root.path()), (QStringList{"trip-01.jpg", "trip-05.jpg"}));
    EXPECT_EQ(readFile(root.path() + "/trip-01.jpg"), QByteArray("old one"));

    // Replaced and finished: the series is written, the higher-numbered file left alone.
    images.reset();
    ASSERT_TRUE(SelectedSlideExporter::startCarouselExport(*w.window, root.path(), done));
    QTRY_VERIFY_WITH_TIMEOUT(images.has_value(), 30000);
    ASSERT_TRUE(images->hasValue()) << images->error().description().toStdString();
    EXPECT_EQ((*images)->fileURLs,
              (QStringList{root.path() + "/trip-01.jpg", root.path() + "/trip-02.jpg"}));
    EXPECT_EQ(entries(root.path()), (QStringList{"trip-01.jpg", "trip-02.jpg", "trip-05.jpg"}));
    // Shows that the file was really rewritten; its name alone would also be in the list if the
    // old one had been kept.
    EXPECT_NE(readFile(root.path() + "/trip-01.jpg"), QByteArray("old one"));
    EXPECT_EQ(readFile(root.path() + "/trip-05.jpg"), QByteArray("old five"));
}

// Closing a document window while its export runs asks first; Cancel keeps both, and closing
// stops the export, writes nothing and still ends it (its thread is deleted with it) although
// the window it reported to is gone.
TEST(ExportSafety, ClosingTheWindowDuringAnExportAsksThenStopsItAndWritesNothing)
{
    for (const bool video : {true, false}) {
        SCOPED_TRACE(video ? "MP4" : "image series");
        QTemporaryDir root;
        // Deleted by hand at the end of the pass, after the document window has gone and the
        // export has reported its end.
        auto* w = new ScriptedWindow(video ? 3 : 40, 30.0);
        if (!video) {
            w->window->editor().perform(QStringLiteral("Test Setup"), [](ProjectEnvelope& e) {
                e.state.project.resolution = {540, 675};
            });
        }
        const QString clip = QDir(root.path()).filePath("clip.mp4");
        std::optional<bool> cancelled;
        if (video) {
            ASSERT_TRUE(SelectedSlideExporter::startMP4Export(*w->window, clip, [&](const auto& r) {
                cancelled = !r && r.error().reason == VideoExportError::Reason::cancelled;
            }));
        } else {
            ASSERT_TRUE(SelectedSlideExporter::startCarouselExport(
                *w->window, root.path(), [&](const auto& r) {
                    cancelled = !r && r.error().reason == ImageExportError::Reason::cancelled;
                }));
        }
        // Closing deletes the window, so later steps look at it only through this guarded pointer.
        const QPointer<NativeWorkspaceView> window(w->window);

        // close() returns false when the close is refused, and the answer is already recorded when
        // it returns.
        EXPECT_FALSE(window->close()); // Cancel, the escape button
        ASSERT_EQ(w->asked.size(), 1);
        const WorkspaceAlert question = w->asked.at(0);
        // The button for Escape is also the default one, so a stray Enter cannot stop the export.
        EXPECT_EQ(question.buttons.at(question.escapeButton).role, WorkspaceAlert::Role::reject);
        EXPECT_EQ(question.escapeButton, question.defaultButton);
        EXPECT_TRUE(question.informativeText.contains(video ? QStringLiteral("clip.mp4")
                                                            : QFileInfo(root.path()).fileName()));
        EXPECT_FALSE(cancelled.has_value());

        // "Stop Export and Close", then "Don't Save"
        w->answer = [](const WorkspaceAlert& alert) {
            // Alerts are told apart by identifier: 0 confirms the close question, and 1 is "Don't
            // Save" in the question about changes.
            return alert.identifier == QStringLiteral("exportCloseQuestion") ? 0 : 1;
        };
        EXPECT_TRUE(window->close());
        // The window is deleted some time after close() returns, once events are processed.
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        // The callback must still arrive although its window is gone; otherwise the claim on the
        // destination would have no visible end.
        QTRY_VERIFY_WITH_TIMEOUT(cancelled.has_value(), 30000);
        EXPECT_TRUE(*cancelled);
        // The folder was empty at the start and has to be empty again, with no image, movie or
        // staged file.
        EXPECT_EQ(entries(root.path()), QStringList());
        EXPECT_FALSE(RunningExports::shared().runningExportFor(video ? clip : root.path()));
        delete w;
    }
}

// "Stop Export and Close" stops the export before the Save Changes question, so the old file
// stays byte for byte whatever that question is answered; after Cancel the window stays open
// and says the export was stopped.
TEST(ExportSafety, StopExportAndCloseKeepsTheDestinationWhateverTheSaveQuestionAnswers)
{
    struct Case
    {
        const char* name;
        // Index of the button to press in the Save Changes question: 0, 1 and 2 in the order
        // named.
        int saveAnswer; // Save, Don't Save, Cancel
        bool closes;
    };
    for (const Case& c :
         {Case{"Cancel", 2, false}, Case{"Don't Save", 1, true}, Case{"Save", 0, true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString clip = writeFile(root.path(), "clip.mp4", "the old movie");
        auto* w = new ScriptedWindow(3, 30.0);
        // The package lies in the same folder as the movie, so it appears in the listing below. It
        // comes before clip.mp4 because capitals sort first.
        const QString package = QDir(root.path()).filePath("Trip.brelvo");
        ASSERT_TRUE(w->window->document().saveTo(package).hasValue());
        // Edited after saving, so the document counts as modified and the close has a second
        // question to ask.
        w->window->editor().perform(QStringLiteral("Edit"), [](ProjectEnvelope& e) {
            e.state.project.title = QStringLiteral("Trip, edited");
        });
        ASSERT_TRUE(w->window->document().isModified());
        w->answer = [&c](const WorkspaceAlert& alert) {
            if (alert.identifier == QStringLiteral("exportCloseQuestion"))
                return 0; // "Stop Export and Close"
            if (alert.windowTitle == QStringLiteral("Save Changes"))
                return c.saveAnswer;
            return alert.escapeButton;
        };
        std::optional<Expected<VideoExportResult, VideoExportError>> video;
        ASSERT_TRUE(SelectedSlideExporter::startMP4Export(
            *w->window, clip, [&](const auto& r) { video.emplace(r); }));
        const QPointer<NativeWorkspaceView> window(w->window);

        // Only Cancel makes close() return false. The export has been stopped by then in all three
        // cases.
        EXPECT_EQ(window->close(), c.closes);
        // Two questions are certain, the export first and the changes second. Cancel adds a third
        // alert, which is checked further down.
        ASSERT_GE(w->asked.size(), 2);
        EXPECT_EQ(w->asked.at(0).identifier, QStringLiteral("exportCloseQuestion"));
        EXPECT_EQ(w->asked.at(1).windowTitle, QStringLiteral("Save Changes"));
        QTRY_VERIFY_WITH_TIMEOUT(video.has_value(), 20000);
        ASSERT_FALSE(video->hasValue());
        EXPECT_EQ(video->error().reason, VideoExportError::Reason::cancelled);
        EXPECT_EQ(readFile(clip), QByteArray("the old movie"));
        EXPECT_EQ(entries(root.path()), (QStringList{"Trip.brelvo", "clip.mp4"}));
        EXPECT_FALSE(RunningExports::shared().runningExportFor(clip));
        if (c.closes) {
            QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        } else {
            ASSERT_TRUE(window);
            // After Cancel the document window lives on, but no progress window of the ended
            // export may remain visible.
            EXPECT_FALSE(progressWindowOf(*window));
            ASSERT_EQ(w->asked.size(), 3);
            EXPECT_EQ(w->asked.at(2).title, QStringLiteral("The export was stopped."));
            EXPECT_TRUE(w->asked.at(2).informativeText.contains(u"clip.mp4"));
            // Closing again asks only about the changes.
            w->answer = [](const WorkspaceAlert&) { return 1; };
            EXPECT_TRUE(window->close());
            EXPECT_EQ(w->asked.size(), 4);
        }
        // Saving has to work even though the export was stopped just before: the package on disk
        // must hold the edited title.
        if (c.saveAnswer == 0) {
            EXPECT_TRUE(readFile(package + "/project.json").contains("Trip, edited"));
        }
        delete w;
    }
}

// The window's close question goes away when the export it asks about ends while it is shown
// (it would promise that nothing is written), and the close goes on with the questions that
// are still true.
TEST(ExportSafety, ACloseQuestionIsDismissedWhenItsExportEnds)
{
    QTemporaryDir root;
    const QString clip = QDir(root.path()).filePath("clip.mp4");
    // Two slides of 0.2 seconds, so this export soon ends by itself while the close question is
    // up.
    auto* w = new ScriptedWindow(2, 0.2);
    // Goes back from scripted answers to real message boxes, since a box that disappears on its
    // own is what is tested here.
    w->window->setAlertPresenter(std::nullopt);
    w->window->setInteractive(true);
    std::optional<Expected<VideoExportResult, VideoExportError>> video;
    ASSERT_TRUE(SelectedSlideExporter::startMP4Export(*w->window, clip,
                                                      [&](const auto& r) { video.emplace(r); }));
    const QPointer<NativeWorkspaceView> window(w->window);

    // Answers every box but the close question, which only the export's end may take away;
    // one still up after that long is recorded as stuck and taken away.
    QStringList shown;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer answering;
    // Fires inside the event loops that the message boxes run, while the close() call below is
    // still waiting for them.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            // The mark makes sure that each box is recorded and answered once, even if it stays
            // visible for a few more ticks.
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            if (box->objectName() == QStringLiteral("exportCloseQuestion")) {
                // Rejecting the box lets close() return, so a close question that never goes away
                // becomes a failed check instead of a hanging test.
                if (elapsed.elapsed() > 30000) {
                    shown.append(QStringLiteral("stuck"));
                    box->reject();
                }
                continue;
            }
            // Recorded before the click, since the box may be gone afterwards.
            shown.append(box->text());
            box->setProperty("answered", true);
            // The ampersand marks the mnemonic in a button's text and has to be removed before
            // comparing. The apostrophe is the curly one.
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(u'&') == QStringLiteral("Don’t Save"))
                    button->click();
            // A box without that button, such as the notice that the movie was exported, gets its
            // first button.
            if (box->isVisible())
                box->buttons().first()->click();
        }
    });
    answering.start(20);
    // Returns only after all boxes are answered, so the export's result and both texts are present
    // right after it.
    EXPECT_TRUE(window->close());
    answering.stop();
    ASSERT_TRUE(video.has_value());
    ASSERT_TRUE(video->hasValue()) << video->error().description().toStdString();
    // The two expected texts are the export's result and then the save question. A stuck close
    // question would add an entry here.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.at(0), QStringLiteral("MP4 Exported"));
    EXPECT_TRUE(shown.at(1).startsWith(u"Do you want to save"));
    QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
    delete w;
}

// The close question's buttons answer to Alt and a letter of their own.
TEST(ExportSafety, StopExportAndCloseAnswersToItsMnemonic)
{
    QWidget parent;
    parent.show();
    QString title;
    // Runs once the dialog's own event loop is going, because exec() below does not return before
    // the box is closed.
    QTimer::singleShot(0, &parent, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // Shortcuts act only in the active window, so the key press has to wait for activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        // The button is found by its shortcut rather than its position. Qt derives Alt+S from the
        // ampersand before the S in its text.
        for (QAbstractButton* button : box->buttons())
            if (button->shortcut() == QKeySequence(Qt::ALT | Qt::Key_S))
                title = button->text();
        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
        // The shortcut clicks the button after its short animation.
        if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 5000))
            box->reject();
    });
    // Returns the index of the button pressed; 0 is "Stop Export and Close".
    const int answer = WorkspaceAlertDialogs::exec(
        ExportCommandTexts::closeQuestion(QStringLiteral("Trip"), {QStringLiteral("/tmp/a.mp4")}),
        &parent);
    EXPECT_EQ(title, QStringLiteral("&Stop Export and Close"));
    EXPECT_EQ(answer, 0);
}
