#pragma once

#include <QByteArrayView>

// The built-in emoji table, generated at build time: one UTF-8 line per emoji with four tab
// separated fields (emoji, title, category raw value, comma-separated keywords), lines joined
// by a line feed and no line feed after the last.
namespace EmojiLibraryTable {

inline constexpr int rowCount = 3781;
QByteArrayView text();

} // namespace EmojiLibraryTable
