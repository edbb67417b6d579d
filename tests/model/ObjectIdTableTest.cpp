/*
 * Checks a table that maps the ids of a list of objects to their positions in that list. A small
 * list with a repeated id fixes the basic answers: the first holder wins, with or without a
 * filter, and an absent id gives -1 or a null pointer. A list of 5000 then tests lookup by text
 * rather than by shared characters. The last test runs the staged lookup over two tables and
 * compares its answers with those of single lookups.
 */
#include "model/ObjectIdTable.h"

#include <gtest/gtest.h>

#include "model/ShapeOverlay.h"

namespace {

ShapeOverlay shape(const QString& id, bool visible = true)
{
    ShapeOverlay s;
    s.id = id;
    s.isVisible = visible;
    return s;
}

} // namespace

// Four shapes hold three distinct ids, so the size is 3, while indexOf still answers with places
// in the list: "c" is at 3 although only two other ids come before it.
TEST(ObjectIdTable, TheFirstObjectOfAnIdAnswers)
{
    const QList<ShapeOverlay> shapes{shape("a", false), shape("b"), shape("a"), shape("c")};
    const ObjectIdTable<ShapeOverlay> all(shapes);
    EXPECT_EQ(all.size(), 3);
    EXPECT_EQ(all.indexOf(u"a"), 0);
    EXPECT_EQ(all.indexOf(u"c"), 3);
    EXPECT_EQ(all.indexOf(u"d"), -1);
    EXPECT_EQ(all.indexOf(u""), -1);
    // The pointer is that of the caller's own element, not of a copy, so the list must outlive the
    // table and stay unmodified while such pointers are in use.
    EXPECT_EQ(all.find(u"b"), &shapes[1]);

    // The filter drops the hidden "a" at 0, so the "a" at 2 becomes the first. Positions still
    // count the skipped shapes.
    const ObjectIdTable<ShapeOverlay> visible(shapes,
                                              [](const ShapeOverlay& s) { return s.isVisible; });
    EXPECT_EQ(visible.size(), 3);
    EXPECT_EQ(visible.indexOf(u"a"), 2); // the first one kept
    EXPECT_EQ(visible.find(u"d"), nullptr);

    const QList<ShapeOverlay> none;
    EXPECT_EQ(ObjectIdTable<ShapeOverlay>(none).indexOf(u"a"), -1);
    EXPECT_EQ(ObjectIdTable<ShapeOverlay>().find(u"a"), nullptr);
}

// Ids decoded apart from their objects share no characters with them, and many ids share
// slots: each is still found where it stands, and none that is absent.
TEST(ObjectIdTable, FindsEveryIdOfALargeListByItsText)
{
    QList<ShapeOverlay> shapes;
    for (int i = 0; i < 5000; ++i)
        shapes.append(shape(QStringLiteral("shape-%1").arg(i)));
    const ObjectIdTable<ShapeOverlay> table(shapes);
    ASSERT_EQ(table.size(), 5000);
    for (int i = 0; i < 5000; ++i) {
        // The round trip through UTF-8 gives the copy a buffer of its own. The next check confirms
        // it, since a shared buffer would let a comparison of pointers pass.
        const QString copy = QString::fromUtf8(QStringLiteral("shape-%1").arg(i).toUtf8());
        ASSERT_NE(copy.constData(), shapes[i].id.constData());
        ASSERT_EQ(table.indexOf(copy), i);
        // Adding 5000 gives ids from shape-5000 to shape-9999, which have the same form as the
        // stored ones but are not in the list.
        ASSERT_EQ(table.indexOf(QStringLiteral("shape-%1").arg(i + 5000)), -1);
    }
    EXPECT_EQ(table.indexOf(QString::fromUtf8("shape-\xE2\x82\x81")), -1);
}

// Lookups in stages across two tables answer each id in order, as single lookups do, and stop
// where the caller says.
TEST(ObjectIdTable, LooksUpManyIdsInStagesAcrossTables)
{
    QList<ShapeOverlay> even;
    QList<ShapeOverlay> odd;
    QStringList ids;
    for (int i = 0; i < 3000; ++i) {
        const QString id = QStringLiteral("object-%1").arg(i);
        (i % 2 == 0 ? even : odd).append(shape(id, i % 7 != 0));
        ids.append(QString::fromUtf8(id.toUtf8())); // characters of their own
        if (i % 5 == 0)
            ids.append(QStringLiteral("absent-%1").arg(i));
    }
    const ObjectIdTable<ShapeOverlay> evenTable(even);
    const ObjectIdTable<ShapeOverlay> oddTable(odd);
    // Picks the table by the last digit of the id, which has the parity of its number: object-12
    // goes to the even table, absent-15 to the odd one. The id must not be empty, as back() needs
    // a character.
    const auto tableOf = [&](const QString& id) -> const ObjectIdTable<ShapeOverlay>& {
        return id.back().digitValue() % 2 == 0 ? evenTable : oddTable;
    };

    QList<qsizetype> answers;
    lookUpInStages(
        size_t(ids.size()),
        [&](size_t i, const auto& look) { look(tableOf(ids[qsizetype(i)]), ids[qsizetype(i)]); },
        [&](size_t i, const auto&, qsizetype index) {
            // The answers must arrive in the order of the ids, though they come from two tables.
            // The list's length is the next index due.
            EXPECT_EQ(qsizetype(i), answers.size());
            answers.append(index);
            return true;
        });
    ASSERT_EQ(answers.size(), ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        EXPECT_EQ(answers[i], tableOf(ids[i]).indexOf(ids[i])) << qPrintable(ids[i]);

    qsizetype answered = 0;
    lookUpInStages(
        size_t(ids.size()),
        [&](size_t i, const auto& look) { look(tableOf(ids[qsizetype(i)]), ids[qsizetype(i)]); },
        [&](size_t, const auto&, qsizetype) { return ++answered < 100; });
    // The 100th answer makes the callback return false, and no further answer may be delivered
    // after it.
    EXPECT_EQ(answered, 100);
}
