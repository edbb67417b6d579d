// Writes the seed inputs of the fuzz corpus with the project's own writers:
// fuzz_seed_writer <corpus folder>. Found crash inputs are added beside them by hand.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>

#include "model/CanvasComponentPackage.h"
#include "model/ProjectCodec.h"
#include "tests/model/ComponentFixtures.h"
#include "tests/model/ImageFixtures.h"

namespace {

void write(const QString& folder, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
    QFile file(QDir(folder).filePath("seed-" + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "%s could not be written\n", qPrintable(file.fileName()));
}

ProjectEnvelope richProject()
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Seed"));
    Project& project = envelope.state.project;
    project.assets = {Asset::make("a1", AssetSource::managedFile("Assets/originals/a.png"),
                                  MediaType::image, QStringLiteral("a.png"))};
    Slide first;
    first.id = QStringLiteral("s1");
    first.assetId = QStringLiteral("a1");
    first.textBlocks = {ComponentFixtures::textBlock("t1", "Hello")};
    RichTextBlock rich{.id = QStringLiteral("r1"), .text = QStringLiteral("Bold and blue")};
    rich.applyRunStyle(RichTextRunStyle{.fontWeight = 700}, {0, 4});
    rich.applyRunStyle(RichTextRunStyle{.colorHex = QStringLiteral("#0000FF")}, {9, 4});
    first.richTextBlocks = {rich};
    first.shapeOverlays = {ComponentFixtures::shape("sh1")};
    Slide second;
    second.id = QStringLiteral("s2");
    second.layout = SlideLayout::collage;
    project.slides = {first, second};
    envelope.state.selectedSlideId = QStringLiteral("s2");
    return envelope;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_writer <corpus folder>\n");
        return 2;
    }
    const QDir corpus(app.arguments().at(1));
    const ProjectCodec codec;
    for (const ProjectEnvelope& envelope :
         {ProjectEnvelope::emptyProject(QStringLiteral("Empty")), richProject()}) {
        const auto bytes = codec.encode(envelope);
        if (!bytes) {
            std::fprintf(stderr, "a seed project is invalid: %s\n",
                         qPrintable(bytes.error().description()));
            return 1;
        }
        write(corpus.filePath("project_codec"), *bytes);
        write(corpus.filePath("project_validator"), *bytes);
    }

    using namespace ComponentFixtures;
    const auto package = CanvasComponentPackage::make(
        {textComponent("c1", "Title"),
         component("c2", "Badge",
                   {CanvasComponentObject(shape("sh")),
                    CanvasComponentObject(icon("i", IconOverlayProvider::sfSymbols, "star"))})});
    if (!package) {
        std::fprintf(stderr, "the seed component package is invalid\n");
        return 1;
    }
    write(corpus.filePath("component_package"), *CanvasComponentPackageCodec::encode(*package));

    using namespace ImageFixtures;
    const QList<QByteArray> images = {png(20, 10),
                                      jpeg(30, 40),
                                      jpeg(30, 40, 0xC2),
                                      gif(8, 8, 8, 8),
                                      webpLossy(16, 9),
                                      webpLossless(16, 9),
                                      webpExtended(64, 1),
                                      tiff(true, 5, 7, false),
                                      tiff(false, 5, 7, true)};
    for (const QByteArray& image : images) {
        write(corpus.filePath("image_header_reader"), image);
        write(corpus.filePath("media_intake_policy"), QByteArray(1, '\0') + image);
        write(corpus.filePath("media_intake_policy"), QByteArray(1, '\1') + image);
    }

    for (const char* path :
         {"M0 0 L10 10 H5 V2 Z", "M2 2 C 3 4 5 6 7 8 S 9 9 10 10 Q 1 2 3 4 T 5 5",
          "m1.5.5-3 2e1 a5 5 0 1 1 10 0 z", "M0 0 A 1 1 0 0 1 10 0 A 5 5 30 1 0 0 5"})
        write(corpus.filePath("svg_path_parser"), QByteArray(path));

    // The rich-text target reads its input as a recipe of text, runs and one command.
    for (const char* recipe :
         {"\x05\x00\x41\x00\x42\x00\x43\x00\x44\x00\x45\x02\x00\x01\x00\x03\x01\x01\x00\x00\x00"
          "\x01\x01\x01\x00\x00\x00\x03\x01\x00\x02",
          "\x03\x00\x61\x00\x62\x00\x63\x01\x02\xff\xff\xff\x00\x03\x01\x02\x03\x04\x05\x06\x07"
          "\x08\x01\x02\x01\x00\x00\x06\x07"})
        write(corpus.filePath("rich_text"), QByteArray(recipe, qsizetype(std::strlen(recipe)) + 8));
    return 0;
}
