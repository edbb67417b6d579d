#include "BrelvoMac/CommandPopupMenu.h"

#include <QMenu>

#include "BrelvoMac/CommandMenuMnemonics.h"

namespace CommandPopupMenu {

namespace {

void fill(QMenu* menu, const QList<CommandMenuItem>& items)
{
    for (const CommandMenuItem& item : items) {
        switch (item.kind) {
        case CommandMenuItem::Kind::separator:
            menu->addSeparator();
            break;
        case CommandMenuItem::Kind::submenu: {
            QMenu* sub = menu->addMenu(item.title);
            sub->setToolTipsVisible(true);
            sub->menuAction()->setEnabled(item.isEnabled);
            fill(sub, item.items);
            break;
        }
        case CommandMenuItem::Kind::action: {
            QString text = item.title;
            if (!item.shortcuts.isEmpty())
                text += u'\t' + item.shortcuts.constFirst().toString(QKeySequence::NativeText);
            QAction* action = menu->addAction(text);
            action->setEnabled(item.isEnabled);
            if (item.checkState) {
                action->setCheckable(true);
                action->setChecked(*item.checkState);
            }
            if (!item.toolTip.isEmpty()) {
                action->setToolTip(item.toolTip);
                action->setStatusTip(item.toolTip);
            }
            QObject::connect(action, &QAction::triggered, menu, [trigger = item.trigger] {
                if (trigger)
                    trigger();
            });
            break;
        }
        }
    }
}

} // namespace

QMenu* make(const QList<CommandMenuItem>& items, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setToolTipsVisible(true);
    const QList<CommandMenu> marked = CommandMenuMnemonics::marked({CommandMenu{{}, items}});
    fill(menu, marked.constFirst().items);
    return menu;
}

} // namespace CommandPopupMenu
