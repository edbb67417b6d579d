#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "BrelvoMac/DocumentMenuModel.h"

class QMainWindow;

// The menu bar of one window, built from `DocumentMenuModel`. Titles, enabled and checked
// states are read again whenever a menu opens, just before a key may match a shortcut, and on
// `refresh()`; an item chosen reads its window's records at that moment. Bare Escape and
// Backspace go to a focused text field instead of their menu items; other menu shortcuts win
// over a text field's own bindings (DocumentMenuModel::textFieldKeepsKey).
class DocumentMenuBar : public QObject
{
    Q_OBJECT

public:
    // Fills the window's menu bar; the menu bar object is owned by the window.
    static DocumentMenuBar* install(QMainWindow* window, DocumentMenuContext context);

    DocumentMenuBar(QMenuBar* menuBar, QWidget* window, DocumentMenuContext context);
    ~DocumentMenuBar() override;

    void refresh();
    // As F10: opens the first menu of the bar.
    void openFirstMenu();

    QMenuBar* menuBar() const { return m_menuBar; }
    // The action of a row by its titles from the menu down, as first built; for tests and for
    // windows that put a command elsewhere too.
    QAction* action(const QStringList& titlePath) const;

    // A QSettings-backed snapping preference under "canvasSnappingEnabled".
    static void useStoredSnappingPreference(DocumentMenuContext& context);
    static bool isTextInputWidget(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QPointer<QAction> action;
        QPointer<QMenu> submenu;
        std::function<void()> trigger;
        QList<Row> rows;
        bool rebuildsItems = false;
    };

    void fill(QMenu* menu, const QList<CommandMenuItem>& items, QList<Row>& rows);
    QAction* addRow(QMenu* menu, const CommandMenuItem& item, Row& row);
    void apply(const QList<CommandMenuItem>& items, QList<Row>& rows);
    void connectRefresh(QMenu* menu);
    static bool hasEnabledShortcut(const QKeySequence& key, const QList<Row>& rows);

    QPointer<QMenuBar> m_menuBar;
    QPointer<QWidget> m_window;
    DocumentMenuContext m_context;
    QList<Row> m_menus; // one row per top-level menu
    QList<QPointer<QMenu>> m_topMenus;
    bool m_isRefreshing = false;
};
