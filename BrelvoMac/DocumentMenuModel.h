#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "BrelvoMac/WorkspaceCommandActions.h"

// One row of a menu as the menu bar shows it at this moment. Titles, enabled and checked
// states come from the records read when the model was built; `trigger` reads the records
// again when the item is chosen, so a stale row never acts on a stale state.
struct CommandMenuItem
{
    enum class Kind { action, separator, submenu };

    Kind kind = Kind::action;
    QString title;
    QList<QKeySequence> shortcuts;
    bool isEnabled = false;
    std::optional<bool> checkState; // a toggle with the toolkit's own check mark
    // Shown when the row is pointed at: why a disabled row is off, or what choosing it does.
    QString toolTip;
    std::function<void()> trigger;
    QList<CommandMenuItem> items; // of a submenu
    bool rebuildsItems = false;   // a submenu whose rows vary in number (recent documents)

    static CommandMenuItem separator()
    {
        CommandMenuItem item;
        item.kind = Kind::separator;
        return item;
    }
};

struct CommandMenu
{
    QString title;
    QList<CommandMenuItem> items;
};

// Everything a window's menu bar reads. A window without a document leaves `document` absent
// and `focused` empty: the document commands are then disabled and inert, while the
// application commands and the snapping toggle stay available.
struct DocumentMenuContext
{
    FocusedCommandValues focused;
    ApplicationCommandActions application;
    std::optional<DocumentWindowCommandActions> document;
    std::function<bool()> isCanvasSnappingEnabled; // "canvasSnappingEnabled", true when unset
    std::function<void(bool)> setCanvasSnappingEnabled;
    // The focused widget edits text: cut, copy, paste and select all go to it.
    std::function<bool()> canEditFocusedText;
    std::function<void(const char* slot)> sendToFocusedText;
};

namespace DocumentMenuModel {

// File, Edit, Project, Slide, Object, Media, Export, View, Motion, Help, in this order.
QList<CommandMenu> menus(const DocumentMenuContext& context);

// The canvas's context menu on the selected objects; the objects panel's row menu shows the
// same list. Rows that cannot apply stay, disabled.
QList<CommandMenuItem> canvasObjectMenu(const DocumentMenuContext& context);
// The canvas's context menu on the empty slide.
QList<CommandMenuItem> canvasSlideMenu(const DocumentMenuContext& context);

// Bare Escape, Backspace and Delete belong to a focused text field before any menu shortcut.
bool yieldsToTextField(QKeyCombination key, bool focusIsTextInput);
// Keys that may be menu shortcuts: with Control, bare function keys, or bare Escape, Backspace
// and Delete.
bool mayBeMenuShortcut(QKeyCombination key);
// The chords a focused text field keeps even where a menu item has them: everything without
// Control, Alt or Meta (typing, Backspace, Delete, arrows, Home, End, Return), and its own
// cut, copy, paste, select all, undo, redo, word and document moves and word deletes. Any
// other chord (Ctrl+E, which a field would read as end of line, Ctrl+K, ...) goes to the menus.
bool textFieldKeepsKey(QKeyCombination key);

} // namespace DocumentMenuModel
