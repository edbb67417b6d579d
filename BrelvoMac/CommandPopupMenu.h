#pragma once

#include <QList>

#include "BrelvoMac/DocumentMenuModel.h"

class QMenu;
class QWidget;

// A context menu made of command rows: titles with their mnemonics, the first shortcut shown
// beside them (the window's menu bar owns the keys), disabled rows with their reason as a
// tooltip. Choosing a row calls its trigger, which reads the records again.
namespace CommandPopupMenu {

// The caller owns the menu.
QMenu* make(const QList<CommandMenuItem>& items, QWidget* parent);

} // namespace CommandPopupMenu
