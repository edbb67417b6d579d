/*
 * Checks the list models behind the components and groups lists, and the accessibility items built
 * over their rows. One shared template drives both models through the same sequence of setRows
 * calls and counts the signals, so a refresh must tell a changed row from a changed order. The
 * second test shows a real list window and holds one row's accessible item across a reorder and a
 * removal. Both depend on rows being identified by id, not by position or name.
 */
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

#include "BrelvoMac/ObjectsPanel/ComponentListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupListView.h"

namespace {

// Fields other than id and name keep their defaults, so two rows made from the same arguments
// carry the same content and a refresh can treat them as unchanged.
ComponentListModel::Row componentRow(const QString& id, const QString& name)
{
    ComponentListModel::Row row;
    row.component.id = id;
    row.component.name = name;
    return row;
}

ObjectGroupRowModel groupRow(const QString& id, const QString& name)
{
    ObjectGroupRowModel row;
    row.group.id = id;
    row.group.name = name;
    return row;
}

// Rows a, b, c; then b renamed in place, the same rows again, and a and b swapped.
template <typename Model, typename Row>
void expectRowsKeyedById(const std::function<Row(const QString&, const QString&)>& make)
{
    Model model;
    Model other;
    // One row is enough to get a valid index 0 that belongs to a foreign model.
    other.setRows({make(QStringLiteral("a"), QStringLiteral("A"))});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setRows({make(QStringLiteral("a"), QStringLiteral("A")),
                   make(QStringLiteral("b"), QStringLiteral("B")),
                   make(QStringLiteral("c"), QStringLiteral("C"))});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.rowCount(model.index(0)), 0);
    EXPECT_EQ(model.rowOf(QStringLiteral("b")), 1);
    EXPECT_EQ(model.rowOf(QStringLiteral("B")), -1);
    EXPECT_EQ(model.rowOf(QString()), -1);
    // Compares addresses: row() has to point at the stored element, not at a copy.
    EXPECT_EQ(model.row(model.index(2)), &model.rows().at(2));
    EXPECT_EQ(model.row(model.index(3)), nullptr);
    // Row 0 would be in range here too, so the model must check which model the index came from
    // and not just its row number.
    EXPECT_EQ(model.row(other.index(0)), nullptr);
    EXPECT_EQ(model.flags(model.index(1)),
              Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    EXPECT_EQ(model.flags(other.index(0)), Qt::NoItemFlags);

    model.setRows({make(QStringLiteral("a"), QStringLiteral("A")),
                   make(QStringLiteral("b"), QStringLiteral("Bee")),
                   make(QStringLiteral("c"), QStringLiteral("C"))});
    EXPECT_EQ(resets.count(), 1);
    // An assert, because the next lines read the first recorded signal. Its two arguments are the
    // first and last changed index, both row 1 as b alone differs.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changes.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(model.data(model.index(1), Qt::EditRole).toString(), QStringLiteral("Bee"));

    // Equal content in a separate list object must emit nothing at all.
    model.setRows(QList<Row>(model.rows()));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 1);

    // The ids are the same but a and b trade places, which counts as a reset and not as data
    // changes.
    model.setRows({make(QStringLiteral("b"), QStringLiteral("Bee")),
                   make(QStringLiteral("a"), QStringLiteral("A")),
                   make(QStringLiteral("c"), QStringLiteral("C"))});
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.rowOf(QStringLiteral("b")), 0);
}

} // namespace

TEST(ObjectsPanelListRows, ModelsFindRowsByIdAndReportOnlyWhatARefreshChanges)
{
    {
        SCOPED_TRACE("components");
        expectRowsKeyedById<ComponentListModel, ComponentListModel::Row>(componentRow);
    }
    {
        SCOPED_TRACE("groups");
        expectRowsKeyedById<ObjectGroupListModel, ObjectGroupRowModel>(groupRow);
    }
}

// Item identity hangs on the row id: beta starts at position 1, moves to 0 with its row, and turns
// invalid once no row has id b.
TEST(ObjectsPanelListRows, AScreenReadersItemFollowsItsRowUntilTheRowGoes)
{
    ComponentListView list(ComponentListView::Kind::project);
    list.resize(320, 400);
    list.listModel()->setRows({componentRow(QStringLiteral("a"), QStringLiteral("Alpha")),
                               componentRow(QStringLiteral("b"), QStringLiteral("Beta"))});
    list.show();
    // Geometry and the offscreen state are read below, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QAccessibleInterface* listInterface = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(listInterface, nullptr);
    ASSERT_EQ(listInterface->childCount(), 2);
    EXPECT_EQ(listInterface->child(2), nullptr);
    EXPECT_EQ(listInterface->child(-1), nullptr);
    EXPECT_EQ(listInterface->indexOfChild(listInterface), -1);
    QAccessibleInterface* beta = listInterface->child(1);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->parent(), listInterface);
    EXPECT_EQ(beta->text(QAccessible::Name), QStringLiteral("Beta"));
    const QRect local = list.rowRect(QStringLiteral("b"));
    ASSERT_FALSE(local.isEmpty());
    // Accessible rectangles are in screen coordinates, while rowRect is relative to the viewport.
    EXPECT_EQ(beta->rect(), QRect(list.viewport()->mapToGlobal(local.topLeft()), local.size()));
    EXPECT_EQ(listInterface->childAt(beta->rect().center().x(), beta->rect().center().y()), beta);
    EXPECT_FALSE(beta->state().offscreen);
    EXPECT_TRUE(beta->state().editable);
    // Focus is reported for an active window, so activation must be awaited before the current row
    // is checked.
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    list.setCurrentIndex(list.listModel()->index(1));
    EXPECT_TRUE(beta->state().focused);
    EXPECT_FALSE(listInterface->child(0)->state().focused);

    // A reorder resets the list: the same item answers for the row at its new place.
    list.listModel()->setRows({componentRow(QStringLiteral("b"), QStringLiteral("Beta")),
                               componentRow(QStringLiteral("a"), QStringLiteral("Alpha"))});
    // Pointer equality: a fresh item with the same text would fail here.
    EXPECT_EQ(listInterface->child(0), beta);
    EXPECT_EQ(listInterface->indexOfChild(beta), 0);
    EXPECT_EQ(beta->rect().topLeft(),
              list.viewport()->mapToGlobal(list.rowRect(QStringLiteral("b")).topLeft()));

    list.listModel()->setRows({componentRow(QStringLiteral("a"), QStringLiteral("Alpha"))});
    EXPECT_EQ(listInterface->childCount(), 1);
    // A screen reader may still hold the item after its row is gone, so it must stay callable and
    // answer with empty values.
    EXPECT_FALSE(beta->isValid());
    EXPECT_TRUE(beta->state().invalid);
    EXPECT_TRUE(beta->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(beta->rect().isNull());
    EXPECT_TRUE(beta->actionInterface()->actionNames().isEmpty());
    // There is no result to check; the call must simply do nothing harmful without a row.
    beta->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(listInterface->indexOfChild(beta), -1);
    EXPECT_EQ(listInterface->child(0)->text(QAccessible::Name), QStringLiteral("Alpha"));
}
