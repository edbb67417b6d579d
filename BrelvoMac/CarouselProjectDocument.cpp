#include "BrelvoMac/CarouselProjectDocument.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <utility>

#include "model/AssetImport.h"
#include "model/ProjectPackageStorage.h"
#include "model/SaveThroughLinks.h"

CarouselProjectDocument::CarouselProjectDocument(QObject* parent)
    : QObject(parent)
{
    m_contents.envelope = ProjectEnvelope::emptyProject(kUntitledProjectTitle);
    m_savedEnvelope = m_contents.envelope;
}

CarouselProjectDocument::CarouselProjectDocument(ProjectDocumentContents contents, QString filePath,
                                                 bool isFlatFile, QObject* parent)
    : QObject(parent)
    , m_contents(std::move(contents))
    , m_savedEnvelope(m_contents.envelope)
    , m_filePath(std::move(filePath))
    , m_packagePath(m_filePath)
    , m_isFlatFile(isFlatFile)
{}

Expected<std::unique_ptr<CarouselProjectDocument>, ProjectDocumentError>
CarouselProjectDocument::read(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const bool isFlat =
        ProjectPackageStorage::entryKind(absolute) != ProjectPackageStorage::EntryKind::folder;
    if (isFlat) {
        auto contents = ProjectPackageDocument::read(absolute);
        if (!contents)
            return Unexpected(contents.error());
        return std::make_unique<CarouselProjectDocument>(std::move(contents).value(), absolute,
                                                         true);
    }
    // A package opened through a symbolic link is read from, and saved to, the folder it points
    // at: replacing the link with a new package would leave the real one behind.
    const QString target = QFileInfo(absolute).canonicalFilePath();
    const QString package = target.isEmpty() ? absolute : target;
    // A package of many large photos takes long to read; its first slide need not wait.
    auto read = ProjectPackageDocument::readPackageOpeningSlideFirst(package);
    if (!read)
        return Unexpected(read.error());
    auto document =
        std::make_unique<CarouselProjectDocument>(std::move(read->contents), absolute, false);
    document->m_packagePath = package;
    document->m_pending = std::move(read->pending);
    return document;
}

void CarouselProjectDocument::startReadingPendingMedia()
{
    if (m_pending.paths.isEmpty() || m_pendingRead)
        return;
    auto promise = std::make_shared<QPromise<ManagedFilesRead>>();
    m_pendingRead = promise->future();
    auto* watcher = new QFutureWatcher<ManagedFilesRead>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        addPendingMedia();
    });
    watcher->setFuture(*m_pendingRead);
    QThreadPool::globalInstance()->start([promise, pending = m_pending] {
        promise->start();
        promise->addResult(ProjectPackageDocument::readPendingMedia(pending));
        promise->finish();
    });
}

void CarouselProjectDocument::addPendingMedia()
{
    if (m_pending.paths.isEmpty())
        return;
    ManagedFilesRead files;
    if (m_pendingRead) {
        m_pendingRead->waitForFinished();
        files = m_pendingRead->takeResult();
        m_pendingRead.reset();
    } else {
        files = ProjectPackageDocument::readPendingMedia(m_pending);
    }
    m_pending = {};
    ProjectPackageDocument::addPendingMedia(std::move(files), m_contents);
    // Sizes brought upright on reading are not an edit of the user's.
    AssetImport::uprightLegacyImageSizes(m_savedEnvelope.state.project.assets,
                                         m_contents.managedFiles);
    ++m_revision;
    emit pendingMediaAdded();
}

const ManagedFileMap& CarouselProjectDocument::managedFiles()
{
    addPendingMedia();
    return m_contents.managedFiles;
}

const ProjectDocumentContents& CarouselProjectDocument::contents()
{
    addPendingMedia();
    return m_contents;
}

void CarouselProjectDocument::setEnvelope(ProjectEnvelope envelope)
{
    if (envelope == m_contents.envelope)
        return;
    const bool wasModified = isModified();
    m_contents.envelope = std::move(envelope);
    ++m_revision;
    ++m_envelopeRevision;
    emit envelopeChanged();
    noteModifiedChange(wasModified);
}

void CarouselProjectDocument::setManagedFiles(ManagedFileMap managedFiles)
{
    // An edit's files start from all of the package's.
    addPendingMedia();
    m_contents.managedFiles = std::move(managedFiles);
    // Stored bytes no file of the document shares any more would only be held for nothing.
    m_contents.storedFiles.removeIf([this](const StoredManagedFiles::iterator it) {
        const auto shares = [&](const ManagedFileMap& map) {
            const auto found = map.constFind(it.key());
            return found != map.cend() && found->constData() == it->bytes.constData();
        };
        return !shares(m_contents.managedFiles) && !shares(m_contents.retainedFiles);
    });
    m_fileHashes->keepOnly(m_contents.managedFiles);
    ++m_revision;
}

ProjectDocumentBinding CarouselProjectDocument::binding()
{
    // Undo steps may outlive the window's document; they then read an empty envelope and write
    // nowhere.
    QPointer<CarouselProjectDocument> self(this);
    return {
        [self]() { return self ? self->envelope() : ProjectEnvelope{}; },
        [self](ProjectEnvelope envelope) {
            if (self)
                self->setEnvelope(std::move(envelope));
        },
        [self]() { return self ? self->managedFiles() : ManagedFileMap{}; },
        [self](ManagedFileMap files) {
            if (self)
                self->setManagedFiles(std::move(files));
        },
        [self]() { return self ? self->m_fileHashes : nullptr; },
    };
}

QString CarouselProjectDocument::displayName() const
{
    if (m_filePath.isEmpty())
        return m_untitledNumber > 1 ? tr("Untitled %1").arg(m_untitledNumber) : tr("Untitled");
    return QFileInfo(m_filePath).completeBaseName();
}

Expected<void, ProjectDocumentError>
CarouselProjectDocument::saveTo(const QString& packagePath,
                                const std::optional<QString>& selectedSlideId)
{
    const QString absolute = QFileInfo(packagePath).absoluteFilePath();
    const bool toOwnPath = !m_filePath.isEmpty() && absolute == m_filePath;
    QString destination = m_packagePath;
    if (!toOwnPath) {
        const auto behindLinks = SaveThroughLinks::destination(absolute);
        if (!behindLinks)
            return Unexpected(ProjectDocumentError::storage(behindLinks.error()));
        destination = behindLinks.value();
    }
    // Only the file gets the selection: choosing a slide is no edit, so the envelope in memory
    // stays as it is and the document is not marked modified by it.
    ProjectDocumentContents written = contents();
    written.envelope.state.selectedSlideId = selectedSlideId;
    StoredManagedFiles stored;
    const auto result = ProjectPackageDocument::writePackage(written, destination, &stored);
    if (!result)
        return result;
    const bool wasModified = isModified();
    m_contents.sourcePackagePath = destination;
    m_packagePath = destination;
    m_contents.storedFiles = std::move(stored);
    m_savedEnvelope = m_contents.envelope;
    m_isFlatFile = false;
    if (m_filePath != absolute) {
        m_filePath = absolute;
        emit filePathChanged();
    }
    noteModifiedChange(wasModified);
    return {};
}

void CarouselProjectDocument::noteModifiedChange(bool wasModified)
{
    const bool modified = isModified();
    if (modified != wasModified)
        emit modifiedChanged(modified);
}
