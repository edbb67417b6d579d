/*
 * Keeps a library of components in one JSON file, with an in-memory copy and the text of the last
 * load failure. A read passes the file checks, decode and validate before publish takes it over; a
 * failed read keeps the previous document and records the failure, which blocks changes until a
 * later read clears it. Saving and removing reload first, then hand modify a function that turns
 * the current document into the next one. Under a lock file, modify reads the disk again, runs
 * that function, persists its result and publishes it after the write has succeeded.
 */
#include "model/GlobalComponentLibraryStore.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#include "model/JsonFiniteNumbers.h"
#include "model/ProjectMutationsComponents.h"
#include "model/StorageLogging.h"
#include "model/TextUtilities.h"

namespace {

using Error = GlobalComponentLibraryError;

// The translation context is spelled out because the callers are free functions and members of a
// plain struct, not of a QObject. Catalog entries are looked up under this exact string.
QString tr(const char* text)
{
    return QCoreApplication::translate("GlobalComponentLibraryError", text);
}

// The key for comparing names between components: " Hero Card " and "hero card" give the same key.
// savedNames keeps the case, so the two must not be swapped.
QString nameKey(const QString& name)
{
    return trimmedWhitespaceAndNewlines(name).toLower();
}

// Qt::ISODate writes whole seconds, so fractions of a second are lost on the way to the file.
// Converting to UTC first makes the text independent of the machine's time zone.
QString isoText(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}

QDateTime isoDate(const JsonNode& node)
{
    const QDateTime date = QDateTime::fromString(node.string(), Qt::ISODateWithMs);
    if (!date.isValid())
        node.failDataCorrupted(QStringLiteral("Expected date string to be ISO8601-formatted."));
    return date;
}

Error fileError(Error::Reason reason, const QString& path)
{
    Error error;
    error.reason = reason;
    error.detail = path;
    return error;
}

// The package reader already refuses links, non-regular files and oversized files; its
// refusals are reworded for the library.
Error fromPackageFileError(const CanvasComponentPackageFileError& file)
{
    using FileReason = CanvasComponentPackageFileError::Reason;
    switch (file.reason) {
    case FileReason::notRegularFile:
        return fileError(Error::Reason::notRegularFile, file.path);
    case FileReason::fileTooLarge:
        return fileError(Error::Reason::fileTooLarge, file.path);
    case FileReason::writeFailed:
        return fileError(Error::Reason::writeFailed, file.path);
    // A file that disappears between the existence check and the read, or a link without a target,
    // is reported like any other failed read.
    case FileReason::notFound:
    case FileReason::readFailed:
        break;
    }
    return fileError(Error::Reason::readFailed, file.path);
}

QSet<QString> savedNames(const QList<CanvasComponent>& components)
{
    QSet<QString> names;
    for (const CanvasComponent& component : components)
        names.insert(trimmedWhitespaceAndNewlines(component.name));
    return names;
}

QString baseName(const QString& name)
{
    const QString trimmed = trimmedWhitespaceAndNewlines(name);
    return trimmed.isEmpty() ? QStringLiteral("Component") : trimmed;
}

// Finds a free name by counting up from the plain suffix: with "Card" and "Card Copy" taken, the
// result for "Card" is "Card Copy 2". The comparison respects case. The loop ends because the set
// of taken names is finite.
QString copyName(const QString& base, const QSet<QString>& taken)
{
    const QString copy = base + QStringLiteral(" Copy");
    if (!taken.contains(copy))
        return copy;
    for (qint64 k = 2;; ++k) {
        const QString candidate = copy + QLatin1Char(' ') + QString::number(k);
        if (!taken.contains(candidate))
            return candidate;
    }
}

// What the user reads about a file that failed to load. Decoding errors name the file's keys and
// coding paths ("libraryId", "components[0].objects"), which tell the user nothing; the user
// reads that the file is damaged, and the log keeps the details.
QString loadFailureDescription(const Error& error)
{
    // A transfer cause that holds no package error, such as a JSON failure, and an invalid
    // component both get the general wording. Other package errors keep their own description.
    if (error.reason == Error::Reason::transfer && error.cause) {
        const CanvasComponentPackageError* package = error.cause->packageError();
        if (!package || package->reason == CanvasComponentPackageError::Reason::invalidComponent)
            return tr("The file is damaged or is not a global component library.");
    }
    return error.description();
}

} // namespace

Error Error::unsupportedApp(const QString& identifier)
{
    return fileError(Reason::unsupportedApp, identifier);
}

Error Error::unsupportedSchemaVersion(qint64 version)
{
    return fileError(Reason::unsupportedSchemaVersion, QString::number(version));
}

Error Error::componentNotFound(const QString& id)
{
    return fileError(Reason::componentNotFound, id);
}

Error Error::unresolvedLoadFailure(const QString& description)
{
    return fileError(Reason::unresolvedLoadFailure, description);
}

Error Error::transfer(CanvasComponentTransferError error)
{
    Error result;
    result.reason = Reason::transfer;
    result.cause = std::move(error);
    return result;
}

// What detail holds depends on the reason: a path, an identifier, a version, an id or an earlier
// failure text. A new reason needs a case here, otherwise its text is empty.
QString Error::description() const
{
    switch (reason) {
    case Reason::unsupportedApp:
        return tr("Unsupported global component library app identifier: %1.").arg(detail);
    case Reason::unsupportedSchemaVersion:
        return tr("Unsupported global component library schema version: %1.").arg(detail);
    case Reason::componentNotFound:
        return tr("Global component not found: %1.").arg(detail);
    case Reason::unresolvedLoadFailure:
        // The detail is usually a whole sentence, and the template puts its own full stop after
        // it. Dropping the final one keeps "is damaged." from ending in two.
        return tr("The global component library could not be loaded: %1. Fix or remove the saved "
                  "library file before changing global components.")
            .arg(withoutFinalFullStop(detail));
    case Reason::transfer:
        return cause ? cause->description() : QString();
    case Reason::fileTooLarge:
        return tr("The global component library file %1 is too large.").arg(detail);
    case Reason::notRegularFile:
        return tr("The global component library file %1 is not a regular file.").arg(detail);
    case Reason::readFailed:
        return tr("The global component library file %1 could not be read.").arg(detail);
    case Reason::writeFailed:
        return tr("The global component library file %1 could not be written.").arg(detail);
    case Reason::locked:
        return tr("The global component library %1 is being changed by another window or "
                  "instance. Try again in a moment.")
            .arg(detail);
    }
    return {};
}

std::optional<QString> Error::failureReason() const
{
    return cause ? cause->failureReason() : std::nullopt;
}

std::optional<QString> Error::recoverySuggestion() const
{
    return cause ? cause->recoverySuggestion() : std::nullopt;
}

GlobalComponentLibraryStore::GlobalComponentLibraryStore(QString filePath, Clock now,
                                                         QObject* parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
    , m_now(std::move(now))
{
    // The clock is read once so that both dates of a new library are equal. They are set before
    // reload because, when there is no file yet, this document is what the first save starts from.
    const QDateTime created = m_now();
    m_document.createdAt = created;
    m_document.updatedAt = created;
    reload();
}

GlobalComponentLibraryStore& GlobalComponentLibraryStore::shared()
{
    // The store is created once and not deleted, so no destructor of it runs during static
    // destruction, when the application object may already be gone.
    static GlobalComponentLibraryStore* store = new GlobalComponentLibraryStore(
        defaultLibraryPath(), [] { return QDateTime::currentDateTimeUtc(); });
    return *store;
}

QString GlobalComponentLibraryStore::defaultLibraryPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("Brelvo/Component Libraries/Default.brelvolib"));
}

Expected<QByteArray, Error>
GlobalComponentLibraryStore::encode(const GlobalComponentLibraryDocument& document)
{
    JsonObjectWriter writer;
    writer.set("appIdentifier", document.appIdentifier);
    writer.set("schemaVersion", document.schemaVersion);
    writer.set("libraryId", document.libraryId);
    writer.set("displayName", document.displayName);
    writer.set("createdAt", isoText(document.createdAt));
    writer.set("updatedAt", isoText(document.updatedAt));
    writer.set("components", document.components);
    // QJsonDocument would write NaN or infinity as null, which silently changes the value. Such
    // numbers are turned into an error before any bytes are produced.
    if (std::optional<JsonDecodingError> error = nonFiniteJsonNumberError(writer.object()))
        return Unexpected(Error::transfer(CanvasComponentTransferError{*error}));
    // QJsonObject keeps its keys sorted.
    return QJsonDocument(writer.object()).toJson(QJsonDocument::Indented);
}

Expected<GlobalComponentLibraryDocument, Error>
GlobalComponentLibraryStore::decode(const QByteArray& bytes)
{
    const auto parsed = parseJsonDocument(bytes);
    if (!parsed.hasValue())
        return Unexpected(Error::transfer(CanvasComponentTransferError{parsed.error()}));
    // The readers report a missing or mistyped field by throwing. The exception is caught here, so
    // callers deal with Expected alone. The identifier and version are read but not judged;
    // validate does that.
    try {
        const JsonObjectReader reader = JsonNode(parsed.value(), QString()).object();
        GlobalComponentLibraryDocument document;
        document.appIdentifier = reader.required<QString>("appIdentifier");
        document.schemaVersion = reader.required<qint64>("schemaVersion");
        document.libraryId = reader.required<QString>("libraryId");
        document.displayName = reader.required<QString>("displayName");
        document.createdAt = isoDate(reader.node("createdAt"));
        document.updatedAt = isoDate(reader.node("updatedAt"));
        document.components = reader.required<QList<CanvasComponent>>("components");
        return document;
    } catch (const JsonDecodingError& error) {
        return Unexpected(Error::transfer(CanvasComponentTransferError{error}));
    }
}

// Applied both after reading and before writing, so a document the store would refuse to load is
// not written either. The package rules are checked on the whole component list, and an empty
// library skips them.
Expected<void, Error>
GlobalComponentLibraryStore::validate(const GlobalComponentLibraryDocument& document)
{
    if (document.appIdentifier != GlobalComponentLibraryDocument::currentAppIdentifier)
        return Unexpected(Error::unsupportedApp(document.appIdentifier));
    if (document.schemaVersion != GlobalComponentLibraryDocument::currentSchemaVersion)
        return Unexpected(Error::unsupportedSchemaVersion(document.schemaVersion));
    if (!document.components.isEmpty()) {
        const auto package = CanvasComponentPackage::make(document.components);
        if (!package.hasValue())
            return Unexpected(Error::transfer(package.error()));
    }
    return {};
}

Expected<QString, Error> GlobalComponentLibraryStore::duplicateSignature(const CanvasComponent& c)
{
    auto signature = ProjectMutations::componentDuplicateSignature(c);
    if (!signature.hasValue())
        return Unexpected(Error::transfer(signature.error()));
    return std::move(signature).value();
}

QString GlobalComponentLibraryStore::nextComponentId(const QSet<QString>& existingIds)
{
    // Starting at the count plus one usually finds a free number at once, and the loop steps over
    // taken ones: with ids 1 and 3 in use it tries 3, then returns 4. Numbers can come back: after
    // removing 3 from 1, 2 and 3, the next id is 3 again.
    for (qint64 n = existingIds.size() + 1;; ++n) {
        const QString id = QStringLiteral("global-component-") + QString::number(n);
        if (!existingIds.contains(id))
            return id;
    }
}

// Keeps the trimmed name if it is free and adds a suffix only when it is taken. A blank name
// becomes "Component", or "Component Copy" if that is already saved.
QString GlobalComponentLibraryStore::uniqueComponentName(const QString& name,
                                                         const QList<CanvasComponent>& components)
{
    const QString base = baseName(name);
    const QSet<QString> taken = savedNames(components);
    return taken.contains(base) ? copyName(base, taken) : base;
}

// Adds the suffix even when the name itself is free, so a component that matched by content alone
// is still marked: "Hero" saved beside an identical "Banner" becomes "Hero Copy".
QString
GlobalComponentLibraryStore::duplicateComponentName(const QString& name,
                                                    const QList<CanvasComponent>& components)
{
    return copyName(baseName(name), savedNames(components));
}

Expected<std::optional<GlobalComponentLibraryDocument>, Error>
GlobalComponentLibraryStore::readFromDisk() const
{
    const QFileInfo info(m_filePath);
    // exists() follows links and is false for a link whose target is gone. The second test sends
    // such a link to the reader, which refuses it, instead of treating it as a library that has
    // not been saved yet.
    if (!info.exists() && !info.isSymLink())
        return std::optional<GlobalComponentLibraryDocument>();
    const auto bytes = CanvasComponentPackageCodec::readFileBytes(
        info.absoluteFilePath(), CanvasComponentPackageCodec::FinalLink::refused);
    if (!bytes.hasValue()) {
        if (const auto* file = bytes.error().fileError())
            return Unexpected(fromPackageFileError(*file));
        return Unexpected(Error::transfer(bytes.error()));
    }
    auto document = decode(bytes.value());
    if (!document.hasValue())
        return Unexpected(document.error());
    if (const auto verdict = validate(document.value()); !verdict.hasValue())
        return Unexpected(verdict.error());
    return std::optional<GlobalComponentLibraryDocument>(std::move(document).value());
}

void GlobalComponentLibraryStore::reload()
{
    auto read = readFromDisk();
    if (!read.hasValue()) {
        noteLoadFailure(read.error());
        return;
    }
    // Without a file the document in memory stays, but an old failure is cleared: removing a
    // damaged file is one way to make changes possible again.
    if (read.value())
        publish(*read.value());
    else if (m_loadError) {
        m_loadError = std::nullopt;
        emit documentChanged();
    }
}

void GlobalComponentLibraryStore::noteLoadFailure(const Error& error)
{
    const QString description = loadFailureDescription(error);
    // Repeated reloads of the same broken file neither log nor announce again. The comparison uses
    // the user's text, so two different decoding errors with the same wording count as one.
    if (m_loadError == description)
        return;
    // Logged only when the user's text hides the original one; otherwise m_loadError already says
    // everything.
    if (description != error.description())
        qCWarning(lcStorage, "The global component library %s does not load: %s",
                  qUtf8Printable(m_filePath), qUtf8Printable(error.description()));
    m_loadError = description;
    emit documentChanged();
}

void GlobalComponentLibraryStore::publish(const GlobalComponentLibraryDocument& document)
{
    // An equal document still has to pass when a failure is recorded, because clearing that
    // failure is itself a change. Both fields are set before the signal, so that listeners read
    // the new state.
    if (document == m_document && !m_loadError)
        return;
    m_document = document;
    m_loadError = std::nullopt;
    emit documentChanged();
}

Expected<void, Error>
GlobalComponentLibraryStore::persist(const GlobalComponentLibraryDocument& document)
{
    if (m_loadError)
        return Unexpected(Error::unresolvedLoadFailure(*m_loadError));
    if (const auto verdict = validate(document); !verdict.hasValue())
        return verdict;
    const auto bytes = encode(document);
    if (!bytes.hasValue())
        return Unexpected(bytes.error());
    // QSaveFile writes to a temporary file and puts it in place of the target on commit. After a
    // failed open, write or commit the previous library file is still there unchanged.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size() ||
        !file.commit())
        return Unexpected(fileError(Error::Reason::writeFailed, m_filePath));
    return {};
}

Expected<void, Error> GlobalComponentLibraryStore::modify(const Change& change)
{
    // This tests the failure from the last reload, which is why the callers reload first: a file
    // repaired since then would otherwise still block the change.
    if (m_loadError)
        return Unexpected(Error::unresolvedLoadFailure(*m_loadError));

    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return Unexpected(fileError(Error::Reason::writeFailed, m_filePath));
    // Limits the folder to its owner, and does so on every change, so that permissions widened in
    // the meantime are narrowed again.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The lock is a separate file because the commit replaces the library file itself. It is held
    // until this method returns, including while publish emits, so a directly connected slot that
    // starts another change would wait for it and fail.
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    // A lock file older than 30 seconds may be taken as left behind, so the work below must stay
    // well under that. tryLock blocks the calling thread for up to 5 seconds before giving up.
    lock.setStaleLockTime(30 * 1000);
    if (!lock.tryLock(5 * 1000))
        return Unexpected(fileError(Error::Reason::locked, m_filePath));

    // Another instance may have written since this one last looked.
    auto onDisk = readFromDisk();
    if (!onDisk.hasValue()) {
        // noteLoadFailure leaves m_loadError set in every case, which the dereference on the next
        // line relies on.
        noteLoadFailure(onDisk.error());
        return Unexpected(Error::unresolvedLoadFailure(*m_loadError));
    }
    // With no file on disk the change starts from the document in memory, so a library whose file
    // was deleted while the store was running is written again in full.
    const GlobalComponentLibraryDocument current = onDisk.value().value_or(m_document);

    auto changed = change(current);
    if (!changed.hasValue()) {
        // Even when the change is refused or has nothing to write, what was just read from disk is
        // newer than the copy in memory and is taken over.
        publish(current);
        return Unexpected(changed.error());
    }
    if (!changed.value()) {
        publish(current);
        return {};
    }
    if (auto written = persist(*changed.value()); !written.hasValue())
        return written;
    publish(*changed.value());
    return {};
}

Expected<GlobalComponentLibraryConflict, Error>
GlobalComponentLibraryStore::conflict(const CanvasComponent& component)
{
    reload();
    if (m_loadError)
        return Unexpected(Error::unresolvedLoadFailure(*m_loadError));
    const auto signature = duplicateSignature(component);
    if (!signature.hasValue())
        return Unexpected(signature.error());
    const QString key = nameKey(component.name);
    QStringList names;
    for (const CanvasComponent& saved : m_document.components) {
        const auto savedSignature = duplicateSignature(saved);
        if (!savedSignature.hasValue())
            return Unexpected(savedSignature.error());
        // One shared trait is enough, the name or the content. Several components can match, and
        // all their names are listed, unlike in saveComponent, which acts on the first match.
        if (nameKey(saved.name) == key || savedSignature.value() == signature.value())
            names.append(saved.name);
    }
    // Sorts the way the user's locale orders names, ignoring case. The stable sort keeps names
    // that compare equal in library order.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return GlobalComponentLibraryConflict{names};
}

Expected<CanvasComponentImportResult, Error>
GlobalComponentLibraryStore::saveComponent(const CanvasComponent& component,
                                           CanvasComponentImportConflictPolicy policy)
{
    reload();
    if (m_loadError)
        return Unexpected(Error::unresolvedLoadFailure(*m_loadError));
    // Checks the new component by itself first, so that an unusable one is refused before the lock
    // is taken and its error is not mixed up with the rest of the library.
    if (const auto package = CanvasComponentPackage::make({component}); !package.hasValue())
        return Unexpected(Error::transfer(package.error()));
    const auto signature = duplicateSignature(component);
    if (!signature.hasValue())
        return Unexpected(signature.error());

    CanvasComponentImportResult result;
    const auto outcome =
        modify([&](const GlobalComponentLibraryDocument& current)
                   -> Expected<std::optional<GlobalComponentLibraryDocument>, Error> {
            result = {};
            std::optional<qsizetype> match;
            const QString key = nameKey(component.name);
            // Stops at the first component that matches by name or content, in library order. With
            // A (content X) and B (content Y) saved, an incoming B with content X matches A,
            // because A is looked at first. Signatures are computed only where the name differs.
            for (qsizetype i = 0; i < current.components.size() && !match; ++i) {
                const CanvasComponent& saved = current.components.at(i);
                if (nameKey(saved.name) == key) {
                    match = i;
                    continue;
                }
                const auto savedSignature = duplicateSignature(saved);
                if (!savedSignature.hasValue())
                    return Unexpected(savedSignature.error());
                if (savedSignature.value() == signature.value())
                    match = i;
            }

            // Returning no document tells modify to write nothing, so the library's updatedAt
            // stays as it was.
            if (match && policy == CanvasComponentImportConflictPolicy::skip) {
                result.skippedDuplicateCount = 1;
                return std::optional<GlobalComponentLibraryDocument>();
            }
            GlobalComponentLibraryDocument next = current;
            if (match && policy == CanvasComponentImportConflictPolicy::replace) {
                CanvasComponent& saved = next.components[*match];
                // The saved id, name and position stay, and only the objects and the source come
                // from the new component. After a match by content alone, the entry therefore
                // keeps its old name.
                saved = CanvasComponent{saved.id, saved.name, component.objects, component.source};
                result.replacedDuplicateCount = 1;
            } else {
                QSet<QString> ids;
                for (const CanvasComponent& saved : current.components)
                    ids.insert(saved.id);
                // Reached without a match, or with one under a policy that keeps both. The
                // incoming id is dropped for a fresh one, since it may already be used in this
                // library.
                CanvasComponent added{
                    nextComponentId(ids),
                    match ? duplicateComponentName(component.name, current.components)
                          : uniqueComponentName(component.name, current.components),
                    component.objects, component.source};
                result.importedIds = {added.id};
                result.keptDuplicateCount = match ? 1 : 0;
                next.components.append(std::move(added));
            }
            next.updatedAt = m_now();
            return std::optional<GlobalComponentLibraryDocument>(std::move(next));
        });
    if (!outcome.hasValue())
        return Unexpected(outcome.error());
    return result;
}

// The id is looked up inside the change, on the content read under the lock, so a component
// another instance has just removed is reported as not found.
Expected<void, Error> GlobalComponentLibraryStore::removeComponent(const QString& id)
{
    reload();
    return modify([&](const GlobalComponentLibraryDocument& current)
                      -> Expected<std::optional<GlobalComponentLibraryDocument>, Error> {
        const bool found = std::any_of(current.components.cbegin(), current.components.cend(),
                                       [&](const CanvasComponent& c) { return c.id == id; });
        if (!found)
            return Unexpected(Error::componentNotFound(id));
        GlobalComponentLibraryDocument next = current;
        next.components.removeIf([&](const CanvasComponent& c) { return c.id == id; });
        next.updatedAt = m_now();
        return std::optional<GlobalComponentLibraryDocument>(std::move(next));
    });
}
