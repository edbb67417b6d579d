#pragma once

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <algorithm>
#include <list>
#include <optional>
#include <utility>

// A thread-safe map bounded by the sum of caller-given costs (image caches pass pixel counts),
// evicting the least recently used entries first. Share it by reference: it is not copyable.
// Key needs qHash and ==; Value is copied out under the lock, so implicitly shared values
// (QImage, QByteArray) are cheap.
template <class Key, class Value> class CostAwareCache
{
public:
    // A negative maximum is kept as 0.
    explicit CostAwareCache(qint64 maximumCost)
        : m_maximumCost(std::max<qint64>(maximumCost, 0))
    {}
    CostAwareCache(const CostAwareCache&) = delete;
    CostAwareCache& operator=(const CostAwareCache&) = delete;

    // A hit makes the key the most recently used; a miss changes nothing.
    std::optional<Value> value(const Key& key)
    {
        QMutexLocker locker(&m_lock);
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return std::nullopt;
        markRecentlyUsed(found.value());
        return found.value().value;
    }

    // Inserts or replaces the entry and makes it the most recently used, then evicts from the
    // least recently used end until the bound holds. A negative cost counts as 0. A cost above
    // the maximum stores nothing and drops any older value under the key.
    void store(Value value, const Key& key, qint64 cost)
    {
        const qint64 clampedCost = std::max<qint64>(cost, 0);
        QMutexLocker locker(&m_lock);
        if (clampedCost > m_maximumCost) {
            removeValue(key);
            return;
        }
        auto found = m_entries.find(key);
        if (found != m_entries.end()) {
            m_currentCost -= found.value().cost;
            found.value().value = std::move(value);
            found.value().cost = clampedCost;
            markRecentlyUsed(found.value());
        } else {
            m_orderedKeys.push_back(key);
            m_entries.insert(key,
                             Entry{std::move(value), clampedCost, std::prev(m_orderedKeys.end())});
        }
        m_currentCost += clampedCost;
        evictIfNeeded();
    }

    void remove(const Key& key)
    {
        QMutexLocker locker(&m_lock);
        removeValue(key);
    }

    void removeAll()
    {
        QMutexLocker locker(&m_lock);
        m_entries.clear();
        m_orderedKeys.clear();
        m_currentCost = 0;
    }

    qsizetype count() const
    {
        QMutexLocker locker(&m_lock);
        return m_entries.size();
    }

    qint64 totalCost() const
    {
        QMutexLocker locker(&m_lock);
        return m_currentCost;
    }

    qint64 maximumCost() const
    {
        QMutexLocker locker(&m_lock);
        return m_maximumCost;
    }

    // A lower maximum evicts from the least recently used end at once.
    void setMaximumCost(qint64 maximumCost)
    {
        QMutexLocker locker(&m_lock);
        m_maximumCost = std::max<qint64>(maximumCost, 0);
        evictIfNeeded();
    }

private:
    using KeyList = std::list<Key>;

    struct Entry
    {
        Value value;
        qint64 cost = 0;
        typename KeyList::iterator position; // where the key sits in m_orderedKeys
    };

    // The helpers below run with the lock held and never take it.
    void markRecentlyUsed(Entry& entry)
    {
        m_orderedKeys.splice(m_orderedKeys.end(), m_orderedKeys, entry.position);
    }

    void removeValue(const Key& key)
    {
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return;
        m_currentCost -= found.value().cost;
        m_orderedKeys.erase(found.value().position);
        m_entries.erase(found);
    }

    void evictIfNeeded()
    {
        while (m_currentCost > m_maximumCost && !m_orderedKeys.empty()) {
            const Key leastRecentlyUsed = m_orderedKeys.front();
            removeValue(leastRecentlyUsed);
        }
    }

    mutable QMutex m_lock;
    qint64 m_maximumCost;
    QHash<Key, Entry> m_entries;
    KeyList m_orderedKeys; // least recently used first
    qint64 m_currentCost = 0;
};
