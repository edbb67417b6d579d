#pragma once

// What the benchmark executables share: a private environment and their main, the clocks and
// readings they time with, and the small media their fixtures are built from.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <sys/resource.h>

#include "model/Asset.h"
#include "model/ProjectPackageDocument.h"

class QImage;

namespace BenchmarkSupport {

// Points HOME and the XDG folders at a temporary folder kept for the life of the process (and
// inherited by its children), so that a run never reads or writes the user's settings, keys,
// data or caches; selects the offscreen platform unless one is named. Call it first in main,
// before the application object exists.
void isolateEnvironment();

// Google Benchmark's own main, once the application exists: 1 for an argument it does not
// know, else 0.
int runSpecifiedBenchmarks(int argc, char** argv);

// Nothing to end before the application object.
struct NoExitGuard
{
};

// The usual main: an isolated environment, the application object (QCoreApplication,
// QGuiApplication or QApplication), then `prepare` (registering benchmarks, checking a
// fixture; false ends the run with 1) and the benchmarks the command line selects. An
// `ExitGuard` is made after the application object and ends before it, as in the
// application's main.
template <class Application, class ExitGuard = NoExitGuard, class Prepare>
int run(int argc, char** argv, const Prepare& prepare)
{
    isolateEnvironment();
    Application application(argc, argv);
    [[maybe_unused]] const ExitGuard exitGuard{};
    if (!prepare())
        return 1;
    return runSpecifiedBenchmarks(argc, argv);
}
template <class Application, class ExitGuard = NoExitGuard> int run(int argc, char** argv)
{
    return run<Application, ExitGuard>(argc, argv, [] { return true; });
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start);

// Processor seconds (user and system) used so far by this process (RUSAGE_SELF), all its
// threads together, or by its ended children (RUSAGE_CHILDREN).
double processorSeconds(int who = RUSAGE_SELF);
// The most resident memory this process has had so far, in bytes.
qint64 peakResidentBytes();
// The most resident memory of this process image (VmHWM), in bytes: it starts again at exec,
// where the rusage peak keeps the forking parent's.
qint64 peakResidentBytesSinceExec();

// Runs a program with this process's environment and standard streams until it ends: its
// status as waitpid gives it, or -1 when it could not be started or waited for. `usage`, where
// given, receives the ended program's resource use.
int runToEnd(const QString& program, const QStringList& arguments, rusage* usage = nullptr);

// Readings of alternating rounds: the median (the upper middle one of an even count), the
// lowest, the highest and the range between them; 0 for none.
double median(QList<double> values);
double low(const QList<double>& values);
double high(const QList<double>& values);
double range(const QList<double>& values);

// The image encoded in `format` at quality 90, in memory.
QByteArray encodedImage(const QImage& image, const char* format);
// An opaque picture of noise, different for every seed and the same for one seed.
QImage noiseImage(int width, int height, int seed);
// The image asset "asset-<index>" ("photo-<index>.jpg", 1080x1350) holding `bytes` as a JPEG
// data URL.
Asset embeddedPhotoAsset(int index, const QByteArray& bytes);
// `count` such assets of `size` random bytes each, from one seeded generator: the weight of
// embedded photos in a document without the cost of making them.
QList<Asset> randomEmbeddedPhotoAssets(int count, qsizetype size);

// A QTemporaryDir template "<prefix>-XXXXXX" in BRELVO_BENCH_DIR, or in the temporary folder
// when that is not set, so that a run can save on another file system.
QString benchFolderTemplate(const QString& prefix);

// A package of photos in a folder of its own, removed with it.
struct PhotoPackage
{
    explicit PhotoPackage(const QString& folderPrefix)
        : folder(benchFolderTemplate(folderPrefix))
    {}
    QTemporaryDir folder;
    QString package; // empty when it could not be written
    qint64 mediaBytes = 0;
};
// Writes "<title>.brelvo" into the package's folder: `count` image assets "asset-<i>", each the
// managed file "Assets/originals/photo-<i>.<extension>" holding photo(i).
void writePhotoPackage(PhotoPackage& into, const QString& title, int count,
                       const QString& extension, const std::function<QByteArray(int)>& photo);

// Runs the event loop for at least that long, so that decodes and deferred refreshes finish.
void settle(int milliseconds);

// A photo-like 1080x1350 JPEG, different for every seed: a gradient (or a flat colour) under
// 40 coloured blocks.
QByteArray blockPhotoJpeg(int seed, bool gradient);
// The "Benchmark" project with `photos` embedded photos "asset-<i>" of photo(i), each with its
// content hash, and `slides` copies of its first slide "slide-<n>" (from 1), slide i showing
// asset 2i over asset 2i + 1; fill(slide, i) adds the rest of slide i.
ProjectEnvelope embeddedPhotoEnvelope(int slides, int photos,
                                      const std::function<QByteArray(int)>& photo,
                                      const std::function<void(Slide&, int)>& fill = {});

} // namespace BenchmarkSupport
