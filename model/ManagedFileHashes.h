#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

#include "model/ProjectPackage.h"

// The content hashes of a document's managed files, each worked out once: of files whose assets
// record no hash (media stored before hashes were recorded, GIPHY items), and of files whose
// recorded hash is checked before an import reuses them. The hashes stay out of the envelope:
// finding media in the library is a query, and writing them there would change a document the
// user did not edit, and which assets a merge takes for duplicates.
//
// An entry holds the bytes it was made from, so while it lives the buffer cannot be reused and
// "the same buffer at the same path" means the same bytes. Shared by the window and the import's
// worker thread; every member takes the lock, and none hashes under it.
class ManagedFileHashes
{
public:
    // The lower-case SHA-256 hex of the bytes stored at `path`, from an earlier call for the same
    // buffer or worked out now.
    QString hash(const QString& path, const QByteArray& bytes);
    // A hash worked out elsewhere, for bytes just stored at `path`.
    void remember(const QString& path, const QByteArray& bytes, const QString& hash);
    bool contains(const QString& path, const QByteArray& bytes) const;
    // The hash worked out for exactly that buffer, without working it out.
    std::optional<QString> known(const QString& path, const QByteArray& bytes) const;
    // True the first time it is asked for the buffer at `path`: a file that does not hold what its
    // asset records is reported once while its bytes stay.
    bool firstMismatchReport(const QString& path, const QByteArray& bytes);
    // Lets go of entries whose path no longer holds the bytes they were made from.
    void keepOnly(const ManagedFileMap& files);
    qsizetype count() const;
    // How many hashes were worked out so far, entries replaced or let go of included.
    qint64 computedCount() const;

private:
    struct Entry
    {
        QByteArray bytes;
        QString hash;
        bool mismatchReported = false;
    };

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qint64 m_computed = 0;
};
