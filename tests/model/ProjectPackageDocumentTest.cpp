/*
 * Checks on a real disk how project documents are saved as package folders and opened again. Most
 * tests build a document in memory or lay out a package by hand, pass it through `writePackage`
 * and `read`, and then compare directory listings and file bytes, so stray or lost files show up
 * as well as wrong contents. The last two tests cover the split open:
 * `readPackageOpeningSlideFirst` returns contents plus a pending list, `readPendingMedia` loads
 * that list, and `addPendingMedia` merges the result. Every test works in its own `QTemporaryDir`,
 * but some also change process-wide state such as the file-size limit, the Qt message handler and
 * the logging rules. The code relies on POSIX calls for `fork`, `flock` and resource limits.
 */
#include "model/ProjectPackageDocument.h"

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

#include "tests/model/PackageDocumentFixtures.h"

using namespace PackageDocumentFixtures;

// Three embedded assets cover the naming rules in one save: one without a file name, one from a
// provider, and one whose file name collides with the first. The package is then read, saved to a
// second path and read again, to show that managed files survive a further round trip.
TEST(ProjectPackageDocument, RoundTripMovesEmbeddedMediaIntoTheWrittenPackage)
{
    QTemporaryDir dir;
    // No file name is given, so the written name comes from the id plus the image type: `photo-1`
    // becomes `photo-1.png`.
    Asset photo =
        Asset::make("photo-1", AssetSource::embeddedDataURL(dataURL(kPng)), MediaType::image);
    Asset sticker = Asset::make("g", AssetSource::embeddedDataURL(dataURL(kGif)), MediaType::image,
                                QStringLiteral("wave.gif"));
    // The giphy provider is what sends this file to `Assets/giphy/`; the other two assets carry no
    // provider metadata and land in `Assets/originals/`.
    sticker.providerMetadata = StockPhotoMetadata{
        StockProvider::giphy, QStringLiteral("p"), QStringLiteral("a"), {}, {}, {}};
    // This asks for the name that `photo` already gets from its id. The second taker receives a
    // number, so the file is written as `photo-1-2.png` and neither image overwrites the other.
    Asset twin = Asset::make("twin", AssetSource::embeddedDataURL(dataURL(kPng)), MediaType::image,
                             QStringLiteral("photo-1.png"));
    ProjectDocumentContents document;
    document.envelope = envelopeWith({photo, sticker, twin});
    // The copy is taken before the save so that the comparison below can detect a save that
    // rewrites asset sources in the caller's document.
    const ProjectDocumentContents before = document;

    const QString path = dir.filePath("Carousel.brelvo");
    ASSERT_TRUE(ProjectPackageDocument::writePackage(document, path).hasValue());
    EXPECT_EQ(document, before); // the open document keeps its data URLs

    EXPECT_EQ(filesBelow(path),
              QStringList({"Assets/", "Assets/giphy/", "Assets/giphy/wave.gif", "Assets/originals/",
                           "Assets/originals/photo-1-2.png", "Assets/originals/photo-1.png",
                           "RenderCache/", "project.json"}));
    EXPECT_EQ(readFile(path + "/Assets/originals/photo-1.png"), kPng);
    // Lists the parent folder too: the package and its own entries must be the only things there,
    // so a staging folder left beside it would fail the check.
    EXPECT_EQ(
        filesBelow(dir.path()), QStringList({"Carousel.brelvo/"}) + [&] {
            QStringList inner;
            for (const QString& entry : filesBelow(path))
                inner.append("Carousel.brelvo/" + entry);
            return inner;
        }());

    const auto read = ProjectPackageDocument::read(path);
    ASSERT_TRUE(read.hasValue()) << read.error().description().toStdString();
    const QList<Asset>& assets = read->envelope.state.project.assets;
    // On disk the data URLs have turned into relative managed paths, while the order of the assets
    // stays the same. The index checks below depend on that order.
    EXPECT_EQ(assets[0].source, AssetSource::managedFile("Assets/originals/photo-1.png"));
    EXPECT_EQ(assets[1].source, AssetSource::managedFile("Assets/giphy/wave.gif"));
    EXPECT_EQ(assets[2].source, AssetSource::managedFile("Assets/originals/photo-1-2.png"));
    EXPECT_EQ(assets[0].width, std::nullopt); // sizes are taken from managed files on saving
    EXPECT_EQ(read->managedFiles.size(), 3);
    EXPECT_EQ(read->managedFiles.value("Assets/giphy/wave.gif"), kGif);
    EXPECT_TRUE(read->warnings.isEmpty());

    // Saving what was read writes the same package again.
    const QString copy = dir.filePath("Copy.brelvo");
    ASSERT_TRUE(ProjectPackageDocument::writePackage(*read, copy).hasValue());
    const auto reread = ProjectPackageDocument::read(copy);
    ASSERT_TRUE(reread.hasValue());
    EXPECT_EQ(reread->managedFiles, read->managedFiles);
    // The first save had only data URLs and stored no size. This second save started from managed
    // files, so it could measure the PNG and store 20 by 10.
    EXPECT_EQ(reread->envelope.state.project.assets[0].width, 20);
    EXPECT_EQ(reread->envelope.state.project.assets[0].height, 10);
    EXPECT_EQ(reread->envelope.state.project.assets[2].source, assets[2].source);
}

// Loading is driven by the asset list and not by what lies in the folder. A save then writes the
// package anew from the document, so files that no asset names disappear even when saving in
// place.
TEST(ProjectPackageDocument, UnreferencedFilesAreNotLoadedAndNotWrittenAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    // One file is referenced, one sits unreferenced in the same folder, and one sits in a folder
    // that no asset mentions. This separates a check per file from a check per folder.
    writePackageByHand(path, envelopeWith({managed("a", "Assets/originals/a.png")}),
                       {{"Assets/originals/a.png", kPng},
                        {"Assets/originals/unused.png", kPng},
                        {"Assets/stray/b.png", kPng}});
    writeFile(path + "/notes.txt", "ignored");

    const auto read = ProjectPackageDocument::read(path);
    ASSERT_TRUE(read.hasValue());
    EXPECT_EQ(read->managedFiles, ManagedFileMap({{"Assets/originals/a.png", kPng}}));

    ASSERT_TRUE(ProjectPackageDocument::writePackage(*read, path).hasValue());
    EXPECT_EQ(filesBelow(path),
              QStringList({"Assets/", "Assets/originals/", "Assets/originals/a.png", "RenderCache/",
                           "project.json"}));
}

// A missing media file is a warning and not an error. The save still creates the standard folders,
// and the asset that points to the missing file must keep its reference.
TEST(ProjectPackageDocument, PackageWithoutAssetsFolderOpensAndSavesAnEmptyOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    writePackageByHand(path, envelopeWith({managed("a", "Assets/originals/a.png")}));

    const auto read = ProjectPackageDocument::read(path);
    ASSERT_TRUE(read.hasValue());
    EXPECT_TRUE(read->managedFiles.isEmpty());
    ASSERT_EQ(read->warnings.size(), 1);
    EXPECT_EQ(read->warnings[0].reason, ManagedFileWarning::Reason::missing);

    ASSERT_TRUE(ProjectPackageDocument::writePackage(*read, path).hasValue());
    EXPECT_EQ(filesBelow(path), QStringList({"Assets/", "RenderCache/", "project.json"}));
    // Decodes the written JSON directly, without the package reader, to show that the save did not
    // drop or alter the asset whose file is missing.
    EXPECT_EQ(ProjectCodec().decode(readFile(path + "/project.json"))->state.project.assets,
              read->envelope.state.project.assets);
}

// Separates three kinds of failure: a package without a usable `project.json` is corrupt, a path
// where nothing exists is not found, and a readable file with the wrong content is a coding error.
TEST(ProjectPackageDocument, UnreadablePackagesFailWithTheCorruptFileError)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("real.json");
    // The link target holds a valid encoded project, so when the linked package below fails, the
    // link itself is the reason and not the content behind it.
    writeFile(target, *ProjectCodec().encode(envelopeWith({})));

    const QString empty = dir.filePath("empty.brelvo");
    QDir().mkpath(empty);
    const QString noProject = dir.filePath("noproject.brelvo");
    writeFile(noProject + "/Assets/a.png", kPng);
    const QString folderProject = dir.filePath("folder.brelvo");
    // Makes `project.json` a folder, so a check that the name merely exists would not be enough to
    // reject this package.
    QDir().mkpath(folderProject + "/project.json");
    const QString linkedProject = dir.filePath("linked.brelvo");
    QDir().mkpath(linkedProject);
    ASSERT_TRUE(QFile::link(target, linkedProject + "/project.json"));

    for (const QString& path : {empty, noProject, folderProject, linkedProject}) {
        SCOPED_TRACE(path.toStdString());
        const auto read = ProjectPackageDocument::read(path);
        ASSERT_FALSE(read.hasValue());
        // `storageError` is optional, so its presence is asserted before the lines below
        // dereference it.
        ASSERT_TRUE(read.error().storageError.has_value());
        EXPECT_EQ(read.error().storageError->reason, ProjectStorageError::Reason::corruptFile);
        EXPECT_EQ(read.error().description(), kCorruptText);
    }

    // Nothing there says so, with the path.
    for (const QString& path : {dir.filePath("absent"), dir.filePath("absent/deeper.json")}) {
        // The second path has a missing parent as well. It must give the same reason and name the
        // full path that was asked for, not the first part that is missing.
        const auto read = ProjectPackageDocument::read(path);
        ASSERT_FALSE(read.hasValue());
        EXPECT_EQ(read.error().storageError->reason, ProjectStorageError::Reason::fileNotFound);
        EXPECT_EQ(read.error().description(),
                  QStringLiteral("The file \u201c%1\u201d doesn\u2019t exist.").arg(path));
    }

    // This is valid JSON but not a valid project, so it gets past the storage checks and fails in
    // decoding.
    writeFile(dir.filePath("bad.brelvo/project.json"), "{\"app\": 1}");
    const auto bad = ProjectPackageDocument::read(dir.filePath("bad.brelvo"));
    ASSERT_FALSE(bad.hasValue());
    EXPECT_EQ(bad.error().reason, ProjectDocumentError::Reason::coding);
}

// A plain JSON file is accepted in place of a package folder. The envelope must come back
// unchanged, so the embedded image stays a data URL and nothing is moved to managed files.
TEST(ProjectPackageDocument, FlatJsonFileOpensWithoutManagedFiles)
{
    QTemporaryDir dir;
    const ProjectEnvelope envelope = envelopeWith(
        {Asset::make("e", AssetSource::embeddedDataURL(dataURL(kPng)), MediaType::image)});
    writeFile(dir.filePath("project.json"), *ProjectCodec().encode(envelope));

    const auto read = ProjectPackageDocument::read(dir.filePath("project.json"));
    ASSERT_TRUE(read.hasValue());
    EXPECT_EQ(read->envelope, envelope);
    EXPECT_TRUE(read->managedFiles.isEmpty());
    EXPECT_TRUE(read->warnings.isEmpty());
}

// Covers a link in both positions: as the media file itself, and as a folder on the way to it. The
// targets exist and can be read, so the `unreadable` warnings come from refusing links and not
// from a failed read.
TEST(ProjectPackageDocument, SymbolicLinksInsideAPackageAreNotFollowed)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("outside/secret.png"), kPng);
    const QString path = dir.filePath("P.brelvo");
    writePackageByHand(path, envelopeWith({managed("file", "Assets/originals/link.png"),
                                           managed("folder", "Assets/linked/secret.png")}));
    // `QFile::link` does not create parent folders, so the folder that will hold the first link
    // has to exist beforehand.
    QDir().mkpath(path + "/Assets/originals");
    ASSERT_TRUE(
        QFile::link(dir.filePath("outside/secret.png"), path + "/Assets/originals/link.png"));
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), path + "/Assets/linked"));

    const auto read = ProjectPackageDocument::read(path);
    ASSERT_TRUE(read.hasValue());
    EXPECT_TRUE(read->managedFiles.isEmpty());
    // The bytes behind a link must not enter the document by way of the retained files either,
    // since a later save could then write them into the package as an ordinary file.
    EXPECT_TRUE(read->retainedFiles.isEmpty());
    ASSERT_EQ(read->warnings.size(), 2);
    for (const ManagedFileWarning& warning : read->warnings)
        EXPECT_EQ(warning.reason, ManagedFileWarning::Reason::unreadable);

    // Saving keeps the links as links, and never touches what they point to.
    ASSERT_TRUE(ProjectPackageDocument::writePackage(*read, path).hasValue());
    // Checks the target first and then the links: a save that wrote or deleted through a link
    // would change the outside file, and one that copied the content would leave no link target to
    // report.
    EXPECT_EQ(readFile(dir.filePath("outside/secret.png")), kPng);
    EXPECT_EQ(QFileInfo(path + "/Assets/originals/link.png").symLinkTarget(),
              dir.filePath("outside/secret.png"));
    EXPECT_EQ(QFileInfo(path + "/Assets/linked").symLinkTarget(), dir.filePath("outside"));
}

// A media folder that is a link stays that link; new media that would have to go into it fail
// the save, naming the folder, and leave the old package as it was.
TEST(ProjectPackageDocument, LinkedMediaFoldersAreCarriedOrTheSaveFails)
{
    // The two passes put the link at different depths. With `Assets` linked, the whole media tree
    // lies behind it; with `Assets/originals` linked, `Assets` is a real folder that the save has
    // to rebuild around the link.
    for (const QString& linked : {QStringLiteral("Assets"), QStringLiteral("Assets/originals")}) {
        SCOPED_TRACE(linked.toStdString());
        QTemporaryDir dir;
        const QString target = dir.filePath("shared");
        // The shared folder is laid out so that `Assets/originals/a.png` resolves to a real file
        // in both passes: `shared/originals/a.png` when `Assets` is the link, `shared/a.png` when
        // `Assets/originals` is.
        writeFile(target + (linked == u"Assets" ? "/originals/a.png" : "/a.png"), kPng);
        const QString path = dir.filePath("P.brelvo");
        writePackageByHand(path, envelopeWith({managed("a", "Assets/originals/a.png")}));
        // Creates only the parent of the link: the package folder for `Assets`, or `Assets` for
        // `Assets/originals`. Creating the last part too would occupy the name and make the link
        // fail.
        QDir().mkpath(QFileInfo(path + u'/' + linked).absolutePath());
        ASSERT_TRUE(QFile::link(target, path + u'/' + linked));

        const auto read = ProjectPackageDocument::read(path);
        ASSERT_TRUE(read.hasValue());
        // What is carried unread is said in the storage category once it is switched on.
        static QStringList logged;
        // The list is static and so outlives a pass of the loop; without clearing it, the second
        // pass would count the message of the first.
        logged.clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture anything. It can
        // still reach `logged` because that variable is static.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                logged.append(QString::fromUtf8(context.category) + u' ' + message);
            });
        QLoggingCategory::setFilterRules(QStringLiteral("com.brelvo.Brelvo.Storage.info=true"));
        ASSERT_TRUE(ProjectPackageDocument::writePackage(*read, path).hasValue());
        // Rules and handler are global to the process. Both are put back before the first
        // assertion that could leave the test, so later tests do not log into this list.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.first().startsWith(u"com.brelvo.Brelvo.Storage Carrying unread"));
        EXPECT_TRUE(logged.first().contains(linked));
        EXPECT_EQ(QFileInfo(path + u'/' + linked).symLinkTarget(), target);
        EXPECT_EQ(readFile(path + "/Assets/originals/a.png"), kPng);
        // Opening the saved package gives the same warnings as before, which shows that carrying
        // the link neither repaired nor worsened the state of the document.
        EXPECT_EQ(ProjectPackageDocument::read(path)->warnings, read->warnings);

        ProjectDocumentContents edited = *read;
        // The new asset has no provider, so its file belongs in `Assets/originals/b.png`. In both
        // passes that location lies behind the link.
        edited.envelope.state.project.assets.append(Asset::make(
            "new", AssetSource::embeddedDataURL(dataURL(kPng)), MediaType::image, "b.png"));
        const QStringList before = filesBelow(dir.path());
        const QByteArray projectBefore = readFile(path + "/project.json");
        const auto written = ProjectPackageDocument::writePackage(edited, path);
        ASSERT_FALSE(written.hasValue());
        EXPECT_EQ(written.error().storageError->reason,
                  ProjectStorageError::Reason::linkedMediaFolder);
        EXPECT_TRUE(written.error().description().contains(u'\u201c' + linked + u'\u201d'));
        // `shared` is inside the listed folder, so this also catches a `b.png` written through the
        // link, besides leftovers next to the package.
        EXPECT_EQ(filesBelow(dir.path()), before);
        EXPECT_EQ(readFile(path + "/project.json"), projectBefore);
        EXPECT_EQ(QFileInfo(path + u'/' + linked).symLinkTarget(), target);
    }
}

// Media that could not be read at all are carried through a save as they are on disk, until
// the document stops naming them.
TEST(ProjectPackageDocument, SavingCarriesUnreadableMediaUntilNoLongerReferenced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    const QString huge = "Assets/originals/huge.mov";
    const QString folder = "Assets/originals/folder.png";
    // Two references cannot be loaded for different reasons: `huge.mov` will exceed the size
    // limit, and `folder.png` is really a folder with a file inside. The third is ordinary and
    // shows that normal media are saved alongside them.
    writePackageByHand(path,
                       envelopeWith({managed("huge", huge), managed("folder", folder),
                                     managed("ok", "Assets/originals/ok.png")}),
                       {{"Assets/originals/ok.png", kPng}, {folder + "/inside.bin", "kept"}});
    // Sparse, so the test stays cheap while the file is too large to hold in memory.
    QFile big(path + u'/' + huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("head");
    // Four bytes are written and the file is then extended to 4096 bytes above the limit, which
    // puts it clearly past what a document may retain in memory.
    ASSERT_TRUE(big.resize(ProjectPackageStorage::kMaxRetainedFileBytes + 4096));
    big.close();

    const auto read = ProjectPackageDocument::read(path);
    ASSERT_TRUE(read.hasValue());
    ASSERT_EQ(read->warnings.size(), 2);
    for (const ManagedFileWarning& warning : read->warnings)
        EXPECT_EQ(warning.reason, ManagedFileWarning::Reason::unreadable);

    const QString copy = dir.filePath("Copy.brelvo");
    // Saves the same `read` value twice, first in place and then elsewhere. The large file's bytes
    // are not held in memory, so the second pass has to fetch them from the package at `path`,
    // which the first pass has just rewritten.
    for (const QString& destination : {path, copy}) {
        SCOPED_TRACE(destination.toStdString());
        ASSERT_TRUE(ProjectPackageDocument::writePackage(*read, destination).hasValue());
        EXPECT_EQ(QFileInfo(destination + u'/' + huge).size(),
                  ProjectPackageStorage::kMaxRetainedFileBytes + 4096);
        EXPECT_EQ(readFile(destination + u'/' + folder + "/inside.bin"), "kept");
        EXPECT_EQ(readFile(destination + "/Assets/originals/ok.png"), kPng);
    }

    ProjectDocumentContents edited = *read;
    // Drops the references to the large file and the folder but leaves their warnings in the
    // document. The asset list, and not the warnings, must decide what is carried, so both have to
    // be gone after the save.
    edited.envelope.state.project.assets.removeIf(
        [](const Asset& asset) { return asset.id != u"ok"; });
    ASSERT_TRUE(ProjectPackageDocument::writePackage(edited, path).hasValue());
    EXPECT_EQ(filesBelow(path + "/Assets"), QStringList({"originals/", "originals/ok.png"}));
}

// A referenced file the policy refuses is kept byte for byte; a missing one is reported.
TEST(ProjectPackageDocument, SavingKeepsReferencedMediaThatDidNotLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    // The length is given explicitly because the first byte is zero and a constructor that
    // measures the string would stop there. The 21 bytes are the 20 written ones plus the
    // terminating zero of the literal.
    const QByteArray odd("\x00\x01 not a known image", 21);
    writePackageByHand(path,
                       envelopeWith({managed("odd", "Assets/originals/odd.heic"),
                                     managed("gone", "Assets/originals/gone.png"),
                                     managed("ok", "Assets/originals/ok.png")}),
                       {{"Assets/originals/odd.heic", odd}, {"Assets/originals/ok.png", kPng}});

    const auto read = ProjectPackageDocument::read(path);
    ASSERT_TRUE(read.hasValue());
    // Loaded and refused files are kept in separate maps: `managedFiles` holds what passed the
    // policy, while `retainedFiles` holds raw bytes whose only use here is to be written back.
    EXPECT_EQ(read->managedFiles.keys(), QStringList({"Assets/originals/ok.png"}));
    EXPECT_EQ(read->retainedFiles, ManagedFileMap({{"Assets/originals/odd.heic", odd}}));
    ASSERT_EQ(read->warnings.size(), 2);
    // The warnings do not follow the asset list, where `odd` comes before `gone`. The index checks
    // rely on the missing file being first, which matches the order of the paths.
    EXPECT_EQ(read->warnings[0].reason, ManagedFileWarning::Reason::missing);
    EXPECT_EQ(read->warnings[0].path, u"Assets/originals/gone.png");
    EXPECT_EQ(read->warnings[1].reason, ManagedFileWarning::Reason::rejected);
    EXPECT_EQ(read->warnings[1].path, u"Assets/originals/odd.heic");
    EXPECT_EQ(read->warnings[0].description(),
              QStringLiteral("The media file \u201cAssets/originals/gone.png\u201d is missing "
                             "from the project."));

    // A new file named like the missing one must not take its place either.
    ProjectDocumentContents edited = *read;
    // The missing path is still referenced by the asset `gone`. If the new image took that name,
    // the old asset would suddenly show the wrong picture, so the name counts as used and the new
    // file becomes `gone-2.png`.
    edited.envelope.state.project.assets.append(
        Asset::make("new", AssetSource::embeddedDataURL(dataURL(kPng)), MediaType::image,
                    QStringLiteral("gone.png")));
    ASSERT_TRUE(ProjectPackageDocument::writePackage(edited, path).hasValue());
    EXPECT_EQ(readFile(path + "/Assets/originals/odd.heic"), odd);
    EXPECT_EQ(readFile(path + "/Assets/originals/ok.png"), kPng);
    EXPECT_FALSE(QFile::exists(path + "/Assets/originals/gone.png"));
    EXPECT_EQ(readFile(path + "/Assets/originals/gone-2.png"), kPng);
}

// Forces a write error in the middle of a save, checks that the old package is intact, and then
// repeats the same save without the limit. The success of the second attempt shows that the limit
// alone caused the failure.
TEST(ProjectPackageDocument, FailedSaveLeavesTheOldPackageAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    writePackageByHand(path, envelopeWith({managed("a", "Assets/originals/a.png")}),
                       {{"Assets/originals/a.png", kPng}});
    const QStringList before = filesBelow(dir.path());
    const QByteArray projectBefore = readFile(path + "/project.json");

    // A file-size limit makes the write of the large media file fail half way, like a full disk.
    ProjectDocumentContents document;
    document.envelope = envelopeWith(
        {managed("a", "Assets/originals/a.png"), managed("big", "Assets/originals/big.png")});
    // The padding makes `big.png` more than 65536 bytes long, above the limit of 32768 set below,
    // so its write cannot complete.
    document.managedFiles = {{"Assets/originals/a.png", kPng},
                             {"Assets/originals/big.png", kPng + QByteArray(64 * 1024, '\0')}};
    // By default, going over the file-size limit raises a signal that ends the process. With the
    // signal ignored, the write call returns an error instead, which is what the save has to
    // handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit original = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    limited.rlim_cur = 32 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is stored and the limit restored before anything is asserted; a failed assertion
    // returns from the test and would otherwise leave the limit active for the tests after it.
    const auto written = ProjectPackageDocument::writePackage(document, path);
    ::setrlimit(RLIMIT_FSIZE, &original);

    ASSERT_FALSE(written.hasValue());
    EXPECT_EQ(written.error().storageError->reason, ProjectStorageError::Reason::writeFailed);
    EXPECT_EQ(filesBelow(dir.path()), before); // no staging folder left behind either
    EXPECT_EQ(readFile(path + "/project.json"), projectBefore);

    ASSERT_TRUE(ProjectPackageDocument::writePackage(document, path).hasValue());
    // The map is sorted by path, so `last()` is `big.png`, which comes after `a.png`.
    EXPECT_EQ(readFile(path + "/Assets/originals/big.png"), document.managedFiles.last());
    // Hidden entries are included because staging folders have names that start with a dot and
    // would otherwise go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"P.brelvo"}));
}

// A save killed half way leaves its staging folder behind; the next save of the document
// removes it, but never one that a live save still holds locked.
TEST(ProjectPackageDocument, NextSaveRemovesWhatAKilledSaveLeftBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    ProjectDocumentContents document;
    document.envelope = envelopeWith({managed("big", "Assets/originals/big.png")});
    // `48 << 20` is 50331648 bytes, or 48 MiB. The size makes a save last long enough for the
    // parent process to see its staging folder and kill it part way.
    document.managedFiles = {{"Assets/originals/big.png", kPng + QByteArray(48 << 20, '\0')}};
    ASSERT_TRUE(ProjectPackageDocument::writePackage(document, path).hasValue());
    // Returns everything beside the package itself, including hidden entries and, through
    // `QDir::System`, links whose target is gone. It reads the folder anew on each call, so it can
    // be used for polling.
    const auto siblings = [&] {
        QStringList names =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        names.removeAll("P.brelvo");
        return names;
    };

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child saves over and over and leaves this loop only by being killed, so it cannot run on
    // into the assertions or into other tests.
    if (child == 0) {
        for (;;)
            (void)ProjectPackageDocument::writePackage(document, path);
    }
    // Waits until a sibling appears, checking about once a millisecond. The 20 second deadline
    // keeps the test from hanging if no staging folder shows up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (siblings().isEmpty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Lets the save run a little further, so that the kill tends to hit while media are being
    // written and not just after the folder was created.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // `waitpid` has returned, so the child is gone and the system has released any lock it held.
    // This confirms that it died from the signal and did not exit by itself.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_FALSE(siblings().isEmpty());

    // A sibling a live save holds is kept; one that is a link goes, but not what it names.
    const QString held = dir.filePath(".P.brelvo.saving-0123456789ab");
    // Imitates the staging folder of another save that is still running. The name follows the
    // pattern that the cleanup looks for, so only the lock can protect it.
    QDir().mkpath(held);
    // `flock` works on an open descriptor, so the folder itself is opened. The lock belongs to
    // this opening of the folder, which is why it also holds against a second opening within the
    // same process, and it lasts until the descriptor is closed.
    const int lock = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    writeFile(dir.filePath("outside/keep.png"), kPng);
    ASSERT_TRUE(
        QFile::link(dir.filePath("outside"), dir.filePath(".P.brelvo.replaced-00ff00ff00ff")));

    ASSERT_TRUE(ProjectPackageDocument::writePackage(document, path).hasValue());
    // The leftover of the killed child and the `.replaced-` link are gone, the locked folder
    // remains, and `outside` is untouched because its name does not fit the pattern.
    EXPECT_EQ(siblings(), QStringList({".P.brelvo.saving-0123456789ab", "outside"}));
    EXPECT_EQ(readFile(dir.filePath("outside/keep.png")), kPng);
    ::close(lock);
    // Closing the descriptor released the lock, so the same folder now counts as abandoned and
    // this save removes it.
    ASSERT_TRUE(ProjectPackageDocument::writePackage(document, path).hasValue());
    EXPECT_EQ(siblings(), QStringList({"outside"}));
    EXPECT_EQ(readFile(path + "/Assets/originals/big.png"), document.managedFiles.first());
}

// `Assets/originals/x` would have to be a file for one asset and a folder for the other. The
// conflict is found from the paths alone, and the temporary folder must stay empty, without even a
// staging folder.
TEST(ProjectPackageDocument, OverlappingManagedPathsFailBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    ProjectDocumentContents document;
    document.envelope = envelopeWith(
        {managed("a", "Assets/originals/x"), managed("b", "Assets/originals/x/y.png")});
    document.managedFiles = {{"Assets/originals/x", kPng}, {"Assets/originals/x/y.png", kPng}};
    const auto written = ProjectPackageDocument::writePackage(document, dir.filePath("P.brelvo"));
    ASSERT_FALSE(written.hasValue());
    EXPECT_EQ(written.error().storageError->reason,
              ProjectStorageError::Reason::conflictingManagedPaths);
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The document breaks a rule of the project format through its `app` value. The error must carry a
// validation error, which tells it apart from other coding failures, and the existing package must
// stay as listed before.
TEST(ProjectPackageDocument, SaveRefusedByTheValidatorWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    writePackageByHand(path, envelopeWith({}));
    const QStringList before = filesBelow(dir.path());
    ProjectDocumentContents document;
    document.envelope = envelopeWith({});
    document.envelope.app = QStringLiteral("other");

    const auto written = ProjectPackageDocument::writePackage(document, path);
    ASSERT_FALSE(written.hasValue());
    ASSERT_TRUE(written.error().codingError.has_value());
    EXPECT_NE(written.error().codingError->validationError(), nullptr);
    EXPECT_EQ(filesBelow(dir.path()), before);
}

// Such a path would open as missing media and lose its file at the next save: the open is
// refused naming it, a save of it is refused too, and the file stays where it is.
TEST(ProjectPackageDocument, NonCanonicalManagedPathsAreRefusedByNameAndKeepTheirFiles)
{
    const QByteArray jpeg = ImageFixtures::jpeg(12, 8);
    // `reference` is the path as the project spells it and `onDisk` is where the file really lies.
    // The cases are a `.` segment, a doubled slash, a folder other than `Assets`, and a leading
    // space; in the other three the file sits at the tidy form of the path.
    const struct
    {
        const char* reference;
        const char* onDisk;
    } cases[] = {
        {"Assets/originals/./photo.jpg", "Assets/originals/photo.jpg"},
        {"Assets//originals/photo.jpg", "Assets/originals/photo.jpg"},
        {"Media/photo.jpg", "Media/photo.jpg"},
        {" Assets/originals/photo.jpg", "Assets/originals/photo.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        QTemporaryDir dir;
        const QString path = dir.filePath("P.brelvo");
        const QString placeholder = QStringLiteral("Assets/originals/placeholder.jpg");
        // The project is first written with a valid placeholder path, which is then replaced in
        // the raw JSON. That yields a file with a path that a save would refuse to write.
        writePackageByHand(path, envelopeWith({managed("photo", placeholder)}),
                           {{QString::fromUtf8(c.onDisk), jpeg}});
        QByteArray json = readFile(path + "/project.json");
        // Guards the replacement below: if the path were encoded in another form, `replace` would
        // change nothing and the test would go on with a valid reference.
        ASSERT_TRUE(json.contains(placeholder.toUtf8()));
        json.replace(placeholder.toUtf8(), c.reference);
        QFile::remove(path + "/project.json");
        writeFile(path + "/project.json", json);
        const QStringList before = filesBelow(dir.path());

        const auto read = ProjectPackageDocument::read(path);
        ASSERT_FALSE(read.hasValue());
        ASSERT_TRUE(read.error().codingError.has_value());
        EXPECT_NE(read.error().codingError->validationError(), nullptr);
        // The message must quote the reference exactly as it was stored, including the leading
        // space in the last case, so that the user can find the entry.
        EXPECT_TRUE(read.error().description().contains(
            QStringLiteral("\u201c%1\u201d").arg(QString::fromUtf8(c.reference))))
            << read.error().description().toStdString();

        // A document holding the path however it got it saves neither in place nor elsewhere.
        ProjectDocumentContents document;
        document.envelope = envelopeWith({managed("photo", QString::fromUtf8(c.reference))});
        document.sourcePackagePath = path;
        // An `unreadable` warning together with a source package is the state in which media are
        // normally carried over from disk. The save must refuse the path even then, and not copy
        // the file or skip it quietly.
        document.warnings = {
            {ManagedFileWarning::Reason::unreadable, QString::fromUtf8(c.reference), {}}};
        for (const QString& destination : {path, dir.filePath("Copy.brelvo")}) {
            const auto written = ProjectPackageDocument::writePackage(document, destination);
            ASSERT_FALSE(written.hasValue());
            ASSERT_TRUE(written.error().codingError.has_value());
        }
        EXPECT_EQ(filesBelow(dir.path()), before);
        EXPECT_EQ(readFile(path + u'/' + QString::fromUtf8(c.onDisk)), jpeg);
    }
}

namespace {

// Builds a slide that shows a single asset, so a test can tell exactly which media file belongs to
// the opening slide.
Slide slideShowing(const QString& id, const QString& assetId)
{
    Slide slide;
    slide.id = id;
    slide.layout = SlideLayout::singleImage;
    slide.assetId = assetId;
    return slide;
}

} // namespace

// Opens the same package in one step and in two, and requires equal results. The four assets cover
// two that load, one the policy refuses and one that is missing, so warnings and retained files
// must also come together correctly.
TEST(ProjectPackageDocument, OpeningSlideFirstThenTheRestReadsWhatAWholeReadReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    const QByteArray odd("\x00\x01 not a known image", 21);
    ProjectEnvelope envelope = envelopeWith({managed("a", "Assets/originals/a.png"),
                                             managed("b", "Assets/originals/b.png"),
                                             managed("odd", "Assets/originals/odd.heic"),
                                             managed("gone", "Assets/originals/gone.png")});
    envelope.state.project.slides = {slideShowing("one", "a"), slideShowing("two", "odd"),
                                     slideShowing("three", "b"), slideShowing("four", "gone")};
    // The second image has a different size from `kPng`, so its bytes differ and a mix-up between
    // the two paths would be noticed. `gone.png` is left out on purpose.
    const ManagedFileMap files = {{"Assets/originals/a.png", kPng},
                                  {"Assets/originals/b.png", ImageFixtures::png(4, 4)},
                                  {"Assets/originals/odd.heic", odd}};

    // Each opening slide: the selected one, an unknown selection (the first slide), none.
    const struct
    {
        std::optional<QString> selected;
        QStringList first;
    } cases[] = {
        {QStringLiteral("three"), {"Assets/originals/b.png"}},
        {QStringLiteral("no-such-slide"), {"Assets/originals/a.png"}},
        {std::nullopt, {"Assets/originals/a.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.value_or("none").toStdString());
        envelope.state.selectedSlideId = c.selected;
        // The selection is stored in the project, so the package is written again for each case
        // before both ways of opening it are compared.
        writePackageByHand(path, envelope, files);
        const auto whole = ProjectPackageDocument::readPackage(path);
        ASSERT_TRUE(whole.hasValue());

        auto opening = ProjectPackageDocument::readPackageOpeningSlideFirst(path);
        ASSERT_TRUE(opening.hasValue());
        EXPECT_EQ(opening->contents.managedFiles.keys(), c.first);
        // One of the four referenced paths is loaded at once, which leaves three pending. The
        // refused and the missing file count among them, since their state is only settled when
        // the pending media are read.
        EXPECT_EQ(opening->pending.paths.size(), 4 - c.first.size());
        ProjectDocumentContents contents = opening->contents;
        ProjectPackageDocument::addPendingMedia(
            ProjectPackageDocument::readPendingMedia(opening->pending), contents);
        // Compares the complete contents and not just the loaded files, so a warning that was lost
        // or doubled by the merge should fail here.
        EXPECT_EQ(contents, *whole);
    }
}

// Between the two steps of opening, the user may already have changed the document. The merge may
// therefore only fill gaps: a path that already has bytes in the document keeps them, although the
// pending read found others on disk.
TEST(ProjectPackageDocument, PendingMediaNeverReplaceFilesTheDocumentGotMeanwhile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    ProjectEnvelope envelope = envelopeWith(
        {managed("a", "Assets/originals/a.png"), managed("b", "Assets/originals/b.png")});
    envelope.state.project.slides = {slideShowing("one", "a"), slideShowing("two", "b")};
    writePackageByHand(path, envelope,
                       {{"Assets/originals/a.png", kPng}, {"Assets/originals/b.png", kPng}});

    auto opening = ProjectPackageDocument::readPackageOpeningSlideFirst(path);
    ASSERT_TRUE(opening.hasValue());
    ProjectDocumentContents contents = opening->contents;
    const QByteArray edited = ImageFixtures::png(3, 3);
    // Stands in for an edit made while `b.png` is still pending. The 3 by 3 image differs from the
    // file on disk, so the check below shows which of the two won.
    contents.managedFiles.insert("Assets/originals/b.png", edited);
    ProjectPackageDocument::addPendingMedia(
        ProjectPackageDocument::readPendingMedia(opening->pending), contents);
    EXPECT_EQ(contents.managedFiles.value("Assets/originals/b.png"), edited);
    // The file that came with the opening slide must also still be there after the merge.
    EXPECT_EQ(contents.managedFiles.value("Assets/originals/a.png"), kPng);
}
