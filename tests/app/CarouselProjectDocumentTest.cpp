#include "BrelvoMac/CarouselProjectDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "model/ProjectCodec.h"
#include "tests/app/AppTestSupport.h"

namespace {

ProjectEnvelope savedEnvelope(const QString& package)
{
    return ProjectCodec().decode(readFile(package + "/project.json")).value();
}

void retitle(CarouselProjectDocument& document, const QString& title)
{
    ProjectEnvelope envelope = document.envelope();
    envelope.state.project.title = title;
    document.setEnvelope(envelope);
}

} // namespace

// A package opened through a symbolic link (relative, as a synced folder's often is) is saved
// to the folder the link points at; the link stays, and the window keeps the name opened.
TEST(CarouselProjectDocument, SavingAPackageOpenedThroughALinkWritesItsTarget)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo")).clear();
    ASSERT_TRUE(QDir(root.path()).mkpath("Synced"));
    const QString target = root.filePath("Synced/Trip.brelvo");
    {
        CarouselProjectDocument document;
        ASSERT_TRUE(document.saveTo(target).hasValue());
    }
    const QString link = root.filePath("Trip link.brelvo");
    ASSERT_EQ(::symlink("Synced/Trip.brelvo", QFile::encodeName(link).constData()), 0);

    DocumentController controller;
    auto opened = controller.openDocument(link, false);
    ASSERT_TRUE(opened.hasValue()) << opened.error().description().toStdString();
    NativeWorkspaceView* window = *opened;
    window->setInteractive(false);
    CarouselProjectDocument& document = window->document();
    EXPECT_EQ(document.filePath(), link);
    EXPECT_EQ(document.packagePath(), target);
    EXPECT_EQ(document.displayName(), u"Trip link");

    for (const QString& title : {QStringLiteral("Lisbon"), QStringLiteral("Porto")}) {
        SCOPED_TRACE(title.toStdString());
        window->editor().setProjectTitle(title);
        ASSERT_TRUE(controller.saveDocument(*window));
        EXPECT_FALSE(document.isModified());
        EXPECT_EQ(savedEnvelope(target).state.project.title, title);
        struct stat info = {};
        ASSERT_EQ(::lstat(QFile::encodeName(link).constData(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
        EXPECT_EQ(document.filePath(), link);
        EXPECT_EQ(document.contents().sourcePackagePath, target);
    }
    EXPECT_EQ(controller.recentDocuments(), QStringList{link});
    EXPECT_EQ(controller.windowForPath(target), window);

    // Saved under another name, the document lives there alone.
    const QString other = root.filePath("Other.brelvo");
    ASSERT_TRUE(document.saveTo(other).hasValue());
    EXPECT_EQ(document.filePath(), other);
    EXPECT_EQ(document.packagePath(), other);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(savedEnvelope(target).state.project.title, u"Porto");
}

// Saved as a name that is itself a link, a document is written where the link leads, as the
// replace question says; a link to nowhere yet is followed to the name it gives, and a loop of
// links is refused with nothing written.
TEST(CarouselProjectDocument, SavingAsANameThatIsALinkWritesThroughIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath("Synced"));
    const QString target = root.filePath("Synced/Trip.brelvo");
    {
        CarouselProjectDocument old;
        retitle(old, QStringLiteral("Old"));
        ASSERT_TRUE(old.saveTo(target).hasValue());
    }
    const auto link = [&](const char* name, const char* to) {
        const QString path = root.filePath(QString::fromUtf8(name));
        EXPECT_EQ(::symlink(to, QFile::encodeName(path).constData()), 0);
        return path;
    };
    const auto isLink = [](const QString& path) {
        struct stat info = {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
    };
    const QString toTrip = link("Trip.brelvo", "Synced/Trip.brelvo");
    const QString chained = link("Chained.brelvo", "Trip.brelvo");
    const QString dangling = link("Later.brelvo", "Synced/Later.brelvo");
    const QString loop = link("Loop.brelvo", "Loop.brelvo");

    CarouselProjectDocument document;
    for (const QString& name : {toTrip, chained}) {
        SCOPED_TRACE(name.toStdString());
        retitle(document, QFileInfo(name).completeBaseName());
        ASSERT_TRUE(document.saveTo(name).hasValue());
        EXPECT_EQ(savedEnvelope(target).state.project.title, QFileInfo(name).completeBaseName());
        EXPECT_TRUE(isLink(name));
        EXPECT_EQ(document.filePath(), name);
        EXPECT_EQ(document.packagePath(), target);
        EXPECT_FALSE(document.isModified());
    }

    retitle(document, QStringLiteral("Later"));
    ASSERT_TRUE(document.saveTo(dangling).hasValue());
    EXPECT_TRUE(isLink(dangling));
    EXPECT_EQ(savedEnvelope(root.filePath("Synced/Later.brelvo")).state.project.title, u"Later");

    retitle(document, QStringLiteral("Looped"));
    const auto looped = document.saveTo(loop);
    ASSERT_FALSE(looped.hasValue());
    EXPECT_FALSE(looped.error().description().isEmpty());
    EXPECT_TRUE(isLink(loop));
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.filePath(), dangling);
}
