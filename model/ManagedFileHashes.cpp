/*
 * Caches one hash per path, valid only while the caller passes the very buffer it was made from.
 * Lookups, inserts and pruning share one map under one mutex, and a mismatch can be reported only
 * after hash() or remember() has made an entry.
 */
#include "model/ManagedFileHashes.h"

#include <QMutexLocker>

#include "model/AssetIdentity.h"

namespace {

// Compares address and length, never content, so the cost does not grow with the file; equal bytes
// in another buffer count as different.
bool sameBuffer(const QByteArray& first, const QByteArray& second)
{
    return first.constData() == second.constData() && first.size() == second.size();
}

} // namespace

QString ManagedFileHashes::hash(const QString& path, const QByteArray& bytes)
{
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_entries.constFind(path);
        if (found != m_entries.cend() && sameBuffer(found->bytes, bytes))
            return found->hash;
    }
    // Runs unlocked, so two threads missing the same entry may both hash it; each is counted and
    // the later insert stays.
    QString hash = AssetIdentity::sha256Hex(bytes);
    const QMutexLocker lock(&m_mutex);
    m_entries.insert(path, Entry{bytes, hash});
    ++m_computed;
    return hash;
}

void ManagedFileHashes::remember(const QString& path, const QByteArray& bytes, const QString& hash)
{
    const QMutexLocker lock(&m_mutex);
    // Replaces the whole entry, which also clears its mismatchReported flag.
    m_entries.insert(path, Entry{bytes, hash});
}

bool ManagedFileHashes::contains(const QString& path, const QByteArray& bytes) const
{
    return known(path, bytes).has_value();
}

std::optional<QString> ManagedFileHashes::known(const QString& path, const QByteArray& bytes) const
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_entries.constFind(path);
    if (found == m_entries.cend() || !sameBuffer(found->bytes, bytes))
        return std::nullopt;
    return found->hash;
}

bool ManagedFileHashes::firstMismatchReport(const QString& path, const QByteArray& bytes)
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_entries.find(path);
    // Without an entry for this buffer the answer is false, and nothing is marked.
    if (found == m_entries.end() || !sameBuffer(found->bytes, bytes) || found->mismatchReported)
        return false;
    found->mismatchReported = true;
    return true;
}

void ManagedFileHashes::keepOnly(const ManagedFileMap& files)
{
    const QMutexLocker lock(&m_mutex);
    m_entries.removeIf([&](const QHash<QString, Entry>::iterator it) {
        const auto file = files.constFind(it.key());
        return file == files.cend() || !sameBuffer(*file, it->bytes);
    });
}

qsizetype ManagedFileHashes::count() const
{
    const QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

qint64 ManagedFileHashes::computedCount() const
{
    const QMutexLocker lock(&m_mutex);
    return m_computed;
}
