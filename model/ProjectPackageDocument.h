#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/Expected.h"
#include "model/ProjectCodec.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectPackage.h"
#include "model/ProjectPackageStorage.h"

// What a document holds of its file: the envelope and the media of its package.
struct ProjectDocumentContents
{
    ProjectEnvelope envelope;
    ManagedFileMap managedFiles;        // accepted media, by managed path
    ManagedFileMap retainedFiles;       // referenced but refused media, written back byte for byte
    QList<ManagedFileWarning> warnings; // referenced media that did not load, from the read
    // The package the document was read from: unreadable media still referenced there are
    // carried into the next save. After saving elsewhere, point it at the new package.
    QString sourcePackagePath;
    // The managed files that package holds, as read or last saved: a save that replaces that
    // package links those still the same on both sides instead of writing them again.
    StoredManagedFiles storedFiles;

    bool operator==(const ProjectDocumentContents&) const = default;
};

struct PackagedEnvelope
{
    ProjectEnvelope envelope; // as written to project.json
    ManagedFileMap files;
};

// A failure to open or save a project document.
struct ProjectDocumentError
{
    enum class Reason { storage, coding };
    Reason reason = Reason::storage;
    std::optional<ProjectStorageError> storageError;
    std::optional<ProjectCodecError> codingError; // decoding or validation

    static ProjectDocumentError storage(ProjectStorageError error);
    static ProjectDocumentError coding(ProjectCodecError error);
    QString description() const; // shown to the user
    bool operator==(const ProjectDocumentError&) const = default;
};

// The media readPackage leaves for later in readPackageOpeningSlideFirst.
struct PendingPackageMedia
{
    QString packagePath;
    QSet<QString> paths;

    bool operator==(const PendingPackageMedia&) const = default;
};

struct OpeningSlideRead
{
    ProjectDocumentContents contents;
    PendingPackageMedia pending; // no paths when nothing is left
};

// Reading and writing project documents: a .brelvo package folder, or a flat JSON file.
namespace ProjectPackageDocument {

// A folder is read as a package; a regular file as flat JSON without managed media.
Expected<ProjectDocumentContents, ProjectDocumentError> read(const QString& path);

// project.json and the referenced media under Assets; other entries are never opened.
Expected<ProjectDocumentContents, ProjectDocumentError> readPackage(const QString& packagePath);

// readPackage in two steps, so that a project of many large photos shows its first slide
// before the rest are read: the envelope and the media of the slide the document opens on (the
// selected slide, else the first); then readPendingMedia, from any thread, and
// addPendingMedia. Together they give what readPackage gives.
Expected<OpeningSlideRead, ProjectDocumentError>
readPackageOpeningSlideFirst(const QString& packagePath);
ManagedFilesRead readPendingMedia(const PendingPackageMedia& pending);
void addPendingMedia(ManagedFilesRead files, ProjectDocumentContents& contents);

// The envelope to write, with embedded and local media moved into managed files, and the files.
// The document's own envelope keeps its sources.
PackagedEnvelope packagedEnvelopeAndFiles(const ProjectDocumentContents& document);

// Packages, encodes and writes the whole package; nothing is written when a step fails.
// `stored`, when given, receives the new package's managed files for the document's
// storedFiles, once it points at the destination.
Expected<void, ProjectDocumentError> writePackage(const ProjectDocumentContents& document,
                                                  const QString& destination,
                                                  StoredManagedFiles* stored = nullptr);

} // namespace ProjectPackageDocument
