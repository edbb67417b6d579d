// Edits on the edit canvas of a document window (offscreen), each timed from its event until the
// canvas shows the final picture (the export's own render of the slide's looks) and, apart,
// until its first frame showing the edit. The slides are made as users make them: a full-bleed
// 24-megapixel phone photo with a creative look and grain; a six-cell collage of 12-megapixel
// photos with a look and grain on each cell; the same with three shadowed lines of text and
// emoji, and an icon. Each round edits the plain
// slide (a text and a card on a colour), then the case, one after the other, so load on the
// machine falls on both alike. Counters: the case's median, lowest and highest settle in
// milliseconds, the plain slide's median, the ratio of the medians ("x_plain"), and the median of
// the first frame showing the edit ("first_ms").
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>

#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "canvas/LayeredPreviewPainter.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/ProjectDocumentEditor.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/LargePhotoFiles.h"

namespace {

using BenchmarkSupport::Clock;
using BenchmarkSupport::secondsSince;

const QString kSlideId = QStringLiteral("slide");
const QString kTextId = QStringLiteral("title");
const QString kCardId = QStringLiteral("card");

using BenchmarkSupport::settle;

enum class Kind { plain, photo, collage, collageWithExtras };

// A phone's photo of `size` as stored (the camera held upright: orientation 6).
Asset addPhoto(ProjectDocumentContents& contents, const QString& id, QSize stored, int shot)
{
    static QHash<QString, QByteArray> encoded;
    const QString sizeKey = QStringLiteral("%1x%2").arg(stored.width()).arg(stored.height());
    if (!encoded.contains(sizeKey))
        encoded.insert(sizeKey, LargePhotoFiles::cameraJpeg(stored, 1));
    const QString path = QStringLiteral("Assets/%1.jpg").arg(id);
    contents.managedFiles.insert(path, LargePhotoFiles::withCameraExif(encoded[sizeKey], shot));
    return Asset::make(id, AssetSource::managedFile(path), MediaType::image, id + ".jpg",
                       stored.height(), stored.width());
}

ImageLook cellLook(int index)
{
    ImageLook look;
    look.filterPreset = QStringLiteral("aden");
    look.filterIntensity = 80;
    look.temperature = 10 + 5 * (index % 3);
    look.vignette = 30;
    look.grainAmount = 40;
    return look;
}

ProjectDocumentContents contentsFor(Kind kind)
{
    ProjectDocumentContents contents;
    contents.envelope = ProjectEnvelope::emptyProject(QStringLiteral("Bench"));
    Project& project = contents.envelope.state.project;
    Slide slide;
    slide.id = kSlideId;
    slide.background = SlideBackground::solid(QStringLiteral("#20304A"));
    TextBlock title;
    title.id = kTextId;
    title.text = QStringLiteral("Weekend in the hills");
    title.style.fontSize = 84;
    title.style.fontWeight = 800;
    title.style.colorHex = QStringLiteral("#FFFFFF");
    title.frame = {0.08, 0.08, 0.84, 0.2};
    slide.textBlocks = {title};
    ShapeOverlay card;
    card.id = kCardId;
    card.kind = ShapeOverlayKind::roundedRectangle;
    card.fillColorHex = QStringLiteral("#F4D35E");
    card.cornerRadius = 0.3;
    card.frame = {0.2, 0.66, 0.6, 0.14};
    slide.shapeOverlays = {card};
    if (kind == Kind::photo) {
        const Asset photo = addPhoto(contents, QStringLiteral("photo"), {6000, 4000}, 1);
        project.assets.append(photo);
        slide.layout = SlideLayout::singleImage;
        slide.assetId = photo.id;
        slide.imageLook.creativeEffect =
            CreativeEffect::freshlySelected(QStringLiteral("analog-heat"));
        slide.imageLook.grainAmount = 35;
    } else if (kind != Kind::plain) {
        slide.layout = SlideLayout::collage;
        slide.collagePreset = QStringLiteral("mirror-market");
        for (int i = 0; i < 6; ++i) {
            const Asset photo =
                addPhoto(contents, QStringLiteral("cell%1").arg(i), {4000, 3000}, i + 1);
            project.assets.append(photo);
            CollageCell cell;
            cell.id = QStringLiteral("cell-%1").arg(i);
            cell.assetId = photo.id;
            cell.imageLook = cellLook(i);
            slide.cells.append(cell);
        }
    }
    if (kind == Kind::collageWithExtras) {
        for (int i = 0; i < 3; ++i) {
            TextBlock line = title;
            line.id = QStringLiteral("line-%1").arg(i);
            line.text = i == 0 ? QStringLiteral("🌞🌊🏔️ Day %1").arg(i + 1)
                               : QStringLiteral("Day %1 🍦🎒").arg(i + 1);
            line.style.fontSize = 44;
            line.effect = TextEffect::softShadow;
            line.frame = {0.1, 0.3 + 0.1 * i, 0.8, 0.08};
            slide.textBlocks.append(line);
        }
        IconOverlay icon;
        icon.id = QStringLiteral("icon");
        icon.provider = IconOverlayProvider::lucide;
        icon.symbolName = QStringLiteral("heart");
        icon.frame = {0.75, 0.85, 0.12, 0.1};
        icon.colorHex = QStringLiteral("#E63946");
        slide.iconOverlays = {icon};
    }
    slide.normalizeCanvasObjectOrder();
    project.slides = {slide};
    contents.envelope.state.selectedSlideId = kSlideId;
    return contents;
}

struct Window
{
    std::unique_ptr<NativeWorkspaceView> view;

    explicit Window(Kind kind)
    {
        view = std::make_unique<NativeWorkspaceView>(
            std::make_unique<CarouselProjectDocument>(contentsFor(kind), QString(), false));
        view->setInteractive(false);
        view->resize(1400, 900);
        view->show();
        settle(300);
        canvas()->installEventFilter(&paints);
        view->editState()->setSelectedShapeOverlayId(kCardId);
        canvas()->update();
        waitForFinalPicture(60'000);
    }

    InteractiveSlideCanvas* canvas() const { return view->contentView()->storyboard()->canvas(); }
    const Slide& slide() const { return view->document().project().slides.at(0); }

    // Seconds until the canvas first paints the slide as the document holds it, and until that
    // is the final picture; negative when it does not within the limit.
    std::pair<double, double> waitForFinalPicture(int limitMilliseconds,
                                                  Clock::time_point start = Clock::now())
    {
        double first = -1;
        paints.count = 0;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < limitMilliseconds) {
            QApplication::processEvents(QEventLoop::AllEvents);
            const Slide& now = slide();
            if (first < 0 && paints.count > 0 && canvas()->slide() == now)
                first = secondsSince(start);
            if (first >= 0 && canvas()->previewPainter().showsFinalPicture(now))
                return {first, secondsSince(start)};
            QThread::usleep(500); // read every half millisecond
        }
        return {-1, -1};
    }

    // Counts the canvas's paint events.
    struct PaintCounter final : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } paints;
};

using Edit = std::function<void(Window&, int step)>;

void nudge(Window& window, int step)
{
    QKeyEvent press(QEvent::KeyPress, step % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(window.canvas(), &press);
    QKeyEvent release(QEvent::KeyRelease, step % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(window.canvas(), &release);
}

void dragStep(Window& window, int step)
{
    ShapeOverlay card = window.slide().shapeOverlays.at(0);
    card.frame.y += step % 2 ? -0.012 : 0.012;
    window.view->editor().setShapeOverlay(card, kCardId, kSlideId);
}

void typedLetter(Window& window, int step)
{
    TextBlock title = window.slide().textBlocks.at(0);
    if (step % 2)
        title.text.chop(1);
    else
        title.text += QLatin1Char('s');
    window.view->editor().setTextBlock(title, kTextId, kSlideId);
}

void undo(Window& window, int step)
{
    if (step % 2) {
        window.view->redo();
        return;
    }
    window.view->undo();
}

void lookStep(Window& window, int step)
{
    const Slide& slide = window.slide();
    if (slide.cells.isEmpty()) {
        ImageLook look = slide.imageLook;
        look.grainAmount += step % 2 ? -3 : 3;
        window.view->editor().setSlideImageLook(look, kSlideId);
        return;
    }
    ImageLook look = slide.cells.at(4).imageLook;
    look.temperature += step % 2 ? -4 : 4;
    window.view->editor().setCollageCellImageLook(look, slide.cells.at(4).id, kSlideId);
}

// Made once and never destroyed: the application object ends before static storage would.
Window& windowFor(Kind kind)
{
    static std::map<Kind, Window*> windows;
    Window*& window = windows[kind];
    if (!window)
        window = new Window(kind);
    return *window;
}

void runEdit(benchmark::State& state, Kind kind, const Edit& edit, bool needsEditBefore)
{
    Window& plain = windowFor(Kind::plain);
    Window& looked = windowFor(kind);
    // Undo needs an edit to take back: one drag step on each.
    if (needsEditBefore) {
        dragStep(plain, 0);
        dragStep(looked, 0);
        plain.waitForFinalPicture(20'000);
        looked.waitForFinalPicture(20'000);
    }
    QList<double> plainTimes, caseTimes, firstTimes;
    int step = 0;
    bool ok = true;
    for (auto _ : state) {
        const auto timed = [&](Window& window) {
            const auto start = Clock::now();
            edit(window, step);
            return window.waitForFinalPicture(20'000, start);
        };
        const auto [plainFirst, plainSettled] = timed(plain);
        const auto [caseFirst, caseSettled] = timed(looked);
        ++step;
        ok = ok && plainSettled >= 0 && caseSettled >= 0;
        plainTimes.append(plainSettled * 1e3);
        caseTimes.append(caseSettled * 1e3);
        firstTimes.append(caseFirst * 1e3);
        state.SetIterationTime(std::max(caseSettled, 0.0));
        settle(150); // both windows' idle work after the edit, outside the timing
    }
    if (!ok)
        state.SkipWithError("the canvas did not settle on the final picture");
    using namespace BenchmarkSupport;
    state.counters["ms_median"] = median(caseTimes);
    state.counters["ms_low"] = low(caseTimes);
    state.counters["ms_high"] = high(caseTimes);
    state.counters["first_ms"] = median(firstTimes);
    state.counters["plain_ms"] = median(plainTimes);
    state.counters["x_plain"] = median(caseTimes) / std::max(median(plainTimes), 1e-3);
}

void registerAll()
{
    const std::pair<const char*, Kind> kinds[] = {{"photo", Kind::photo},
                                                  {"collage", Kind::collage},
                                                  {"collage_extras", Kind::collageWithExtras}};
    const std::tuple<const char*, Edit, bool> edits[] = {{"nudge", &nudge, false},
                                                         {"drag_step", &dragStep, false},
                                                         {"undo", &undo, true},
                                                         {"typed_letter", &typedLetter, false},
                                                         {"look_step", &lookStep, false}};
    for (const auto& [kindName, kind] : kinds)
        for (const auto& [editName, edit, before] : edits) {
            const std::string name = std::string("BM_LookEdit/") + kindName + "/" + editName;
            benchmark::RegisterBenchmark(
                name.c_str(), [kind = kind, edit = edit, before = before](
                                  benchmark::State& state) { runEdit(state, kind, edit, before); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(9);
        }
}

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QApplication, PreviewWorkExitGuard>(argc, argv, [] {
        registerAll();
        return true;
    });
}
