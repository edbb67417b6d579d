#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

// The positions of a list's objects by id, in one flat array of hashes and positions. A paint
// looks up every object of a slide once or twice; a node-based hash of 10^5 ids spends most of
// that time on cache misses, where this table touches one slot and the object itself. Keys are
// the objects' own ids, never copied: the list must outlive the table unchanged.
template <class Object> class ObjectIdTable
{
public:
    ObjectIdTable() = default;

    // Every object of the list; of several with one id, the first answers.
    explicit ObjectIdTable(const QList<Object>& objects)
        : ObjectIdTable(objects, [](const Object&) { return true; })
    {}

    // The objects that `keep` accepts; of several with one id, the first kept one answers.
    template <class Keep>
    ObjectIdTable(const QList<Object>& objects, Keep keep)
        : m_objects(&objects)
        , m_seed(QHashSeed::globalSeed())
    {
        // Positions are stored in 32 bits; no list of objects comes near that size.
        if (objects.isEmpty() || objects.size() >= qsizetype(kEmpty))
            return;
        // At most half full, so a probe rarely passes more than one or two slots.
        const auto capacity =
            std::bit_ceil(std::max<std::uint64_t>(std::uint64_t(objects.size()) * 2, 8));
        m_slots.assign(size_t(capacity), Slot{0, kEmpty});
        m_mask = capacity - 1;
        for (qsizetype i = 0; i < objects.size(); ++i) {
            if (!keep(objects[i]))
                continue;
            const size_t hash = qHash(QStringView(objects[i].id), m_seed);
            size_t slot = hash & m_mask;
            while (m_slots[slot].position != kEmpty &&
                   !matches(m_slots[slot], std::uint32_t(hash), objects[i].id))
                slot = (slot + 1) & m_mask;
            if (m_slots[slot].position == kEmpty) {
                m_slots[slot] = Slot{std::uint32_t(hash), std::uint32_t(i)};
                ++m_count;
            }
        }
    }

    // Where the answering object of the id stands in the list, or -1.
    qsizetype indexOf(QStringView id) const { return m_count == 0 ? -1 : indexOf(id, hashOf(id)); }

    // The same lookup in stages, for callers that look up many ids: each stage of one id can
    // run while the memory the next stage reads is fetched for another, so their cache misses
    // overlap instead of following one another.
    size_t hashOf(QStringView id) const { return qHash(id, m_seed); }
    // Starts fetching the slot of a hash.
    void prefetchSlot(size_t hash) const
    {
        if (m_count != 0)
            __builtin_prefetch(&m_slots[hash & m_mask]);
    }
    // Starts fetching the object that most likely answers a hash (its slot read by now).
    void prefetchObject(size_t hash) const
    {
        if (m_count == 0)
            return;
        const Slot& entry = m_slots[hash & m_mask];
        if (entry.position != kEmpty)
            __builtin_prefetch(&m_objects->at(entry.position));
    }
    qsizetype indexOf(QStringView id, size_t hash) const
    {
        if (m_count == 0)
            return -1;
        for (size_t slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
            const Slot& entry = m_slots[slot];
            if (entry.position == kEmpty)
                return -1;
            if (matches(entry, std::uint32_t(hash), id))
                return qsizetype(entry.position);
        }
    }

    const Object* find(QStringView id) const { return objectAt(indexOf(id)); }
    // The object at an index indexOf gave, null for -1.
    const Object* objectAt(qsizetype index) const
    {
        return index < 0 ? nullptr : &m_objects->at(index);
    }

    // The number of distinct ids held.
    qsizetype size() const { return m_count; }

private:
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

    struct Slot
    {
        std::uint32_t hash;     // the low bits of the id's hash, compared before the id
        std::uint32_t position; // in the list, or kEmpty
    };

    bool matches(const Slot& slot, std::uint32_t hash, QStringView id) const
    {
        if (slot.hash != hash)
            return false;
        const QString& held = m_objects->at(slot.position).id;
        // Ids copied from the objects share their characters: no need to read them.
        return held.size() == id.size() && (held.constData() == id.data() || held == id);
    }

    const QList<Object>* m_objects = nullptr;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_seed = 0;
    qsizetype m_count = 0;
};

// Looks up `count` ids in stages a few lookups apart: the id's characters, then its slot, then
// its object are fetched before they are read, so that on a slide of many objects the cache
// misses of several lookups overlap instead of following one another. visit(i, f) calls
// f(table, id) with the table and id of lookup i, where a table offers hashOf, prefetchSlot,
// prefetchObject and indexOf(id, hash) as ObjectIdTable does; answer(i, table, index) gets
// each lookup's answer in order and returns false to stop.
template <class Visit, class Answer> void lookUpInStages(size_t count, Visit visit, Answer answer)
{
    constexpr size_t kAhead = 8;
    constexpr size_t kHeld = 4 * kAhead; // hashes in flight, a power of two
    size_t hashes[kHeld];
    for (size_t step = 0; step < count + 3 * kAhead; ++step) {
        if (step < count)
            visit(step, [](const auto&, QStringView id) { __builtin_prefetch(id.data()); });
        if (const size_t i = step - kAhead; step >= kAhead && i < count)
            visit(i, [&](const auto& table, QStringView id) {
                hashes[i % kHeld] = table.hashOf(id);
                table.prefetchSlot(hashes[i % kHeld]);
            });
        if (const size_t i = step - 2 * kAhead; step >= 2 * kAhead && i < count)
            visit(i,
                  [&](const auto& table, QStringView) { table.prefetchObject(hashes[i % kHeld]); });
        if (const size_t i = step - 3 * kAhead; step >= 3 * kAhead && i < count) {
            bool more = true;
            visit(i, [&](auto& table, QStringView id) {
                more = answer(i, table, table.indexOf(id, hashes[i % kHeld]));
            });
            if (!more)
                return;
        }
    }
}
