/*
 * Turns the menu model's records into real menus once and then keeps them in step. `m_menus`
 * mirrors the menu tree: a refresh asks the model for new records and `apply` copies them onto the
 * existing actions by position, so rows and records must keep the same order. Choosing an action
 * looks up its trigger in that tree, which gives the one from the latest refresh. An
 * application-wide event filter sees a key press before Qt matches shortcuts, refreshes the rows
 * if the key could belong to a menu, and settles whether the focused text field or the menu gets
 * it.
 */
#include "BrelvoMac/DocumentMenuBar.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QSettings>
#include <QShortcut>
#include <QTextEdit>

#include "BrelvoMac/CommandMenuMnemonics.h"
#include "canvas/CanvasSnapping.h"

namespace {

QSettings brelvoSettings()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

} // namespace

DocumentMenuBar* DocumentMenuBar::install(QMainWindow* window, DocumentMenuContext context)
{
    return new DocumentMenuBar(window->menuBar(), window, std::move(context));
}

DocumentMenuBar::DocumentMenuBar(QMenuBar* menuBar, QWidget* window, DocumentMenuContext context)
    : QObject(menuBar)
    , m_menuBar(menuBar)
    , m_window(window)
    , m_context(std::move(context))
{
    // Both callbacks are filled in together, judged by the first alone; a context that brings its
    // own must set `canEditFocusedText`.
    if (!m_context.canEditFocusedText) {
        m_context.canEditFocusedText = [] {
            return isTextInputWidget(QApplication::focusWidget());
        };
        m_context.sendToFocusedText = [](const char* slot) {
            // Focus is checked again at the moment of sending, since it may have moved after the
            // row was enabled.
            if (QWidget* focus = QApplication::focusWidget(); isTextInputWidget(focus))
                QMetaObject::invokeMethod(focus, slot);
        };
    }
    for (const CommandMenu& menu :
         CommandMenuMnemonics::marked(DocumentMenuModel::menus(m_context))) {
        QMenu* top = m_menuBar->addMenu(menu.title);
        top->setToolTipsVisible(true); // a disabled row says why it is off
        m_topMenus.append(top);
        // A top-level row holds a submenu but no action, which is why title lookups read the
        // submenu's title at the first level.
        Row row;
        row.submenu = top;
        fill(top, menu.items, row.rows);
        m_menus.append(row);
        connectRefresh(top);
    }
    // F10 opens the first menu, from where the arrows reach the others.
    auto* openMenus = new QShortcut(QKeySequence(Qt::Key_F10), m_menuBar);
    openMenus->setContext(Qt::WindowShortcut);
    connect(openMenus, &QShortcut::activated, this, &DocumentMenuBar::openFirstMenu);
    // The filter sits on the application because the press is sent to whichever widget has the
    // focus; `eventFilter` narrows it down to this window.
    qApp->installEventFilter(this);
}

DocumentMenuBar::~DocumentMenuBar()
{
    // The application object may already be gone at shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

void DocumentMenuBar::openFirstMenu()
{
    if (!m_menuBar || m_topMenus.isEmpty() || !m_topMenus.first())
        return;
    m_menuBar->setActiveAction(m_topMenus.first()->menuAction());
}

void DocumentMenuBar::useStoredSnappingPreference(DocumentMenuContext& context)
{
    context.isCanvasSnappingEnabled = [] {
        return CanvasSnappingPreferences::isEnabled(brelvoSettings());
    };
    context.setCanvasSnappingEnabled = [](bool enabled) {
        QSettings settings = brelvoSettings();
        CanvasSnappingPreferences::setEnabled(settings, enabled);
    };
}

// Read-only fields do not count, as they take no edits. A spin box counts in either state, a combo
// box only when its text can be edited.
bool DocumentMenuBar::isTextInputWidget(const QWidget* widget)
{
    if (!widget)
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

QAction* DocumentMenuBar::addRow(QMenu* menu, const CommandMenuItem& item, Row& row)
{
    QAction* action = nullptr;
    switch (item.kind) {
    case CommandMenuItem::Kind::separator:
        // Separators get a row too; without one, later rows would be paired with the wrong
        // records.
        action = menu->addSeparator();
        break;
    case CommandMenuItem::Kind::submenu: {
        QMenu* sub = menu->addMenu(item.title);
        row.submenu = sub;
        row.rebuildsItems = item.rebuildsItems;
        action = sub->menuAction();
        fill(sub, item.items, row.rows);
        connectRefresh(sub);
        break;
    }
    case CommandMenuItem::Kind::action:
        action = menu->addAction(item.title);
        // Shortcuts are set here and not touched by `apply`, so a record's shortcuts must not
        // depend on the window's state.
        action->setShortcuts(item.shortcuts);
        // Shortcuts answer while the window is active, also before a menu was ever opened.
        action->setShortcutContext(Qt::WindowShortcut);
        // Whether a row can be checked is decided here; a check state that first appears in a
        // later refresh would not show.
        if (item.checkState) {
            action->setCheckable(true);
            action->setChecked(*item.checkState);
        }
        row.trigger = item.trigger;
        connect(action, &QAction::triggered, this, [this, action] {
            // Find the row again: a rebuilt submenu may have replaced it.
            std::function<void()> trigger;
            // Searches the whole tree by action pointer. The trigger is copied out before it runs,
            // so it stays alive even if running it clears the rows it came from.
            std::function<void(const QList<Row>&)> find = [&](const QList<Row>& rows) {
                for (const Row& r : rows) {
                    if (r.action == action)
                        trigger = r.trigger;
                    find(r.rows);
                }
            };
            find(m_menus);
            // No refresh here: the trigger may replace this very action or close the window;
            // the next opening or shortcut reads the records again.
            if (trigger)
                trigger();
        });
        break;
    }
    action->setEnabled(item.isEnabled);
    if (item.kind == CommandMenuItem::Kind::action)
        action->setToolTip(item.toolTip);
    menu->setToolTipsVisible(true);
    row.action = action;
    return action;
}

void DocumentMenuBar::fill(QMenu* menu, const QList<CommandMenuItem>& items, QList<Row>& rows)
{
    for (const CommandMenuItem& item : items) {
        Row row;
        addRow(menu, item, row);
        // Appended once complete, with the rows of its submenu already inside.
        rows.append(row);
    }
}

// Submenus are connected as well, so opening one reads the state again.
void DocumentMenuBar::connectRefresh(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, &DocumentMenuBar::refresh);
}

// Pairs record and row by index and stops at the shorter list: record 3 updates row 3, whatever
// its title. A list whose length can change must therefore set `rebuildsItems`.
void DocumentMenuBar::apply(const QList<CommandMenuItem>& items, QList<Row>& rows)
{
    for (qsizetype i = 0; i < items.size() && i < rows.size(); ++i) {
        const CommandMenuItem& item = items[i];
        Row& row = rows[i];
        if (!row.action)
            continue;
        if (item.kind == CommandMenuItem::Kind::separator)
            continue;
        if (row.action->text() != item.title)
            row.action->setText(item.title);
        row.action->setEnabled(item.isEnabled);
        if (item.kind == CommandMenuItem::Kind::action)
            row.action->setToolTip(item.toolTip);
        if (item.checkState)
            row.action->setChecked(*item.checkState);
        // Replaced along with the state, because some triggers hold the callback that was current
        // when the record was built.
        row.trigger = item.trigger;
        if (item.kind != CommandMenuItem::Kind::submenu || !row.submenu)
            continue;
        // Clearing the submenu deletes its actions, so the rows that point to them are dropped at
        // the same time and filled anew.
        if (row.rebuildsItems) {
            row.submenu->clear();
            row.rows.clear();
            fill(row.submenu, item.items, row.rows);
        } else {
            apply(item.items, row.rows);
        }
    }
}

void DocumentMenuBar::refresh()
{
    // Keeps a refresh that is set off by its own updates from applying records to rows that are
    // being changed.
    if (m_isRefreshing)
        return;
    m_isRefreshing = true;
    const QList<CommandMenu> menus =
        CommandMenuMnemonics::marked(DocumentMenuModel::menus(m_context));
    for (qsizetype i = 0; i < menus.size() && i < m_menus.size(); ++i)
        apply(menus[i].items, m_menus[i].rows);
    m_isRefreshing = false;
}

// Walks down one title per level: File, Open Recent, Clear Menu matches a top menu, then a row in
// it, then a row in that. Titles are compared in their present form without mnemonics, so a row
// now reading Show Sidebar is not found as Hide Sidebar. An empty path gives null.
QAction* DocumentMenuBar::action(const QStringList& titlePath) const
{
    const QList<Row>* rows = &m_menus;
    const Row* found = nullptr;
    for (qsizetype depth = 0; depth < titlePath.size(); ++depth) {
        found = nullptr;
        for (const Row& row : *rows) {
            const QString title = depth == 0 && row.submenu
                                      ? row.submenu->title()
                                      : (row.action ? row.action->text() : QString());
            if (CommandMenuMnemonics::plain(title) == titlePath[depth]) {
                found = &row;
                break;
            }
        }
        if (!found)
            return nullptr;
        rows = &found->rows;
    }
    if (!found)
        return nullptr;
    return found->action ? found->action.data()
                         : (found->submenu ? found->submenu->menuAction() : nullptr);
}

// Qt sends ShortcutOverride to the focused widget before it looks for a shortcut: accepted, the
// press is delivered as an ordinary key; ignored, shortcuts may take it. Returning true keeps the
// widget from answering for itself.
bool DocumentMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() || !m_window)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Dialogs are windows of their own, so their keys pass untouched.
    if (widget->window() != m_window)
        return false;
    const QKeyCombination key = static_cast<QKeyEvent*>(event)->keyCombination();
    if (DocumentMenuModel::yieldsToTextField(key, isTextInputWidget(widget))) {
        event->accept(); // the text field takes the key; no shortcut fires
        return true;
    }
    // Spares ordinary typing a rebuild of the records on each letter.
    if (!DocumentMenuModel::mayBeMenuShortcut(key))
        return false;
    // A disabled action does not answer its shortcut, and the selection may have changed since a
    // menu was last opened.
    refresh();
    // Ctrl+E in a text field reaches the export item while that is enabled; Ctrl+C stays with the
    // field.
    if (isTextInputWidget(widget) && !DocumentMenuModel::textFieldKeepsKey(key) &&
        hasEnabledShortcut(QKeySequence(key), m_menus)) {
        event->ignore(); // the menu item's shortcut fires, not the field's binding
        return true;
    }
    return false;
}

bool DocumentMenuBar::hasEnabledShortcut(const QKeySequence& key, const QList<Row>& rows)
{
    for (const Row& row : rows) {
        // Rows with a submenu are not matched themselves; the search goes on into their rows.
        if (row.action && !row.submenu && row.action->isEnabled() &&
            row.action->shortcuts().contains(key))
            return true;
        if (hasEnabledShortcut(key, row.rows))
            return true;
    }
    return false;
}
