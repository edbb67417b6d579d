#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "model/Expected.h"
#include "model/ProjectDocumentEditor.h"
#include "model/ProjectPackageDocument.h"

// The document of one window: the envelope, the media of its package and where it lives on disk.
// Views read it and refresh when it signals; edits reach it only through the editor's binding.
class CarouselProjectDocument : public QObject
{
    Q_OBJECT

public:
    static inline const QString kUntitledProjectTitle = QStringLiteral("Untitled Carousel");

    // A new, unsaved document holding an empty project titled "Untitled Carousel".
    explicit CarouselProjectDocument(QObject* parent = nullptr);
    // A document read from `filePath`; `isFlatFile` when that is a standalone JSON file.
    CarouselProjectDocument(ProjectDocumentContents contents, QString filePath, bool isFlatFile,
                            QObject* parent = nullptr);

    // Reads a package folder or a flat JSON file; nothing is kept when reading fails.
    static Expected<std::unique_ptr<CarouselProjectDocument>, ProjectDocumentError>
    read(const QString& path);

    const ProjectEnvelope& envelope() const { return m_contents.envelope; }
    const Project& project() const { return m_contents.envelope.state.project; }
    // A package is read in two steps: the media of the slide it opens on, then the rest on a
    // background thread. These two wait for the rest if it is not in yet.
    const ManagedFileMap& managedFiles();
    const ProjectDocumentContents& contents();
    // The media as far as they are read, for drawing; pendingMediaAdded() tells of the rest.
    const ManagedFileMap& managedFilesSoFar() const { return m_contents.managedFiles; }
    bool hasPendingMedia() const { return !m_pending.paths.isEmpty(); }
    // Starts reading the media left for later on a background thread, once; the window calls
    // it when its first slide is drawn. Without it they are read when first asked for.
    void startReadingPendingMedia();
    // Replaces the envelope; signals only when it changed.
    void setEnvelope(ProjectEnvelope envelope);
    // Replaces the package media. Stored bytes are never dropped by edits, so undo finds them;
    // saving writes only the files some asset names.
    void setManagedFiles(ManagedFileMap managedFiles);
    // Counts the envelope's and the media's replacements, so a view can tell at once whether
    // what it last showed is still current.
    quint64 revision() const { return m_revision; }
    // Counts the envelope's replacements alone (edits, undo and redo), not the media's.
    quint64 envelopeRevision() const { return m_envelopeRevision; }

    // The editor's way in: reads and writes this document's envelope and media while it exists.
    ProjectDocumentBinding binding();

    // Empty while the document was never saved. The path as the user opened it, which names the
    // window and the recent document, even where it is a symbolic link.
    const QString& filePath() const { return m_filePath; }
    // Where saves to filePath() go: the package the link pointed at when it was opened, resolved
    // once, so that a save never puts a package in the link's place.
    const QString& packagePath() const { return m_packagePath; }
    // Read from a standalone JSON file: saving writes a package somewhere else.
    bool isFlatFile() const { return m_isFlatFile; }
    bool isUntitled() const { return m_filePath.isEmpty(); }
    // The file's name without its extension; "Untitled" (and a number) before the first save.
    QString displayName() const;
    void setUntitledNumber(int number) { m_untitledNumber = number; }

    // Differs from what was last read or saved.
    bool isModified() const { return m_contents.envelope != m_savedEnvelope; }

    // Writes the whole package to `packagePath` (a sibling is written and swapped in, so a
    // failure leaves whatever was there); on success the document lives there. A save to
    // filePath() writes to packagePath(). The file records
    // `selectedSlideId`, the slide the window shows, which the envelope does not follow.
    Expected<void, ProjectDocumentError> saveTo(const QString& packagePath,
                                                const std::optional<QString>& selectedSlideId);
    // The same, recording the envelope's own selected slide.
    Expected<void, ProjectDocumentError> saveTo(const QString& packagePath)
    {
        return saveTo(packagePath, envelope().state.selectedSlideId);
    }

signals:
    void envelopeChanged();
    void modifiedChanged(bool modified);
    void filePathChanged();
    // The media the first read left for later are in; managedFilesSoFar() now has them all.
    void pendingMediaAdded();

private:
    void noteModifiedChange(bool wasModified);
    void addPendingMedia();

    ProjectDocumentContents m_contents;
    ProjectEnvelope m_savedEnvelope;
    QString m_filePath;
    QString m_packagePath;
    bool m_isFlatFile = false;
    int m_untitledNumber = 1;
    quint64 m_revision = 0;
    quint64 m_envelopeRevision = 0;
    PendingPackageMedia m_pending;
    std::optional<QFuture<ManagedFilesRead>> m_pendingRead;
    // Worked out once per stored file whose asset records no hash; imports compare with them.
    std::shared_ptr<ManagedFileHashes> m_fileHashes = std::make_shared<ManagedFileHashes>();
};
