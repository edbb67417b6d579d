#include "BrelvoMac/ObjectsPanel/ObjectRowActions.h"

#include <gtest/gtest.h>

#include "tests/app/ObjectsPanel/ObjectsPanelFixture.h"

namespace {

// The rows of threeObjectSlide(), front-most first: icon c, shape b, text block a.
struct Rows
{
    QList<SlideObjectPanelItem> rows;

    explicit Rows(const Slide& slide)
        : rows(SlideObjectPanelItem::items(slide))
    {}
    const SlideObjectPanelItem& operator[](char id) const
    {
        for (const SlideObjectPanelItem& row : rows) {
            if (row.reference.id == QChar::fromLatin1(id))
                return row;
        }
        ADD_FAILURE() << "no row " << id;
        return rows.first();
    }
    QList<SlideObjectPanelItem> of(const char* ids) const
    {
        QList<SlideObjectPanelItem> chosen;
        for (const char* id = ids; *id; ++id)
            chosen.append((*this)[*id]);
        return chosen;
    }
    CanvasObjectSelectionSet selection(const char* ids) const
    {
        CanvasObjectSelectionSet set;
        for (const SlideObjectPanelItem& row : of(ids))
            set.selections.append(row.selection);
        return set;
    }
};

QString idsOf(const QList<SlideObjectPanelItem>& rows)
{
    QString ids;
    for (const SlideObjectPanelItem& row : rows)
        ids += row.reference.id;
    return ids;
}

QString idsOf(const QList<CanvasObjectReference>& order)
{
    QString ids;
    for (const CanvasObjectReference& reference : order)
        ids += reference.id;
    return ids;
}

} // namespace

TEST(ObjectRowActions, KeysTakeTheSelectionAndAMenuTakesItOnlyFromASelectedRow)
{
    const Rows rows(threeObjectSlide());
    EXPECT_EQ(idsOf(objectRowsForKey(rows.rows, rows.selection("ba"), rows['c'])), "ba");
    EXPECT_EQ(idsOf(objectRowsForKey(rows.rows, rows.selection("b"), rows['c'])), "b");
    EXPECT_EQ(idsOf(objectRowsForKey(rows.rows, rows.selection(""), rows['c'])), "c");
    EXPECT_EQ(idsOf(objectRowsForMenu(rows.rows, rows.selection("ba"), rows['a'])), "ba");
    EXPECT_EQ(idsOf(objectRowsForMenu(rows.rows, rows.selection("ba"), rows['c'])), "c");
    EXPECT_EQ(idsOf(objectRowsForMenu(rows.rows, rows.selection(""), rows['c'])), "c");
}

// Showing and hiding skip locked rows whether one row is chosen or several; when every chosen
// row is locked the action is off and says why.
TEST(ObjectRowActions, ShowingAndHidingSkipLockedRowsAndSayWhyWhenAllAreLocked)
{
    struct Case
    {
        const char* name;
        const char* locked;
        const char* hidden;
        const char* chosen;
        const char* changed;
        bool shows;
        const char* text;
        std::optional<QString> reason;
    };
    const Case cases[] = {
        {"one unlocked row", "", "", "b", "b", false, "Hide Object", std::nullopt},
        {"one locked row", "b", "", "b", "", false, "Hide Object",
         QStringLiteral("Unlock this object to hide it.")},
        {"one locked hidden row", "b", "b", "b", "", true, "Show Object",
         QStringLiteral("Unlock this object to show it.")},
        {"a locked row among others", "b", "", "ba", "a", false, "Hide Objects", std::nullopt},
        {"all locked", "bac", "", "bac", "", false, "Hide Objects",
         QStringLiteral("Unlock these objects to hide them.")},
        // The first row that can change leads: a locked visible first row does not make the
        // action hide an already hidden one.
        {"a locked lead", "c", "a", "ca", "a", true, "Show Objects", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slide slide = threeObjectSlide();
        for (const char* id = c.locked; *id; ++id) {
            slide.textBlocks[0].isLocked |= *id == 'a';
            slide.shapeOverlays[0].isLocked |= *id == 'b';
            slide.iconOverlays[0].isLocked |= *id == 'c';
        }
        for (const char* id = c.hidden; *id; ++id) {
            slide.textBlocks[0].isVisible &= *id != 'a';
            slide.shapeOverlays[0].isVisible &= *id != 'b';
        }
        const Rows rows(slide);
        const ObjectRowActionPlan plan =
            objectRowActionPlan(ObjectRowAction::visibility, rows.of(c.chosen), rows.rows);
        EXPECT_EQ(idsOf(plan.changed), QString::fromUtf8(c.changed));
        EXPECT_EQ(plan.isEnabled(), *c.changed != 0);
        if (plan.isEnabled())
            EXPECT_EQ(plan.value, c.shows);
        EXPECT_EQ(plan.text, QString::fromUtf8(c.text));
        EXPECT_EQ(plan.disabledReason, c.reason);
    }
}

TEST(ObjectRowActions, LockDeleteAndMovesTakeEveryChosenRow)
{
    Slide slide = threeObjectSlide();
    slide.shapeOverlays[0].isLocked = true;
    const Rows rows(slide);

    // The lock follows the first chosen row and takes locked rows too.
    const ObjectRowActionPlan lock =
        objectRowActionPlan(ObjectRowAction::lock, rows.of("ba"), rows.rows);
    EXPECT_EQ(idsOf(lock.changed), "ba");
    EXPECT_FALSE(lock.value);
    EXPECT_EQ(lock.text, "Unlock Objects");
    EXPECT_EQ(objectRowActionPlan(ObjectRowAction::lock, rows.of("a"), rows.rows).text,
              "Lock Object");
    EXPECT_EQ(objectRowActionPlan(ObjectRowAction::deleteObject, rows.of("ab"), rows.rows).text,
              "Delete Objects");

    // Moves: back to front the order is a, b, c. Each chosen row passes one row that is not
    // chosen; chosen rows already at that end stay.
    struct Move
    {
        ObjectRowAction action;
        const char* chosen;
        const char* order; // empty: nothing moves, and the action is off
    };
    const Move moves[] = {
        {ObjectRowAction::moveForward, "b", "acb"},   {ObjectRowAction::moveForward, "ab", "cab"},
        {ObjectRowAction::moveForward, "bc", ""},     {ObjectRowAction::moveForward, "c", ""},
        {ObjectRowAction::moveBackward, "ac", "acb"}, {ObjectRowAction::moveBackward, "ab", ""},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.chosen);
        const ObjectRowActionPlan plan =
            objectRowActionPlan(m.action, rows.of(m.chosen), rows.rows);
        EXPECT_EQ(idsOf(plan.order), QString::fromUtf8(m.order));
        EXPECT_EQ(plan.isEnabled(), *m.order != 0);
    }
}
