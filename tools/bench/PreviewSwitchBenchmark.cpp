// A slide shown in a project of 120 phone photos (12 megapixels, upright by their Exif): how long
// the canvas's picture store takes to give something of the slide's photo and its edit-size
// preview, while the library is still being preheated, once it has been, and after a slide was
// deleted with its photo, beside the decode of one such preview alone. Counters "first_ms" and
// "preview_ms" are the medians of the switches.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

#include "canvas/PreviewAssetStore.h"
#include "canvas/PreviewTaskScheduler.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/LargePhotoFiles.h"

namespace {

constexpr int kPhotos = 120;
constexpr qint64 kPreviewSide = 960; // the canvas's
const QSize kPhotoSize(4032, 3024);

struct Library
{
    ManagedFileMap files;
    QList<Asset> assets;
};

const Library& phoneLibrary()
{
    static const Library library = [] {
        Library made;
        const QByteArray photo = LargePhotoFiles::cameraJpeg(kPhotoSize, 1);
        for (int i = 0; i < kPhotos; ++i) {
            const QString path = QStringLiteral("Assets/originals/IMG_%1.jpg").arg(1000 + i);
            made.files.insert(path, LargePhotoFiles::withCameraExif(photo, i));
            // Stored upright, as the import records them.
            made.assets.append(Asset::make(QStringLiteral("photo-%1").arg(i),
                                           AssetSource::managedFile(path), MediaType::image, {},
                                           kPhotoSize.height(), kPhotoSize.width()));
        }
        return made;
    }();
    return library;
}

// Runs the event loop until the condition holds; false after the time limit.
bool waitFor(const std::function<bool()>& done, int limitMs = 60'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Settled once no decode has run for a while.
void waitUntilSettled(const PreviewAssetStore& store)
{
    QElapsedTimer quiet;
    quiet.start();
    waitFor([&] {
        if (store.loadingCount() > 0)
            quiet.restart();
        return quiet.elapsed() > 500;
    });
}

std::unique_ptr<PreviewAssetStore> preheatedStore(const Library& library)
{
    auto store = PreviewAssetStore::forCanvas(kPreviewSide);
    store->updateManagedFiles(library.files);
    store->preheat(library.assets);
    return store;
}

struct Switch
{
    double firstMs = 0;
    double previewMs = 0;
};

// Asks for the asset's picture as the canvas does at each paint after a switch.
Switch showPhoto(PreviewAssetStore& store, const Asset& asset)
{
    Switch result;
    QElapsedTimer timer;
    timer.start();
    bool first = false;
    waitFor([&] {
        const QImage image = store.image(asset);
        if (!first && !image.isNull()) {
            first = true;
            result.firstMs = double(timer.nsecsElapsed()) / 1e6;
        }
        return image.width() >= kPreviewSide || image.height() >= kPreviewSide;
    });
    result.previewMs = double(timer.nsecsElapsed()) / 1e6;
    return result;
}

void report(benchmark::State& state, QList<Switch> switches)
{
    if (switches.isEmpty())
        return;
    const auto median = [&](double Switch::*field) {
        QList<double> values;
        for (const Switch& each : switches)
            values.append(each.*field);
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    state.counters["first_ms"] = median(&Switch::firstMs);
    state.counters["preview_ms"] = median(&Switch::previewMs);
}

// Just after the project opened: the library is being preheated when a late slide is shown.
void BM_PhotoShownWhilePreheating(benchmark::State& state)
{
    const Library& library = phoneLibrary();
    QList<Switch> switches;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = preheatedStore(library);
        waitFor([] { return false; }, 100); // preheating under way
        state.ResumeTiming();
        switches.append(showPhoto(*store, library.assets.at(kPhotos - 10 + next++ % 10)));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    report(state, switches);
}
BENCHMARK(BM_PhotoShownWhilePreheating)->Iterations(5)->Unit(benchmark::kMillisecond);

// Later on: every photo has been preheated, and the shown one's preview was let go.
void BM_PhotoShownAfterPreheating(benchmark::State& state)
{
    const Library& library = phoneLibrary();
    auto store = preheatedStore(library);
    waitUntilSettled(*store);
    QList<Switch> switches;
    int next = 0;
    for (auto _ : state) {
        // From the middle of the library, whose previews did not fit in the cache.
        const Asset& asset = library.assets.at(40 + next++ % 40);
        switches.append(showPhoto(*store, asset));
    }
    report(state, switches);
}
BENCHMARK(BM_PhotoShownAfterPreheating)->Iterations(10)->Unit(benchmark::kMillisecond);

// A slide deleted with its photo: the document's files change, the canvas hands the store the
// new files and preheats again, and the next slide shows.
void BM_PhotoShownAfterASlideWasDeleted(benchmark::State& state)
{
    Library library = phoneLibrary();
    auto store = preheatedStore(library);
    waitUntilSettled(*store);
    QList<Switch> switches;
    for (auto _ : state) {
        state.PauseTiming();
        if (library.assets.size() < 2) {
            state.SkipWithError("no slides left");
            break;
        }
        const Asset deleted = library.assets.takeFirst();
        library.files.remove(deleted.source.value);
        state.ResumeTiming();
        store->updateManagedFiles(library.files);
        store->preheat(library.assets);
        // The next slide's photo lies anywhere in the library's order.
        switches.append(showPhoto(*store, library.assets.at(library.assets.size() / 2)));
        state.PauseTiming();
        waitUntilSettled(*store);
        state.ResumeTiming();
    }
    report(state, switches);
}
BENCHMARK(BM_PhotoShownAfterASlideWasDeleted)->Iterations(5)->Unit(benchmark::kMillisecond);

// The reference: one edit-size preview decoded alone.
void BM_DecodeOnePreview(benchmark::State& state)
{
    const Library& library = phoneLibrary();
    for (auto _ : state) {
        auto image = PreviewAssetStore::decodeCheckedImage(library.assets.first(), kPreviewSide,
                                                           library.files);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_DecodeOnePreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication, PreviewWorkExitGuard>(argc, argv);
}
