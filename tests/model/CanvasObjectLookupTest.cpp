#include "model/CanvasObjectLookup.h"

#include <gtest/gtest.h>

namespace {

using Kind = CanvasObjectReferenceKind;

template <class Object> Object object(const char* id, bool locked = false)
{
    Object o;
    o.id = QString::fromUtf8(id);
    o.isLocked = locked;
    return o;
}

CanvasObjectReference ref(Kind kind, const char* id)
{
    return CanvasObjectReference{kind, QString::fromUtf8(id)};
}

Slide slideWithEveryKind()
{
    Slide slide;
    TextBlock first = object<TextBlock>("t", true);
    first.text = QStringLiteral("first");
    TextBlock second = object<TextBlock>("t", false);
    second.text = QStringLiteral("second");
    slide.textBlocks = {first, second};
    slide.richTextBlocks = {object<RichTextBlock>("r")};
    slide.shapeOverlays = {object<ShapeOverlay>("s")};
    slide.mediaOverlays = {object<MediaOverlay>("m", true)};
    slide.iconOverlays = {object<IconOverlay>("i")};
    return slide;
}

} // namespace

TEST(CanvasObjectLookup, AnswersForTheFirstObjectOfEachKindAndId)
{
    Slide slide = slideWithEveryKind();
    const CanvasObjectLookup lookup(slide);

    for (const CanvasObjectReference& r :
         {ref(Kind::textBlock, "t"), ref(Kind::richTextBlock, "r"), ref(Kind::shapeOverlay, "s"),
          ref(Kind::mediaOverlay, "m"), ref(Kind::iconOverlay, "i")}) {
        SCOPED_TRACE(rawValue(r.kind).toStdString());
        EXPECT_TRUE(lookup.contains(r));
        const std::optional<CanvasComponentObject> wrapped = lookup.componentObject(r);
        ASSERT_TRUE(wrapped);
        EXPECT_EQ(wrapped->reference(), r);
    }

    EXPECT_EQ(lookup.isLocked(ref(Kind::textBlock, "t")), true); // the first "t" is locked
    EXPECT_EQ(lookup.componentObject(ref(Kind::textBlock, "t"))->textBlock()->text, u"first");
    EXPECT_EQ(lookup.isLocked(ref(Kind::shapeOverlay, "s")), false);
    EXPECT_EQ(lookup.isLocked(ref(Kind::mediaOverlay, "m")), true);

    // Right id, wrong kind: not there at all, rather than unlocked.
    EXPECT_FALSE(lookup.contains(ref(Kind::iconOverlay, "s")));
    EXPECT_EQ(lookup.isLocked(ref(Kind::iconOverlay, "s")), std::nullopt);
    EXPECT_FALSE(lookup.componentObject(ref(Kind::iconOverlay, "s")));
    EXPECT_FALSE(lookup.contains(ref(Kind::shapeOverlay, "S")));

    slide.shapeOverlays.clear(); // a snapshot
    EXPECT_TRUE(lookup.contains(ref(Kind::shapeOverlay, "s")));

    const CanvasObjectLookup empty{Slide()};
    EXPECT_FALSE(empty.contains(ref(Kind::textBlock, "t")));
    EXPECT_FALSE(empty.isLocked(ref(Kind::textBlock, "t")));
    EXPECT_FALSE(empty.componentObject(ref(Kind::textBlock, "t")));
    EXPECT_TRUE(empty.validReferences({ref(Kind::textBlock, "t")}).isEmpty());
}

TEST(CanvasObjectLookup, ValidReferencesKeepsExistingOnesOnceInOrder)
{
    const CanvasObjectLookup lookup(slideWithEveryKind());
    const QList<CanvasObjectReference> given{
        ref(Kind::shapeOverlay, "s"), ref(Kind::iconOverlay, "missing"), ref(Kind::textBlock, "t"),
        ref(Kind::shapeOverlay, "s"), ref(Kind::shapeOverlay, "s"),      ref(Kind::textBlock, "s"),
    };
    EXPECT_EQ(
        lookup.validReferences(given),
        (QList<CanvasObjectReference>{ref(Kind::shapeOverlay, "s"), ref(Kind::textBlock, "t")}));
}

TEST(CanvasObjectLayerState, FlagsFollowThePlaceInTheSanitizedOrder)
{
    struct Case
    {
        const char* name;
        CanvasObjectReference reference;
        CanvasObjectLayerState expected;
    };
    // The stored order is empty, so the sanitized order is the legacy one: s, i, t.
    Slide slide;
    slide.shapeOverlays = {object<ShapeOverlay>("s")};
    slide.iconOverlays = {object<IconOverlay>("i")};
    slide.textBlocks = {object<TextBlock>("t")};
    const Case cases[] = {
        {"back", ref(Kind::shapeOverlay, "s"), {true, false, false, true, false, true}},
        {"middle", ref(Kind::iconOverlay, "i"), {false, false, true, true, true, true}},
        {"front", ref(Kind::textBlock, "t"), {false, true, true, false, true, false}},
        {"missing", ref(Kind::textBlock, "x"), {}},
        {"wrong kind", ref(Kind::shapeOverlay, "t"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanvasObjectLayerState::make(c.reference, slide), c.expected);
    }

    Slide single;
    single.mediaOverlays = {object<MediaOverlay>("m")};
    EXPECT_EQ(CanvasObjectLayerState::make(ref(Kind::mediaOverlay, "m"), single),
              (CanvasObjectLayerState{true, true, false, false, false, false}));
}
