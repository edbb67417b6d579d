// Writes the project the first-seconds measurement opens: 30 photo slides, each with its own
// 4032 by 3024 JPEG; the first photo is the only magenta one, so a watcher can tell from the
// screen when the first slide is drawn: brelvo-first-seconds-project DIR PHOTO_OUT.
// PHOTO_OUT receives a copy of the first photo, for the reference program.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <random>

#include "model/ProjectCodec.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectPackageStorage.h"

namespace {

constexpr int kSlides = 30;
constexpr int kWidth = 4032;
constexpr int kHeight = 3024;

// A soft gradient under fine noise, so the file is as large and as slow to decode as a photo.
QByteArray photoJpeg(int index)
{
    const int baseRed = index == 0 ? 225 : 30 + (index * 37) % 150;
    const int baseGreen = index == 0 ? 40 : 150 + (index * 23) % 60;
    const int baseBlue = index == 0 ? 225 : 20 + (index * 53) % 200;
    std::mt19937 random(static_cast<unsigned>(index + 1));
    std::uniform_int_distribution<int> noise(-14, 14);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int shade = (y * 20) / kHeight - 10;
        for (int x = 0; x < kWidth; ++x) {
            const int n = noise(random);
            line[x] = qRgb(qBound(0, baseRed + shade + n, 255), qBound(0, baseGreen + n, 255),
                           qBound(0, baseBlue - shade + n, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: brelvo-first-seconds-project DIR PHOTO_OUT\n");
        return 2;
    }
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("First seconds"));
    Project& project = envelope.state.project;
    project.slides.clear();
    project.assets.clear();
    ManagedFileMap files;
    for (int i = 0; i < kSlides; ++i) {
        const QString id = QStringLiteral("photo-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString path = QStringLiteral("Assets/originals/%1.jpg").arg(id);
        files.insert(path, photoJpeg(i));
        project.assets.append(Asset::make(id, AssetSource::managedFile(path), MediaType::image,
                                          id + QStringLiteral(".jpg"), kWidth, kHeight));
        Slide slide;
        slide.id = QStringLiteral("slide-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        slide.title = QString();
        slide.layout = SlideLayout::singleImage;
        slide.assetId = id;
        slide.background = SlideBackground::solid(QStringLiteral("#101820"));
        slide.overlay = 0;
        project.slides.append(slide);
    }
    envelope.state.selectedSlideId = project.slides.first().id;
    const auto json = ProjectCodec().encode(envelope);
    if (!json) {
        std::fprintf(stderr, "could not encode the project\n");
        return 1;
    }
    if (!ProjectPackageStorage::writePackage(QString::fromLocal8Bit(argv[1]), *json, files)) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    QFile photo(QString::fromLocal8Bit(argv[2]));
    if (!photo.open(QIODevice::WriteOnly) || photo.write(files.first()) != files.first().size()) {
        std::fprintf(stderr, "could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
