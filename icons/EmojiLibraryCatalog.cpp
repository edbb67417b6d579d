#include "icons/EmojiLibraryCatalog.h"

#include "icons/EmojiFontCoverage.h"
#include "icons/EmojiLibraryTable.h"

namespace EmojiLibraryCatalog {

QList<EmojiLibraryEntry> parse(QByteArrayView table)
{
    QList<EmojiLibraryEntry> entries;
    const QString text = QString::fromUtf8(table);
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> fields = line.split(u'\t');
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

const QList<EmojiLibraryEntry>& offeredEntries()
{
    static const QList<EmojiLibraryEntry> entries = [] {
        const auto covers = EmojiFontCoverage::installedFontCoverage();
        return covers ? EmojiFontCoverage::drawableEntries(parsedEntries(), *covers)
                      : parsedEntries();
    }();
    return entries;
}

} // namespace EmojiLibraryCatalog
