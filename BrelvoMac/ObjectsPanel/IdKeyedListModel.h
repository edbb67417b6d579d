#pragma once

#include <QAbstractListModel>
#include <QList>

// What a list view asks of rows known by an id, whatever the rows hold.
class IdKeyedListModelBase : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // -1 when no row has the id.
    virtual int rowOf(const QString& id) const = 0;
    // Empty past the last row.
    virtual QString idAt(int row) const = 0;
};

// List rows known by an id (each row's id()), in the order given. A refresh that keeps every id
// in its place only reports the rows whose content changed; any other refresh resets the list.
template <typename Row> class IdKeyedListModel : public IdKeyedListModelBase
{
public:
    using IdKeyedListModelBase::IdKeyedListModelBase;

    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return m_rows; }
    // Null for an index of another model or past the last row.
    const Row* row(const QModelIndex& index) const;
    int rowOf(const QString& id) const override;
    QString idAt(int row) const override;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Every row can be selected and renamed.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<Row> m_rows;
};

template <typename Row> void IdKeyedListModel<Row>::setRows(QList<Row> rows)
{
    bool sameIds = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameIds && i < rows.size(); ++i)
        sameIds = rows.at(i).id() == m_rows.at(i).id();
    if (!sameIds) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!(rows.at(i) == m_rows.at(i))) {
            m_rows[i] = std::move(rows[i]);
            emit dataChanged(index(int(i)), index(int(i)));
        }
    }
}

template <typename Row> const Row* IdKeyedListModel<Row>::row(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return nullptr;
    return &m_rows[index.row()];
}

template <typename Row> int IdKeyedListModel<Row>::rowOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id() == id)
            return int(i);
    }
    return -1;
}

template <typename Row> QString IdKeyedListModel<Row>::idAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id() : QString();
}

template <typename Row> int IdKeyedListModel<Row>::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

template <typename Row> Qt::ItemFlags IdKeyedListModel<Row>::flags(const QModelIndex& index) const
{
    return row(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                      : Qt::NoItemFlags;
}
