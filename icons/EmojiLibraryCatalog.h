#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include "icons/IconLibraryCategory.h"

// One row of the emoji table.
struct EmojiLibraryEntry
{
    QString symbolName; // the emoji's character sequence
    QString title;
    IconLibraryCategory category = IconLibraryCategory::emojiSmileys;
    QStringList keywords;

    bool operator==(const EmojiLibraryEntry&) const = default;
};

namespace EmojiLibraryCatalog {

// The built-in table's entries, parsed once.
const QList<EmojiLibraryEntry>& parsedEntries();
// The entries the installed colour-emoji font draws each as one glyph, worked out once on a
// worker thread; the whole table when there is no such font to ask. Waits for the worker when
// it has not finished yet.
const QList<EmojiLibraryEntry>& offeredEntries();
// Starts that work in the background, once; the application calls it at launch.
void prepareOfferedEntries();
// The same work done at once on the calling thread, for measuring it.
QList<EmojiLibraryEntry> drawableEntries();
// Parses table text: lines of four tab-separated fields whose third names a category exactly;
// other lines are dropped, fields are taken as stored.
QList<EmojiLibraryEntry> parse(QByteArrayView table);

} // namespace EmojiLibraryCatalog
