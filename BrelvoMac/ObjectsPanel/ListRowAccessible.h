#pragma once

#include <QAccessible>
#include <QPointer>

#include <optional>

class IdKeyedListView;

// One row of an id-keyed list for screen readers, found again by its id on every question, so
// it answers for the list as shown. It reads the row's name and description from the list's
// model, and its states and actions from the list.
class ListRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ListRowAccessible(IdKeyedListView* view, QString rowId);

    // The row's place in the list; -1 once the row or the list is gone.
    int rowIndex() const;

    bool isValid() const override { return rowIndex() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Select, rename where the list renames, then the list's actions for the row.
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& name) const override;
    QStringList keyBindingsForAction(const QString& name) const override;
    void doAction(const QString& name) override;

    // Sends the description change, and the read-only change of a lock, once the row no longer
    // says what a reader was last given.
    void announceChanges();

private:
    static QString renameAction();

    QPointer<IdKeyedListView> m_view;
    QString m_rowId;
    mutable std::optional<QString> m_toldDescription;
    mutable std::optional<bool> m_toldLocked;
};
