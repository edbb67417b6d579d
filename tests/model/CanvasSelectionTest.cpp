#include "model/CanvasSelection.h"

#include <gtest/gtest.h>

#include "model/CanvasObjectLookup.h"
#include "model/Slide.h"

namespace {

using Kind = CanvasSelection::Kind;
using RefKind = CanvasObjectReferenceKind;

CanvasSelection sel(Kind kind, const QString& slide, const QString& id)
{
    return CanvasSelection{kind, slide, id};
}

Slide slideS1()
{
    Slide slide;
    slide.id = QStringLiteral("s1");
    TextBlock text;
    text.id = QStringLiteral("a");
    slide.textBlocks = {text};
    ShapeOverlay shape;
    shape.id = QStringLiteral("b");
    slide.shapeOverlays = {shape};
    CollageCell cell;
    cell.id = QStringLiteral("c");
    slide.cells = {cell};
    return slide;
}

} // namespace

TEST(CanvasSelection, ReadsStorageStrings)
{
    struct Case
    {
        const char* stored;
        CanvasSelection expected;
    };
    const Case cases[] = {
        {"", CanvasSelection::none()},
        {"none|s1|a", CanvasSelection::none()},
        {"textBlock|s1", CanvasSelection::none()},
        {"textBlock|s1|a|b", CanvasSelection::none()},
        {"TextBlock|s1|a", CanvasSelection::none()},
        {"textBlock||", sel(Kind::textBlock, "", "")},
        {"textBlock|s1|b7", sel(Kind::textBlock, "s1", "b7")},
        {"collageCell|s1|c", sel(Kind::collageCell, "s1", "c")},
        {"iconOverlay|s%7C1|i%251", sel(Kind::iconOverlay, "s|1", "i%1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(CanvasSelection::fromStorageValue(QString::fromUtf8(c.stored)), c.expected);
    }
    EXPECT_EQ(CanvasSelection::fromStorageValue(std::nullopt), CanvasSelection::none());
    EXPECT_EQ(CanvasSelection::none().storageValue(), std::nullopt);
    EXPECT_EQ(sel(Kind::textBlock, "s1", "b7").storageValue(), u"textBlock|s1|b7");
}

TEST(CanvasSelection, IdsWithSeparatorsRoundTripAndCannotForgeAnotherSelection)
{
    for (const QString& id : {QStringLiteral("a|b"), QStringLiteral("x\nshapeOverlay|s1|b"),
                              QStringLiteral("100%"), QStringLiteral("ünï\r\tcode")}) {
        SCOPED_TRACE(id.toStdString());
        const CanvasSelection selection = sel(Kind::textBlock, QStringLiteral("s|1"), id);
        EXPECT_EQ(CanvasSelection::fromStorageValue(selection.storageValue()), selection);
        EXPECT_FALSE(selection.storageValue()->contains(u'\n'));
    }

    // A text block whose id carries a line feed and another selection's storage string stays
    // one member; it never selects the shape.
    const CanvasObjectSelectionSet set{
        {sel(Kind::textBlock, "s1", QStringLiteral("x\nshapeOverlay|s1|b"))}};
    const CanvasObjectSelectionSet read =
        CanvasObjectSelectionSet::fromStorageValue(set.storageValue());
    EXPECT_EQ(read, set);
    EXPECT_TRUE(read.removingInvalidSelections(nullptr).isEmpty());
    const Slide slide = slideS1();
    EXPECT_TRUE(read.removingInvalidSelections(&slide).isEmpty());
}

TEST(CanvasSelection, PerKindAccessorsNeedTheSameSlideAndKind)
{
    const CanvasSelection text = sel(Kind::textBlock, "s1", "a");
    EXPECT_EQ(text.textBlockId(QStringLiteral("s1")), u"a");
    EXPECT_EQ(text.textBlockId(QStringLiteral("s2")), std::nullopt);
    EXPECT_EQ(text.textBlockId(std::nullopt), std::nullopt);
    EXPECT_EQ(text.shapeOverlayId(QStringLiteral("s1")), std::nullopt);
    EXPECT_EQ(sel(Kind::collageCell, "s1", "c").cellId(QStringLiteral("s1")), u"c");
}

TEST(CanvasSelection, ExistsOnlyOnItsOwnSlide)
{
    const Slide slide = slideS1();
    EXPECT_TRUE(sel(Kind::textBlock, "s1", "a").exists(slide));
    EXPECT_TRUE(sel(Kind::collageCell, "s1", "c").exists(slide));
    EXPECT_FALSE(sel(Kind::textBlock, "s2", "a").exists(slide));
    EXPECT_FALSE(sel(Kind::shapeOverlay, "s1", "a").exists(slide));
    EXPECT_FALSE(CanvasSelection::none().exists(slide));
}

TEST(CanvasObjectSelectionSet, ReadingNormalisesAndPruningKeepsExistingObjects)
{
    const QString stored = QStringLiteral(
        "textBlock|s1|a\n\ncollageCell|s1|c\ntextBlock|s1|a\nnot a selection\nshapeOverlay|s1|b");
    const CanvasObjectSelectionSet read = CanvasObjectSelectionSet::fromStorageValue(stored);
    EXPECT_EQ(read.selections, (QList<CanvasSelection>{sel(Kind::textBlock, "s1", "a"),
                                                       sel(Kind::shapeOverlay, "s1", "b")}));

    // Member-wise sets keep what they were given; reading them back does not.
    const CanvasObjectSelectionSet direct{{sel(Kind::collageCell, "s1", "c"),
                                           sel(Kind::textBlock, "s1", "a"),
                                           CanvasSelection::none()}};
    EXPECT_EQ(direct.storageValue(), u"collageCell|s1|c\ntextBlock|s1|a");
    EXPECT_EQ(CanvasObjectSelectionSet::fromStorageValue(direct.storageValue()).selections,
              QList<CanvasSelection>{sel(Kind::textBlock, "s1", "a")});
    EXPECT_EQ(CanvasObjectSelectionSet{{CanvasSelection::none()}}.storageValue(), std::nullopt);

    const Slide slide = slideS1();
    const CanvasObjectSelectionSet mixed{
        {sel(Kind::textBlock, "s2", "a"), sel(Kind::shapeOverlay, "s1", "b"),
         sel(Kind::iconOverlay, "s1", "gone"), sel(Kind::shapeOverlay, "s1", "b")}};
    EXPECT_EQ(mixed.removingInvalidSelections(&slide).selections,
              QList<CanvasSelection>{sel(Kind::shapeOverlay, "s1", "b")});
    EXPECT_TRUE(read.removingInvalidSelections(nullptr).isEmpty());
}

TEST(CanvasObjectSelectionSet, ReferencesAndGroups)
{
    Slide slide = slideS1();
    const CanvasObjectSelectionSet twice{
        {sel(Kind::textBlock, "s1", "a"), sel(Kind::textBlock, "s1", "a"),
         sel(Kind::collageCell, "s1", "c"), sel(Kind::shapeOverlay, "s2", "b")}};
    const CanvasObjectReference a{RefKind::textBlock, QStringLiteral("a")};
    EXPECT_EQ(twice.objectReferences(slide), (QList<CanvasObjectReference>{a, a}));

    const CanvasObjectGroup group{QStringLiteral("g"),
                                  QStringLiteral("G"),
                                  {{RefKind::shapeOverlay, QStringLiteral("b")},
                                   {RefKind::iconOverlay, QStringLiteral("gone")},
                                   a}};
    EXPECT_EQ(
        CanvasObjectSelectionSet::objectGroup(group, slide, CanvasObjectLookup(slide)).selections,
        (QList<CanvasSelection>{sel(Kind::shapeOverlay, "s1", "b"),
                                sel(Kind::textBlock, "s1", "a")}));
}
