#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The font families every font picker lists, and how a picker's choice is stored.
namespace FontFamilyList {

// Localised, case-insensitive order; names that compare equal keep their order.
QStringList sorted(QStringList families);
// The installed families without "[foundry]" suffixes, sorted; read once per process, so fonts
// installed while the application runs show after the next start.
const QStringList& availableFamilies();

// The picker's tag for a stored name: the empty tag is the system font.
QString selectionTag(const std::optional<QString>& fontName);
// The name stored for a chosen tag: trimmed, none when blank.
std::optional<QString> storedFontName(const QString& tag);

} // namespace FontFamilyList
