// Saves that link the media a package already holds, and saves under another name that must not.
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "model/ProjectPackageDocument.h"
#include "tests/model/PackageDocumentFixtures.h"

using namespace PackageDocumentFixtures;

namespace {

struct stat statusOf(const QString& path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Same-sized other bytes written into the file itself, its modification time put back, as a
// tool that edits in place and keeps times would leave it.
void overwriteInPlaceKeepingTheTime(const QString& path)
{
    const struct stat before = statusOf(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const QByteArray other(before.st_size, 'x');
    ASSERT_EQ(::write(fd, other.constData(), other.size()), other.size());
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

} // namespace

// A save links the media the package already holds unchanged, and writes the others: changed
// in the document, changed on disk even with the time put back, gone from the package, or on
// another file system. A later change never goes into a file two packages share.
TEST(ProjectPackageDocument, SavingAgainLinksUnchangedMediaAndWritesTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    const QStringList names = {"Assets/originals/a.png", "Assets/originals/b.png",
                               "Assets/originals/c.png", "Assets/giphy/d.gif"};
    ProjectDocumentContents document;
    document.envelope = envelopeWith({managed("a", names[0]), managed("b", names[1]),
                                      managed("c", names[2]), managed("d", names[3])});
    document.managedFiles = {{names[0], kPng},
                             {names[1], ImageFixtures::png(4, 4)},
                             {names[2], ImageFixtures::png(5, 5)},
                             {names[3], kGif}};
    StoredManagedFiles stored;
    ASSERT_TRUE(ProjectPackageDocument::writePackage(document, path, &stored).hasValue());
    ASSERT_EQ(stored.keys(), document.managedFiles.keys());
    const auto inode = [&](const QString& package, const QString& name) {
        return statusOf(package + u'/' + name).st_ino;
    };
    EXPECT_EQ(stored.value(names[0]).inode, inode(path, names[0]));
    document.sourcePackagePath = path;
    document.storedFiles = stored;

    const ino_t firstInodes[] = {inode(path, names[0]), inode(path, names[1]),
                                 inode(path, names[2]), inode(path, names[3])};
    const QByteArray changed = ImageFixtures::png(7, 7);
    document.managedFiles.insert(names[1], changed);
    overwriteInPlaceKeepingTheTime(path + u'/' + names[2]);
    ASSERT_TRUE(QFile::remove(path + u'/' + names[3]));
    StoredManagedFiles again;
    ASSERT_TRUE(ProjectPackageDocument::writePackage(document, path, &again).hasValue());
    EXPECT_EQ(inode(path, names[0]), firstInodes[0]);
    EXPECT_EQ(statusOf(path + u'/' + names[0]).st_nlink, 1u); // the old package is gone
    EXPECT_NE(inode(path, names[1]), firstInodes[1]);
    EXPECT_NE(inode(path, names[2]), firstInodes[2]);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(readFile(path + u'/' + name), document.managedFiles.value(name));
        EXPECT_EQ(again.value(name).inode, inode(path, name));
        EXPECT_EQ(again.value(name).bytes, document.managedFiles.value(name));
    }

    // A package as opened links as well when saved in place.
    const auto opened = ProjectPackageDocument::read(path);
    ASSERT_TRUE(opened.hasValue());
    QStringList sortedNames = names;
    sortedNames.sort();
    EXPECT_EQ(opened->storedFiles.keys(), sortedNames);
    ASSERT_TRUE(ProjectPackageDocument::writePackage(*opened, path).hasValue());
    EXPECT_EQ(inode(path, names[0]), firstInodes[0]);

    // Where nothing can be linked, every file is written.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/brelvo-test-XXXXXX"));
    if (elsewhere.isValid() && statusOf(elsewhere.path()).st_dev != statusOf(path).st_dev) {
        const QString other = elsewhere.filePath("P.brelvo");
        ASSERT_TRUE(ProjectPackageDocument::writePackage(*opened, other).hasValue());
        for (const QString& name : names)
            EXPECT_EQ(readFile(other + u'/' + name), opened->managedFiles.value(name));
    }
}

// Every regular file below a folder, by path, with its status.
QMap<QString, struct stat> regularFilesBelow(const QString& root)
{
    QMap<QString, struct stat> found;
    for (const QString& entry : filesBelow(root)) {
        const struct stat info = statusOf(root + u'/' + entry);
        if (S_ISREG(info.st_mode))
            found.insert(entry, info);
    }
    return found;
}

// Saved under another name, as opened or as last saved, a package shares no file with the one
// it came from, so a program that writes a photo of one in place leaves the other as it was;
// the copy's own later saves link its files again.
TEST(ProjectPackageDocument, SavedElsewhereSharesNoFileWithTheOriginal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    const QStringList names = {"Assets/originals/a.png", "Assets/originals/b.png"};
    const QString folder = "Assets/originals/folder.png"; // unreadable, carried as it is
    writePackageByHand(
        path, envelopeWith({managed("a", names[0]), managed("b", names[1]), managed("f", folder)}),
        {{names[0], kPng}, {names[1], ImageFixtures::png(4, 4)}, {folder + "/inside.bin", "kept"}});
    const auto opened = ProjectPackageDocument::read(path);
    ASSERT_TRUE(opened.hasValue());
    ProjectDocumentContents saved = *opened;
    StoredManagedFiles stored;
    ASSERT_TRUE(ProjectPackageDocument::writePackage(saved, path, &stored).hasValue());
    saved.storedFiles = stored;

    const struct
    {
        const char* name;
        const ProjectDocumentContents* document;
    } cases[] = {{"as opened", &*opened}, {"as last saved", &saved}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = dir.filePath(QStringLiteral("Copy %1.brelvo").arg(c.name));
        StoredManagedFiles copied;
        ASSERT_TRUE(ProjectPackageDocument::writePackage(*c.document, copy, &copied).hasValue());
        const auto original = regularFilesBelow(path);
        const auto copiedFiles = regularFilesBelow(copy);
        ASSERT_EQ(copiedFiles.keys(), original.keys());
        EXPECT_EQ(copiedFiles.size(), 4); // project.json, two photos, the carried file
        for (const auto& files : {original, copiedFiles}) {
            for (auto it = files.cbegin(); it != files.cend(); ++it)
                EXPECT_EQ(it->st_nlink, 1u) << it.key().toStdString();
        }

        const QByteArray before = readFile(path + u'/' + names[0]);
        QFile inPlace(copy + u'/' + names[0]);
        ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite)); // the same file, truncated and written
        inPlace.resize(0);
        inPlace.write(ImageFixtures::png(9, 9));
        inPlace.close();
        QFile carriedInPlace(copy + u'/' + folder + "/inside.bin");
        ASSERT_TRUE(carriedInPlace.open(QIODevice::ReadWrite));
        carriedInPlace.write("KEPT");
        carriedInPlace.close();
        EXPECT_EQ(readFile(path + u'/' + names[0]), before);
        EXPECT_EQ(readFile(path + u'/' + folder + "/inside.bin"), "kept");
        EXPECT_EQ(statusOf(path + u'/' + names[0]).st_ino, original.value(names[0]).st_ino);

        // The copy's next save replaces the copy, and links what is unchanged there.
        ProjectDocumentContents copyDocument = *c.document;
        copyDocument.sourcePackagePath = copy;
        copyDocument.storedFiles = copied;
        ASSERT_TRUE(ProjectPackageDocument::writePackage(copyDocument, copy).hasValue());
        EXPECT_EQ(statusOf(copy + u'/' + names[1]).st_ino, copiedFiles.value(names[1]).st_ino);
        EXPECT_EQ(readFile(copy + u'/' + names[0]), opened->managedFiles.value(names[0]));
        EXPECT_EQ(readFile(path + u'/' + names[1]), opened->managedFiles.value(names[1]));
    }
}

// Saves killed at any moment, linking most files and writing one, leave a whole package: every
// file there with one of its versions, and the next open and save go on from it.
TEST(ProjectPackageDocument, KilledSavesThatLinkLeaveAWholePackage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    ProjectDocumentContents document;
    QList<Asset> assets;
    for (int i = 0; i < 120; ++i) {
        const QString name = QStringLiteral("Assets/originals/p%1.png").arg(i);
        assets.append(managed(QStringLiteral("p%1").arg(i), name));
        document.managedFiles.insert(name, ImageFixtures::png(1 + i % 12, 1 + i / 12));
    }
    const QString moving = QStringLiteral("Assets/originals/p0.png");
    const QByteArray versions[] = {kPng, ImageFixtures::png(30, 30) + QByteArray(1 << 20, '\0')};
    document.envelope = envelopeWith(assets);
    document.managedFiles.insert(moving, versions[0]);
    StoredManagedFiles stored;
    ASSERT_TRUE(ProjectPackageDocument::writePackage(document, path, &stored).hasValue());
    document.sourcePackagePath = QFileInfo(path).absoluteFilePath();
    document.storedFiles = stored;

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int save = 1;; ++save) {
                document.managedFiles.insert(moving, versions[save % 2]);
                StoredManagedFiles written;
                if (ProjectPackageDocument::writePackage(document, path, &written))
                    document.storedFiles = std::move(written);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto opened = ProjectPackageDocument::read(path);
        ASSERT_TRUE(opened.hasValue());
        for (const ManagedFileWarning& warning : opened->warnings)
            EXPECT_EQ(warning.reason, ManagedFileWarning::Reason::rejected)
                << warning.path.toStdString();
        ASSERT_EQ(opened->managedFiles.size() + opened->retainedFiles.size(), 120);
        for (auto it = document.managedFiles.cbegin(); it != document.managedFiles.cend(); ++it) {
            const QByteArray found =
                opened->managedFiles.value(it.key(), opened->retainedFiles.value(it.key()));
            if (it.key() == moving)
                EXPECT_TRUE(found == versions[0] || found == versions[1]);
            else
                EXPECT_EQ(found, it.value()) << it.key().toStdString();
        }
        ASSERT_TRUE(ProjectPackageDocument::writePackage(*opened, path, &stored).hasValue());
        document.storedFiles = stored;
        document.managedFiles.insert(
            moving, opened->managedFiles.value(moving, opened->retainedFiles.value(moving)));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"P.brelvo"}));
}
