#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QString>

// Key combinations that common Linux desktops keep for themselves, and the one table of
// commands whose usual combination is one of them, with the free combination they take here.
namespace DesktopShortcuts {

struct Remap
{
    QString command; // the menu item's title
    QKeyCombination wanted;
    QKeyCombination replacement;
};

// Ctrl+Alt+T (terminal), Ctrl+Alt+L (lock), Ctrl+Alt+Delete, Ctrl+Alt+arrow keys (workspaces)
// and anything with Super.
bool isReserved(QKeyCombination key);
bool isReserved(const QKeySequence& sequence);

const QList<Remap>& remaps();

// The combination a command gets: its own, or the table's replacement for a reserved one.
QKeyCombination resolved(QKeyCombination wanted);

} // namespace DesktopShortcuts
