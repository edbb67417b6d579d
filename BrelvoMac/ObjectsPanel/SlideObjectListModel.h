#pragma once

#include <QHash>
#include <QList>

#include "BrelvoMac/ObjectsPanel/IdKeyedListModel.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectPanelItem.h"

// The layer rows of the objects panel, front-most object first. A refresh that keeps the rows'
// ids in place only reports the rows whose content changed, so the view repaints those alone.
class SlideObjectListModel final : public IdKeyedListModelBase
{
    Q_OBJECT

public:
    enum Role { itemIdRole = Qt::UserRole + 1 };

    explicit SlideObjectListModel(QObject* parent = nullptr);

    void setRows(QList<SlideObjectPanelItem> rows);
    const QList<SlideObjectPanelItem>& rows() const { return m_rows; }
    const SlideObjectPanelItem* item(const QModelIndex& index) const;
    int rowOf(const QString& itemId) const override { return m_rowById.value(itemId, -1); }
    QString idAt(int row) const override
    {
        return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : QString();
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What a screen reader says besides the name: the kind (or detail) and the states.
    static QString accessibleDescription(const SlideObjectPanelItem& item);
    // The second line of a row.
    static QString detailText(const SlideObjectPanelItem& item);

private:
    QList<SlideObjectPanelItem> m_rows;
    QHash<QString, int> m_rowById;
};
