#include "BrelvoMac/ItemActivationKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

bool isChooseKey(const QKeyEvent* key, bool withSpace)
{
    // Keypad Enter carries the keypad modifier; nothing else may be held.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           (withSpace && key->key() == Qt::Key_Space);
}

class ChooseCurrentItem : public QObject
{
public:
    ChooseCurrentItem(QAbstractItemView* view, std::function<void(const QModelIndex&)> choose)
        : QObject(view)
        , m_view(view)
        , m_choose(std::move(choose))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // An open editor has the focus and its keys; they never reach the view.
        if (!isChooseKey(key, true))
            return false;
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return false;
        if (!key->isAutoRepeat())
            m_choose(current);
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_choose;
};

bool insideDialog(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QDialog*>(w))
            return true;
        if (w->isWindow())
            return false;
    }
    return false;
}

class PressFocusedButton : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // Check boxes and radio buttons keep Space alone, as everywhere on this desktop.
        if (!button || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key presses reach the focused widget, or a button that holds it.
        if (!isChooseKey(key, false) || !button->isEnabled() || insideDialog(button))
            return false;
        if (key->isAutoRepeat())
            return true;
        // A button that opens a menu opens it, as Space would.
        auto* tool = qobject_cast<QToolButton*>(button);
        auto* push = qobject_cast<QPushButton*>(button);
        if (tool && tool->popupMode() == QToolButton::InstantPopup &&
            (tool->menu() || (tool->defaultAction() && tool->defaultAction()->menu())))
            tool->showMenu();
        else if (push && push->menu())
            push->showMenu();
        else
            button->click();
        return true;
    }
};

} // namespace

namespace ItemActivationKeys {

void install(QAbstractItemView* view, std::function<void(const QModelIndex&)> choose)
{
    view->installEventFilter(new ChooseCurrentItem(view, std::move(choose)));
}

void pressFocusedButtonsOnReturn()
{
    static PressFocusedButton* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new PressFocusedButton(qApp);
    qApp->installEventFilter(filter);
}

} // namespace ItemActivationKeys
