#include "BrelvoMac/AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include "BrelvoMac/AccessibleShownText.h"

namespace {

class AccessibleCombo : public QAccessibleWidget
{
public:
    explicit AccessibleCombo(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
        , m_shown(this)
    {
        // A reader asks for the interface: what it reads now is what it was told.
        m_shown.record();
        // The user's own choice tells at once; a refresh, which blocks these signals, tells when
        // the views have refreshed. The interface lives as long as the combo box, so this
        // connection is made once for it.
        QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                         [this] { m_shown.announce(); });
    }

    QComboBox* combo() const { return static_cast<QComboBox*>(object()); }

    int childCount() const override { return combo()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (combo()->isEditable() &&
            combo()->lineEdit()->rect().contains(combo()->lineEdit()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        return combo()->isEditable() ? child(1) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return value();
        // The AT-SPI bridge of this Qt carries no text value, so a closed box would be heard by
        // its label alone: the choice leads the description, which readers speak after it.
        if (t == QAccessible::Description) {
            const QString own = QAccessibleWidget::text(t);
            const QString choice = value();
            if (choice.isEmpty() || own == choice)
                return own;
            return own.isEmpty() ? choice : choice + QStringLiteral(". ") + own;
        }
        // The widget's own rule: its accessible name, else its buddy label's text; then its
        // tooltip, and the choice itself only for a menu that has nothing else.
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) {
            text = combo()->toolTip();
            if (text.isEmpty())
                text = combo()->currentText();
        }
        return text;
    }

    // A choice's own spoken name, where its row has one, before the text it shows.
    QString value() const
    {
        if (combo()->isEditable())
            return combo()->lineEdit()->text();
        const QString spoken = combo()->currentData(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? combo()->currentText() : spoken;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    QString localizedActionDescription(const QString& action) const override
    {
        if (action == showMenuAction() || action == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return {};
    }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    AccessibleShownText m_shown;
};

QAccessibleInterface* comboFactory(const QString&, QObject* object)
{
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return new AccessibleCombo(combo);
    return nullptr;
}

} // namespace

namespace AccessibleComboBox {

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(comboFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace AccessibleComboBox
