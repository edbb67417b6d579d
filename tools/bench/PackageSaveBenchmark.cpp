// brelvo-package-save-bench: saving a package of 10^4 small pictures in place after an edit of its
// title, beside the save as it was before unchanged media were linked (kept here as the
// reference: every file copied and synced, its folders made and opened again for each file,
// and every entry of the package opened while syncing its folders). Each round saves with the
// reference, reads the package again, then saves it twice: the first save after opening
// (linking files found in the package, written back and synced together) and a later
// one (linking files the previous save wrote). Set BRELVO_BENCH_DIR to save on another file
// system than the temporary folder's. BM_LaterSaveOfSmallPhotosInPlace repeats the later save
// alone, for profiling it.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/FileDescriptor.h"
#include "model/ProjectPackageDocument.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kPhotos = 10'000;

namespace Reference {

constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;

FileDescriptor openFolderAt(int parent, const QByteArray& name)
{
    return FileDescriptor(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | kFlags));
}

FileDescriptor makeFolderAt(int parent, const QByteArray& name)
{
    if (::mkdirat(parent, name.constData(), 0755) != 0 && errno != EEXIST)
        return FileDescriptor();
    return openFolderAt(parent, name);
}

bool writeFileAt(int folder, const QByteArray& name, const QByteArray& bytes)
{
    const FileDescriptor file(
        ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0644));
    return file.isValid() && ::write(file.get(), bytes.constData(), bytes.size()) == bytes.size() &&
           ::fsync(file.get()) == 0;
}

QList<QByteArray> entries(int folder)
{
    QList<QByteArray> names;
    DIR* dir = ::fdopendir(::dup(folder));
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

bool syncFoldersOf(int folder)
{
    for (const QByteArray& child : entries(folder)) {
        const FileDescriptor below = openFolderAt(folder, child);
        if (below.isValid() && !syncFoldersOf(below.get()))
            return false;
    }
    return ::fsync(folder) == 0;
}

void removeTreeAt(int parent, const QByteArray& name)
{
    struct stat info = {};
    if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        const FileDescriptor folder = openFolderAt(parent, name);
        for (const QByteArray& child : entries(folder.get()))
            removeTreeAt(folder.get(), child);
    }
    ::unlinkat(parent, name.constData(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0);
}

bool writePackage(const ProjectDocumentContents& document, const QString& destination)
{
    const PackagedEnvelope packaged = ProjectPackageDocument::packagedEnvelopeAndFiles(document);
    const auto json = ProjectCodec().encode(packaged.envelope);
    const QFileInfo info(destination);
    const FileDescriptor parent(::open(QFile::encodeName(info.absolutePath()).constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray staging = '.' + name + ".saving-reference";
    if (!json || !parent.isValid() || ::mkdirat(parent.get(), staging.constData(), 0755) != 0)
        return false;
    {
        const FileDescriptor root = openFolderAt(parent.get(), staging);
        if (!writeFileAt(root.get(), "project.json", *json))
            return false;
        makeFolderAt(root.get(), "RenderCache");
        makeFolderAt(root.get(), "Assets");
        for (auto it = packaged.files.cbegin(); it != packaged.files.cend(); ++it) {
            const QStringList pieces = it.key().split(u'/');
            FileDescriptor folder;
            int at = root.get();
            for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
                folder = makeFolderAt(at, QFile::encodeName(pieces.at(i)));
                at = folder.get();
            }
            if (!writeFileAt(at, QFile::encodeName(pieces.last()), it.value()))
                return false;
        }
        if (!syncFoldersOf(root.get()))
            return false;
    }
    if (::renameat2(parent.get(), staging.constData(), parent.get(), name.constData(),
                    RENAME_EXCHANGE) != 0)
        return false;
    removeTreeAt(parent.get(), staging);
    ::fsync(parent.get());
    return true;
}

} // namespace Reference

// Small pictures, as stickers and thumbnails are: 48x48 PNGs of noise, each different.
QByteArray smallPhoto(int seed)
{
    return BenchmarkSupport::encodedImage(BenchmarkSupport::noiseImage(48, 48, seed), "PNG");
}

const BenchmarkSupport::PhotoPackage& fixture()
{
    static auto* made = [] {
        auto* f = new BenchmarkSupport::PhotoPackage(QStringLiteral("brelvo-save"));
        BenchmarkSupport::writePhotoPackage(*f, QStringLiteral("Photos"), kPhotos,
                                            QStringLiteral("png"), smallPhoto);
        return f;
    }();
    return *made;
}

using BenchmarkSupport::median;
using BenchmarkSupport::range;

// Rounds of: the reference save, the first save after opening, a later save; seconds each.
void BM_SavePackageOfSmallPhotosInPlace(benchmark::State& state)
{
    const BenchmarkSupport::PhotoPackage& f = fixture();
    const int rounds = int(state.range(0));
    QList<double> reference;
    QList<double> firstAfterOpening;
    QList<double> later;
    int edit = 0;
    const auto edited = [&](ProjectDocumentContents contents) {
        contents.envelope.state.project.title = QStringLiteral("Photos %1").arg(++edit);
        return contents;
    };
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            auto opened = ProjectPackageDocument::read(f.package);
            if (!opened || opened->managedFiles.size() != kPhotos) {
                state.SkipWithError("the package did not read back whole");
                return;
            }
            auto start = BenchmarkSupport::Clock::now();
            const bool referenceSaved = Reference::writePackage(edited(*opened), f.package);
            reference.append(BenchmarkSupport::secondsSince(start));

            opened = ProjectPackageDocument::read(f.package);
            ProjectDocumentContents document = edited(*opened);
            StoredManagedFiles stored;
            start = BenchmarkSupport::Clock::now();
            const bool firstSaved =
                ProjectPackageDocument::writePackage(document, f.package, &stored).hasValue();
            firstAfterOpening.append(BenchmarkSupport::secondsSince(start));

            document = edited(document);
            document.storedFiles = std::exchange(stored, {});
            start = BenchmarkSupport::Clock::now();
            const bool laterSaved =
                ProjectPackageDocument::writePackage(document, f.package, &stored).hasValue();
            later.append(BenchmarkSupport::secondsSince(start));
            if (!referenceSaved || !firstSaved || !laterSaved || stored.size() != kPhotos) {
                state.SkipWithError("a save failed");
                return;
            }
            std::fprintf(stderr,
                         "round %d: reference %.3f s, first after opening %.3f s, later %.3f s\n",
                         round + 1, reference.last(), firstAfterOpening.last(), later.last());
        }
    }
    state.counters["media_mb"] = double(f.mediaBytes) / 1e6;
    state.counters["reference_s"] = median(reference);
    state.counters["reference_range_s"] = range(reference);
    state.counters["first_after_opening_s"] = median(firstAfterOpening);
    state.counters["first_after_opening_range_s"] = range(firstAfterOpening);
    state.counters["later_s"] = median(later);
    state.counters["later_range_s"] = range(later);
}
BENCHMARK(BM_SavePackageOfSmallPhotosInPlace)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

// The later save alone, again and again: what the window waits for at each save of the
// package once it has been saved.
void BM_LaterSaveOfSmallPhotosInPlace(benchmark::State& state)
{
    const BenchmarkSupport::PhotoPackage& f = fixture();
    auto opened = ProjectPackageDocument::read(f.package);
    StoredManagedFiles stored;
    if (!opened || !ProjectPackageDocument::writePackage(*opened, f.package, &stored)) {
        state.SkipWithError("the package did not read back or save");
        return;
    }
    ProjectDocumentContents document = *opened;
    int edit = 0;
    for (auto _ : state) {
        document.envelope.state.project.title = QStringLiteral("Photos again %1").arg(++edit);
        document.storedFiles = std::exchange(stored, {});
        if (!ProjectPackageDocument::writePackage(document, f.package, &stored)) {
            state.SkipWithError("a save failed");
            return;
        }
    }
}
BENCHMARK(BM_LaterSaveOfSmallPhotosInPlace)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv,
                                                  [] { return !fixture().package.isEmpty(); });
}
