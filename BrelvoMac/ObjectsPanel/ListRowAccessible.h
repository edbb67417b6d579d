#pragma once

#include <QAccessible>
#include <QPointer>

class QAbstractItemView;

// One row of a list for screen readers, found again by its id on every question, so it answers
// for the list as shown. It reads the row's name and description from the list's model; the
// list's own states and actions come from the subclass.
class ListRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ListRowAccessible(QAbstractItemView* view, QString rowId);

    // The row's place in the list; -1 once the row or the list is gone.
    virtual int rowIndex() const = 0;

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
    // Selectable and focusable; the subclass adds whether the row is selected and editable.
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QAbstractItemView* itemView() const { return m_view; }
    const QString& rowId() const { return m_rowId; }

private:
    QPointer<QAbstractItemView> m_view;
    QString m_rowId;
};
