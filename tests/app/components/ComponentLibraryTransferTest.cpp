#include "BrelvoMac/Components/ComponentLibraryTransfer.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <gtest/gtest.h>
#include <semaphore>

#include "BrelvoMac/Components/ComponentImportPreflightDialog.h"
#include "BrelvoMac/Components/ComponentImportProgress.h"
#include "model/GlobalComponentLibraryStore.h"
#include "tests/app/EditorTestWindow.h"

namespace {

CanvasComponent textComponent(const QString& id, const QString& name, const QString& text,
                              const std::optional<QString>& font = std::nullopt)
{
    TextBlock block;
    block.id = QStringLiteral("text-1");
    block.text = text;
    block.style.fontName = font;
    return CanvasComponent{id, name, {CanvasComponentObject(block)}, std::nullopt};
}

CanvasComponent mediaComponent()
{
    MediaOverlay media;
    media.id = QStringLiteral("media-1");
    media.assetId = QStringLiteral("asset-1");
    media.frame = UnitRect{0.1, 0.1, 0.3, 0.3};
    return CanvasComponent{"m", "Hero Card", {CanvasComponentObject(media)}, std::nullopt};
}

// Scripted answers: each alert is recorded and answered from the queue (else with Escape).
struct FakeDialogs
{
    QList<WorkspaceAlert> alerts;
    QList<int> answers;
    std::optional<QString> importFile;
    std::optional<QString> exportFile;
    QStringList panels;
    std::optional<ComponentFontMappingAnswer> fontAnswer;
    QList<ComponentFontMappingRequest> fontRequests;
    QSet<QString> fonts{"inter"};

    ComponentTransferDialogs dialogs()
    {
        ComponentTransferDialogs d;
        d.alerts = WorkspaceAlertPresenter(
            [this](const WorkspaceAlert& alert) {
                alerts.append(alert);
                return answers.isEmpty() ? alert.escapeButton : answers.takeFirst();
            },
            {});
        d.chooseImportFile = [this] {
            panels.append("open");
            return importFile;
        };
        d.chooseExportFile = [this](const QString& title, const QString& name) {
            panels.append(title + " " + name);
            return exportFile;
        };
        d.fontMapping = [this](const ComponentFontMappingRequest& request) {
            fontRequests.append(request);
            return fontAnswer.value_or(ComponentFontMappingAnswer{});
        };
        d.fontFamilies = [] { return QStringList{"Helvetica", "avenir", "DejaVu Sans"}; };
        d.environment = [this] {
            return ComponentDependencyEnvironment{
                fonts, {IconOverlayProvider::lucide}, [](IconOverlayProvider, const QString&) {
                    return true;
                }};
        };
        return d;
    }

    QStringList titles() const
    {
        QStringList result;
        for (const WorkspaceAlert& alert : alerts)
            result.append(alert.title);
        return result;
    }
};

QString writePackage(const QTemporaryDir& dir, const QList<CanvasComponent>& components)
{
    const QString path = dir.filePath("in.brelvokit");
    EXPECT_TRUE(CanvasComponentPackageCodec::writeFile(
                    CanvasComponentPackage::make(components).value(), path)
                    .hasValue());
    return path;
}

// Components of many shapes each, none matching another.
QList<CanvasComponent> largePackage(int components, int shapesEach)
{
    QList<CanvasComponent> result;
    for (int c = 0; c < components; ++c) {
        QList<CanvasComponentObject> objects;
        for (int s = 0; s < shapesEach; ++s) {
            ShapeOverlay shape;
            shape.id = QStringLiteral("shape-%1").arg(s);
            shape.frame = UnitRect{0.001 * c, 0.01 * s, 0.1, 0.1};
            objects.append(CanvasComponentObject(shape));
        }
        result.append(CanvasComponent{QStringLiteral("c-%1").arg(c),
                                      QStringLiteral("Card %1").arg(c), objects, std::nullopt});
    }
    return result;
}

// The window's real background runner over a test window, each step held open after its work
// until the test lets it end, so what the GUI thread does meanwhile is seen every time.
struct HeldBackground
{
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Edit"), &window);
    QStringList labels;
    std::atomic<int> stepsDone = 0;
    std::shared_ptr<std::counting_semaphore<>> release =
        std::make_shared<std::counting_semaphore<>>(0);

    HeldBackground() { window.show(); }
    ~HeldBackground()
    {
        release->release(16);
        QThreadPool::globalInstance()->waitForDone();
    }

    void install(ComponentTransferDialogs& dialogs)
    {
        dialogs.runInBackground = [this](const QString& label,
                                         std::function<void(std::stop_token)> work) {
            labels.append(label);
            return ComponentImportProgress::run(
                &window, label,
                [this, release = release, work = std::move(work)](std::stop_token stop) {
                    work(stop);
                    ++stepsDone;
                    release->acquire();
                });
        };
    }
    QProgressDialog* progress() const { return window.findChild<QProgressDialog*>(); }
};

QStringList projectNames(const EditorTestWindow& window)
{
    QStringList names;
    for (const CanvasComponent& c : window.project().componentLibrary.components)
        names.append(c.name);
    return names;
}

} // namespace

TEST(ComponentImportPreflightDialog, ChoosesWhatToShow)
{
    ComponentPackagePreflight clean;
    clean.packageComponentCount = 1;
    clean.importResult.importedIds = {"c"};

    FakeDialogs fake;
    EXPECT_EQ(ComponentImportPreflightDialog::run(clean, fake.dialogs()),
              (ComponentImportPreflightDecision{true, {}}));
    EXPECT_TRUE(fake.alerts.isEmpty());

    ComponentPackagePreflight duplicate = clean;
    duplicate.packageComponentCount = 3;
    duplicate.importResult = {{"a", "b"}, 1, 0, 0};
    duplicate.requiredIconProviders = {IconOverlayProvider::heroicons, IconOverlayProvider::lucide};
    duplicate.unavailableIconProviders = {IconOverlayProvider::materialSymbols};
    EXPECT_EQ(ComponentImportPreflightDialog::importReviewMessage(duplicate),
              "Package: 3\nWill import: 2\nAlready saved: 1\n"
              "Components that match by name or template content will ask for Skip, Replace, or "
              "Keep Both before import.\n"
              "Icon providers: Heroicons, Lucide\n"
              "Unavailable icon providers: Material Symbols");
    fake.answers = {0};
    EXPECT_TRUE(ComponentImportPreflightDialog::run(duplicate, fake.dialogs()).shouldImport);
    ASSERT_EQ(fake.alerts.size(), 1);
    EXPECT_EQ(fake.alerts.at(0).title, "Review Component Import");
    EXPECT_EQ(fake.alerts.at(0).buttons.size(), 2);
    EXPECT_FALSE(ComponentImportPreflightDialog::run(duplicate, fake.dialogs()).shouldImport);

    // Blocking findings win over missing fonts, and only five lines are shown.
    ComponentPackagePreflight blocked = clean;
    blocked.missingFonts = {"Brand"};
    blocked.mediaDependentComponents = {"Hero Card"};
    blocked.blockingMessages = {"2", "3", "4", "5", "6", "7"};
    EXPECT_EQ(ComponentImportPreflightDialog::nonImportablePackageMessage(blocked),
              "Hero Card: depends on project media assets.\n2\n3\n4\n5");
    FakeDialogs blockedFake;
    EXPECT_EQ(ComponentImportPreflightDialog::run(blocked, blockedFake.dialogs()),
              ComponentImportPreflightDecision::cancel());
    EXPECT_EQ(blockedFake.titles(), QStringList{"Component Import Blocked"});
    EXPECT_TRUE(blockedFake.fontRequests.isEmpty());

    ComponentPackagePreflight fonts = clean;
    fonts.missingFonts = {"Inter", "Futura"};
    EXPECT_TRUE(ComponentImportPreflightDialog::importReviewMessage(fonts).contains(
        "Missing fonts can be mapped before import, or kept so the system can use its fallback."));
    FakeDialogs fontFake;
    fontFake.fontAnswer = ComponentFontMappingAnswer{0, {QString("Helvetica"), "Keep Original"}};
    EXPECT_EQ(ComponentImportPreflightDialog::run(fonts, fontFake.dialogs()),
              (ComponentImportPreflightDecision{true, {{"Inter", "Helvetica"}}}));
    ASSERT_EQ(fontFake.fontRequests.size(), 1);
    EXPECT_EQ(fontFake.fontRequests.at(0).families,
              (QStringList{"avenir", "DejaVu Sans", "Helvetica"}));
    EXPECT_EQ(ComponentImportPreflightDialog::fontMappingDecision(
                  fonts.missingFonts, {1, {QString("Helvetica"), std::nullopt}}),
              (ComponentImportPreflightDecision{true, {}}));
    EXPECT_EQ(ComponentImportPreflightDialog::fontMappingDecision(fonts.missingFonts,
                                                                  {2, {QString("Helvetica")}}),
              ComponentImportPreflightDecision::cancel());
    EXPECT_EQ(ComponentImportPreflightDialog::fontMappingAccessoryHeight(1), 68);
    EXPECT_EQ(ComponentImportPreflightDialog::fontMappingAccessoryHeight(3), 136);
}

TEST(ComponentLibraryTransfer, ExportNamesTheFileAndRefusesMedia)
{
    QTemporaryDir dir;
    FakeDialogs fake;
    fake.exportFile = dir.filePath("out.brelvokit");
    ComponentLibraryTransfer::exportComponents({textComponent("a", "Logo: Main/Dark", "x")},
                                               "Logo: Main/Dark", fake.dialogs());
    EXPECT_EQ(fake.panels, QStringList{"Export Component Logo- Main-Dark.brelvokit"});
    const auto written = CanvasComponentPackageCodec::readFile(*fake.exportFile);
    ASSERT_TRUE(written.hasValue());
    EXPECT_EQ(written.value().components.size(), 1);

    FakeDialogs two;
    ComponentLibraryTransfer::exportComponents(
        {textComponent("a", "A", "x"), textComponent("b", "B", "y")}, "Test Components",
        two.dialogs());
    EXPECT_EQ(two.panels, QStringList{"Export Components Test Components.brelvokit"});
    EXPECT_TRUE(two.alerts.isEmpty());

    FakeDialogs media;
    ComponentLibraryTransfer::exportComponents({mediaComponent()}, "Hero", media.dialogs());
    EXPECT_TRUE(media.panels.isEmpty());
    ASSERT_EQ(media.titles(), QStringList{"Component Export Failed"});
    EXPECT_EQ(media.alerts.at(0).informativeText.count("\n\n"), 2);
}

TEST(ComponentLibraryTransfer, ImportRunsReviewConflictAndReport)
{
    QTemporaryDir dir;
    EditorTestWindow window;
    window.envelope.state.project.componentLibrary.components = {
        textComponent("component-1", "Logo", "old")};

    // Cancelling the open panel, the review or the conflict question changes nothing.
    const QString path = writePackage(
        dir, {textComponent("a", "logo", "new"), textComponent("b", "Badge", "badge")});
    const ProjectEnvelope before = window.envelope;
    for (const QList<int>& answers : {QList<int>{}, QList<int>{1}, QList<int>{0, 3}}) {
        FakeDialogs fake;
        fake.importFile = answers.isEmpty() ? std::nullopt : std::optional<QString>(path);
        fake.answers = answers;
        ComponentLibraryTransfer::importComponents(window.editor(), fake.dialogs());
        EXPECT_EQ(window.envelope, before);
        EXPECT_EQ(fake.alerts.size(), answers.size());
    }

    FakeDialogs keep;
    keep.importFile = path;
    keep.answers = {0, 2, 0};
    ComponentLibraryTransfer::importComponents(window.editor(), keep.dialogs());
    EXPECT_EQ(keep.titles(), (QStringList{"Review Component Import", "Resolve Component Conflicts",
                                          "Components Imported"}));
    EXPECT_TRUE(keep.alerts.at(1).informativeText.contains("Matches: logo."));
    EXPECT_EQ(keep.alerts.at(2).informativeText,
              "Imported 2 components from the package into the current project library.\n"
              "Kept 1 matching component as a separate copy.");
    EXPECT_EQ(projectNames(window), (QStringList{"Logo", "logo", "Badge"}));
    EXPECT_EQ(window.undo.undoActionName(), "Import Components");

    FakeDialogs broken;
    broken.importFile = writeFile(dir.path(), "bad.brelvokit", "not json");
    ComponentLibraryTransfer::importComponents(window.editor(), broken.dialogs());
    EXPECT_EQ(broken.titles(), QStringList{"Component Import Failed"});
}

TEST(ComponentLibraryTransfer, ImportMapsMissingFonts)
{
    QTemporaryDir dir;
    EditorTestWindow window;
    FakeDialogs fake;
    fake.importFile = writePackage(dir, {textComponent("a", "Card", "x", QString("Brand Sans"))});
    fake.fontAnswer = ComponentFontMappingAnswer{0, {QString("DejaVu Sans")}};
    ComponentLibraryTransfer::importComponents(window.editor(), fake.dialogs());
    ASSERT_EQ(window.project().componentLibrary.components.size(), 1);
    EXPECT_EQ(window.project()
                  .componentLibrary.components.at(0)
                  .objects.at(0)
                  .textBlock()
                  ->style.fontName,
              "DejaVu Sans");
    EXPECT_EQ(fake.titles(), QStringList{"Component Imported"});
}

TEST(ComponentLibraryTransfer, AddFromGlobalAndSaveToGlobal)
{
    QTemporaryDir dir;
    GlobalComponentLibraryStore store(dir.filePath("lib/Default.brelvolib"),
                                      [] { return QDateTime::currentDateTimeUtc(); });
    EditorTestWindow window;
    const CanvasComponent logo = textComponent("component-1", "Logo", "logo");

    FakeDialogs save;
    const auto saved =
        ComponentLibraryTransfer::saveComponentToGlobalLibrary(logo, store, save.dialogs());
    ASSERT_TRUE(saved);
    EXPECT_EQ(save.titles(), QStringList{"Saved to Global Library"});

    FakeDialogs again;
    EXPECT_FALSE(
        ComponentLibraryTransfer::saveComponentToGlobalLibrary(logo, store, again.dialogs()));
    EXPECT_EQ(again.titles(), QStringList{"Resolve Component Conflicts"});
    EXPECT_TRUE(again.alerts.at(0).informativeText.startsWith(
        "1 component already matches a saved component in the global component library"));
    again.answers = {0, 0};
    EXPECT_EQ(ComponentLibraryTransfer::saveComponentToGlobalLibrary(logo, store, again.dialogs())
                  ->skippedDuplicateCount,
              1);
    EXPECT_EQ(again.titles().last(), "Global Component Already Saved");

    FakeDialogs add;
    const auto added = ComponentLibraryTransfer::importComponents(
        store.document().components, window.editor(), "global library", add.dialogs());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->importedCount(), 1);
    EXPECT_EQ(add.titles(), QStringList{"Component Imported"});
    EXPECT_EQ(add.alerts.at(0).informativeText,
              "Imported 1 component from the global library into the current project library.");

    // A failed import leaves the project as it was.
    FakeDialogs media;
    const ProjectEnvelope before = window.envelope;
    EXPECT_FALSE(ComponentLibraryTransfer::importComponents({mediaComponent()}, window.editor(),
                                                            "global library", media.dialogs()));
    EXPECT_EQ(window.envelope, before);
    EXPECT_EQ(media.titles(), QStringList{"Component Import Failed"});

    // A library that failed to load refuses the save with its load-failure text.
    const QString brokenPath = writeFile(dir.path(), "broken/Default.brelvolib", "{");
    GlobalComponentLibraryStore broken(brokenPath, [] { return QDateTime::currentDateTimeUtc(); });
    FakeDialogs refused;
    EXPECT_FALSE(
        ComponentLibraryTransfer::saveComponentToGlobalLibrary(logo, broken, refused.dialogs()));
    ASSERT_EQ(refused.titles(), QStringList{"Save to Global Library Failed"});
    EXPECT_TRUE(refused.alerts.at(0).informativeText.startsWith(
        "The global component library could not be loaded: "));
}

TEST(ComponentLibraryTransfer, ALargeImportRunsBesideTheGuiThreadAndCancelChangesNothing)
{
    QTemporaryDir dir;
    EditorTestWindow window;
    window.envelope.state.project.componentLibrary.components = {
        textComponent("component-1", "Logo", "old")};
    const ProjectEnvelope before = window.envelope;
    FakeDialogs fake;
    fake.importFile = writePackage(dir, largePackage(200, 25));
    ComponentTransferDialogs dialogs = fake.dialogs();
    HeldBackground background;
    background.install(dialogs);

    // The GUI thread keeps turning while the preflight runs, the window holding its clicks and
    // staying open; Cancel ends the flow at once.
    int ticksWhileRunning = 0;
    int clicks = 0;
    QObject::connect(background.button, &QPushButton::clicked, [&] { ++clicks; });
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        QProgressDialog* progress = background.progress();
        if (!progress)
            return;
        if (++ticksWhileRunning == 2) {
            QTest::mouseClick(background.button, Qt::LeftButton);
            background.window.close();
        }
        if (background.stepsDone > 0 && ticksWhileRunning > 3)
            progress->findChild<QPushButton*>()->click(); // Cancel
    });
    ticks.start(1);
    ComponentLibraryTransfer::importComponents(window.editor(), dialogs);
    ticks.stop();

    EXPECT_GT(ticksWhileRunning, 3);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(background.window.isVisible());
    EXPECT_EQ(background.labels, QStringList{"Checking the components..."});
    EXPECT_TRUE(fake.alerts.isEmpty());
    EXPECT_EQ(window.envelope, before);
    EXPECT_FALSE(window.undo.canUndo());
}

TEST(ComponentLibraryTransfer, ALargeImportInTheBackgroundCompletes)
{
    QTemporaryDir dir;
    EditorTestWindow window;
    FakeDialogs fake;
    fake.importFile = writePackage(dir, largePackage(200, 25));
    ComponentTransferDialogs dialogs = fake.dialogs();
    HeldBackground background;
    background.install(dialogs);

    int ticksWhileRunning = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (!background.progress())
            return;
        if (++ticksWhileRunning % 4 == 0 && background.stepsDone > 0)
            background.release->release();
    });
    ticks.start(1);
    ComponentLibraryTransfer::importComponents(window.editor(), dialogs);
    ticks.stop();

    EXPECT_GT(ticksWhileRunning, 3);
    // One read of the package serves the preflight and the import.
    EXPECT_EQ(background.labels, QStringList{"Checking the components..."});
    EXPECT_EQ(fake.titles(), QStringList{"Components Imported"});
    ASSERT_EQ(window.project().componentLibrary.components.size(), 200);
    EXPECT_EQ(window.project().componentLibrary.components.at(199).objects.size(), 25);
    EXPECT_EQ(window.undo.undoActionName(), "Import Components");
}

// Cancel stops the background work where it is: no further icon is looked up once the user
// cancelled, so nothing (quitting included) waits for the rest of a large package.
TEST(ComponentLibraryTransfer, CancelStopsTheBackgroundWorkWithinOneStep)
{
    QTemporaryDir dir;
    QList<CanvasComponent> components;
    for (int c = 0; c < 300; ++c) {
        IconOverlay icon;
        icon.id = QStringLiteral("icon-%1").arg(c);
        icon.symbolName = QStringLiteral("star-%1").arg(c);
        components.append(CanvasComponent{QStringLiteral("c-%1").arg(c),
                                          QStringLiteral("Badge %1").arg(c),
                                          {CanvasComponentObject(icon)},
                                          std::nullopt});
    }
    EditorTestWindow window;
    const ProjectEnvelope before = window.envelope;
    FakeDialogs fake;
    fake.importFile = writePackage(dir, components);
    ComponentTransferDialogs dialogs = fake.dialogs();

    // The first look-up waits until the test has pressed Cancel.
    auto lookUps = std::make_shared<std::atomic<int>>(0);
    auto cancelled = std::make_shared<std::binary_semaphore>(0);
    dialogs.environment = [lookUps, cancelled] {
        return ComponentDependencyEnvironment{
            {"inter"},
            {IconOverlayProvider::lucide},
            [lookUps, cancelled](IconOverlayProvider, const QString&) {
                if (lookUps->fetch_add(1) == 0)
                    cancelled->try_acquire_for(std::chrono::seconds(20));
                return true;
            }};
    };
    QWidget owner;
    owner.show();
    dialogs.runInBackground = [&owner](const QString& label,
                                       std::function<void(std::stop_token)> work) {
        return ComponentImportProgress::run(&owner, label, std::move(work));
    };
    QTimer ticks;
    bool pressed = false;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        auto* progress = owner.findChild<QProgressDialog*>();
        if (!progress || pressed || lookUps->load() == 0)
            return;
        pressed = true;
        progress->findChild<QPushButton*>()->click(); // Cancel
        cancelled->release();
    });
    ticks.start(1);
    ComponentLibraryTransfer::importComponents(window.editor(), dialogs);
    ticks.stop();
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));

    EXPECT_EQ(lookUps->load(), 1);
    EXPECT_TRUE(fake.alerts.isEmpty());
    EXPECT_EQ(window.envelope, before);
}
