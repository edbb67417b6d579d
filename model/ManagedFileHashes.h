#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include "model/ProjectPackage.h"

// The content hashes of a document's managed files that no asset records (media stored before
// hashes were recorded, GIPHY items), each worked out once. The hashes stay out of the envelope:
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
    bool contains(const QString& path, const QByteArray& bytes) const;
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
    };

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qint64 m_computed = 0;
};
