#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "BrelvoMac/DocumentMenuModel.h"

// Keyboard mnemonics for menu titles: every title of one menu gets a letter of its own, marked
// with "&", preferring the first letters of words; a literal "&" is doubled.
namespace CommandMenuMnemonics {

// The titles of one menu with their mnemonics, in the same order. Titles without a free letter
// stay without one.
QStringList marked(const QStringList& titles);
// The menus with marked titles, the menu bar's titles and every submenu marked alike.
QList<CommandMenu> marked(const QList<CommandMenu>& menus);

// The title as the user reads it: "&" marks removed, "&&" back to "&".
QString plain(const QString& title);
// The marked letter, lower-cased; a null character without one.
QChar mnemonic(const QString& title);

} // namespace CommandMenuMnemonics
