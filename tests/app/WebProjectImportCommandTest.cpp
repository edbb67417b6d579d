/*
 * Converts a web-edition export into a project package, writes it to disk and reads it back, then
 * checks what failures leave behind. An import has two steps, convert and writeConvertedProject,
 * and either can fail: the first on input it cannot accept, the second on a project that does not
 * validate. Each test that writes does so in a temporary folder, which also serves as the base for
 * the image paths in the export.
 */
#include "BrelvoMac/WebProjectImportCommand.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Encoding the same pixels gives the same bytes on each call, so the result serves both as the
// file to import and as the expected content afterwards.
QByteArray tinyPNG()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A bare web-edition state with one image beside the export and one that is missing.
const char* const kExport = R"({"selectedSlideId": "s1", "project": {
    "title": "Web carousel",
    "assets": [{"id": "here", "type": "image", "src": "pictures/here.png"},
               {"id": "gone", "type": "image", "src": "pictures/gone.png"}],
    "slides": [{"id": "s1", "title": "Hello", "imageId": "here"}]}})";

} // namespace

TEST(WebProjectImportCommand, ConvertsEmbedsWritesAndReopens)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeFile(root.path(), "pictures/here.png", tinyPNG());

    // Image paths are resolved against the folder passed in. An image that is not found there does
    // not fail the conversion; its id is listed as unresolved.
    const auto converted = WebProjectImportCommand::convert(kExport, root.path(), nullptr);
    ASSERT_TRUE(converted.hasValue()) << converted.error().description().toStdString();
    EXPECT_EQ(converted->embeddedAssetIds, QStringList{"here"});
    EXPECT_EQ(converted->unresolvedAssetIds, QStringList{"gone"});
    EXPECT_EQ(WebProjectImportCommand::importSummary(*converted),
              QStringLiteral("1 image asset(s) were embedded. 1 asset(s) could not be "
                             "loaded:\ngone"));

    // An existing package at the destination is replaced.
    const QString destination = QDir(root.path()).filePath("Web.brelvo");
    writeFile(destination, "project.json", "old");
    ASSERT_TRUE(WebProjectImportCommand::writeConvertedProject(*converted, destination).hasValue());

    auto document = CarouselProjectDocument::read(destination);
    ASSERT_TRUE(document.hasValue()) << document.error().description().toStdString();
    const Project& project = (*document)->project();
    EXPECT_EQ(project.title, QStringLiteral("Web carousel"));
    // The missing image keeps its entry in the project, so there are two assets but one managed
    // file.
    ASSERT_EQ(project.assets.size(), 2);
    EXPECT_EQ((*document)->managedFiles().size(), 1);
    // The image is embedded byte for byte, without being encoded again.
    EXPECT_EQ((*document)->managedFiles().first(), tinyPNG());

    // Saved as a name that is a link, the package goes where the link leads.
    const QString link = QDir(root.path()).filePath("Linked.brelvo");
    ASSERT_EQ(::symlink("Web.brelvo", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(WebProjectImportCommand::writeConvertedProject(*converted, link).hasValue());
    // The link must still be a link after the write, not a package put in its place. Its target
    // was given as a relative name, and Qt reports it as an absolute path, so it can be compared
    // with the destination.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), destination);
    EXPECT_TRUE(CarouselProjectDocument::read(destination).hasValue());
}

TEST(WebProjectImportCommand, FailuresChangeNothingAtTheDestination)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    EXPECT_FALSE(WebProjectImportCommand::convert("not json", root.path(), nullptr).hasValue());
    // Well-formed JSON is refused as well when its envelope names another app.
    EXPECT_FALSE(WebProjectImportCommand::convert(
                     R"({"app": "other", "schemaVersion": 2, "state": {"schemaVersion": 2,
                         "project": {"assets": [], "slides": []}}})",
                     root.path(), nullptr)
                     .hasValue());

    // An export without slides converts but does not validate: the old package stays whole.
    const QString destination = QDir(root.path()).filePath("Keep.brelvo");
    const QString kept = writeFile(destination, "project.json", "previous project");
    // A second file inside the package shows whether the media survives along with the project
    // file.
    writeFile(destination, "Assets/a.png", "previous media");
    const auto empty = WebProjectImportCommand::convert(
        R"({"project": {"assets": [], "slides": []}})", root.path(), nullptr);
    ASSERT_TRUE(empty.hasValue());
    // With no image embedded and none missing there is nothing to report, so the summary is absent
    // rather than empty.
    EXPECT_FALSE(WebProjectImportCommand::importSummary(*empty).has_value());
    EXPECT_FALSE(WebProjectImportCommand::writeConvertedProject(*empty, destination).hasValue());
    EXPECT_EQ(readFile(kept), "previous project");
    EXPECT_EQ(readFile(destination + "/Assets/a.png"), "previous media");
    // The failed write has not added an entry beside the package either.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Keep.brelvo"});
}

TEST(WebProjectImportCommand, ProposesThePackageNameFromTheExport)
{
    EXPECT_EQ(WebProjectImportCommand::proposedPackageName("/a/Launch Week.json"),
              QStringLiteral("Launch Week.brelvo"));
    // Only the last suffix is replaced, so a dot inside the name stays: trip.v2.json gives
    // trip.v2.brelvo.
    EXPECT_EQ(WebProjectImportCommand::proposedPackageName("/a/trip.v2.json"),
              QStringLiteral("trip.v2.brelvo"));
}
