#include "model/ProjectMutationsComponents.h"

#include <gtest/gtest.h>

#include "model/ComponentThumbnailLayout.h"
#include "model/ProjectMutationsGroups.h"
#include "tests/model/ComponentFixtures.h"
#include "tests/model/EditingFixtures.h"

using namespace ProjectMutations;
using namespace ComponentFixtures;
using Kind = CanvasObjectReferenceKind;

namespace {

CanvasComponentLibrary libraryNamed(const QStringList& names)
{
    CanvasComponentLibrary library;
    for (qsizetype i = 0; i < names.size(); ++i)
        library.components.append(
            textComponent(QStringLiteral("component-%1").arg(i + 1), names[i]));
    return library;
}

TextBlock textAt(const QString& id, UnitRect frame)
{
    TextBlock block = textBlock(id, id);
    block.frame = frame;
    return block;
}

// slide-1 holds text-1, text-2 and shape-1, grouped as "group-1" named " Badge ".
ProjectEnvelope groupedSlide()
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    Slide& slide = slideAt(envelope, 0);
    slide.textBlocks = {textAt("text-1", {0.1, 0.1, 0.2, 0.1}),
                        textAt("text-2", {0.3, 0.3, 0.2, 0.1})};
    slide.shapeOverlays = {shape("shape-1")};
    slide.objectGroups = {
        CanvasObjectGroup{"group-1",
                          " Badge ",
                          {ref(Kind::textBlock, "text-1"), ref(Kind::shapeOverlay, "shape-1"),
                           ref(Kind::textBlock, "text-2")}}};
    return envelope;
}

const QList<CanvasComponent>& components(const ProjectEnvelope& envelope)
{
    return envelope.state.project.componentLibrary.components;
}

} // namespace

TEST(ProjectMutationsComponents, DefaultAndCopyNamesPickFreeNames)
{
    EXPECT_EQ(defaultComponentName({}), QStringLiteral("Component 1"));
    EXPECT_EQ(defaultComponentName(libraryNamed({"Component 1", "Component 3"})),
              QStringLiteral("Component 4"));
    EXPECT_EQ(defaultComponentName(libraryNamed({" Component 2 "})), QStringLiteral("Component 3"));

    struct Case
    {
        QStringList library;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {{"Logo"}, "Logo", "Logo Copy"},
        {{"Logo", "Logo Copy"}, "Logo", "Logo Copy 2"},
        {{"Logo", "Logo Copy", " Logo Copy 2"}, " Logo ", "Logo Copy 3"},
        {{"Logo"}, "  ", "Component 2 Copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(duplicateComponentName(c.name, libraryNamed(c.library)), c.expected);
    }
    EXPECT_EQ(uniqueImportedComponentName(" logo ", libraryNamed({"Logo"})), "logo");
    EXPECT_EQ(uniqueImportedComponentName("Logo", libraryNamed({"Logo"})), "Logo Copy");
}

TEST(ProjectMutationsComponents, CreateCapturesValidMembersAndNamesByFallback)
{
    struct Case
    {
        std::optional<QString> name;
        QString groupName;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral(" Hero "), " Badge ", "Hero"},
        {QStringLiteral("   "), " Badge ", "Badge"},
        {std::nullopt, " \n", "Component 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        ProjectEnvelope envelope = groupedSlide();
        slideAt(envelope, 0).objectGroups[0].name = c.groupName;
        const auto id = createComponentFromObjectGroup("group-1", "slide-1", c.name, envelope);
        ASSERT_EQ(id, QStringLiteral("component-1"));
        const CanvasComponent& made = components(envelope).first();
        EXPECT_EQ(made.name, c.expected);
        EXPECT_EQ(made.source, (CanvasComponentSource{QStringLiteral("slide-1"),
                                                      QStringLiteral("group-1"), c.groupName}));
        // Canvas order, back to front, whatever the member order.
        ASSERT_EQ(made.objects.size(), 3);
        EXPECT_EQ(made.objects[0].reference(), ref(Kind::shapeOverlay, "shape-1"));
        EXPECT_EQ(*made.objects[1].textBlock(), slideAt(envelope, 0).textBlocks[0]);
        EXPECT_EQ(made.objects[2].reference(), ref(Kind::textBlock, "text-2"));
    }

    // A group with one object left is pruned and makes nothing.
    ProjectEnvelope stale = groupedSlide();
    slideAt(stale, 0).textBlocks.clear();
    EXPECT_EQ(createComponentFromObjectGroup("group-1", "slide-1", std::nullopt, stale),
              std::nullopt);
    EXPECT_TRUE(slideAt(stale, 0).objectGroups.isEmpty());
    EXPECT_TRUE(components(stale).isEmpty());
}

TEST(ProjectMutationsComponents, RenameDuplicateReplaceAndRemove)
{
    ProjectEnvelope envelope = groupedSlide();
    createComponentFromObjectGroup("group-1", "slide-1", QStringLiteral("Logo"), envelope);

    renameComponent("component-1", "  ", envelope);
    EXPECT_EQ(components(envelope)[0].name, QStringLiteral("Logo"));
    renameComponent("component-1", " Mark ", envelope);
    EXPECT_EQ(components(envelope)[0].name, QStringLiteral("Mark"));

    EXPECT_EQ(duplicateComponent("component-1", envelope), QStringLiteral("component-2"));
    EXPECT_EQ(components(envelope)[1].name, QStringLiteral("Mark Copy"));
    EXPECT_EQ(components(envelope)[1].objects, components(envelope)[0].objects);
    EXPECT_EQ(components(envelope)[1].source, components(envelope)[0].source);
    EXPECT_EQ(duplicateComponent("missing", envelope), std::nullopt);

    // Replace from a second group on the other slide keeps id, name and place.
    Slide& other = slideAt(envelope, 1);
    other.textBlocks = {textAt("text-1", {0, 0, 0.5, 0.5})};
    other.iconOverlays = {icon("icon-1", IconOverlayProvider::lucide, "star")};
    createObjectGroup("Pair", {ref(Kind::textBlock, "text-1"), ref(Kind::iconOverlay, "icon-1")},
                      "slide-2", envelope);
    EXPECT_TRUE(replaceComponentFromObjectGroup("component-1", "group-1", "slide-2", envelope));
    const CanvasComponent& replaced = components(envelope)[0];
    EXPECT_EQ(replaced.id, QStringLiteral("component-1"));
    EXPECT_EQ(replaced.name, QStringLiteral("Mark"));
    EXPECT_EQ(replaced.objects.size(), 2);
    EXPECT_EQ(replaced.source->slideId, QStringLiteral("slide-2"));
    EXPECT_FALSE(replaceComponentFromObjectGroup("missing", "group-1", "slide-2", envelope));

    insertComponent("component-2", "slide-1", std::nullopt, envelope);
    const qsizetype objectsOnSlide = slideAt(envelope, 0).textBlocks.size();
    removeComponent("component-2", envelope);
    ASSERT_EQ(components(envelope).size(), 1);
    EXPECT_EQ(slideAt(envelope, 0).textBlocks.size(), objectsOnSlide);
}

TEST(ProjectMutationsComponents, InsertAddsFreshObjectsInFrontGroupedAndSelectsTheSlide)
{
    ProjectEnvelope envelope = groupedSlide();
    CanvasComponent logo =
        component("component-1", " Logo ",
                  {CanvasComponentObject(textAt("text-1", {0.7, 0.7, 0.1, 0.1})),
                   CanvasComponentObject(shape("shape-9")),
                   CanvasComponentObject(textAt("text-7", {0.8, 0.8, 0.1, 0.1}))});
    logo.objects[1] = CanvasComponentObject([] {
        ShapeOverlay s = shape("shape-9");
        s.frame = {0.75, 0.75, 0.1, 0.1};
        return s;
    }());
    envelope.state.project.componentLibrary.components = {logo};
    envelope.state.selectedSlideId = QStringLiteral("slide-2");

    const auto result = insertComponent("component-1", "slide-1", std::nullopt, envelope);
    ASSERT_TRUE(result.has_value());
    const QList<CanvasObjectReference> expectedMembers = {ref(Kind::textBlock, "text-3"),
                                                          ref(Kind::shapeOverlay, "shape-2"),
                                                          ref(Kind::textBlock, "text-4")};
    EXPECT_EQ(result->members, expectedMembers);
    EXPECT_EQ(result->groupId, QStringLiteral("group-2"));
    const Slide& slide = slideAt(envelope, 0);
    EXPECT_EQ(slide.objectGroups.last().name, QStringLiteral(" Logo "));
    EXPECT_EQ(slide.objectGroups.last().members, expectedMembers);
    EXPECT_EQ(slide.canvasObjectOrder.mid(slide.canvasObjectOrder.size() - 3), expectedMembers);
    EXPECT_EQ(slide.textBlocks[2].frame, (UnitRect{0.7, 0.7, 0.1, 0.1}));
    EXPECT_EQ(slide.textBlocks[3].zIndex, slide.canvasObjectOrder.size() - 1);
    EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("slide-1"));

    // Inserting again makes a second group of the same name; one object makes no group.
    const auto again = insertComponent("component-1", "slide-1", std::nullopt, envelope);
    EXPECT_EQ(again->groupId, QStringLiteral("group-3"));
    envelope.state.project.componentLibrary.components.append(
        textComponent("component-2", "Single"));
    const auto single = insertComponent("component-2", "slide-2", std::nullopt, envelope);
    EXPECT_EQ(single->groupId, std::nullopt);
    EXPECT_EQ(single->members, (QList<CanvasObjectReference>{ref(Kind::textBlock, "text-1")}));

    const ProjectEnvelope before = envelope;
    EXPECT_EQ(insertComponent("component-1", "missing", std::nullopt, envelope), std::nullopt);
    EXPECT_EQ(insertComponent("missing", "slide-1", std::nullopt, envelope), std::nullopt);
    EXPECT_EQ(envelope, before);
}

TEST(ProjectMutationsComponents, InsertingIconsRebuildsCredits)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    envelope.state.project.componentLibrary.components = {
        component("component-1", "Star",
                  {CanvasComponentObject(icon("icon-1", IconOverlayProvider::lucide, "star")),
                   CanvasComponentObject(icon("icon-2", IconOverlayProvider::lucide, "star"))}),
        textComponent("component-2", "Text")};
    PublicationCredit stale;
    stale.id = QStringLiteral("stale");
    envelope.state.project.publicationCredits = {stale};

    insertComponent("component-2", "slide-1", std::nullopt, envelope);
    EXPECT_EQ(envelope.state.project.publicationCredits.size(), 1);
    insertComponent("component-1", "slide-1", std::nullopt, envelope);
    ASSERT_EQ(envelope.state.project.publicationCredits.size(), 1);
    EXPECT_EQ(envelope.state.project.publicationCredits[0].id, QStringLiteral("icon-lucide-star"));
}

TEST(ProjectMutationsComponents, PlacementCentresBoundsAndKeepsThemOnTheSlide)
{
    const auto objects = [](std::initializer_list<UnitRect> frames) {
        QList<CanvasComponentObject> list;
        int i = 0;
        for (const UnitRect& frame : frames)
            list.append(CanvasComponentObject(textAt(QStringLiteral("t%1").arg(++i), frame)));
        return list;
    };
    struct Case
    {
        const char* name;
        QList<CanvasComponentObject> objects;
        std::optional<CanvasComponentPlacement> placement;
        ComponentPlacementOffset expected;
    };
    const Case cases[] = {
        {"no placement", objects({{0.7, 0.7, 0.2, 0.2}}), std::nullopt, {0, 0}},
        {"centred",
         objects({{0.7, 0.7, 0.1, 0.1}, {0.8, 0.8, 0.1, 0.1}}),
         CanvasComponentPlacement{0.5, 0.5},
         {-0.3, -0.3}},
        {"clamped placement",
         objects({{0.1, 0.3, 0.4, 0.2}}),
         CanvasComponentPlacement{1.5, -2},
         {0.5, -0.3}},
        {"wider than the slide",
         objects({{-0.1, 0.2, 1.3, 0.2}}),
         CanvasComponentPlacement{0.5, 0.5},
         {0.1, 0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ComponentPlacementOffset offset = componentPlacementOffset(c.objects, c.placement);
        EXPECT_NEAR(offset.dx, c.expected.dx, 1e-12);
        EXPECT_NEAR(offset.dy, c.expected.dy, 1e-12);
    }

    EXPECT_EQ(componentBounds(objects({{0.2, 0.2, 0, 0}})), (UnitRect{0.2, 0.2, 0.01, 0.01}));
    EXPECT_EQ(componentBounds({}), std::nullopt);
    EXPECT_EQ(componentBounds(objects({{std::numeric_limits<double>::quiet_NaN(), 0, 1, 1}})),
              std::nullopt);
}

// The objects panel lists a group's members front first; neither a component made from it nor a
// copy of the group may turn the stacking round.
TEST(ProjectMutationsComponents, ComponentsAndGroupCopiesKeepTheStackingTheyWereMadeFrom)
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    Slide& source = slideAt(envelope, 0);
    source.shapeOverlays = {shape("shape-1")};
    source.textBlocks = {textAt("text-1", {0.1, 0.1, 0.3, 0.3})};
    source.normalizeCanvasObjectOrder();
    const QList<CanvasObjectReference> stacking = {ref(Kind::shapeOverlay, "shape-1"),
                                                   ref(Kind::textBlock, "text-1")};
    ASSERT_EQ(source.canvasObjectOrder, stacking);
    const auto groupId = createObjectGroup(
        "Badge", {ref(Kind::textBlock, "text-1"), ref(Kind::shapeOverlay, "shape-1")}, "slide-1",
        envelope);
    ASSERT_TRUE(groupId.has_value());

    const auto componentId =
        createComponentFromObjectGroup(*groupId, "slide-1", std::nullopt, envelope);
    ASSERT_TRUE(componentId.has_value());
    const CanvasComponent& made = components(envelope).first();
    ASSERT_TRUE(insertComponent(*componentId, "slide-2", std::nullopt, envelope).has_value());
    EXPECT_EQ(slideAt(envelope, 1).sanitizedCanvasObjectOrder(), stacking);

    const Slide thumbnail = ComponentThumbnailLayout::slide(made, {1080, 1350}, {160, 200});
    EXPECT_EQ(thumbnail.sanitizedCanvasObjectOrder(), stacking);

    const auto copy = duplicateObjectGroup(*groupId, "slide-1", envelope);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->members, (QList<CanvasObjectReference>{ref(Kind::textBlock, "text-2"),
                                                           ref(Kind::shapeOverlay, "shape-2")}));
    EXPECT_EQ(slideAt(envelope, 0).sanitizedCanvasObjectOrder().mid(2),
              (QList<CanvasObjectReference>{ref(Kind::shapeOverlay, "shape-2"),
                                            ref(Kind::textBlock, "text-2")}));
}
