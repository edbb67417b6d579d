#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "model/CanvasComponent.h"
#include "model/CanvasComponentPackage.h"
#include "model/Expected.h"

// The per-user library of components offered in every project, as stored in its file.
struct GlobalComponentLibraryDocument
{
    static inline const QString currentAppIdentifier =
        QStringLiteral("com.brelvo.global-components");
    static constexpr qint64 currentSchemaVersion = 1;

    QString appIdentifier = currentAppIdentifier;
    qint64 schemaVersion = currentSchemaVersion;
    QString libraryId = QStringLiteral("default");
    QString displayName = QStringLiteral("Global Components");
    QDateTime createdAt;
    QDateTime updatedAt;
    QList<CanvasComponent> components;

    bool operator==(const GlobalComponentLibraryDocument&) const = default;
};

struct GlobalComponentLibraryError
{
    enum class Reason {
        unsupportedApp,
        unsupportedSchemaVersion,
        componentNotFound,
        unresolvedLoadFailure,
        // Passed through: package rules, JSON, the file system.
        transfer,
        fileTooLarge,
        notRegularFile,
        readFailed,
        writeFailed,
        locked,
    };
    Reason reason = Reason::readFailed;
    QString detail; // identifier, version, id, load-failure text or path
    std::optional<CanvasComponentTransferError> cause;

    static GlobalComponentLibraryError unsupportedApp(const QString& identifier);
    static GlobalComponentLibraryError unsupportedSchemaVersion(qint64 version);
    static GlobalComponentLibraryError componentNotFound(const QString& id);
    static GlobalComponentLibraryError unresolvedLoadFailure(const QString& description);
    static GlobalComponentLibraryError transfer(CanvasComponentTransferError error);

    QString description() const;
    std::optional<QString> failureReason() const;
    std::optional<QString> recoverySuggestion() const;

    bool operator==(const GlobalComponentLibraryError&) const = default;
};

struct GlobalComponentLibraryConflict
{
    QStringList matchingNames;
    bool operator==(const GlobalComponentLibraryConflict&) const = default;
};

// The one store of the global library. Every change takes a lock file, reads the file again and
// applies itself to what is on disk, so a second running instance never loses components. A file
// that failed to load is read again before each change and whenever the view asks, so a file
// the user fixed or removed is taken up without a restart.
class GlobalComponentLibraryStore : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // Library files hold no media; anything larger is not a library.
    static constexpr qint64 kMaxLibraryFileBytes = qint64(64) << 20;

    GlobalComponentLibraryStore(QString filePath, Clock now, QObject* parent = nullptr);

    // Created on first use from the default location and the system clock.
    static GlobalComponentLibraryStore& shared();
    // "Default.brelvolib" in "Component Libraries" of the per-user data folder.
    static QString defaultLibraryPath();

    const GlobalComponentLibraryDocument& document() const { return m_document; }
    const std::optional<QString>& loadErrorDescription() const { return m_loadError; }
    const QString& filePath() const { return m_filePath; }

    // Reads the file again: its content is published, or the load failure, which names no field
    // of the file. No file leaves the document as it is, without a failure. Announces a change.
    void reload();

    // Each reads the file again first.
    Expected<GlobalComponentLibraryConflict, GlobalComponentLibraryError>
    conflict(const CanvasComponent& component);
    Expected<CanvasComponentImportResult, GlobalComponentLibraryError>
    saveComponent(const CanvasComponent& component, CanvasComponentImportConflictPolicy policy);
    Expected<void, GlobalComponentLibraryError> removeComponent(const QString& id);

    static Expected<void, GlobalComponentLibraryError>
    validate(const GlobalComponentLibraryDocument& document);
    static Expected<QString, GlobalComponentLibraryError>
    duplicateSignature(const CanvasComponent& component);
    static QString nextComponentId(const QSet<QString>& existingIds);
    static QString uniqueComponentName(const QString& name,
                                       const QList<CanvasComponent>& components);
    static QString duplicateComponentName(const QString& name,
                                          const QList<CanvasComponent>& components);

    static Expected<QByteArray, GlobalComponentLibraryError>
    encode(const GlobalComponentLibraryDocument& document);
    static Expected<GlobalComponentLibraryDocument, GlobalComponentLibraryError>
    decode(const QByteArray& bytes);

signals:
    void documentChanged();

private:
    using Change = std::function<
        Expected<std::optional<GlobalComponentLibraryDocument>, GlobalComponentLibraryError>(
            const GlobalComponentLibraryDocument& current)>;

    // Reads none when there is no file.
    Expected<std::optional<GlobalComponentLibraryDocument>, GlobalComponentLibraryError>
    readFromDisk() const;
    // Under the lock: the change sees the file's current content; none writes nothing.
    Expected<void, GlobalComponentLibraryError> modify(const Change& change);
    Expected<void, GlobalComponentLibraryError>
    persist(const GlobalComponentLibraryDocument& document);
    void publish(const GlobalComponentLibraryDocument& document);
    // The failure as the store keeps it; announced when it is new.
    void noteLoadFailure(const GlobalComponentLibraryError& error);

    QString m_filePath;
    Clock m_now;
    GlobalComponentLibraryDocument m_document;
    std::optional<QString> m_loadError;
};
