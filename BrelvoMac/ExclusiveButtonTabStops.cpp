#include "BrelvoMac/ExclusiveButtonTabStops.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QSet>

namespace {

// The checked button of the exclusive group the button is in, whether a QButtonGroup or the
// buttons of one parent that are exclusive among themselves.
QAbstractButton* checkedOfGroup(QAbstractButton* button)
{
    if (QButtonGroup* group = button->group())
        return group->exclusive() ? group->checkedButton() : nullptr;
    if (!button->autoExclusive() || !button->parentWidget())
        return nullptr;
    for (QAbstractButton* sibling :
         button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (sibling->autoExclusive() && !sibling->group() && sibling->isChecked())
            return sibling;
    return nullptr;
}

void makeCheckedTheTabStop(QWidget* window)
{
    QSet<QAbstractButton*> done;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isCheckable() || done.contains(button))
            continue;
        QAbstractButton* checked = checkedOfGroup(button);
        // A group whose checked button cannot take the focus keeps Qt's own stop.
        if (!checked || !checked->isEnabled() || !checked->isVisible())
            continue;
        const QList<QAbstractButton*> members =
            button->group() ? button->group()->buttons()
                            : button->parentWidget()->findChildren<QAbstractButton*>(
                                  Qt::FindDirectChildrenOnly);
        for (QAbstractButton* member : members) {
            if (!member->isCheckable() || (!button->group() && member->group()))
                continue;
            done.insert(member);
            const Qt::FocusPolicy policy =
                member == checked ? Qt::FocusPolicy(member->focusPolicy() | Qt::TabFocus)
                                  : Qt::FocusPolicy(member->focusPolicy() & ~Qt::TabFocus);
            if (policy != member->focusPolicy())
                member->setFocusPolicy(policy);
        }
    }
}

class TabStopFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        // Key presses go to the focused widget first; once is enough per press.
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != QApplication::focusWidget())
            return false;
        makeCheckedTheTabStop(widget->window());
        return false;
    }
};

} // namespace

namespace ExclusiveButtonTabStops {

void install()
{
    static TabStopFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new TabStopFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace ExclusiveButtonTabStops
