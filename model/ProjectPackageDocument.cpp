/*
 * Reads a project from a package folder or a flat file into an envelope with its media, and writes
 * such contents back as a package. A package can be read whole, or with the opening slide's media
 * first; the second way needs readPendingMedia and then addPendingMedia to complete the contents.
 * Saving works on a copy of the envelope whose assets have been converted to managed files.
 * Failures of storage and of coding both come back as one error type, and media problems travel as
 * warnings beside the contents.
 */
#include "model/ProjectPackageDocument.h"

#include <QFileInfo>

#include <algorithm>

#include "model/AssetImport.h"
#include "model/AssetReferences.h"

// The reason and the matching optional are set together; description() looks at the optionals and
// not at the reason.
ProjectDocumentError ProjectDocumentError::storage(ProjectStorageError error)
{
    ProjectDocumentError result;
    result.reason = Reason::storage;
    result.storageError = std::move(error);
    return result;
}

ProjectDocumentError ProjectDocumentError::coding(ProjectCodecError error)
{
    ProjectDocumentError result;
    result.reason = Reason::coding;
    result.codingError = std::move(error);
    return result;
}

// Gives an empty text when neither error is set.
QString ProjectDocumentError::description() const
{
    if (storageError)
        return storageError->description();
    if (codingError)
        return codingError->description();
    return {};
}

namespace {

// A set has no fixed order, so the paths are sorted to make the warnings come out the same way
// each time.
QList<ManagedFileWarning> missingWarnings(const QSet<QString>& paths)
{
    QStringList sorted(paths.cbegin(), paths.cend());
    sorted.sort();
    QList<ManagedFileWarning> warnings;
    for (const QString& path : sorted)
        warnings.append({ManagedFileWarning::Reason::missing, path, std::nullopt});
    return warnings;
}

// The whole read, or (openingSlideFirst) the opening slide's media only, the rest left pending.
Expected<OpeningSlideRead, ProjectDocumentError> readPackageOpening(const QString& packagePath,
                                                                    bool openingSlideFirst)
{
    const auto bytes = ProjectPackageStorage::readProjectJson(packagePath);
    if (!bytes)
        return Unexpected(ProjectDocumentError::storage(bytes.error()));
    auto envelope = ProjectCodec().decode(*bytes);
    if (!envelope)
        return Unexpected(ProjectDocumentError::coding(envelope.error()));

    OpeningSlideRead read;
    ProjectDocumentContents& contents = read.contents;
    contents.envelope = std::move(envelope).value();
    const Project& project = contents.envelope.state.project;
    QSet<QString> wanted = ProjectPackage::referencedManagedPaths(project.assets);
    // Kept absolute so that a later read of pending media, or a save, does not depend on the
    // current directory at that time.
    const QString absolute = QFileInfo(packagePath).absoluteFilePath();
    // A project without slides has no opening slide, so its media are read in full here and
    // nothing is left pending.
    if (openingSlideFirst && !project.slides.isEmpty()) {
        // The first slide stands in when no slide has the selected id.
        const Slide* opening = &project.slides.constFirst();
        for (const Slide& slide : project.slides) {
            if (slide.id == contents.envelope.state.selectedSlideId)
                opening = &slide;
        }
        QSet<QString> shown;
        AssetReferences::forEachInSlide(*opening, [&](const QString& id) { shown.insert(id); });
        QList<Asset> openingAssets;
        for (const Asset& asset : project.assets) {
            if (shown.contains(asset.id))
                openingAssets.append(asset);
        }
        // A file used by the opening slide and by others as well belongs to this first part and is
        // not read again later.
        const QSet<QString> first =
            ProjectPackage::referencedManagedPaths(openingAssets).intersect(wanted);
        // subtract() changes `wanted` itself, so it is reassigned afterwards. With a, b and c
        // wanted and a on the opening slide, b and c become pending and a is read now.
        read.pending = {absolute, wanted.subtract(first)};
        wanted = first;
    }
    ManagedFilesRead files = ProjectPackageStorage::collectManagedFiles(
        packagePath, wanted, MediaIntakePolicy::projectAsset());
    contents.managedFiles = std::move(files.loaded);
    contents.retainedFiles = std::move(files.retained);
    contents.warnings = std::move(files.warnings);
    contents.storedFiles = std::move(files.stored);
    contents.sourcePackagePath = absolute;
    // Needs the loaded bytes, so it follows their move into the contents. In an opening read it
    // sees just the first part; addPendingMedia repeats the step for the rest.
    AssetImport::uprightLegacyImageSizes(contents.envelope.state.project.assets,
                                         contents.managedFiles);
    return read;
}

} // namespace

// The kind of entry decides the route: a folder is read as a package, a regular file as bare
// project data. A missing entry gives fileNotFound, unless the path is empty; that case and other
// kinds of entry give corruptFile.
Expected<ProjectDocumentContents, ProjectDocumentError>
ProjectPackageDocument::read(const QString& path)
{
    using Kind = ProjectPackageStorage::EntryKind;
    const Kind kind = ProjectPackageStorage::entryKind(path);
    if (kind == Kind::folder)
        return readPackage(path);
    if (kind == Kind::missing && !path.isEmpty())
        return Unexpected(ProjectDocumentError::storage(ProjectStorageError::fileNotFound(path)));
    if (kind != Kind::regularFile)
        return Unexpected(ProjectDocumentError::storage(ProjectStorageError::corruptFile(path)));
    const auto bytes = ProjectPackageStorage::readFlatFile(path);
    if (!bytes)
        return Unexpected(ProjectDocumentError::storage(bytes.error()));
    auto envelope = ProjectCodec().decode(*bytes);
    if (!envelope)
        return Unexpected(ProjectDocumentError::coding(envelope.error()));
    // sourcePackagePath and storedFiles keep their defaults, as there is no package to carry or
    // link media from.
    ProjectDocumentContents contents;
    contents.envelope = std::move(envelope).value();
    // A flat file has no package to hold media, so every managed reference is missing.
    contents.warnings = missingWarnings(
        ProjectPackage::referencedManagedPaths(contents.envelope.state.project.assets));
    return contents;
}

// With the flag false nothing is left pending, so the contents alone are the full result.
Expected<ProjectDocumentContents, ProjectDocumentError>
ProjectPackageDocument::readPackage(const QString& packagePath)
{
    auto read = readPackageOpening(packagePath, false);
    if (!read)
        return Unexpected(read.error());
    return std::move(read).value().contents;
}

// The caller has to keep `pending` from the result. Until those files are merged, writePackage
// does not find their bytes in the contents and leaves them out of the files it passes on.
Expected<OpeningSlideRead, ProjectDocumentError>
ProjectPackageDocument::readPackageOpeningSlideFirst(const QString& packagePath)
{
    return readPackageOpening(packagePath, true);
}

// Takes no document, so the contents may change between this read and the merge; addPendingMedia
// sorts out the overlap. With no pending paths the package is not opened.
ManagedFilesRead ProjectPackageDocument::readPendingMedia(const PendingPackageMedia& pending)
{
    if (pending.paths.isEmpty())
        return {};
    return ProjectPackageStorage::collectManagedFiles(pending.packagePath, pending.paths,
                                                      MediaIntakePolicy::projectAsset());
}

// Merges the second part of a read into contents that may have been edited since the first. The
// two byte maps are filled before the stored entries are checked, because that check looks the
// bytes up in them.
void ProjectPackageDocument::addPendingMedia(ManagedFilesRead files,
                                             ProjectDocumentContents& contents)
{
    // Files the document got meanwhile (an edit, say) are newer than the package's.
    for (auto it = files.loaded.cbegin(); it != files.loaded.cend(); ++it) {
        if (!contents.managedFiles.contains(it.key()))
            contents.managedFiles.insert(it.key(), it.value());
    }
    for (auto it = files.retained.cbegin(); it != files.retained.cend(); ++it) {
        if (!contents.retainedFiles.contains(it.key()))
            contents.retainedFiles.insert(it.key(), it.value());
    }
    // Receives the newly read files, since those of the opening slide went through this step in
    // the first read.
    AssetImport::uprightLegacyImageSizes(contents.envelope.state.project.assets, files.loaded);
    // Only what the document still holds as read can be linked by a save.
    for (auto it = files.stored.cbegin(); it != files.stored.cend(); ++it) {
        const auto held = [&](const ManagedFileMap& map) {
            const auto found = map.constFind(it.key());
            // Compares buffer addresses, not contents. Copies of a QByteArray share one buffer
            // until one is modified, so equal addresses mean the document holds the very bytes
            // that were read. A replacement with the same content in another buffer does not match
            // and gets no stored entry.
            return found != map.cend() && found->constData() == it->bytes.constData();
        };
        if (held(contents.managedFiles) || held(contents.retainedFiles))
            contents.storedFiles.insert(it.key(), it.value());
    }
    contents.warnings.append(files.warnings);
    // In path order, as one read lists them.
    std::stable_sort(
        contents.warnings.begin(), contents.warnings.end(),
        [](const ManagedFileWarning& a, const ManagedFileWarning& b) { return a.path < b.path; });
}

// The document is const and its envelope is copied, so the new asset sources and sizes show up in
// the result and not in the open document.
PackagedEnvelope
ProjectPackageDocument::packagedEnvelopeAndFiles(const ProjectDocumentContents& document)
{
    PackagedEnvelope result{document.envelope, {}};
    PackagedAssets packaged = ProjectPackage::packagedAssetsAndFiles(
        document.envelope.state.project.assets, document.managedFiles, document.retainedFiles);
    result.envelope.state.project.assets = std::move(packaged.assets);
    result.files = std::move(packaged.files);
    return result;
}

Expected<void, ProjectDocumentError>
ProjectPackageDocument::writePackage(const ProjectDocumentContents& document,
                                     const QString& destination, StoredManagedFiles* stored)
{
    const PackagedEnvelope packaged = packagedEnvelopeAndFiles(document);
    // Encodes the packaged envelope, whose assets already name their managed paths. This comes
    // before the storage call, so a coding error returns with nothing written to the destination.
    const auto bytes = ProjectCodec().encode(packaged.envelope);
    if (!bytes)
        return Unexpected(ProjectDocumentError::coding(bytes.error()));
    // Unreadable media are carried only while the saved envelope still names them.
    ProjectPackageStorage::CarriedEntries carried{document.sourcePackagePath, {}};
    const QSet<QString> referenced =
        ProjectPackage::referencedManagedPaths(packaged.envelope.state.project.assets);
    // A path is carried when its warning says unreadable, a saved asset still names it and no
    // bytes for it are in the files. A retained file with a canonical path therefore goes out
    // through packaged.files instead, and a missing one is not carried.
    for (const ManagedFileWarning& warning : document.warnings) {
        if (warning.reason == ManagedFileWarning::Reason::unreadable &&
            referenced.contains(warning.path) && !packaged.files.contains(warning.path))
            carried.paths.append(warning.path);
    }
    // The stored entries describe files of the source package, so the two are passed as a pair.
    const ProjectPackageStorage::LinkableFiles linkable{document.sourcePackagePath,
                                                        document.storedFiles};
    const auto written = ProjectPackageStorage::writePackage(destination, *bytes, packaged.files,
                                                             carried, linkable, stored);
    if (!written)
        return Unexpected(ProjectDocumentError::storage(written.error()));
    return {};
}
