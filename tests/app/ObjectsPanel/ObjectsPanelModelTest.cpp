/*
 * Tests the objects panel's logic without opening a window: row building, titles, sizes, identity
 * keys, click selection, renaming, reordering and panel fitting. Most cases start from the
 * three-object fixture slide, turn it into rows or a content state, and compare the values that
 * come out. Slides store their objects back to front while rows run front first, so the fixture's
 * a, b, c appear as rows c, b, a, and index 0 is the icon. The helpers build references,
 * selections and projects that agree with the fixture's ids.
 */
#include <gtest/gtest.h>

#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"
#include "tests/app/ObjectsPanel/ObjectsPanelFixture.h"

namespace {

// Kind and id together must match the fixture's objects; a reference with the right id but another
// kind would name something else.
const CanvasObjectReference refA{CanvasObjectReferenceKind::textBlock, QStringLiteral("a")};
const CanvasObjectReference refB{CanvasObjectReferenceKind::shapeOverlay, QStringLiteral("b")};
const CanvasObjectReference refC{CanvasObjectReferenceKind::iconOverlay, QStringLiteral("c")};

// The slide id is part of the selection and equals the fixture's default, otherwise comparisons
// with a row's own selection would fail.
CanvasSelection sel(const CanvasObjectReference& reference)
{
    return CanvasSelection::object(reference, QStringLiteral("slide-1"));
}

// The title "Launch" is what the components mode shows as its subtitle further down.
Project projectWith(const Slide& slide)
{
    Project project;
    project.title = QStringLiteral("Launch");
    project.slides = {slide};
    return project;
}

} // namespace

TEST(ObjectPanelContent, RowsAreFrontFirstWithTitlesDetailsAndArrangeFlags)
{
    Slide slide = threeObjectSlide();
    // Padding and a trailing line break check that the name is cleaned before it is shown or
    // stored in the row.
    slide.shapeOverlays[0].objectName = QStringLiteral("  Badge \n");
    const QList<SlideObjectPanelItem> rows = SlideObjectPanelItem::items(slide);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, QStringLiteral("iconOverlay:c"));
    EXPECT_EQ(rows[1].id, QStringLiteral("shapeOverlay:b"));
    EXPECT_EQ(rows[2].id, QStringLiteral("textBlock:a"));

    // An icon without a symbol name: "Icon", with its provider's name as detail.
    EXPECT_EQ(rows[0].title, QStringLiteral("Icon"));
    EXPECT_EQ(rows[0].detail, QStringLiteral("Emoji"));
    // The front-most row has nothing above it, so it can move backward but not forward; the last
    // row is the mirror case.
    EXPECT_FALSE(rows[0].canMoveForward);
    EXPECT_TRUE(rows[0].canMoveBackward);
    // A named shape keeps its kind name as default title.
    EXPECT_EQ(rows[1].title, QStringLiteral("Badge"));
    EXPECT_EQ(rows[1].objectName, QStringLiteral("Badge"));
    EXPECT_EQ(rows[1].defaultTitle, QStringLiteral("Star"));
    EXPECT_TRUE(rows[1].canMoveForward && rows[1].canMoveBackward);
    // Line breaks of the text become one space.
    EXPECT_EQ(rows[2].title, QStringLiteral("Hello world"));
    EXPECT_FALSE(rows[2].canMoveBackward);
    EXPECT_EQ(rows[2].selection, sel(refA));
    // The target lands in the set for its own kind, and the total of 1 shows that no other kind
    // was filled.
    EXPECT_EQ(rows[2].deletionTargets().textBlockIds, QSet<QString>{QStringLiteral("a")});
    EXPECT_EQ(rows[2].deletionTargets().count(), 1);
}

TEST(ObjectPanelContent, TitlesFallBackWhenBlank)
{
    struct Case
    {
        std::optional<QString> name;
        QString fallbackValue;
        QString expected;
    };
    // Tried in order: the object's own name, the fallback value, then the generic name passed
    // last. Each is cleaned first and skipped when nothing is left, so " \n " ends at "Text Block"
    // while " Hero " wins as "Hero".
    const QList<Case> cases = {
        {std::nullopt, QStringLiteral("Two\nwords"), QStringLiteral("Two words")},
        {std::nullopt, QStringLiteral(" \n "), QStringLiteral("Text Block")},
        {QStringLiteral("   "), QStringLiteral("Body"), QStringLiteral("Body")},
        {QStringLiteral(" Hero "), QStringLiteral("Body"), QStringLiteral("Hero")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlideObjectPanelItem::objectTitle(c.name, c.fallbackValue,
                                                    QStringLiteral("Text Block")),
                  c.expected);
    Slide slide = threeObjectSlide();
    // A blank name counts as no name in the row, not as an empty one.
    slide.textBlocks[0].objectName = QStringLiteral("  ");
    EXPECT_FALSE(SlideObjectPanelItem::items(slide)[2].objectName.has_value());
}

TEST(ObjectPanelContent, RowsSharingADefaultNameAreNumberedBackToFront)
{
    Slide slide;
    slide.id = QStringLiteral("slide-1");
    // Each object goes into its own list and into canvasObjectOrder; the second fixes its depth
    // and with it its number. Calls therefore run from back to front.
    const auto addShape = [&](const QString& id, std::optional<QString> name = std::nullopt) {
        ShapeOverlay shape;
        shape.id = id;
        shape.objectName = std::move(name);
        slide.shapeOverlays.append(shape);
        slide.canvasObjectOrder.append({CanvasObjectReferenceKind::shapeOverlay, id});
    };
    const auto addText = [&](const QString& id, const QString& text) {
        TextBlock block;
        block.id = id;
        block.text = text;
        slide.textBlocks.append(block);
        slide.canvasObjectOrder.append({CanvasObjectReferenceKind::textBlock, id});
    };
    // The shapes without a usable name are s1, s3 and s4, so they become "Rounded Rectangle",
    // "Rounded Rectangle 2" and "Rounded Rectangle 3". s2 has its own name and does not use up a
    // number. Likewise the blank texts t3 and t4 become "Text Block" and "Text Block 2".
    addShape(QStringLiteral("s1"));
    addShape(QStringLiteral("s2"), QStringLiteral("Badge"));
    addShape(QStringLiteral("s3"));
    addShape(QStringLiteral("s4"), QStringLiteral("  "));
    addText(QStringLiteral("t1"), QStringLiteral("Hello"));
    addText(QStringLiteral("t2"), QStringLiteral("Hello"));
    addText(QStringLiteral("t3"), QString());
    addText(QStringLiteral("t4"), QStringLiteral(" "));
    const auto titles = [](const QList<SlideObjectPanelItem>& rows) {
        QStringList shown;
        for (const SlideObjectPanelItem& row : rows)
            shown.append(row.title);
        return shown;
    };
    // Front-most first; a text's own words are never numbered, a name of its own neither.
    const QStringList expected = {"Text Block 2", "Text Block",          "Hello",
                                  "Hello",        "Rounded Rectangle 3", "Rounded Rectangle 2",
                                  "Badge",        "Rounded Rectangle"};
    const QList<SlideObjectPanelItem> rows = SlideObjectPanelItem::items(slide);
    EXPECT_EQ(titles(rows), expected);
    // The rename field starts from the numbered name, so Return alone renames nothing.
    EXPECT_EQ(rows[5].defaultTitle, QStringLiteral("Rounded Rectangle 2"));
    // An empty rename means nothing is to be stored. Row 5 is s3, whose shown number is not part
    // of any stored name.
    EXPECT_FALSE(commitObjectRowName(rows[5], QStringLiteral("Rounded Rectangle 2")).rename);

    // Rebuilding only the edited row renumbers the others: the named shape gives up its name.
    const auto before = ObjectPanelContentState::make(projectWith(slide), slide.id, {});
    // s2 now joins the count as number 2, which pushes s3 from 2 to 3 and s4 from 3 to 4 although
    // neither was edited. Numbers must be worked out over the whole list even when rows are taken
    // over from the previous state.
    slide.shapeOverlays[1].objectName.reset();
    const auto after = ObjectPanelContentState::make(projectWith(slide), slide.id, {}, before);
    // The first four rows are the texts, which the change does not touch.
    EXPECT_EQ(titles(after.slideObjects).mid(4),
              (QStringList{"Rounded Rectangle 4", "Rounded Rectangle 3", "Rounded Rectangle 2",
                           "Rounded Rectangle"}));
}

TEST(ObjectPanelContent, HeightsSubtitlesAndCounts)
{
    Slide slide = threeObjectSlide();
    // Object b belongs to both groups, which is allowed and does not merge them.
    slide.objectGroups = {{QStringLiteral("g1"), QStringLiteral("One"), {refA, refB}},
                          {QStringLiteral("g2"), QStringLiteral("Two"), {refB}}};
    Project project = projectWith(slide);
    project.componentLibrary.components = {
        {QStringLiteral("k1"), QStringLiteral("Card"), {}, std::nullopt}};
    const auto state = ObjectPanelContentState::make(project, QStringLiteral("slide-1"), {});
    using Mode = ObjectFloatingPanelMode;
    // Three objects need 298 and one object, below, 198: 50 for each row on top of 148. An empty
    // list does not follow this sum, see the 228 further down.
    EXPECT_EQ(ObjectPanelSizing::requiredHeight(state, Mode::objects), 298);
    EXPECT_EQ(ObjectPanelSizing::requiredHeight(state, Mode::groups), 196);
    // The project's one component counts for this mode and not for globalComponents, which gets
    // 184, the same height as groups mode without groups.
    EXPECT_EQ(ObjectPanelSizing::requiredHeight(state, Mode::components), 164);
    EXPECT_EQ(ObjectPanelSizing::requiredHeight(state, Mode::globalComponents), 184);
    EXPECT_EQ(state.subtitle(Mode::objects), QStringLiteral("Slide 1"));
    EXPECT_EQ(state.subtitle(Mode::components), QStringLiteral("Launch"));
    EXPECT_EQ(state.subtitle(Mode::globalComponents), QStringLiteral("App Library"));
    EXPECT_EQ(state.countText(Mode::objects), QStringLiteral("3 objects"));
    EXPECT_EQ(state.countText(Mode::components), QStringLiteral("1 component"));

    Slide single = threeObjectSlide();
    single.textBlocks.clear();
    single.shapeOverlays.clear();
    const auto one =
        ObjectPanelContentState::make(projectWith(single), QStringLiteral("slide-1"), {});
    EXPECT_EQ(ObjectPanelSizing::requiredHeight(one, Mode::objects), 198);
    EXPECT_EQ(one.countText(Mode::objects), QStringLiteral("1 object"));
    // A lone object is front-most and back-most at once, so neither move is offered.
    EXPECT_FALSE(one.slideObjects[0].canMoveForward || one.slideObjects[0].canMoveBackward);

    Slide empty;
    empty.id = QStringLiteral("slide-1");
    Project blank = projectWith(empty);
    // A blank project title falls back to "Project Library" instead of leaving the subtitle empty.
    blank.title = QStringLiteral("  ");
    const auto none = ObjectPanelContentState::make(blank, QStringLiteral("slide-1"), {});
    // An existing slide without objects asks for 228, whereas no slide at all asks for 184 below.
    EXPECT_EQ(ObjectPanelSizing::requiredHeight(none, Mode::objects), 228);
    EXPECT_EQ(ObjectPanelSizing::requiredHeight(none, Mode::groups), 184);
    EXPECT_EQ(none.subtitle(Mode::components), QStringLiteral("Project Library"));

    // An id that names no slide: no fallback to another slide.
    const auto missing = ObjectPanelContentState::make(project, QStringLiteral("other"), {});
    EXPECT_FALSE(missing.selectedSlide.has_value());
    EXPECT_EQ(ObjectPanelSizing::requiredHeight(missing, Mode::objects), 184);
    EXPECT_EQ(missing.subtitle(Mode::groups), QStringLiteral("No slide selected"));
    EXPECT_EQ(missing.countText(Mode::groups), QStringLiteral("0 groups"));
    // The keys need a fixed prefix here, so that having no slide still differs from an empty
    // slide, whose key begins with its id.
    EXPECT_EQ(missing.slideObjectsIdentity(), QStringLiteral("no-slide|"));
    EXPECT_EQ(missing.groupsIdentity(), QStringLiteral("no-slide|"));
}

// The keys stand for displayed content: equal keys mean nothing visible changed, so whatever a
// mode shows must alter its key and hidden data must not.
TEST(ObjectPanelContent, IdentityKeysFollowWhatEachModeShows)
{
    Slide slide = threeObjectSlide();
    slide.objectGroups = {{QStringLiteral("g1"), QStringLiteral("One"), {refA, refB}}};
    const auto state =
        ObjectPanelContentState::make(projectWith(slide), QStringLiteral("slide-1"), {});
    // Rows are listed front first, so the icon leads; just the beginning is compared, as b and a
    // follow after the comma.
    EXPECT_TRUE(state.slideObjectsIdentity().startsWith(
        QStringLiteral("slide-1|iconOverlay:c::Icon:Emoji:true:false:false:true,")));
    // A group contributes its id, its name and its member count, here 2.
    EXPECT_EQ(state.groupsIdentity(), QStringLiteral("slide-1|g1:One:2"));

    ShapeOverlay shape;
    shape.id = QStringLiteral("s");
    CanvasComponent component{
        QStringLiteral("k1"), QStringLiteral("Card"), {CanvasComponentObject(shape)}, std::nullopt};
    // A default state with a single component is enough, since this key does not need a slide or a
    // project.
    const auto key = [](const CanvasComponent& c) {
        ObjectPanelContentState s;
        s.components = {c};
        return s.componentsIdentity();
    };
    // The part after the name depends on the component's objects, so the test pins the prefix and
    // otherwise compares whole keys.
    const QString base = key(component);
    EXPECT_TRUE(base.startsWith(QStringLiteral("k1:Card:")));
    CanvasComponent sourced = component;
    // Where a component came from is not shown, so adding a source leaves the key as it was.
    sourced.source = CanvasComponentSource{QStringLiteral("slide-1"), QStringLiteral("g1"),
                                           QStringLiteral("One")};
    EXPECT_EQ(key(sourced), base);
    CanvasComponent renamed = component;
    renamed.name = QStringLiteral("Card 2");
    EXPECT_NE(key(renamed), base);
    CanvasComponent edited = component;
    // Changing the local shape does not disturb base, which is already computed. Id and name stay
    // the same, so the difference must come from the object's opacity.
    shape.opacity = 0.5;
    edited.objects = {CanvasComponentObject(shape)};
    EXPECT_NE(key(edited), base);
}

// Plain and command clicks move the anchor to the clicked row, even when command removes that row.
// A shift click keeps an existing anchor so that the range can be extended again from the same
// end.
TEST(ObjectPanelRowSelection, PlainCommandAndShiftClicks)
{
    const QList<SlideObjectPanelItem> rows = SlideObjectPanelItem::items(threeObjectSlide());
    const SlideObjectPanelItem& rowC = rows[0];
    const SlideObjectPanelItem& rowB = rows[1];
    const SlideObjectPanelItem& rowA = rows[2];
    using Set = CanvasObjectSelectionSet;
    struct Case
    {
        const char* name;
        Set current;
        std::optional<CanvasSelection> anchor;
        // Points into rows, which is const and outlives the cases, so the pointer stays valid.
        const SlideObjectPanelItem* clicked;
        bool shift;
        bool command;
        Set expected;
        std::optional<CanvasSelection> expectedAnchor;
    };
    // Ranges run in row order c, b, a whichever end the anchor is on. With shift and command, the
    // current {a} stays first and the range from anchor c to b is added behind it, giving a, c, b.
    // Without an anchor, shift starts from the selected c, and the clicked b becomes the new
    // anchor.
    const QList<Case> cases = {
        {"plain click leaves one row", Set{{sel(refA), sel(refB)}}, sel(refA), &rowC, false, false,
         Set{{sel(refC)}}, sel(refC)},
        {"command adds at the front", Set{{sel(refA)}}, sel(refA), &rowC, false, true,
         Set{{sel(refC), sel(refA)}}, sel(refC)},
        {"command removes", Set{{sel(refA), sel(refC)}}, sel(refA), &rowC, false, true,
         Set{{sel(refA)}}, sel(refC)},
        {"shift from the anchor, upwards", Set{{sel(refB)}}, sel(refA), &rowC, true, false,
         Set{{sel(refC), sel(refB), sel(refA)}}, sel(refA)},
        {"shift without anchor starts at the first member", Set{{sel(refC)}}, std::nullopt, &rowB,
         true, false, Set{{sel(refC), sel(refB)}}, sel(refB)},
        {"shift with nothing is a plain click", Set{}, std::nullopt, &rowB, true, false,
         Set{{sel(refB)}}, sel(refB)},
        {"shift+command appends the range", Set{{sel(refA)}}, sel(refC), &rowB, true, true,
         Set{{sel(refA), sel(refC), sel(refB)}}, sel(refC)},
        {"shift from the anchor, downwards", Set{}, sel(refC), &rowA, true, false,
         Set{{sel(refC), sel(refB), sel(refA)}}, sel(refC)},
    };
    for (const Case& c : cases) {
        const ObjectRowSelection result =
            selectObjectRow(c.current, c.anchor, rows, *c.clicked, c.shift, c.command);
        // The case name is printed on failure, as the line number is the same for every case.
        EXPECT_EQ(result.selection, c.expected) << c.name;
        EXPECT_EQ(result.anchor, c.expectedAnchor) << c.name;
    }
}

TEST(ObjectPanelRules, RenameCleaningAndRowNameCommit)
{
    // Row 1 is the star shape b, which has no name of its own, so its default title is "Star".
    SlideObjectPanelItem unnamed = SlideObjectPanelItem::items(threeObjectSlide())[1];
    SlideObjectPanelItem named = unnamed;
    named.objectName = QStringLiteral("Badge");
    using Value = std::optional<std::optional<QString>>;
    // Two levels of optional keep three answers apart: an empty outer value means leave the name
    // alone, an empty inner value means remove it, and a text is the new name. Collapsing them
    // would mix up "no change" with "clear".
    EXPECT_EQ(objectRenameValue(unnamed, QStringLiteral("  New\nname ")),
              Value(QStringLiteral("New name")));
    EXPECT_EQ(objectRenameValue(unnamed, QStringLiteral("  ")), Value());
    EXPECT_EQ(objectRenameValue(named, QStringLiteral("")), Value(std::optional<QString>()));
    // The comparison is made after trimming, so extra spaces around the current name do not count
    // as a rename.
    EXPECT_EQ(objectRenameValue(named, QStringLiteral(" Badge ")), Value());

    // The default title typed into an unnamed row stores nothing; a cleared name shows it again.
    EXPECT_EQ(commitObjectRowName(unnamed, QStringLiteral("Star")),
              (ObjectRowNameCommit{std::nullopt, QStringLiteral("Star")}));
    // The first member is what to store and the second what the field shows afterwards. QString()
    // asks for the name to be cleared, while std::nullopt stores nothing; both end up showing the
    // default title.
    EXPECT_EQ(commitObjectRowName(named, QStringLiteral(" ")),
              (ObjectRowNameCommit{QString(), QStringLiteral("Star")}));
    EXPECT_EQ(commitObjectRowName(unnamed, QString()),
              (ObjectRowNameCommit{std::nullopt, QStringLiteral("Star")}));
    EXPECT_EQ(commitObjectRowName(named, QStringLiteral(" Logo ")),
              (ObjectRowNameCommit{QStringLiteral("Logo"), QStringLiteral("Logo")}));
}

TEST(ObjectPanelRules, DropPlacementAndReorder)
{
    // The boundary belongs to the lower half: 22.9 is still before the row, exactly 23 is already
    // after it.
    EXPECT_EQ(objectPanelDropPlacement(22.9), ObjectPanelDropPlacement::before);
    EXPECT_EQ(objectPanelDropPlacement(23), ObjectPanelDropPlacement::after);

    // The function takes rows front first but returns the slide's back-to-front order. Moving c
    // after a turns the rows c, b, a into b, a, c, which reversed gives c, a, b.
    const QList<SlideObjectPanelItem> rows = SlideObjectPanelItem::items(threeObjectSlide());
    using Order = QList<CanvasObjectReference>;
    // The top row after the bottom row becomes the back-most object.
    EXPECT_EQ(reorderedCanvasObjects(rows, refC, refA, ObjectPanelDropPlacement::after),
              (Order{refC, refA, refB}));
    EXPECT_EQ(reorderedCanvasObjects(rows, refA, refC, ObjectPanelDropPlacement::before),
              (Order{refB, refC, refA}));
    // Dropping a row on itself yields no order at all, so a caller can tell it from a real move.
    // An object that is not among the rows gets the same answer.
    EXPECT_FALSE(reorderedCanvasObjects(rows, refB, refB, ObjectPanelDropPlacement::after));
    const CanvasObjectReference stranger{CanvasObjectReferenceKind::mediaOverlay,
                                         QStringLiteral("x")};
    EXPECT_FALSE(reorderedCanvasObjects(rows, stranger, refA, ObjectPanelDropPlacement::after));
}

TEST(ObjectPanelRules, AnchorAfterADeletion)
{
    Slide slide = threeObjectSlide();
    // canvasObjectOrder still lists a, so an entry there must not be enough to keep the anchor.
    slide.textBlocks.clear(); // "a" was deleted
    const CanvasObjectSelectionSet remaining{{sel(refB), sel(refC)}};
    // The lost anchor moves to the first remaining member, b. With nothing left there is no
    // anchor, and one that still exists stays put even though c is not first.
    EXPECT_EQ(repairedObjectAnchor(sel(refA), remaining, slide), sel(refB));
    EXPECT_EQ(repairedObjectAnchor(sel(refA), {}, slide), std::nullopt);
    EXPECT_EQ(repairedObjectAnchor(sel(refC), remaining, slide), sel(refC));
}

TEST(ObjectGroupRows, SummariesLockStatesAndSelection)
{
    Slide slide = threeObjectSlide();
    // With b and c locked and a not, g1 is mixed and g2 is fully locked.
    slide.shapeOverlays[0].isLocked = true;
    slide.iconOverlays[0].isLocked = true;
    // A reference to an object the slide does not have. Such members are left out of the
    // summaries, so g3 counts 1 and g4 counts 0.
    const CanvasObjectReference gone{CanvasObjectReferenceKind::mediaOverlay, QStringLiteral("x")};
    slide.objectGroups = {{QStringLiteral("g1"), QStringLiteral("Mixed"), {refA, refB}},
                          {QStringLiteral("g2"), QStringLiteral("Locked"), {refC, refB}},
                          {QStringLiteral("g3"), QStringLiteral("One"), {refA, gone}},
                          {QStringLiteral("g4"), QStringLiteral("Gone"), {gone}}};
    const auto rows =
        ObjectGroupRowModel::rows(slide, CanvasObjectSelectionSet{{sel(refA), sel(refB)}});
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].memberSummary(), QStringLiteral("2 objects - mixed lock"));
    EXPECT_EQ(rows[1].memberSummary(), QStringLiteral("2 objects - locked"));
    EXPECT_EQ(rows[2].memberSummary(), QStringLiteral("1 objects"));
    EXPECT_EQ(rows[3].memberSummary(), QStringLiteral("0 objects"));
    // A group is selected when its members equal the whole selection; g2 shares b with it, which
    // is not enough.
    EXPECT_TRUE(rows[0].isSelected);
    EXPECT_FALSE(rows[1].isSelected);
    // The same members in another order do not count as selected.
    const auto reversed =
        ObjectGroupRowModel::rows(slide, CanvasObjectSelectionSet{{sel(refB), sel(refA)}});
    EXPECT_FALSE(reversed[0].isSelected);
    // An empty group does not read as the empty selection.
    EXPECT_FALSE(ObjectGroupRowModel::rows(slide, {})[3].isSelected);

    const CanvasObjectGroup group{QStringLiteral("g1"), QStringLiteral("Hero"), {}};
    // The first member is the name to store, the second a text to put back into the field. A blank
    // entry stores nothing and restores "Hero", an unchanged name needs neither, and a new name is
    // stored trimmed.
    EXPECT_EQ(commitObjectGroupName(group, QStringLiteral("   ")),
              (ObjectGroupNameCommit{std::nullopt, QStringLiteral("Hero")}));
    EXPECT_EQ(commitObjectGroupName(group, QStringLiteral("  Hero  ")), ObjectGroupNameCommit{});
    EXPECT_EQ(commitObjectGroupName(group, QStringLiteral(" Footer ")),
              (ObjectGroupNameCommit{QStringLiteral("Footer"), std::nullopt}));
}

// The arguments are the size the content wants, the current size, the size of the last fit if
// there was one, the available area and the minimum. A current size that differs from the last fit
// reveals that the user resized the panel.
TEST(ObjectPanelFit, CapsFloorsAndTheUsersSize)
{
    const QSizeF minimum(320, 280);
    const QSizeF area1000(1600, 1000);
    // Twelve rows: 748 + 26.
    const QSizeF twelve(340, 774);
    // Current size and last fit agree, so the panel follows its content from 400 up to 774, which
    // an area 1000 high still allows.
    EXPECT_EQ(objectPanelFittedSize(twelve, QSizeF(340, 400), QSizeF(340, 400), area1000, minimum),
              QSizeF(340, 774));
    // An area 800 high caps the same content at 688, which is 0.86 of that height.
    EXPECT_EQ(objectPanelFittedSize(twelve, QSizeF(340, 400), QSizeF(340, 400), QSizeF(1600, 800),
                                    minimum),
              QSizeF(340, 688));
    // Widened to 420 the user keeps it; widened only to 350 the fit returns to 340.
    EXPECT_EQ(objectPanelFittedSize(QSizeF(340, 500), QSizeF(420, 500), QSizeF(340, 500), area1000,
                                    minimum),
              QSizeF(420, 500));
    EXPECT_EQ(objectPanelFittedSize(QSizeF(340, 500), QSizeF(350, 500), QSizeF(340, 500), area1000,
                                    minimum),
              QSizeF(340, 500));
    // The first fit only grows, each dimension on its own.
    EXPECT_EQ(
        objectPanelFittedSize(QSizeF(340, 400), QSizeF(500, 380), std::nullopt, area1000, minimum),
        QSizeF(500, 400));
    // The minimum wins over the caps of a tiny screen.
    EXPECT_EQ(objectPanelFittedSize(twelve, QSizeF(340, 400), QSizeF(340, 400), QSizeF(300, 200),
                                    minimum),
              QSizeF(320, 280));
}
