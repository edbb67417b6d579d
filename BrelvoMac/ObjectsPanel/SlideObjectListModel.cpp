/*
 * Feeds the layer list from one list of row items that setRows takes whole. The sequence of ids
 * decides how views hear of it: a changed sequence resets the model, an unchanged one ends in
 * dataChanged for the rows that differ. Both data and flags look rows up through item, so an index
 * without a row gives an empty value or drop-only flags.
 */
#include "BrelvoMac/ObjectsPanel/SlideObjectListModel.h"

SlideObjectListModel::SlideObjectListModel(QObject* parent)
    : IdKeyedListModelBase(parent)
{}

void SlideObjectListModel::setRows(QList<SlideObjectPanelItem> rows)
{
    bool sameIds = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameIds && i < rows.size(); ++i)
        sameIds = rows.at(i).id == m_rows.at(i).id;
    if (!sameIds) {
        beginResetModel();
        m_rows = std::move(rows);
        // The id lookup is rebuilt before endResetModel, because the list view calls rowOf as soon
        // as modelReset is emitted.
        m_rowById.clear();
        m_rowById.reserve(m_rows.size());
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            m_rowById.insert(m_rows.at(i).id, int(i));
        endResetModel();
        return;
    }
    // Same rows in the same places: take the new list whole (shared, not copied) and report
    // the runs of rows whose content changed.
    QList<std::pair<int, int>> changed;
    qsizetype runStart = -1;
    // One step past the end, where differs is false, closes a run that reaches the last row. With
    // five rows of which 1, 2 and 4 differ, the runs are {1, 2} and {4, 4}.
    for (qsizetype i = 0; i <= rows.size(); ++i) {
        const bool differs = i < rows.size() && !(rows.at(i) == m_rows.at(i));
        if (differs && runStart < 0)
            runStart = i;
        if (!differs && runStart >= 0) {
            changed.append({int(runStart), int(i - 1)});
            runStart = -1;
        }
    }
    // Views read data while handling dataChanged, so the new rows have to be in place before it is
    // emitted.
    m_rows = std::move(rows);
    for (const auto& [first, last] : changed)
        emit dataChanged(index(first), index(last));
}

const SlideObjectPanelItem* SlideObjectListModel::item(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return nullptr;
    // Points into m_rows, so it holds only until the next setRows.
    return &m_rows[index.row()];
}

int SlideObjectListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString SlideObjectListModel::detailText(const SlideObjectPanelItem& item)
{
    return item.objectName ? item.detail + tr(" - Custom name") : item.detail;
}

QString SlideObjectListModel::accessibleDescription(const SlideObjectPanelItem& item)
{
    QStringList parts{item.detail};
    if (!item.isVisible)
        parts << tr("hidden");
    if (item.isLocked)
        parts << tr("locked");
    return parts.join(QStringLiteral(", "));
}

QVariant SlideObjectListModel::data(const QModelIndex& index, int role) const
{
    const SlideObjectPanelItem* row = item(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row->title;
    case Qt::EditRole:
        return row->objectName.value_or(row->defaultTitle);
    case Qt::ToolTipRole:
        return row->title + QStringLiteral("\n") + detailText(*row);
    case Qt::AccessibleDescriptionRole:
        return accessibleDescription(*row);
    case itemIdRole:
        return row->id;
    default:
        return {};
    }
}

Qt::ItemFlags SlideObjectListModel::flags(const QModelIndex& index) const
{
    if (!item(index))
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}
