/*
 * Parses the built-in emoji table and narrows it to what the installed font draws, on a worker
 * thread. prepareOfferedEntries() starts the worker, and offeredEntries() calls it first, so it
 * works whether or not anyone prepared, then blocks on the shared future.
 */
#include "icons/EmojiLibraryCatalog.h"

#include <future>
#include <mutex>

#include "icons/EmojiFontCoverage.h"
#include "icons/EmojiLibraryTable.h"

namespace EmojiLibraryCatalog {

QList<EmojiLibraryEntry> parse(QByteArrayView table)
{
    QList<EmojiLibraryEntry> entries;
    const QString text = QString::fromUtf8(table);
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> fields = line.split(u'\t');
        // Empty fields are kept in this split, so a row without keywords still needs its third tab
        // to count four fields.
        if (fields.size() != 4)
            continue;
        const auto category = iconLibraryCategoryFromRawValue(fields[2]);
        if (!category)
            continue;
        EmojiLibraryEntry entry;
        entry.symbolName = fields[0].toString();
        entry.title = fields[1].toString();
        entry.category = *category;
        for (QStringView keyword : fields[3].split(u',', Qt::SkipEmptyParts))
            entry.keywords.append(keyword.toString());
        entries.append(entry);
    }
    return entries;
}

const QList<EmojiLibraryEntry>& parsedEntries()
{
    static const QList<EmojiLibraryEntry> entries = parse(EmojiLibraryTable::text());
    return entries;
}

QList<EmojiLibraryEntry> drawableEntries()
{
    const auto draws = EmojiFontCoverage::installedFontShaping();
    return draws ? EmojiFontCoverage::drawableEntries(parsedEntries(), *draws) : parsedEntries();
}

namespace {

// Shaping the whole table takes a good part of a tenth of a second: a worker does it while the
// first window comes up.
std::shared_future<QList<EmojiLibraryEntry>>& offeredFuture()
{
    static std::shared_future<QList<EmojiLibraryEntry>> future;
    return future;
}

std::mutex& offeredMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

void prepareOfferedEntries()
{
    const std::lock_guard lock(offeredMutex());
    // A default-made future is not valid, which marks the work as not yet started; the mutex lets
    // just one caller start it.
    if (!offeredFuture().valid())
        offeredFuture() = std::async(std::launch::async, drawableEntries).share();
}

const QList<EmojiLibraryEntry>& offeredEntries()
{
    prepareOfferedEntries();
    // Read without the lock: once prepareOfferedEntries() returns, the future is set and is not
    // assigned again. It is static, so the returned reference stays good.
    const std::shared_future<QList<EmojiLibraryEntry>>& future = offeredFuture();
    return future.get();
}

} // namespace EmojiLibraryCatalog
