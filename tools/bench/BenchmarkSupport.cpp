/*
 * Gives benchmark programs a private environment, resource readings and reproducible fixtures. A
 * run first redirects the environment, then creates its application object, and only then hands
 * the command line to Google Benchmark. Readings come from getrusage and /proc, and small list
 * functions summarise them. Fixtures are built up in layers: painted or noisy images are encoded
 * in memory, wrapped as embedded or managed assets, and gathered into envelopes or packages. Their
 * variation comes from fixed seeds and indices.
 */
#include "tools/bench/BenchmarkSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/AssetIdentity.h"

namespace BenchmarkSupport {

void isolateEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so the folder outlives this call and is removed when the process exits normally. A
    // second call would reuse the same folder.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/brelvo-bench-home-XXXXXX"));
    if (!home.isValid())
        return;
    const QDir root(home.path());
    // Creates the folder before publishing its path, so that code reading the variable finds an
    // existing directory. The folder "." makes HOME the temporary folder itself.
    const auto point = [&](const char* variable, const QString& folder) {
        root.mkpath(folder);
        qputenv(variable, QFile::encodeName(root.filePath(folder)));
    };
    point("HOME", QStringLiteral("."));
    point("XDG_CONFIG_HOME", QStringLiteral(".config"));
    point("XDG_DATA_HOME", QStringLiteral(".local/share"));
    point("XDG_CACHE_HOME", QStringLiteral(".cache"));
    point("XDG_STATE_HOME", QStringLiteral(".local/state"));
    point("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    // The XDG base directory rules require a runtime folder that its owner alone can access, mode
    // 0700.
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

int runSpecifiedBenchmarks(int argc, char** argv)
{
    // Initialize removes the flags it recognises from argv, so whatever remains after the program
    // name is an argument the next check can report.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Adds user and system time, each made of whole seconds and microseconds: 2 s and 500000 µs become
// 2.5. For RUSAGE_CHILDREN the system counts a child only once it has been waited for, as runToEnd
// does.
double processorSeconds(int who)
{
    rusage usage = {};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

qint64 peakResidentBytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes.
    return qint64(usage.ru_maxrss) * 1024;
}

// Returns 0 when the status file cannot be opened or has no such line, so 0 means no reading.
qint64 peakResidentBytesSinceExec()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The value follows the label as a number and a unit: "VmHWM: 1234 kB" is cut to "1234
        // kB", then to 1234, and gives 1263616 bytes.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Uses posix_spawn, which does not search PATH, so `program` has to be a path. The result is the
// raw wait status, not the exit code: on Linux an exit code of 1 comes back as 256.
int runToEnd(const QString& program, const QStringList& arguments, rusage* usage)
{
    QList<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        encoded.append(argument.toLocal8Bit());
    // These pointers lead into the arrays held by `encoded`, which must stay unchanged until the
    // spawn. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, encoded.first().constData(), nullptr, nullptr, argv.data(), environ) !=
        0)
        return -1;
    int status = 0;
    while (::wait4(pid, &status, 0, usage) < 0) {
        // A signal can interrupt the wait while the child still runs, so that case waits again;
        // any other error gives up.
        if (errno != EINTR)
            return -1;
    }
    return status;
}

// Takes its own copy because it sorts. For 4, 1, 3, 2 it returns element 2 of the sorted list,
// which is 3.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The empty case is handled first, since min_element would then return the end iterator, which
// must not be read.
double low(const QList<double>& values)
{
    return values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend());
}

double high(const QList<double>& values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend());
}

double range(const QList<double>& values)
{
    return high(values) - low(values);
}

QByteArray encodedImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90 governs the loss in a JPEG. PNG is lossless, so there it affects only the
    // compression.
    image.save(&buffer, format, 90);
    return bytes;
}

// Each pixel advances a linear congruential generator whose unsigned state wraps at 32 bits. The +
// 1 keeps seed 0 from starting at state 0.
QImage noiseImage(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 2'654'435'761u * quint32(seed + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1'664'525u + 1'013'904'223u;
            // Uses the upper 24 bits as the colour, as the low bits of such a generator repeat
            // quickly, and sets alpha to opaque. State 0x12345678 gives 0xff123456.
            row[x] = 0xff000000u | (state >> 8);
        }
    }
    return image;
}

// The stated 1080 by 1350 is not checked against `bytes`, so any content is accepted. Base64 turns
// every 3 bytes into 4 characters, which makes the URL about a third longer than the data.
Asset embeddedPhotoAsset(int index, const QByteArray& bytes)
{
    return Asset::make(QStringLiteral("asset-%1").arg(index),
                       AssetSource::embeddedDataURL(QStringLiteral("data:image/jpeg;base64,") +
                                                    QString::fromLatin1(bytes.toBase64())),
                       MediaType::image, QStringLiteral("photo-%1.jpg").arg(index), 1080, 1350);
}

QList<Asset> randomEmbeddedPhotoAssets(int count, qsizetype size)
{
    QList<Asset> assets;
    // One generator serves the whole loop, so the assets differ from each other while the list is
    // the same on every run.
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i) {
        QByteArray bytes(size, Qt::Uninitialized);
        // fillRange counts 32-bit words, so `size` has to be a multiple of 4 for the whole array
        // to be filled.
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        assets.append(embeddedPhotoAsset(i, bytes));
    }
    return assets;
}

QString benchFolderTemplate(const QString& prefix)
{
    // An empty variable counts as unset. With "/data" and the prefix "save" the result is
    // "/data/save-XXXXXX", where QTemporaryDir replaces the X's; the parent folder must already
    // exist.
    return (qEnvironmentVariableIsEmpty("BRELVO_BENCH_DIR")
                ? QDir::tempPath()
                : qEnvironmentVariable("BRELVO_BENCH_DIR")) +
           u'/' + prefix + QStringLiteral("-XXXXXX");
}

// Calls photo(i) once per asset and keeps all the bytes in memory until the package is written.
// mediaBytes is added to, not reset, and keeps its total even when writing fails and `package` is
// cleared.
void writePhotoPackage(PhotoPackage& into, const QString& title, int count,
                       const QString& extension, const std::function<QByteArray(int)>& photo)
{
    into.package = into.folder.filePath(title + QStringLiteral(".brelvo"));
    ProjectDocumentContents document;
    document.envelope = ProjectEnvelope::emptyProject(title);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("Assets/originals/photo-%1.%2").arg(i).arg(extension);
        document.envelope.state.project.assets.append(Asset::make(
            QStringLiteral("asset-%1").arg(i), AssetSource::managedFile(path), MediaType::image));
        document.managedFiles.insert(path, photo(i));
        into.mediaBytes += document.managedFiles.value(path).size();
    }
    if (!ProjectPackageDocument::writePackage(document, into.package))
        into.package.clear();
}

QByteArray blockPhotoJpeg(int seed, bool gradient)
{
    QImage image(1080, 1350, QImage::Format_RGB32);
    QPainter painter(&image);
    if (gradient) {
        QLinearGradient fill(0, 0, 1080, 1350);
        fill.setColorAt(0, QColor::fromHsv(seed * 6 % 360, 200, 230));
        fill.setColorAt(1, QColor::fromHsv(seed * 11 % 360, 120, 90));
        painter.fillRect(image.rect(), fill);
    } else {
        painter.fillRect(image.rect(), QColor::fromHsv(seed * 6 % 360, 200, 230));
    }
    // Starts stay below 1000 and 1300 and blocks are 80 by 50, so each one fits whole inside 1080
    // by 1350.
    for (int i = 0; i < 40; ++i)
        painter.fillRect((i * 97 + seed * 13) % 1000, (i * 61 + seed * 7) % 1300, 80, 50,
                         QColor::fromHsv((i * 37 + seed) % 360, 180, 200));
    painter.end();
    return encodedImage(image, "JPEG");
}

// Slide i uses assets 2i and 2i + 1, so `photos` has to be at least twice `slides` for every id to
// exist: 3 slides need assets 0 to 5.
ProjectEnvelope embeddedPhotoEnvelope(int slides, int photos,
                                      const std::function<QByteArray(int)>& photo,
                                      const std::function<void(Slide&, int)>& fill)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Benchmark"));
    Project& project = envelope.state.project;
    // A copy, not a reference, because clearing the list on the next line destroys the original.
    const Slide model = project.slides.first();
    project.slides.clear();
    for (int i = 0; i < photos; ++i) {
        const QByteArray jpeg = photo(i);
        Asset asset = embeddedPhotoAsset(i, jpeg);
        // The hash is of the JPEG bytes themselves, not of the base64 text in the data URL.
        asset.contentHash = AssetIdentity::sha256Hex(jpeg);
        project.assets.append(asset);
    }
    for (int i = 0; i < slides; ++i) {
        Slide slide = model;
        slide.id = QStringLiteral("slide-%1").arg(i + 1);
        slide.assetId = QStringLiteral("asset-%1").arg(2 * i);
        slide.background = SlideBackground::asset(QStringLiteral("asset-%1").arg(2 * i + 1));
        // Runs after the id, photo and background are set, so the callback may replace them as
        // well as add to the slide.
        if (fill)
            fill(slide, i);
        project.slides.append(slide);
    }
    return envelope;
}

// Events are processed at least once, even for 0 milliseconds. When the queue is empty
// processEvents returns at once, so the loop spins until the time is up; a slow handler can make
// it last longer.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < milliseconds);
}

} // namespace BenchmarkSupport
