/*
 * Checks the edit rules behind the object inspectors without opening a window. The first tests
 * pass an overlay to functions that return a changed copy, and compare frames, which are fractions
 * of the canvas, with values worked out by hand. The last two bind an editor to a local envelope
 * through a getter and a setter, so edits travel through the editor into the envelope and the undo
 * manager. In those, ending the undo event after an edit closes the step, and only then are the
 * step count and name read.
 */
#include "BrelvoMac/Inspector/ObjectInspectorEdits.h"

#include <gtest/gtest.h>

#include "BrelvoMac/Inspector/InspectorMultiSelection.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsText.h"
#include "model/UndoManager.h"
#include "tests/app/AppTestSupport.h"

namespace {

// The tolerance suits expected values that are rounded to four decimals, as some of the rotated
// ones are.
void expectFrame(const UnitRect& actual, const UnitRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.width, expected.width, 1e-4);
    EXPECT_NEAR(actual.height, expected.height, 1e-4);
}

// Only the resolution is set: an object that is square in pixels has different width and height
// fractions unless the canvas is square too.
Project projectOf(qint64 width, qint64 height)
{
    Project project;
    project.resolution = {width, height};
    return project;
}

} // namespace

TEST(ShapeInspectorEdits, KindChangesResizeAboutTheCentre)
{
    ShapeOverlay shape;
    shape.kind = ShapeOverlayKind::rectangle;
    shape.frame = {0.25, 0.35, 0.5, 0.22};
    shape.cornerRadius = 0.3;
    // The centre is (0.5, 0.46). A circle takes a 0.26 square, so the origin becomes 0.5 - 0.13 =
    // 0.37 and 0.46 - 0.13 = 0.33. The corner radius is kept although the kind changes.
    const ShapeOverlay circle = ShapeInspectorEdits::withKind(shape, ShapeOverlayKind::circle);
    expectFrame(circle.frame, {0.37, 0.33, 0.26, 0.26});
    EXPECT_EQ(circle.cornerRadius, 0.3);

    shape.kind = ShapeOverlayKind::star;
    shape.frame = {0.9, 0, 0.1, 0.1};
    // The centre is (0.95, 0.05), so a 0.5 by 0.22 rectangle would start at (0.7, -0.06). The
    // origin is pulled back to (0.5, 0) to keep the whole frame on the canvas.
    expectFrame(ShapeInspectorEdits::withKind(shape, ShapeOverlayKind::rectangle).frame,
                {0.5, 0, 0.5, 0.22});
    // Choosing the kind the shape already has must change nothing; the 0.1 frame is not reset to
    // the kind's own size.
    EXPECT_EQ(ShapeInspectorEdits::withKind(shape, ShapeOverlayKind::star), shape);
}

TEST(ShapeInspectorEdits, OutlineAndFillModes)
{
    using namespace ShapeInspectorEdits;
    ShapeOverlay shape;
    shape.strokeColorHex = u"#FF0000"_qs;
    shape.strokeWidth = 0.01;
    EXPECT_TRUE(isOutlineEnabled(shape));
    const ShapeOverlay off = withOutlineEnabled(shape, false);
    EXPECT_FALSE(off.strokeColorHex);
    EXPECT_EQ(off.strokeWidth, 0);
    EXPECT_FALSE(isOutlineEnabled(off));
    // Switching off wipes both colour and width, so switching on again starts from the defaults
    // and does not bring back the red 0.01 outline.
    const ShapeOverlay on = withOutlineEnabled(off, true);
    EXPECT_EQ(on.strokeColorHex, u"#111111"_qs);
    EXPECT_EQ(on.strokeWidth, 0.004);

    ShapeOverlay widthOnly;
    widthOnly.strokeWidth = 0.02;
    // Either a colour or a width alone counts as an outline, and a missing colour reads as the
    // default one.
    EXPECT_TRUE(isOutlineEnabled(widthOnly));
    EXPECT_EQ(strokeColor(widthOnly), u"#111111"_qs);
    ShapeOverlay colourOnly;
    colourOnly.strokeColorHex = u"#00FF00"_qs;
    EXPECT_TRUE(isOutlineEnabled(colourOnly));
    // A colour set on a fresh shape brings the default width with it.
    EXPECT_EQ(withStrokeColor(ShapeOverlay{}, u"#222222"_qs).strokeWidth, 0.004);

    ShapeOverlay filled = withFillImage(ShapeOverlay{}, u"asset-1"_qs);
    filled.fillCrop.zoom = 2;
    // Going to colour mode drops the asset but leaves the crop. Going back to image mode therefore
    // has no asset to show, yet still has the zoom of 2.
    const ShapeOverlay colour = withFillMode(filled, ShapeOverlayFillMode::color);
    EXPECT_FALSE(colour.fillAssetId);
    const ShapeOverlay image = withFillMode(colour, ShapeOverlayFillMode::image);
    EXPECT_FALSE(image.fillAssetId);
    EXPECT_EQ(image.fillCrop.zoom, 2);

    // The fraction is shown as whole pixels; both results fit a side of 1080, where 0.004 is 4.32
    // and 0.03 is 32.4.
    EXPECT_EQ(outlineWidthText(0.004), u"4 px"_qs);
    EXPECT_EQ(outlineWidthText(0.03), u"32 px"_qs);
    EXPECT_EQ(zoomText(1.5), u"1.50x"_qs);
}

TEST(ShapeInspectorEdits, FrameWritesHoldTheOriginInsideTheBounds)
{
    const ExportResolution resolution{1080, 1350};
    // The member pointer picks which side of the frame is written. An x of 2 is held to 1 - 0.5 =
    // 0.5, the furthest a frame of that width can go.
    EXPECT_DOUBLE_EQ(frameWriting({0.1, 0.1, 0.5, 0.2}, &UnitRect::x, 2, 0, resolution).x, 0.5);
    const UnitRect wide = frameWriting({0.3, 0.1, 0.5, 0.2}, &UnitRect::width, 1.5, 0, resolution);
    EXPECT_EQ(wide.width, 1.5); // the setter limits the size
    // With a width of 1.5 the upper limit for x would be 1 - 1.5, below zero, so x falls to 0 and
    // the old 0.3 is not kept.
    EXPECT_DOUBLE_EQ(wide.x, 0);
}

TEST(IconInspectorEdits, SizesStaySquareAndOnTheCanvas)
{
    using namespace IconInspectorEdits;
    const Project portrait = projectOf(1080, 1350);
    IconOverlay icon;
    // On 1080 by 1350 both sides come to 259.2 pixels, so the icon is square and centred on (0.5,
    // 0.5).
    icon.frame = {0.38, 0.404, 0.24, 0.192};
    EXPECT_NEAR(sizeRatio(icon, portrait), 0.24, 1e-9);
    // Size is a fraction of the width: 0.5 is 540 pixels, which is 0.4 of the height. The centre
    // stays put, giving an origin of (0.25, 0.3).
    expectFrame(withSize(icon, 0.5, portrait).frame, {0.25, 0.3, 0.5, 0.4});
    // A size of 0.01 is raised to the minimum of 0.03, and 1.5 below is cut to the maximum of 1;
    // the height follows in both cases.
    expectFrame(withSize(icon, 0.01, portrait).frame, {0.485, 0.488, 0.03, 0.024});
    expectFrame(withSize(icon, 1.5, portrait).frame, {0, 0.1, 1, 0.8});

    EXPECT_NEAR(withFrameComponent(icon, &UnitRect::x, 0.95, portrait).frame.x, 0.76, 1e-9);
    icon.rotationDegrees = 45;
    // The limits apply to the rotated outline. At 45 degrees the icon spans 0.24 * 1.4142 = 0.3394
    // of the width, so its centre can reach 1 - 0.1697 = 0.8303 and x is 0.8303 - 0.12 = 0.7103.
    EXPECT_NEAR(withFrameComponent(icon, &UnitRect::x, 0.95, portrait).frame.x, 0.7103, 1e-4);
    EXPECT_NEAR(withFrameComponent(icon, &UnitRect::x, -1, portrait).frame.x, 0.0497, 1e-4);
    // Vertically the half span is 0.1358 of the height, and taking off half the icon's own height,
    // 0.096, leaves 0.0398.
    EXPECT_NEAR(withFrameComponent(icon, &UnitRect::y, -1, portrait).frame.y, 0.0398, 1e-4);

    // The largest icon must fit the height as well as the width: 1080 / 1920 = 0.5625. In portrait
    // the ratio is above 1, so the width sets the limit.
    EXPECT_DOUBLE_EQ(maximumSize(projectOf(1920, 1080)), 0.5625);
    EXPECT_DOUBLE_EQ(maximumSize(portrait), 1);
    EXPECT_DOUBLE_EQ(maximumSize(projectOf(1000, 10)), minimumSize()); // never below 0.03
}

TEST(IconInspectorEdits, SymbolsProvidersTitlesAndSuggestions)
{
    using namespace IconInspectorEdits;
    IconOverlay icon;
    icon.provider = IconOverlayProvider::lucide;
    icon.symbolName = u"star"_qs;
    const IconOverlay phosphor = withProvider(icon, IconOverlayProvider::phosphorIcons);
    EXPECT_EQ(phosphor.symbolName, u"regular/arrow-right"_qs);
    // Even choosing the same provider again resets the symbol to that provider's default, here
    // from star to arrow-right.
    EXPECT_EQ(withProvider(icon, IconOverlayProvider::lucide).symbolName, u"arrow-right"_qs);
    EXPECT_EQ(defaultIconId(IconOverlayProvider::materialSymbols), u"outlined/arrow_right_alt"_qs);
    EXPECT_EQ(defaultIconId(IconOverlayProvider::emoji), QStringLiteral("\U0001F4A1"));

    EXPECT_EQ(withSymbol(icon, u"  heart\n"_qs).symbolName, u"heart"_qs);
    // Blank input is stored as an empty symbol, whereas an unknown name is stored as typed, with
    // no lookup in the catalogue.
    EXPECT_EQ(withSymbol(icon, u"   "_qs).symbolName, QString());
    EXPECT_EQ(withSymbol(icon, u"not-in-any-catalog"_qs).symbolName, u"not-in-any-catalog"_qs);

    EXPECT_EQ(iconTitle(IconOverlayProvider::lucide, u"brand-new_badge.big/alt"_qs),
              u"Brand New Badge Big Alt"_qs);
    // Runs of separators count as one and leading ones are dropped, so no empty words reach the
    // title.
    EXPECT_EQ(iconTitle(IconOverlayProvider::lucide, u"--a..b"_qs), u"A B"_qs);
    EXPECT_EQ(iconTitle(IconOverlayProvider::lucide, QString()), QString());

    icon.symbolName = u"heart"_qs;
    // The current symbol is already among the 20 common ones, so it is not added a second time.
    const QStringList common = iconSuggestions(icon);
    EXPECT_EQ(common.size(), 20);
    EXPECT_EQ(common.count(u"heart"_qs), 1);
    icon.symbolName = u"custom-badge"_qs;
    const QStringList withOwn = iconSuggestions(icon);
    // A symbol outside the common list is put in front of it, making 21.
    EXPECT_EQ(withOwn.size(), 21);
    EXPECT_EQ(withOwn.first(), u"custom-badge"_qs);
    icon.provider = IconOverlayProvider::materialSymbols;
    // This provider offers no common list for the icon, so its own symbol is the only suggestion.
    EXPECT_EQ(iconSuggestions(icon), QStringList{u"custom-badge"_qs});
}

TEST(MediaInspectorEdits, ProportionalSizeFollowsTheAssetAndReplacingReProportions)
{
    using namespace MediaInspectorEdits;
    Project project = projectOf(1080, 1350);
    Asset wide;
    wide.id = u"wide"_qs;
    wide.width = 1000;
    wide.height = 500;
    Asset sticker;
    sticker.id = u"sticker"_qs;
    sticker.giphyMetadata = GiphyAssetMetadata{};
    sticker.giphyMetadata->contentType = GiphyContentType::sticker;
    Asset video;
    video.id = u"video"_qs;
    video.mediaType = MediaType::video;
    project.assets = {wide, sticker, video};

    MediaOverlay overlay;
    overlay.assetId = u"wide"_qs;
    overlay.kind = MediaOverlayKind::gif;
    overlay.frame = {0.3, 0.3, 0.4, 0.4};
    // The asset is twice as wide as high. A width of 0.5 is 540 pixels, so the height is 270
    // pixels, or 0.2 of 1350, and the frame stays centred on (0.5, 0.5).
    const MediaOverlay sized = withProportionalSize(overlay, 0.5, project);
    expectFrame(sized.frame, {0.25, 0.4, 0.5, 0.2});

    // Without a pixel size the frame's own ratio holds, sides at or below 0.03 counting as 0.03.
    overlay.assetId = u"sticker"_qs;
    overlay.frame = {0.4, 0.4, 0.2, 0.01};
    // The height of 0.01 counts as 0.03, so the ratio is 0.03 / 0.2 = 0.15, and 0.4 * 0.15 gives
    // 0.06.
    EXPECT_NEAR(proportionalHeight(overlay, 0.4, project), 0.06, 1e-9);

    MediaOverlay image;
    image.assetId = u"wide"_qs;
    image.frame = {0.1, 0.1, 0.4, 0.3};
    // Swapping one image for another keeps the frame, even though this one is not in the asset's
    // 2:1 proportion.
    EXPECT_EQ(replacingAsset(image, wide, project).frame, image.frame);
    const MediaOverlay turned = replacingAsset(image, sticker, project);
    EXPECT_EQ(turned.kind, MediaOverlayKind::sticker);
    EXPECT_EQ(turned.assetId, u"sticker"_qs);
    // The sticker has no pixel size, so the frame's ratio is used and 0.4 * 0.3 / 0.4 returns the
    // same height.
    EXPECT_NEAR(turned.frame.height, 0.3, 1e-9);

    // The video is left out of the overlay choices, and the sticker is not offered as a shape fill
    // either.
    EXPECT_EQ(overlayAssets(project).size(), 2);
    EXPECT_EQ(ShapeInspectorEdits::fillAssets(project).size(), 1);
    EXPECT_EQ(kind(wide), MediaOverlayKind::image);
    // The asset has no filename here, so its id is shown instead.
    EXPECT_EQ(assetText(wide), u"wide"_qs);
}

TEST(InspectorMultiSelection, ShowsTheFirstValueAndEditsEveryUnlockedObjectInOneStep)
{
    ProjectEnvelope document = envelopeWithSlides(1);
    const QString slideId = u"slide-1"_qs;
    const QString text = *ProjectMutations::appendTextBlock(slideId, document);
    const QString shape =
        *ProjectMutations::appendShapeOverlay(ShapeOverlayKind::circle, slideId, document);
    const QString icon = *ProjectMutations::appendIconOverlay(IconOverlayProvider::lucide,
                                                              u"star"_qs, slideId, document);
    Slide& stored = document.state.project.slides.first();
    stored.textBlocks.first().rotationDegrees = 15;
    stored.shapeOverlays.first().rotationDegrees = 40;
    stored.iconOverlays.first().isLocked = true;

    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    // The getter hands out a copy and the setter replaces the whole envelope, so results must be
    // read from the document again after an edit.
    const ProjectDocumentEditor editor(
        ProjectDocumentBinding{[&] { return document; },
                               [&](ProjectEnvelope e) { document = std::move(e); }},
        coordinator, &undo);
    const auto selection = [&](std::initializer_list<CanvasSelection> entries) {
        return CanvasObjectSelectionSet{QList<CanvasSelection>(entries)};
    };
    const CanvasSelection textEntry =
        CanvasSelection::object(CanvasObjectReferenceKind::textBlock, slideId, text);
    const CanvasSelection shapeEntry =
        CanvasSelection::object(CanvasObjectReferenceKind::shapeOverlay, slideId, shape);
    const CanvasSelection iconEntry =
        CanvasSelection::object(CanvasObjectReferenceKind::iconOverlay, slideId, icon);

    // A copy, because the edits below replace the document while this slide is still passed in as
    // the earlier state.
    const Slide before = document.state.project.slides.first();
    // A single object gives no shared values; these exist only for a selection of several.
    EXPECT_TRUE(InspectorMultiSelectionValues::make(&before, selection({textEntry})).isEmpty());
    const auto values =
        InspectorMultiSelectionValues::make(&before, selection({textEntry, shapeEntry}));
    EXPECT_EQ(values.rotation, 15);

    InspectorMultiSelection::applyRotation(30, selection({textEntry, shapeEntry}), before, editor);
    undo.endEvent();
    const Slide& rotated = document.state.project.slides.first();
    EXPECT_EQ(rotated.textBlocks.first().rotationDegrees, 30);
    EXPECT_EQ(rotated.shapeOverlays.first().rotationDegrees, 30);
    EXPECT_EQ(undo.undoCount(), 1);
    // The text block comes first and the shape last in the selection, and the one step for both
    // carries the shape's name.
    EXPECT_EQ(undo.undoActionName(), u"Edit Shape"_qs);

    // A locked icon takes only the lock change.
    const Slide current = document.state.project.slides.first();
    InspectorMultiSelection::applyOpacity(0.5, selection({shapeEntry, iconEntry}), current, editor);
    undo.endEvent();
    EXPECT_EQ(document.state.project.slides.first().shapeOverlays.first().opacity, 0.5);
    EXPECT_EQ(document.state.project.slides.first().iconOverlays.first().opacity, 1);
    const Slide afterOpacity = document.state.project.slides.first();
    // The shape is already unlocked, so the icon is the object that changes, and the step is named
    // after it.
    InspectorMultiSelection::applyLockState(false, selection({shapeEntry, iconEntry}), afterOpacity,
                                            editor);
    undo.endEvent();
    EXPECT_FALSE(document.state.project.slides.first().iconOverlays.first().isLocked);
    EXPECT_EQ(undo.undoActionName(), u"Edit Icon"_qs);

    // The same value again registers nothing.
    const qsizetype steps = undo.undoCount();
    const Slide settled = document.state.project.slides.first();
    InspectorMultiSelection::applyOpacity(0.5, selection({shapeEntry, iconEntry}), settled, editor);
    undo.endEvent();
    EXPECT_EQ(document.state.project.slides.first().iconOverlays.first().opacity, 0.5);
    InspectorMultiSelection::applyOpacity(0.5, selection({shapeEntry, iconEntry}),
                                          document.state.project.slides.first(), editor);
    undo.endEvent();
    // The first call changes only the icon, since the shape is at 0.5 already, and adds one step.
    // The second finds both at 0.5 and adds none.
    EXPECT_EQ(undo.undoCount(), steps + 1);

    // The first undo takes back the icon's opacity and the second its unlocking, which leaves it
    // locked again.
    undo.undo();
    undo.undo();
    EXPECT_TRUE(document.state.project.slides.first().iconOverlays.first().isLocked);
}

TEST(InspectorObjectFields, ShowAndEditTheShownObjectUnlessTheSelectionHasTheValue)
{
    ProjectEnvelope document = envelopeWithSlides(1);
    const QString slideId = u"slide-1"_qs;
    const QString rich = *ProjectMutations::appendRichTextBlock(slideId, document);
    const QString shape =
        *ProjectMutations::appendShapeOverlay(ShapeOverlayKind::circle, slideId, document);
    Slide& stored = document.state.project.slides.first();
    // The two objects get different values, so a later check can tell which of them a field was
    // read from.
    stored.richTextBlocks.first().opacity = 0.4;
    stored.richTextBlocks.first().isVisible = false;
    stored.shapeOverlays.first().rotationDegrees = 40;

    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    const ProjectDocumentEditor editor(
        ProjectDocumentBinding{[&] { return document; },
                               [&](ProjectEnvelope e) { document = std::move(e); }},
        coordinator, &undo);
    const CanvasSelection richEntry =
        CanvasSelection::object(CanvasObjectReferenceKind::richTextBlock, slideId, rich);
    const CanvasSelection shapeEntry =
        CanvasSelection::object(CanvasObjectReferenceKind::shapeOverlay, slideId, shape);
    const CanvasObjectReference shownRich{CanvasObjectReferenceKind::richTextBlock, rich};

    // One selected object: the shown one's values, and edits reach it alone.
    const Slide before = document.state.project.slides.first();
    const InspectorObjectFields single(&before, CanvasObjectSelectionSet{{richEntry}}, shownRich);
    EXPECT_EQ(single.opacity(), 0.4);
    EXPECT_FALSE(single.isVisible());
    EXPECT_EQ(single.rotation(), 0);
    single.setRotation(25, before, editor);
    undo.endEvent();
    EXPECT_EQ(document.state.project.slides.first().richTextBlocks.first().rotationDegrees, 25);
    EXPECT_EQ(document.state.project.slides.first().shapeOverlays.first().rotationDegrees, 40);
    EXPECT_EQ(undo.undoActionName(), u"Edit Rich Text Block"_qs);

    // Two selected: the first member's values, and edits reach every member.
    const Slide current = document.state.project.slides.first();
    const InspectorObjectFields multi(&current, CanvasObjectSelectionSet{{shapeEntry, richEntry}},
                                      shownRich);
    // The shape leads the selection, so its rotation and visibility win although the shown object
    // is the hidden rich text block.
    EXPECT_EQ(multi.rotation(), 40);
    EXPECT_TRUE(multi.isVisible());
    multi.setOpacity(0.7, current, editor);
    undo.endEvent();
    EXPECT_EQ(document.state.project.slides.first().richTextBlocks.first().opacity, 0.7);
    EXPECT_EQ(document.state.project.slides.first().shapeOverlays.first().opacity, 0.7);

    // No shown object: the defaults, and edits go nowhere.
    const InspectorObjectFields none(&current, {}, std::nullopt);
    EXPECT_TRUE(none.isVisible());
    EXPECT_FALSE(none.isLocked());
    EXPECT_EQ(none.opacity(), 1);
    const qsizetype steps = undo.undoCount();
    // With nothing to edit the call must do nothing, and the step count proves it.
    none.setLocked(true, current, editor);
    undo.endEvent();
    EXPECT_EQ(undo.undoCount(), steps);
}
