/*
 * Checks how the inspector picks its scope and sections, first through plain functions and then in
 * a real window. Raw strings are parsed into scopes, a scope and a slide give a list of section
 * kinds, and the selections before and after a change decide whether the scope moves. The last
 * test runs the same rules end to end: edits to the window's state must reach the inspector, and a
 * click in the inspector must reach the window's state.
 */
#include <QAbstractButton>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/InspectorScopeRules.h"
#include "BrelvoMac/Inspector/InspectorSectionPlan.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "model/CanvasSelection.h"
#include "model/ProjectMutationsGroups.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsText.h"
#include "tests/app/AppTestSupport.h"

namespace {

using Kind = InspectorSectionKind;

// Cells are appended with ids cell-0, cell-1 and so on, so a collage can be built with or without
// them; the section plan treats the two differently.
Slide slideWithLayout(SlideLayout layout, SlideSourceType source = SlideSourceType::local,
                      int cells = 0)
{
    Slide slide = ProjectMutations::newSlide(QStringLiteral("s"), QStringLiteral("S"));
    slide.layout = layout;
    slide.sourceType = source;
    for (int i = 0; i < cells; ++i) {
        CollageCell cell;
        cell.id = QStringLiteral("cell-%1").arg(i);
        slide.cells.append(cell);
    }
    return slide;
}

CanvasSelection objectOn(CanvasObjectReferenceKind kind, const QString& id)
{
    return CanvasSelection::object(kind, QStringLiteral("slide-1"), id);
}

} // namespace

TEST(InspectorScope, RawValuesResolveExactlyAndFallBackToSlide)
{
    for (InspectorScope scope : allInspectorScopes())
        EXPECT_EQ(inspectorScopeFromRawValue(rawValue(scope)), scope);
    // The enumerator ends in an underscore because export is a C++ keyword; the stored string must
    // not carry it.
    EXPECT_EQ(rawValue(InspectorScope::export_), QStringLiteral("export"));
    EXPECT_EQ(resolvedInspectorScope(u"export"), InspectorScope::export_);
    // Matching is exact, with no trimming or case folding: a capital letter, a leading space, an
    // empty string and an unknown word all give the slide scope.
    for (const char* raw : {"Export", "", "inspector", " slide"})
        EXPECT_EQ(resolvedInspectorScope(QString::fromLatin1(raw)), InspectorScope::slide) << raw;
}

TEST(InspectorSectionPlan, SectionsFollowTheScopeAndTheSlide)
{
    const Slide cover = slideWithLayout(SlideLayout::cover);
    const Slide credits = slideWithLayout(SlideLayout::credits);
    const Slide generated = slideWithLayout(SlideLayout::singleImage, SlideSourceType::generated);
    const Slide emptyCollage = slideWithLayout(SlideLayout::collage);
    const Slide collage = slideWithLayout(SlideLayout::collage, SlideSourceType::local, 2);
    const Slide split = slideWithLayout(SlideLayout::splitFocus);
    struct Case
    {
        InspectorScope scope;
        // Points at the local slides above, which outlive the table; null stands for no slide.
        const Slide* slide;
        QList<Kind> expected;
    };
    // Order matters, since whole lists are compared. A missing slide still leaves the selection
    // section in the slide scope, but empties the text and media scopes. For a collage the image
    // scope drops the info and crop sections, and the cell section joins only once the slide has
    // cells.
    const QList<Case> cases = {
        {InspectorScope::project,
         nullptr,
         {Kind::projectSettings, Kind::resolution, Kind::projectBorder, Kind::guides}},
        {InspectorScope::slide, nullptr, {Kind::selection}},
        {InspectorScope::slide,
         &cover,
         {Kind::selection, Kind::slideBorder, Kind::slideBackground, Kind::slideCopy}},
        {InspectorScope::slide,
         &collage,
         {Kind::selection, Kind::slideBorder, Kind::slideBackground, Kind::collage}},
        {InspectorScope::image, nullptr, {Kind::imageInfo, Kind::imageCrop}},
        {InspectorScope::image, &generated, {Kind::imageLook}},
        {InspectorScope::image, &emptyCollage, {Kind::collage}},
        {InspectorScope::image, &collage, {Kind::collage, Kind::collageCell}},
        {InspectorScope::text, nullptr, {}},
        {InspectorScope::text, &credits, {Kind::slideCopy, Kind::textBlocks}},
        {InspectorScope::media, nullptr, {}},
        {InspectorScope::motion, &split, {Kind::videoSettings, Kind::slideVideo, Kind::split}},
        {InspectorScope::export_,
         nullptr,
         {Kind::imageExportSettings, Kind::resolution, Kind::videoExportSettings}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InspectorSectionPlan::sections(c.scope, c.slide), c.expected)
            << rawValue(c.scope).toStdString();
}

TEST(InspectorScopeRules, SelectionChangesMoveTheScope)
{
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    InspectorWatchedSelection none;
    none.slideId = QStringLiteral("slide-1");
    InspectorWatchedSelection shape = none;
    shape.shapeOverlayId = a;
    InspectorWatchedSelection otherShape = none;
    otherShape.shapeOverlayId = b;
    InspectorWatchedSelection text = none;
    text.textBlockId = a;
    InspectorWatchedSelection cell = none;
    cell.cellId = a;
    InspectorWatchedSelection otherSlide;
    otherSlide.slideId = QStringLiteral("slide-2");
    // Holds the same shape id as the shape fixture, so going from one to the other changes only
    // the slide.
    InspectorWatchedSelection otherSlideWithShape = otherSlide;
    otherSlideWithShape.shapeOverlayId = a;

    struct Case
    {
        InspectorWatchedSelection before, after;
        InspectorScope current;
        bool namedGroup;
        // No value means the scope stays as it is, whatever it is.
        std::optional<InspectorScope> expected;
    };
    // A newly selected object moves the scope to the one that edits it, even when it replaces
    // another of the same kind. The named group flag holds back the text block but not the cell.
    // On a slide change with nothing selected, media and image give way to slide, while motion and
    // export stay; a shape selected on the new slide keeps media.
    const QList<Case> cases = {
        {none, shape, InspectorScope::project, false, InspectorScope::media},
        {shape, otherShape, InspectorScope::slide, false, InspectorScope::media},
        {none, text, InspectorScope::slide, true, std::nullopt}, // a named group keeps it
        {none, cell, InspectorScope::text, true, InspectorScope::image},
        {shape, none, InspectorScope::media, false, std::nullopt}, // deselecting keeps it
        {none, otherSlide, InspectorScope::media, false, InspectorScope::slide},
        {none, otherSlide, InspectorScope::image, false, InspectorScope::slide},
        {none, otherSlide, InspectorScope::motion, false, std::nullopt},
        {none, otherSlide, InspectorScope::export_, false, std::nullopt},
        {shape, otherSlideWithShape, InspectorScope::media, false, std::nullopt},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(InspectorScopeRules::scopeAfterChange(c.before, c.after, c.current, c.namedGroup),
                  c.expected)
            << "case " << i;
    }
}

TEST(InspectorScopeRules, NamedGroupNeedsTheGroupsMembersInMemberOrder)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    const QString slideId = QStringLiteral("slide-1");
    const QString first = *ProjectMutations::appendTextBlock(slideId, envelope);
    const QString second = *ProjectMutations::appendTextBlock(slideId, envelope);
    ProjectMutations::createObjectGroup(QStringLiteral("Pair"),
                                        {{CanvasObjectReferenceKind::textBlock, first},
                                         {CanvasObjectReferenceKind::textBlock, second}},
                                        slideId, envelope);
    const Slide& slide = envelope.state.project.slides.first();

    const auto set = [](QList<CanvasSelection> selections) {
        return CanvasObjectSelectionSet{std::move(selections)};
    };
    const CanvasSelection one = objectOn(CanvasObjectReferenceKind::textBlock, first);
    const CanvasSelection two = objectOn(CanvasObjectReferenceKind::textBlock, second);
    // The selection must match the group's member list: the reversed order and a lone member both
    // fail, and a null slide gives false.
    EXPECT_TRUE(InspectorScopeRules::isNamedGroupSelection(&slide, set({one, two})));
    EXPECT_FALSE(InspectorScopeRules::isNamedGroupSelection(&slide, set({two, one})));
    EXPECT_FALSE(InspectorScopeRules::isNamedGroupSelection(&slide, set({one})));
    EXPECT_FALSE(InspectorScopeRules::isNamedGroupSelection(nullptr, set({one, two})));
}

TEST(ProjectInspectorView, CanvasSelectionSwitchesTheWindowsScope)
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(2);
    const QString shapeId = *ProjectMutations::appendShapeOverlay(
        ShapeOverlayKind::roundedRectangle, QStringLiteral("slide-1"), contents.envelope);
    auto document = std::make_unique<CarouselProjectDocument>(contents, QString(), false);
    NativeWorkspaceView window(std::move(document));
    window.setInteractive(false);
    window.show();
    QCoreApplication::processEvents();
    window.editState()->setSidebarSelection(
        WorkspaceSidebarSelection::slide(QStringLiteral("slide-1")));

    ProjectInspectorView* inspector = window.inspectorView();
    ASSERT_NE(inspector, nullptr);
    // Read straight after the state edit, without another pass of the event loop, so the inspector
    // has to update inside that call. The checks further down rely on the same thing.
    EXPECT_EQ(inspector->currentScope(), InspectorScope::slide);
    EXPECT_TRUE(inspector->visibleSections().contains(Kind::selection));

    // The picker writes the window's state.
    auto* project =
        inspector->findChild<QAbstractButton*>(QStringLiteral("inspectorScope-project"));
    // The button is found by its object name, a fixed prefix plus the scope's raw value, so
    // changing either one ends the test here.
    ASSERT_NE(project, nullptr);
    project->click();
    EXPECT_EQ(window.state().inspectorScopeRawValue, QStringLiteral("project"));
    EXPECT_EQ(inspector->visibleSections().first(), Kind::projectSettings);

    // The scope is project at this point, so the move to media can only come from the new shape
    // selection. The view and the stored string are both checked, because they must agree.
    window.editState()->setSelectedShapeOverlayId(shapeId);
    EXPECT_EQ(inspector->currentScope(), InspectorScope::media);
    EXPECT_EQ(window.state().inspectorScopeRawValue, QStringLiteral("media"));

    // Another slide with nothing selected returns the media scope to the slide scope.
    window.editState()->setSidebarSelection(
        WorkspaceSidebarSelection::slide(QStringLiteral("slide-2")));
    EXPECT_EQ(inspector->currentScope(), InspectorScope::slide);
}
