// brelvo-package-sync-bench: the first save after opening a package of 30 photos, in place after
// an edit of its title, with 1.5 GB that another process has just written to the same file
// system and that still waits to be written back, beside the same save without that data. The
// two alternate round by round in one run, so that a change of load enters both. The save must
// wait for its own files alone: the ratio of the medians is what to read. Set BRELVO_BENCH_DIR to
// save on another file system than the temporary folder's.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "model/ProjectPackageDocument.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kPhotos = 30;
constexpr qint64 kOtherBytes = qint64(1536) << 20;

// A 12-megapixel photo of noise as a JPEG (about 4 MB), each different.
QByteArray photo(int seed)
{
    return BenchmarkSupport::encodedImage(BenchmarkSupport::noiseImage(4000, 3000, seed), "JPEG");
}

const BenchmarkSupport::PhotoPackage& fixture()
{
    // Destroyed at exit, so that the photos and the package leave the temporary folder.
    static const std::unique_ptr<BenchmarkSupport::PhotoPackage> made = [] {
        auto f = std::make_unique<BenchmarkSupport::PhotoPackage>(QStringLiteral("brelvo-sync"));
        BenchmarkSupport::writePhotoPackage(*f, QStringLiteral("Trip"), kPhotos,
                                            QStringLiteral("jpg"), photo);
        ::sync(); // the package starts on disk, as one saved some time ago
        return f;
    }();
    return *made;
}

// Another process writes `bytes` to a new file and ends without syncing it; true once it ended
// well. The data then waits in the page cache to be written back.
bool writeOtherData(const QString& path, qint64 bytes)
{
    static const QByteArray chunk(8 << 20, 'o');
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        for (qint64 done = 0; fd >= 0 && done < bytes;) {
            const ssize_t wrote = ::write(fd, chunk.constData(), size_t(chunk.size()));
            if (wrote <= 0)
                ::_exit(1);
            done += wrote;
        }
        ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

qint64 dirtyKilobytes()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : meminfo.readAll().split('\n')) {
        if (line.startsWith("Dirty:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

using BenchmarkSupport::high;
using BenchmarkSupport::low;
using BenchmarkSupport::median;

// Rounds of: the save alone, then the save with the other data waiting; seconds each.
void BM_FirstSaveOfThirtyPhotosBesideOtherData(benchmark::State& state)
{
    const BenchmarkSupport::PhotoPackage& f = fixture();
    const int rounds = int(state.range(0));
    const QString other = f.folder.filePath(QStringLiteral("other-data.bin"));
    QList<double> alone;
    QList<double> beside;
    int edit = 0;
    const auto timedSave = [&]() -> double {
        auto opened = ProjectPackageDocument::read(f.package);
        if (!opened || opened->managedFiles.size() != kPhotos)
            return -1;
        opened->envelope.state.project.title = QStringLiteral("Trip %1").arg(++edit);
        const auto start = BenchmarkSupport::Clock::now();
        const bool saved = ProjectPackageDocument::writePackage(*opened, f.package).hasValue();
        const double seconds = BenchmarkSupport::secondsSince(start);
        return saved ? seconds : -1;
    };
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            const double quiet = timedSave();
            if (!writeOtherData(other, kOtherBytes)) {
                state.SkipWithError("the other process could not write its data");
                return;
            }
            const qint64 dirty = dirtyKilobytes();
            const double loaded = timedSave();
            QFile::remove(other);
            if (quiet < 0 || loaded < 0) {
                state.SkipWithError("a save failed");
                return;
            }
            alone.append(quiet);
            beside.append(loaded);
            std::fprintf(stderr,
                         "round %d: alone %.3f s, beside %.1f GB of other data %.3f s "
                         "(%.2f GB dirty before the save)\n",
                         round + 1, quiet, double(kOtherBytes) / 1e9, loaded, double(dirty) / 1e6);
        }
    }
    state.counters["media_mb"] = double(f.mediaBytes) / 1e6;
    state.counters["alone_s"] = median(alone);
    state.counters["alone_min_s"] = low(alone);
    state.counters["alone_max_s"] = high(alone);
    state.counters["beside_other_data_s"] = median(beside);
    state.counters["beside_min_s"] = low(beside);
    state.counters["beside_max_s"] = high(beside);
    state.counters["ratio"] = median(alone) > 0 ? median(beside) / median(alone) : 0;
}
BENCHMARK(BM_FirstSaveOfThirtyPhotosBesideOtherData)
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv,
                                                  [] { return !fixture().package.isEmpty(); });
}
