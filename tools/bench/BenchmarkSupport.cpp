#include "tools/bench/BenchmarkSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace BenchmarkSupport {

void isolateEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/brelvo-bench-home-XXXXXX"));
    if (!home.isValid())
        return;
    const QDir root(home.path());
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
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

int runSpecifiedBenchmarks(int argc, char** argv)
{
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
    return qint64(usage.ru_maxrss) * 1024;
}

QByteArray encodedImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

QImage noiseImage(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 2'654'435'761u * quint32(seed + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1'664'525u + 1'013'904'223u;
            row[x] = 0xff000000u | (state >> 8);
        }
    }
    return image;
}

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
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i) {
        QByteArray bytes(size, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        assets.append(embeddedPhotoAsset(i, bytes));
    }
    return assets;
}

} // namespace BenchmarkSupport
