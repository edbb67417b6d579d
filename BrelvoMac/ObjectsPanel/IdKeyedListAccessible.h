#pragma once

#include <QAccessibleWidget>
#include <QHash>

class ListRowAccessible;
class QAbstractItemView;

// A list for screen readers with one list item per row. An item is made when a reader first
// asks for its row and kept by the row's id, so a long list costs nothing until it is read and
// a refresh hands out the same item for the same row.
class IdKeyedListAccessible : public QAccessibleWidget
{
public:
    explicit IdKeyedListAccessible(QAbstractItemView* view);
    ~IdKeyedListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

protected:
    // The id of a row within the list's rows.
    virtual QString rowIdAt(int index) const = 0;
    virtual ListRowAccessible* makeRow(const QString& rowId) const = 0;

private:
    QAbstractItemView* view() const;

    mutable QHash<QString, QAccessible::Id> m_children;
};

// Installs, once per process, the factory that gives every `View` an `Accessible`.
template <typename View, typename Accessible> void installListAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* view = qobject_cast<View*>(object))
                return new Accessible(view);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
