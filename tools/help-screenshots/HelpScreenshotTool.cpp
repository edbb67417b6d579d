// Builds a small carousel, shows each view the help topics picture, and writes one PNG per
// picture into the given folder. Stock and GIPHY sheets talk to a fake server on 127.0.0.1.
//
//   brelvo-help-screenshots <output folder> [--dark]
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QSaveFile>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "BrelvoMac/AppAppearanceMode.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Help/BrelvoHelpView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Settings/AppSettingsView.h"
#include "BrelvoMac/Stock/GiphyMediaPickerView.h"
#include "BrelvoMac/Stock/StockImagePickerView.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/CarouselFramework.h"
#include "tests/stock/FakeMediaServer.h"
#include "tools/stock-preview/FakeStockServices.h"

namespace {

// Pictures are shown scaled to the help column (at most 780 points), so this width is plenty.
constexpr int kPictureWidth = 1000;

// One picture to take: takeShots runs `prepare`, waits `settleMilliseconds` in the event loop,
// then grabs the returned widget into `name` plus ".png". The name carries no folder or extension.
struct Shot
{
    QString name;
    // Runs just before its own picture and not when the list is built, so it may rely on what
    // earlier shots left on screen. A null result counts as a failed picture and does not stop the
    // run.
    std::function<QWidget*()> prepare; // returns what to photograph
    // Time for layout and painting to catch up after `prepare`. The stock and GIPHY shots raise it
    // to 1500, because their results arrive through network replies handled by the event loop.
    int settleMilliseconds = 400;
};

QString writeGradient(const QString& folder, const QString& name, QColor from, QColor to)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1600, 1200);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    // Alpha 70 of 255 lets the gradient show through the circle, and the dark band below does the
    // same with 60. The band starts at 860 and is 340 high, so it ends exactly at the bottom edge,
    // 1200.
    painter.setBrush(QColor(255, 255, 255, 70));
    painter.drawEllipse(QPointF(1100, 420), 260, 260);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRect(0, 860, 1600, 340);
    // Painting has to end before the image is saved, as the painter would otherwise stay active on
    // it until the function returns.
    painter.end();
    const QString path = QDir(folder).filePath(name);
    image.save(path, "PNG");
    return path;
}

// Writes one picture, shrinking it when it is too wide but never enlarging it. A 1440 x 900 grab
// becomes 1000 x 625, while one 760 wide keeps its size. The width is counted in device pixels, so
// a grab from a high-density screen ends at the same 1000.
bool save(const QImage& picture, const QString& path)
{
    const QImage scaled = picture.width() > kPictureWidth
                              ? picture.scaledToWidth(kPictureWidth, Qt::SmoothTransformation)
                              : picture;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so either
    // early return below leaves an existing picture as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "png");
    writer.setQuality(0); // the smallest file
    // RGB32 has no alpha channel, so the PNG is written opaque.
    if (!writer.write(scaled.convertToFormat(QImage::Format_RGB32)))
        return false;
    return file.commit();
}

using FakeStockServices::after;

// The carousel's slides the pictures show.
struct DemoSlides
{
    // In the order appendSlides returned them; the text blocks shot takes the fourth, index 3.
    QList<QString> ids;
    // `split` and `collage` fall back to `first` when the framework gives too few slides. With two
    // ids, for example, `collage` equals `first`.
    QString first, split, collage;
};

// The carousel: a framework's slides, with pictures on a split and a collage slide.
DemoSlides buildCarousel(NativeWorkspaceView* shown, const QString& picturesFolder)
{
    const ProjectDocumentEditor editor = shown->editor();
    CarouselFrameworkBrief brief;
    brief.topic = QStringLiteral("Planning a product launch");
    brief.audience = QStringLiteral("small studios");
    brief.goal = QStringLiteral("book a demo");
    // first() needs a catalog that is not empty. The ids returned here are the only link to the
    // new slides for the rest of the setup.
    const QList<QString> slideIds =
        shown->appendSlides(CarouselFramework::catalog().first(), brief);

    QStringList assets;
    const QList<std::pair<QColor, QColor>> colours{{QColor("#0f766e"), QColor("#f59e0b")},
                                                   {QColor("#1d4ed8"), QColor("#db2777")},
                                                   {QColor("#334155"), QColor("#a3e635")},
                                                   {QColor("#7c3aed"), QColor("#f97316")}};
    for (int i = 0; i < colours.size(); ++i) {
        const QString path =
            writeGradient(picturesFolder, QStringLiteral("Photo %1.png").arg(i + 1),
                          colours[i].first, colours[i].second);
        // An import that yields no id is skipped, so `assets` can be shorter than `colours` and
        // later pictures move up one index.
        if (const auto id = editor.importLocalImageAsset(path, std::nullopt, 1600, 1200))
            assets.append(*id);
    }
    const QString first = slideIds.value(0);
    const QString split = slideIds.value(1, first);
    const QString collage = slideIds.value(2, first);
    // Besides skipping pointless edits, this check keeps the modulo below from dividing by zero.
    if (!assets.isEmpty()) {
        editor.setSlideAsset(assets.value(0), first);
        editor.setSlideLayoutPreset(SlideLayoutPreset::splitFocus, split);
        editor.setSlideAsset(assets.value(1), split);
        editor.setSlideLayoutPreset(SlideLayoutPreset::collage2x2, collage);
        // The project is read only after the collage preset is set, since the loop needs the ids
        // of the cells that slide has now.
        for (const Slide& slide : editor.currentProject().slides) {
            if (slide.id != collage)
                continue;
            // Wraps around when there are more cells than pictures: with three assets, cells 0 to
            // 3 get assets 0, 1, 2 and 0.
            for (int i = 0; i < slide.cells.size(); ++i)
                editor.setCollageCellAsset(assets.value(i % assets.size()), slide.cells[i].id,
                                           collage);
        }
        editor.appendMediaOverlay(assets.value(3), MediaOverlayKind::image, first);
    }
    return {slideIds, first, split, collage};
}

// Lists the shots in the order they are taken, which is not the order of the numbers in their
// names. The order matters around the sheets: shot 13 closes the stock sheet that 12 opened, and
// 14 closes the GIPHY sheet. The widgets are captured as plain pointers, so they must outlive the
// list.
QList<Shot> shotsOf(NativeWorkspaceView* shown, const DemoSlides& slides, BrelvoHelpView* help,
                    AppSettingsView* settings)
{
    // Capturing these references with [=] copies the strings and list they refer to, so the shots
    // do not depend on `slides` staying alive.
    const QList<QString>& slideIds = slides.ids;
    const QString& first = slides.first;
    const QString& split = slides.split;
    const QString& collage = slides.collage;
    // Brings the main window to a given slide, sidebar entry and inspector scope. At least one of
    // `slide` and `sidebar` must be set, because the slide is dereferenced when no sidebar entry
    // is given.
    const auto workspace = [shown](std::optional<QString> slide, const QString& scope,
                                   std::optional<WorkspaceSidebarSelection> sidebar) {
        {
            // The inner block destroys `state` before editState() is called again below, which
            // keeps the two edits apart.
            auto state = shown->editState();
            if (slide)
                state->selectSlide(*slide);
            state->setSidebarSelection(sidebar ? sidebar
                                               : std::optional<WorkspaceSidebarSelection>(
                                                     WorkspaceSidebarSelection::slide(*slide)));
        }
        // Another slide resets an object scope, so the scope follows in an edit of its own.
        shown->editState()->inspectorScopeRawValue = scope;
        return static_cast<QWidget*>(shown);
    };
    return QList<Shot>{
        {"01-workspace-overview", [=] { return workspace(first, "slide", std::nullopt); }},
        {"02-demo-project-sidebar", [=] { return workspace(first, "project", std::nullopt); }},
        {"03-split-focus-panorama", [=] { return workspace(split, "slide", std::nullopt); }},
        {"04-collage-editor", [=] { return workspace(collage, "slide", std::nullopt); }},
        {"05-motion-settings", [=] { return workspace(first, "motion", std::nullopt); }},
        {"06-export-mp4", [=] { return workspace(first, "export", std::nullopt); }},
        {"10-project-overview",
         [=] { return workspace(first, "project", WorkspaceSidebarSelection::projectOverview()); }},
        {"11-assets-manager",
         [=] { return workspace(first, "slide", WorkspaceSidebarSelection::assets()); }},
        {"15-creative-effects", [=] { return workspace(first, "image", std::nullopt); }},
        {"16-text-blocks",
         [=] { return workspace(slideIds.value(3, first), "text", std::nullopt); }},
        {"17-media-overlays", [=] { return workspace(first, "media", std::nullopt); }},
        {"18-video-motion", [=] { return workspace(split, "motion", std::nullopt); }},
        {"12-stock-images",
         [=] {
             workspace(first, "slide", WorkspaceSidebarSelection::assets());
             shown->contentView()->assetsPage()->importStockImages();
             // The sheet is looked up among the window's children, as importStockImages() is not
             // used here to hand it back.
             auto* sheet = shown->findChild<StockImagePickerView*>();
             if (!sheet)
                 return static_cast<QWidget*>(nullptr);
             sheet->setQuery(QStringLiteral("mountains"));
             sheet->search();
             return static_cast<QWidget*>(sheet);
         },
         1500},
        {"13-gif-stickers-GIPHY",
         [=] {
             // Closes the sheet left open by the previous shot before the GIPHY one is shown.
             if (auto* stock = shown->findChild<StockImagePickerView*>())
                 stock->close();
             shown->showGiphyPicker();
             auto* sheet = shown->findChild<GiphyMediaPickerView*>();
             if (!sheet)
                 return static_cast<QWidget*>(nullptr);
             sheet->fetch(true);
             return static_cast<QWidget*>(sheet);
         },
         1500},
        {"14-credits-stock-photos",
         [=] {
             if (auto* giphy = shown->findChild<GiphyMediaPickerView*>())
                 giphy->close();
             return workspace(first, "slide", WorkspaceSidebarSelection::credits());
         }},
        {"07-api-keys-settings",
         [settings] {
             settings->resize(760, 620);
             // Picks the last tab by count, so this shot relies on the API keys staying last.
             settings->tabs()->setCurrentIndex(settings->tabs()->count() - 1); // API Keys
             settings->show();
             return static_cast<QWidget*>(settings);
         }},
        {"09-help-demo-project",
         [help] {
             help->resize(1200, 820);
             help->selectTopic(HelpTopic::support);
             help->show();
             return static_cast<QWidget*>(help);
         }},
    };
}

// Photographs the shots one after the other; the exit code counts the failures.
int takeShots(const QList<Shot>& shots, const QString& output)
{
    // Held by a shared pointer so that the step is still there when a timer fires and calls it
    // again for the next index.
    auto next = std::make_shared<std::function<void(int)>>();
    int failures = 0;
    *next = [&, next](int index) {
        if (index >= shots.size()) {
            QApplication::exit(failures == 0 ? 0 : 1);
            return;
        }
        QWidget* subject = shots[index].prepare();
        after(shots[index].settleMilliseconds, [&, next, index, subject] {
            // Handles events still pending, such as repaints, right before the grab.
            QApplication::processEvents();
            const QString path = QDir(output).filePath(shots[index].name + QStringLiteral(".png"));
            // The null test comes first, so grab() is never called on a missing sheet.
            if (!subject || !save(subject->grab().toImage(), path)) {
                qCritical("could not write %s", qPrintable(path));
                ++failures;
            }
            (*next)(index + 1);
        });
    };
    // The first step also waits for the event loop, which starts on the next line. The waits alone
    // add up to 9.6 seconds: 600 ms, fifteen shots of 400 and two of 1500.
    after(600, [next] { (*next)(0); });
    return QApplication::exec();
}

} // namespace

// Sets up the fake services, the window and the demo slides, then hands over to takeShots, which
// runs the event loop. Locals are destroyed in reverse order, so the widgets go before the fake
// server and the application object. The exit code is 2 for a missing argument, otherwise that of
// takeShots.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const PreviewWorkExitGuard previewWork;
    QApplication::setOrganizationName(QStringLiteral("Brelvo Screenshots"));
    QApplication::setApplicationName(QStringLiteral("Brelvo"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        qCritical("usage: brelvo-help-screenshots <output folder> [--dark]");
        return 2;
    }
    // The folder is taken by position, so `--dark` has to come after it.
    const QString output = arguments.at(1);
    QDir().mkpath(output);
    AppAppearance::apply(arguments.contains(QStringLiteral("--dark")) ? AppAppearanceMode::dark
                                                                      : AppAppearanceMode::light);

    FakeMediaServer fake;
    // Installed before any shot opens a sheet; the application owns the network manager as its
    // parent.
    FakeStockServices::install(fake, new QNetworkAccessManager(&application));

    ProjectDocumentContents contents;
    contents.envelope = ProjectEnvelope::emptyProject(QStringLiteral("Launch Week Carousel"));
    auto window = std::make_unique<NativeWorkspaceView>(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window->resize(1440, 900);
    window->show();
    NativeWorkspaceView* shown = window.get();
    // Deleted with its photos when main returns, so the files stay available for the whole run.
    QTemporaryDir pictures;
    const DemoSlides slides = buildCarousel(shown, pictures.path());

    auto help = std::make_unique<BrelvoHelpView>();
    auto settings = std::make_unique<AppSettingsView>();
    const QList<Shot> shots = shotsOf(shown, slides, help.get(), settings.get());

    return takeShots(shots, output);
}
