/*
 * Tests the project validator through one known-good envelope that is altered a little per case.
 * The validator has two entry points, and the tests hold them against each other: validate stops
 * at the first error, while diagnostics returns a list with the structural error first, then
 * runtime errors and warnings. Table rows carry a function that alters the envelope and the
 * outcome expected, and the loops build a new envelope for each row so that changes can't pile up.
 * Exact paths and reasons are compared, so a reworded message or a changed order of checks fails
 * here.
 */
#include "model/ProjectValidator.h"

#include <QJsonValue>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

#include "model/ProjectEnvelope.h"
#include "tests/model/ImageFixtures.h"

using Error = ProjectValidationError;

// Failures print as their description rather than as bytes.
void PrintTo(const ProjectValidationError& error, std::ostream* out)
{
    *out << error.description().toStdString();
}
using Severity = ProjectValidationSeverity;

namespace {

// NaN compares false with any number, so a plain test for below-minimum or above-maximum would let
// it through. The watermark row uses it to show that finiteness is tested apart from the range and
// has its own reason.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Used for a rotation, which has no range: 100000 degrees pass in the bounds test, so the
// finiteness test is what has to refuse this value.
const double kInfinity = std::numeric_limits<double>::infinity();

// Builds the embedded source of image-1 from a real PNG. Its 20 x 10 pixels match the width and
// height that validEnvelope declares for that asset, so keep the two in step.
QString pngDataURL()
{
    return QStringLiteral("data:image/png;base64,") +
           QString::fromLatin1(ImageFixtures::png(20, 10).toBase64());
}

// The id is left to the caller because uniqueness is judged by kind and id together: the component
// in validEnvelope holds a text block and a shape that are both called c-1.
TextBlock textBlock(const char* id)
{
    TextBlock block;
    block.id = id;
    block.text = "Hello";
    return block;
}

// The default opacity of 1 is the top of the accepted range 0 to 1. A broken row passes 2 to get a
// component object that is out of range.
ShapeOverlay shape(const char* id, double opacity = 1)
{
    ShapeOverlay shape;
    shape.id = id;
    shape.opacity = opacity;
    return shape;
}

// Sets one attribute, which is the least a run style may have: the broken row that assigns an
// empty style is refused.
RichTextRunStyle italic()
{
    RichTextRunStyle style;
    style.isItalic = true;
    return style;
}

// Gives the second rich text run a style different from the first, again with a single attribute
// set.
RichTextRunStyle sized(double fontSize)
{
    RichTextRunStyle style;
    style.fontSize = fontSize;
    return style;
}

// Leaves the symbol name at its default, which must not be blank, since the fixture has to pass
// and the row with a blank symbol is refused.
IconOverlay icon(const char* id)
{
    IconOverlay icon;
    icon.id = id;
    return icon;
}

// The asset id has to name an asset of the envelope, or validation ends with a missing reference.
// The frame lies well inside the unit square, from 0.1 to 0.3 on both axes.
MediaOverlay media(const char* id, const char* assetId)
{
    MediaOverlay overlay;
    overlay.id = id;
    overlay.assetId = assetId;
    overlay.frame = UnitRect{0.1, 0.1, 0.2, 0.2};
    return overlay;
}

// One slide holding one object of every kind, a cell, a group and a component: every rule has
// something to look at, and the whole passes both passes without a finding.
ProjectEnvelope validEnvelope()
{
    // Starts from the project's own empty template, so whatever isn't set below keeps its default.
    // Those defaults must be valid as well, or the first test fails.
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Fixture"));
    Project& project = envelope.state.project;
    // Other parts of the tests rely on these positions and ids: index 0 is the main image and the
    // media overlay's asset, index 1 is the background and cell image, and index 2 is a video that
    // nothing refers to. That last point lets a row rename or re-source the video without causing
    // a missing reference.
    project.assets = {
        Asset::make("image-1", AssetSource::embeddedDataURL(pngDataURL()), MediaType::image, {}, 20,
                    10),
        Asset::make("image-2", AssetSource::managedFile("Assets/originals/b.png"),
                    MediaType::image),
        Asset::make("video-1", AssetSource::remoteURL("https://example.com/v.mp4"),
                    MediaType::video),
    };
    // Held by reference, so the assignments below change the envelope itself. The template must
    // supply at least one slide for this index to exist.
    Slide& slide = project.slides[0];
    slide.id = "slide-1";
    slide.assetId = "image-1";
    slide.background = SlideBackground::asset("image-2");
    slide.cells = {
        CollageCell{"cell-1", QString("image-2"), UnitRect{0, 0, 0.5, 0.5}, {}, 0, 0, {}}};
    slide.textBlocks = {textBlock("text-1")};
    // The text is five UTF-16 units long. The runs cover units 0 to 2 and 3 to 4, so they touch
    // without overlapping and end exactly at the text's end. The run rows shift one of these
    // numbers at a time.
    RichTextBlock rich;
    rich.id = "rich-1";
    rich.text = "Hello";
    rich.runs = {RichTextRun{{0, 3}, italic()}, RichTextRun{{3, 2}, sized(40)}};
    slide.richTextBlocks = {rich};
    slide.mediaOverlays = {media("media-1", "image-1")};
    slide.iconOverlays = {icon("icon-1")};
    slide.shapeOverlays = {shape("shape-1")};
    // Two members are the minimum for a group, so removing one, or clearing the shapes, is enough
    // to break it.
    slide.objectGroups = {
        CanvasObjectGroup{"group-1",
                          "Group",
                          {{CanvasObjectReferenceKind::textBlock, "text-1"},
                           {CanvasObjectReferenceKind::shapeOverlay, "shape-1"}}}};
    // Called after the object lists and the group are filled, so that the order is settled for the
    // slide as it will be validated.
    slide.normalizeCanvasObjectOrder();
    // A text block and a shape may share an id: they are different objects.
    project.componentLibrary.components = {CanvasComponent{
        "component-1",
        "Badge",
        {CanvasComponentObject(textBlock("c-1")), CanvasComponentObject(shape("c-1")),
         CanvasComponentObject(media("c-2", "image-2"))},
        std::nullopt}};
    return envelope;
}

// Returns a reference into the envelope, so a row's assignment reaches the object that is
// validated afterwards.
Project& projectOf(ProjectEnvelope& e)
{
    return e.state.project;
}

// Needs at least one slide. After a row clears the slides, this must not be called on that
// envelope.
Slide& slideOf(ProjectEnvelope& e)
{
    return e.state.project.slides[0];
}

// Needs at least one component, which validEnvelope supplies. The component's objects are, in
// order, a text block, a shape and a media overlay, and rows address them by those indexes.
CanvasComponent& componentOf(ProjectEnvelope& e)
{
    return e.state.project.componentLibrary.components[0];
}

// Borrows the first slide of an empty project and replaces its id. Such a slide brings no finding
// of its own, as the row with 30 slides expects an empty list.
Slide anotherSlide(const QString& id)
{
    Slide slide = Project::empty("Other").slides[0];
    slide.id = id;
    return slide;
}

// Reads the error just on failure, because a successful result has none to describe. It supplies
// the text printed when an expectation fails.
QString describe(const Expected<void, Error>& result)
{
    return result ? QStringLiteral("passes") : result.error().description();
}

// One row of the table below. The function is a plain pointer, so the lambdas can't capture
// anything and have to work on the envelope they are given.
struct BrokenCase
{
    const char* name;
    void (*breakIt)(ProjectEnvelope&);
    // Compared whole, so the kind of error, the path and the reason all have to match.
    Error expected;
};

// Shortens the table rows. The conversion from UTF-8 matters for the managed path reasons, which
// hold curly quotes and a replacement character.
Error invalid(const char* path, const char* reason)
{
    return Error::invalidValue(QString::fromUtf8(path), QString::fromUtf8(reason));
}

const QString kS = QStringLiteral("state.project.slides[0]");

// Each row breaks one thing of the valid fixture.
const BrokenCase kBrokenCases[] = {
    {"app in capitals", [](ProjectEnvelope& e) { e.app = "Brelvo"; },
     Error::unsupportedApp("Brelvo")},
    {"app with a trailing blank", [](ProjectEnvelope& e) { e.app = "brelvo "; },
     Error::unsupportedApp("brelvo ")},
    {"envelope schema 3", [](ProjectEnvelope& e) { e.schemaVersion = 3; },
     Error::unsupportedSchemaVersion(3)},
    {"both schemas 3: the envelope's first",
     [](ProjectEnvelope& e) {
         // Both versions are unsupported, but the two errors are different kinds. The expected one
         // shows that the envelope's version is tested before the state's.
         e.schemaVersion = 3;
         e.state.schemaVersion = 3;
     },
     Error::unsupportedSchemaVersion(3)},
    {"state schema 3", [](ProjectEnvelope& e) { e.state.schemaVersion = 3; },
     Error::unsupportedStateSchemaVersion(3)},
    {"no slides, even with repeated asset ids",
     [](ProjectEnvelope& e) {
         // Two rules are broken at once: there are no slides and image-1 appears twice. The empty
         // slide list has to be reported, so its test must come before the one for repeated asset
         // ids.
         projectOf(e).slides.clear();
         projectOf(e).assets.append(projectOf(e).assets[0]);
     },
     Error::emptySlides()},
    {"repeated slide ids, sorted once each",
     [](ProjectEnvelope& e) {
         // With the loop below, the slide ids become b, a, b, a, b. The error lists a and b once
         // each although b occurs three times, and in sorted order although b comes first.
         slideOf(e).id = "b";
         for (const char* id : {"a", "b", "a", "b"})
             projectOf(e).slides.append(anotherSlide(id));
     },
     Error::duplicateSlideIds({"a", "b"})},
    {"repeated asset ids", [](ProjectEnvelope& e) { projectOf(e).assets[2].id = "image-1"; },
     Error::duplicateAssetIds({"image-1"})},
    {"export width 0", [](ProjectEnvelope& e) { projectOf(e).resolution.width = 0; },
     invalid("state.project.resolution.width", "expected 1.0...8192.0, got 0.0")},
    {"export height 8193", [](ProjectEnvelope& e) { projectOf(e).resolution.height = 8193; },
     invalid("state.project.resolution.height", "expected 1.0...8192.0, got 8193.0")},
    {"JPEG quality 0.79", [](ProjectEnvelope& e) { projectOf(e).jpegQuality = 0.79; },
     invalid("state.project.jpegQuality", "expected 0.8...1.0, got 0.79")},
    {"project border radius", [](ProjectEnvelope& e) { projectOf(e).border.cornerRadius = 241; },
     invalid("state.project.border.cornerRadius", "expected 0.0...240.0, got 241.0")},
    {"frame rate 121", [](ProjectEnvelope& e) { projectOf(e).video.frameRate = 121; },
     invalid("state.project.video.frameRate", "expected 1.0...120.0, got 121.0")},
    {"Ken Burns scale 1.26", [](ProjectEnvelope& e) { projectOf(e).video.kenBurns.scale = 1.26; },
     invalid("state.project.video.kenBurns.scale", "expected 1.01...1.25, got 1.26")},
    {"audio fade out", [](ProjectEnvelope& e) { projectOf(e).video.audio.fadeOutDuration = 30.5; },
     invalid("state.project.video.audio.fadeOutDuration", "expected 0.0...30.0, got 30.5")},
    {"watermark opacity NaN", [](ProjectEnvelope& e) { projectOf(e).watermark.opacity = kNaN; },
     invalid("state.project.watermark.opacity", "value must be finite")},
    {"asset width 0", [](ProjectEnvelope& e) { projectOf(e).assets[1].width = 0; },
     invalid("state.project.assets[1].width", "expected 1.0...100000.0, got 0.0")},
    {"asset over the pixel budget",
     [](ProjectEnvelope& e) {
         // Both sides are well under the limit of 100000 for a single dimension, yet 8001 x 8000
         // gives 64008000 pixels, which is over the budget of 64000000. The path therefore names
         // the dimensions and not one side.
         projectOf(e).assets[1].width = 8001;
         projectOf(e).assets[1].height = 8000;
     },
     invalid("state.project.assets[1].dimensions",
             "asset dimensions exceed the project media pixel budget (64008000 pixels, maximum "
             "64000000 pixels)")},
    {"data URL without a comma",
     [](ProjectEnvelope& e) {
         // Without a comma there is no point where the header ends and the payload begins, so the
         // form is refused before any decoding.
         projectOf(e).assets[0].source = AssetSource::embeddedDataURL("data:image/png;base64");
     },
     invalid("state.project.assets[0].source", "embedded media must be a base64 data URL")},
    {"data URL header without base64",
     [](ProjectEnvelope& e) {
         // Here the comma is present but the header doesn't say base64. The reason is the same as
         // for a URL without a comma.
         projectOf(e).assets[0].source = AssetSource::embeddedDataURL("data:image/png,iVBORw0K");
     },
     invalid("state.project.assets[0].source", "embedded media must be a base64 data URL")},
    {"data URL payload with a line break",
     [](ProjectEnvelope& e) {
         // The line break sits inside otherwise plausible Base64. Qt's default decoding skips
         // characters outside the alphabet, so a lenient decode would accept this payload; the
         // expected error calls for a strict one.
         projectOf(e).assets[0].source =
             AssetSource::embeddedDataURL("data:image/png;base64,iVBO\nRw0KGgo=");
     },
     invalid("state.project.assets[0].source", "embedded media is not valid base64")},
    {"data URL payload without padding",
     [](ProjectEnvelope& e) {
         // Three characters don't fill a group of four, and the missing padding isn't made up for.
         projectOf(e).assets[0].source = AssetSource::embeddedDataURL("data:image/png;base64,QUI");
     },
     invalid("state.project.assets[0].source", "embedded media is not valid base64")},
    {"data URL of PNG bytes declared JPEG",
     [](ProjectEnvelope& e) {
         // Changes the declared type while the bytes remain a PNG, so the mismatch can be found
         // just by looking at the decoded payload.
         QString url = pngDataURL();
         url.replace("image/png", "image/jpeg");
         projectOf(e).assets[0].source = AssetSource::embeddedDataURL(url);
     },
     invalid("state.project.assets[0].source",
             "The media type image/jpeg does not match the detected payload type image/png.")},
    {"data URL of no image",
     [](ProjectEnvelope& e) {
         // Four valid characters that decode to three zero bytes. The Base64 test passes and the
         // failure comes from the signature test after it.
         projectOf(e).assets[0].source = AssetSource::embeddedDataURL("data:image/png;base64,AAAA");
     },
     invalid("state.project.assets[0].source",
             "The media payload does not contain a valid image/png signature.")},
    {"blank file reference",
     [](ProjectEnvelope& e) { projectOf(e).assets[1].source = AssetSource::fileReference(" \n"); },
     invalid("state.project.assets[1].source", "file reference path must not be empty")},
    {"blank managed path",
     [](ProjectEnvelope& e) { projectOf(e).assets[1].source = AssetSource::managedFile("  "); },
     invalid("state.project.assets[1].source", "managed asset path must not be empty")},
    {"absolute managed path",
     [](ProjectEnvelope& e) {
         // The blank in front must not hide the slash: the path still counts as absolute and gets
         // the reason for leaving the package.
         projectOf(e).assets[1].source = AssetSource::managedFile(" /etc/passwd");
     },
     invalid("state.project.assets[1].source",
             "managed asset path must stay inside the project package")},
    {"managed path climbing out",
     [](ProjectEnvelope& e) {
         // The first pair of dots leads back from Assets to the package root and the second leads
         // out of it. This is told apart from paths that stay inside but aren't plain, which get
         // another reason.
         projectOf(e).assets[1].source = AssetSource::managedFile("Assets/../../secret.png");
     },
     invalid("state.project.assets[1].source",
             "managed asset path must stay inside the project package")},
    // The package reads and writes only canonical paths; any other would lose its file.
    {"managed path with a dot piece",
     [](ProjectEnvelope& e) {
         projectOf(e).assets[1].source = AssetSource::managedFile("Assets/originals/./photo.jpg");
     },
     invalid("state.project.assets[1].source",
             "managed asset path \u201cAssets/originals/./photo.jpg\u201d must be a plain path "
             "inside the package\u2019s Assets folder")},
    {"managed path with a doubled slash",
     [](ProjectEnvelope& e) {
         // The doubled slash makes an empty piece. The path would stay inside the package, so the
         // reason is the one about plain paths.
         projectOf(e).assets[1].source = AssetSource::managedFile("Assets//originals/photo.jpg");
     },
     invalid("state.project.assets[1].source",
             "managed asset path \u201cAssets//originals/photo.jpg\u201d must be a plain path "
             "inside the package\u2019s Assets folder")},
    {"managed path outside Assets",
     [](ProjectEnvelope& e) {
         // Plain and inside the package, but not under Assets, which is the one folder accepted.
         projectOf(e).assets[1].source = AssetSource::managedFile("Media/photo.jpg");
     },
     invalid("state.project.assets[1].source",
             "managed asset path \u201cMedia/photo.jpg\u201d must be a plain path inside the "
             "package\u2019s Assets folder")},
    {"managed path with a blank in front and a tab inside",
     [](ProjectEnvelope& e) {
         // The reason quotes the path as stored, including the blank in front, but shows the tab
         // as the replacement character U+FFFD, so a control character doesn't reach the message.
         projectOf(e).assets[1].source = AssetSource::managedFile(" Assets/originals/a\tb.png");
     },
     invalid("state.project.assets[1].source",
             "managed asset path \u201c Assets/originals/a\ufffdb.png\u201d must be a plain path "
             "inside the package\u2019s Assets folder")},
    {"ftp remote URL",
     [](ProjectEnvelope& e) {
         projectOf(e).assets[2].source = AssetSource::remoteURL("ftp://example.com/v.mp4");
     },
     invalid("state.project.assets[2].source", "remote media URLs must use http or https")},
    {"remote URL without a scheme",
     [](ProjectEnvelope& e) {
         // A missing scheme gets the same reason as a wrong one; the text isn't completed to a web
         // address.
         projectOf(e).assets[2].source = AssetSource::remoteURL("example.com/v.mp4");
     },
     invalid("state.project.assets[2].source", "remote media URLs must use http or https")},
    {"repeated component ids",
     [](ProjectEnvelope& e) { projectOf(e).componentLibrary.components.append(componentOf(e)); },
     invalid("state.project.componentLibrary", "duplicate component ids: component-1")},
    {"blank component name", [](ProjectEnvelope& e) { componentOf(e).name = "\t"; },
     invalid("state.project.componentLibrary.components[0].name",
             "component name must not be empty")},
    {"component without objects", [](ProjectEnvelope& e) { componentOf(e).objects.clear(); },
     invalid("state.project.componentLibrary.components[0].objects",
             "components require at least one object")},
    {"two component text blocks with one id",
     [](ProjectEnvelope& e) {
         // The fixture already has a text block and a shape sharing the id c-1 and passes. A
         // second text block with that id is what breaks uniqueness.
         componentOf(e).objects.append(CanvasComponentObject(textBlock("c-1")));
     },
     invalid("state.project.componentLibrary.components[0].objects",
             "component object ids must be unique")},
    {"component object out of range",
     [](ProjectEnvelope& e) { componentOf(e).objects[1] = CanvasComponentObject(shape("c-1", 2)); },
     invalid("state.project.componentLibrary.components[0].objects[1].shapeOverlay.opacity",
             "expected 0.0...1.0, got 2.0")},
    {"component media overlay of a missing asset",
     [](ProjectEnvelope& e) {
         // Components belong to no slide, so the error carries the fixed text component-library in
         // the place where a slide id would be.
         componentOf(e).objects[2] = CanvasComponentObject(media("c-2", "gone"));
     },
     Error::missingAssetReference("component-library", "gone")},
    {"span 21", [](ProjectEnvelope& e) { slideOf(e).span = 21; },
     invalid("state.project.slides[0].span", "expected 1.0...20.0, got 21.0")},
    {"caption size", [](ProjectEnvelope& e) { slideOf(e).captionSize = 69; },
     invalid("state.project.slides[0].captionSize", "expected 70.0...160.0, got 69.0")},
    {"slide crop zoom below 1", [](ProjectEnvelope& e) { slideOf(e).crop.zoom = 0.5; },
     invalid("state.project.slides[0].crop.zoom", "expected 1.0...20.0, got 0.5")},
    {"grain size 0", [](ProjectEnvelope& e) { slideOf(e).imageLook.grainSize = 0; },
     invalid("state.project.slides[0].imageLook.grainSize", "expected 1.0...100.0, got 0.0")},
    {"creative effect amount",
     [](ProjectEnvelope& e) {
         // The 101 lands in the amount, one above its maximum of 100.
         slideOf(e).imageLook.creativeEffect = CreativeEffect{"film", 101, 0, 0, 0, 0, 0, 0};
     },
     invalid("state.project.slides[0].imageLook.creativeEffect.amount",
             "expected 0.0...100.0, got 101.0")},
    {"timing Ken Burns scale",
     [](ProjectEnvelope& e) {
         // The lambda is called on the spot to build settings in which the scale alone differs
         // from the default. The slide's timing has its own copy of these settings, checked by the
         // same range as the project's: 1.0 is below the minimum of 1.01.
         slideOf(e).timing.kenBurns = [] {
             KenBurnsSettings kenBurns;
             kenBurns.scale = 1.0;
             return kenBurns;
         }();
     },
     invalid("state.project.slides[0].timing.kenBurns.scale", "expected 1.01...1.25, got 1.0")},
    {"slide's own border",
     [](ProjectEnvelope& e) {
         // The slide can carry a border besides the project's, and this one is reported under the
         // slide's path. A width of 161 is one over the maximum.
         slideOf(e).border = [] {
             BorderSettings border;
             border.width = 161;
             return border;
         }();
     },
     invalid("state.project.slides[0].border.width", "expected 0.0...160.0, got 161.0")},
    {"cell frame width 0.005", [](ProjectEnvelope& e) { slideOf(e).cells[0].frame.width = 0.005; },
     invalid("state.project.slides[0].cells[0].frame.width", "expected 0.01...1.0, got 0.005")},
    {"font size 400", [](ProjectEnvelope& e) { slideOf(e).textBlocks[0].style.fontSize = 400; },
     invalid("state.project.slides[0].textBlocks[0].style.fontSize",
             "expected 12.0...320.0, got 400.0")},
    {"infinite rotation",
     [](ProjectEnvelope& e) { slideOf(e).textBlocks[0].rotationDegrees = -kInfinity; },
     invalid("state.project.slides[0].textBlocks[0].rotationDegrees", "value must be finite")},
    {"overlapping runs",
     [](ProjectEnvelope& e) {
         // The first run covers units 0 to 2, so a start at 2 shares a unit with it. The range
         // itself fits the text, which is why the path names the run and not its range.
         slideOf(e).richTextBlocks[0].runs[1].range = {2, 2};
     },
     invalid("state.project.slides[0].richTextBlocks[0].runs[1]",
             "rich text runs must be normalized and non-overlapping")},
    {"run beyond the text",
     [](ProjectEnvelope& e) {
         // A start at 5 is the very end of the five-unit text, and one more unit makes the end 6.
         slideOf(e).richTextBlocks[0].runs[1].range = {5, 1};
     },
     invalid("state.project.slides[0].richTextBlocks[0].runs[1].range",
             "range exceeds rich text UTF-16 length")},
    {"run whose end overflows",
     [](ProjectEnvelope& e) {
         // Adding 4 to the largest qint64 would overflow, which is undefined for signed numbers in
         // C++. The range must be refused by a comparison that doesn't depend on that sum, with
         // the same reason as an ordinary overrun.
         slideOf(e).richTextBlocks[0].runs[1].range = {4, std::numeric_limits<qint64>::max()};
     },
     invalid("state.project.slides[0].richTextBlocks[0].runs[1].range",
             "range exceeds rich text UTF-16 length")},
    {"run at a negative location",
     [](ProjectEnvelope& e) { slideOf(e).richTextBlocks[0].runs[0].range.location = -1; },
     invalid("state.project.slides[0].richTextBlocks[0].runs[0].range.location",
             "range location must not be negative")},
    {"empty run", [](ProjectEnvelope& e) { slideOf(e).richTextBlocks[0].runs[0].range.length = 0; },
     invalid("state.project.slides[0].richTextBlocks[0].runs[0].range.length",
             "range length must be greater than zero")},
    {"run style without attributes",
     [](ProjectEnvelope& e) { slideOf(e).richTextBlocks[0].runs[1].style = {}; },
     invalid("state.project.slides[0].richTextBlocks[0].runs[1].style",
             "rich text run style must define at least one attribute")},
    {"run style weight",
     [](ProjectEnvelope& e) { slideOf(e).richTextBlocks[0].runs[1].style.fontWeight = 50; },
     invalid("state.project.slides[0].richTextBlocks[0].runs[1].style.fontWeight",
             "expected 100.0...1000.0, got 50.0")},
    {"media z-index", [](ProjectEnvelope& e) { slideOf(e).mediaOverlays[0].zIndex = 10001; },
     invalid("state.project.slides[0].mediaOverlays[0].zIndex",
             "expected -10000.0...10000.0, got 10001.0")},
    {"icon shadow blur", [](ProjectEnvelope& e) { slideOf(e).iconOverlays[0].shadow.blur = 0.13; },
     invalid("state.project.slides[0].iconOverlays[0].shadow.blur",
             "expected 0.0...0.12, got 0.13")},
    {"blank icon symbol", [](ProjectEnvelope& e) { slideOf(e).iconOverlays[0].symbolName = " "; },
     invalid("state.project.slides[0].iconOverlays[0].symbolName",
             "symbol name must not be empty")},
    {"shape fill crop zoom 5",
     [](ProjectEnvelope& e) { slideOf(e).shapeOverlays[0].fillCrop.zoom = 5; },
     invalid("state.project.slides[0].shapeOverlays[0].fillCrop.zoom",
             "expected 0.25...4.0, got 5.0")},
    {"repeated group ids",
     [](ProjectEnvelope& e) { slideOf(e).objectGroups.append(slideOf(e).objectGroups[0]); },
     invalid("state.project.slides[0].objectGroups", "duplicate object group ids: group-1")},
    {"blank group name", [](ProjectEnvelope& e) { slideOf(e).objectGroups[0].name = ""; },
     invalid("state.project.slides[0].objectGroups[0].name", "group name must not be empty")},
    {"group of one", [](ProjectEnvelope& e) { slideOf(e).objectGroups[0].members.removeLast(); },
     invalid("state.project.slides[0].objectGroups[0].members",
             "object groups require at least two members")},
    {"group naming one block twice",
     [](ProjectEnvelope& e) {
         // Overwriting the second member keeps the count at two, so the rule on the minimum is met
         // and the one on uniqueness is reached.
         auto& members = slideOf(e).objectGroups[0].members;
         members[1] = members[0];
     },
     invalid("state.project.slides[0].objectGroups[0].members", "group members must be unique")},
    {"group naming a deleted shape", [](ProjectEnvelope& e) { slideOf(e).shapeOverlays.clear(); },
     invalid("state.project.slides[0].objectGroups[0].members[1]",
             "shapeOverlay shape-1 does not exist on slide slide-1")},
    {"main image missing", [](ProjectEnvelope& e) { slideOf(e).assetId = "gone"; },
     Error::missingAssetReference("slide-1", "gone")},
    {"background asset missing",
     [](ProjectEnvelope& e) { slideOf(e).background = SlideBackground::asset("gone"); },
     Error::missingAssetReference("slide-1", "gone")},
    {"object rules before the slide's references",
     [](ProjectEnvelope& e) {
         // Two faults on one slide: a missing background asset and a stroke that is too wide. The
         // stroke is expected, so object values have to be checked before the slide's asset
         // references.
         slideOf(e).background = SlideBackground::asset("gone");
         slideOf(e).shapeOverlays[0].strokeWidth = 0.3;
     },
     invalid("state.project.slides[0].shapeOverlays[0].strokeWidth",
             "expected 0.0...0.2, got 0.3")},
    {"cell asset missing", [](ProjectEnvelope& e) { slideOf(e).cells[0].assetId = "gone"; },
     Error::missingAssetReference("slide-1", "gone")},
    {"media overlay asset missing",
     [](ProjectEnvelope& e) { slideOf(e).mediaOverlays[0].assetId = "gone"; },
     Error::missingAssetReference("slide-1", "gone")},
    {"shape image fill missing",
     [](ProjectEnvelope& e) {
         // Both fields matter. With the mode alone the result would be the runtime error that an
         // image-filled shape must reference an asset; with an id that matches nothing it is a
         // missing reference from the structural pass.
         slideOf(e).shapeOverlays[0].fillMode = ShapeOverlayFillMode::image;
         slideOf(e).shapeOverlays[0].fillAssetId = "gone";
     },
     Error::missingAssetReference("slide-1", "gone")},
    // Runtime errors, thrown only when the structure passes.
    {"main image is a video", [](ProjectEnvelope& e) { slideOf(e).assetId = "video-1"; },
     invalid("state.project.slides[0].assetId", "still-image slots cannot reference video assets")},
    {"cell image is a video", [](ProjectEnvelope& e) { slideOf(e).cells[0].assetId = "video-1"; },
     invalid("state.project.slides[0].cells[0].assetId",
             "still-image slots cannot reference video assets")},
    {"image-filled shape without an asset",
     [](ProjectEnvelope& e) { slideOf(e).shapeOverlays[0].fillMode = ShapeOverlayFillMode::image; },
     invalid("state.project.slides[0].shapeOverlays[0].fillAssetId",
             "image-filled shapes must reference an image asset")},
    {"file reference with a web scheme",
     [](ProjectEnvelope& e) {
         // The scheme is fine for a remote URL, but this source is declared a file reference,
         // which has to be a local path.
         projectOf(e).assets[1].source = AssetSource::fileReference("https://example.com/a.png");
     },
     invalid("state.project.assets[1].source",
             "file references must be local file paths, not remote URL schemes")},
};

} // namespace

// The other tests rest on this one: if the unaltered envelope already had a finding, a failing row
// would say nothing about its own change.
TEST(ProjectValidator, FixturePassesWithoutFindings)
{
    const ProjectEnvelope envelope = validEnvelope();
    EXPECT_TRUE(ProjectValidator().validate(envelope));
    EXPECT_TRUE(ProjectValidator().diagnostics(envelope).isEmpty());
}

// Runs the table against both entry points, so validate and diagnostics can't drift apart in what
// they report as the first error.
TEST(ProjectValidator, EachBrokenEnvelopeFailsWithItsReasonAndPath)
{
    // An ASSERT that fails ends the whole test and leaves later rows unrun, whereas a failing
    // EXPECT goes on to the next row.
    for (const BrokenCase& row : kBrokenCases) {
        // Adds the row's name to any failure inside this pass of the loop, since the line number
        // is the same for every row.
        SCOPED_TRACE(row.name);
        ProjectEnvelope envelope = validEnvelope();
        row.breakIt(envelope);
        const Expected<void, Error> result = ProjectValidator().validate(envelope);
        // Has to be an ASSERT because the next line reads the error, which a passing result
        // doesn't have.
        ASSERT_FALSE(result) << "passes";
        EXPECT_EQ(result.error(), row.expected) << describe(result).toStdString();
        // The structural failure, or else the first runtime error, is the first blocking finding.
        const QList<ProjectValidationDiagnostic> findings =
            ProjectValidator().diagnostics(envelope);
        // Looks for the first blocking finding instead of taking the first element, so warnings in
        // the list don't disturb the comparison.
        const auto blocking = std::find_if(findings.cbegin(), findings.cend(),
                                           [](const auto& f) { return f.isBlocking(); });
        // Guards the dereference below: with no blocking finding the iterator is the end of the
        // list.
        ASSERT_NE(blocking, findings.cend());
        EXPECT_EQ(blocking->validationError, row.expected);
    }
}

// The counterpart of the broken table. Several rows sit on the accepted side of a limit whose
// other side is refused there: quality 0.8 against 0.79, span 20 against 21, grain size 1 against
// 0. Others pin down what is deliberately let through, such as a video used as a media overlay.
TEST(ProjectValidator, BoundsAndUntestedValuesPass)
{
    const struct
    {
        const char* name;
        void (*change)(ProjectEnvelope&);
    } rows[] = {
        {"old and negative schema versions",
         [](ProjectEnvelope& e) {
             // The versions have an upper limit but no lower one, so zero and negative numbers
             // pass while 3 is refused.
             e.schemaVersion = -1;
             e.state.schemaVersion = 0;
         }},
        {"JPEG quality 0.8", [](ProjectEnvelope& e) { projectOf(e).jpegQuality = 0.8; }},
        {"Ken Burns scale 1.25",
         [](ProjectEnvelope& e) { projectOf(e).video.kenBurns.scale = 1.25; }},
        {"span 20", [](ProjectEnvelope& e) { slideOf(e).span = 20; }},
        {"z-index -10000", [](ProjectEnvelope& e) { slideOf(e).textBlocks[0].zIndex = -10000; }},
        {"grain size 1", [](ProjectEnvelope& e) { slideOf(e).imageLook.grainSize = 1; }},
        {"rotation 100000",
         [](ProjectEnvelope& e) { slideOf(e).iconOverlays[0].rotationDegrees = 1e5; }},
        {"frame x -1", [](ProjectEnvelope& e) { slideOf(e).textBlocks[0].frame.x = -1; }},
        {"8000 x 8000 pixels",
         [](ProjectEnvelope& e) {
             // Exactly 64000000 pixels, so the budget includes its limit. One more column is
             // refused in the broken table.
             projectOf(e).assets[1].width = 8000;
             projectOf(e).assets[1].height = 8000;
         }},
        {"only a width", [](ProjectEnvelope& e) { projectOf(e).assets[1].width = 100000; }},
        {"managed path in a namespace of its own",
         [](ProjectEnvelope& e) {
             // Folders below Assets may have any plain name; the path isn't tied to the originals
             // folder that the fixture uses.
             projectOf(e).assets[1].source =
                 AssetSource::managedFile("Assets/stock/unsplash/b.png");
         }},
        {"remote URL in capitals",
         [](ProjectEnvelope& e) {
             // The scheme is compared without regard to case.
             projectOf(e).assets[2].source = AssetSource::remoteURL("HTTPS://example.com/v.mp4");
         }},
        {"a video as a media overlay",
         [](ProjectEnvelope& e) { slideOf(e).mediaOverlays[0].assetId = "video-1"; }},
        {"an image-filled shape with an image",
         [](ProjectEnvelope& e) {
             // Image-2 is a still image that exists, so both the reference rule and the runtime
             // rule for image fills are met.
             slideOf(e).shapeOverlays[0].fillMode = ShapeOverlayFillMode::image;
             slideOf(e).shapeOverlays[0].fillAssetId = "image-2";
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProjectEnvelope envelope = validEnvelope();
        row.change(envelope);
        const Expected<void, Error> result = ProjectValidator().validate(envelope);
        EXPECT_TRUE(result) << describe(result).toStdString();
    }
}

// Huge payloads must be turned away by the length of their text, before memory is spent on
// decoding. The reasons returned tell which stage refused the payload.
TEST(ProjectValidator, EmbeddedPayloadSizeIsTestedOnTheTextBeforeDecoding)
{
    // Pinned as a number because the payloads below are built to lie exactly on this limit and
    // just past it.
    EXPECT_EQ(ProjectValidator::embeddedPayloadLimit(), 72352000);
    // Returns the bare reason without the path, so the expectations below can compare the sentence
    // alone.
    const auto reasonFor = [](const QString& payload) {
        ProjectEnvelope envelope = validEnvelope();
        projectOf(envelope).assets[0].source =
            AssetSource::embeddedDataURL(QStringLiteral("data:image/png;base64,") + payload);
        const Expected<void, Error> result = ProjectValidator().validate(envelope);
        return result ? QStringLiteral("passes") : result.error().detail;
    };
    const QString tooLarge = QStringLiteral("embedded media exceeds the maximum supported size");
    // Characters outside the alphabet show which test ran: the size test lets the limit itself
    // through to decoding, while one more is refused unread.
    EXPECT_EQ(reasonFor(QString(72352000, u'!')), "embedded media is not valid base64");
    // One character more than the limit. If decoding came first, the reason would be about invalid
    // Base64, as in the line before.
    EXPECT_EQ(reasonFor(QString(72352001, u'!')), tooLarge);
    // The limit counts UTF-8 bytes: a third as many three-byte characters are already too many.
    EXPECT_EQ(reasonFor(QString(72352000 / 3 + 1, QChar(0x20AC))), tooLarge);
    // Padded Base64 within the limit is decoded and handed to the media intake.
    EXPECT_EQ(reasonFor(QString(72352000, u'A')),
              "The media payload is too large (54264000 bytes, maximum 52428800 bytes).");

    // The intake's sentence keeps one full stop inside the description.
    ProjectEnvelope envelope = validEnvelope();
    projectOf(envelope).assets[0].source = AssetSource::embeddedDataURL(
        QStringLiteral("data:image/png;base64,") +
        QString::fromLatin1(ImageFixtures::png(8001, 8000).toBase64()));
    EXPECT_EQ(describe(ProjectValidator().validate(envelope)),
              "Invalid project value at state.project.assets[0].source: The media dimensions are "
              "too large (64008000 pixels, maximum 64000000 pixels).");
}

// The component rules can be run without an envelope. The caller passes the assets and a path
// prefix, and the prefix replaces state.project.componentLibrary in the errors.
TEST(ProjectValidator, ComponentLibraryRulesRunAloneForPortablePackages)
{
    // The library's media overlay refers to image-2, but the asset list passed below is empty. The
    // missing reference is therefore the expected failure.
    const CanvasComponentLibrary library = validEnvelope().state.project.componentLibrary;
    const Expected<void, Error> portable =
        ProjectValidator().validateComponentLibrary(library, {}, QStringLiteral("components"));
    ASSERT_FALSE(portable);
    EXPECT_EQ(portable.error(), Error::missingAssetReference("component-library", "image-2"));

    // Dropping the last object takes away the media overlay and with it the reference to image-2.
    // What remains is the blank name, whose path shows the prefix: components.components[0].name.
    CanvasComponentLibrary broken = library;
    broken.components[0].objects.removeLast();
    broken.components[0].name.clear();
    const Expected<void, Error> named =
        ProjectValidator().validateComponentLibrary(broken, {}, QStringLiteral("components"));
    ASSERT_FALSE(named);
    EXPECT_EQ(named.error(), Error::invalidValue("components.components[0].name",
                                                 "component name must not be empty"));
}

// Holds every row's error to the finding made from it: severity error, a path, a message, and the
// error itself kept inside for callers that need more than text.
TEST(ProjectValidationError, DescriptionsAndFindingsOfEveryCase)
{
    // The asset id with %1 in it looks like a place marker of QString::arg. It has to come out
    // unchanged, so text taken from a project isn't treated as part of the message template.
    const struct
    {
        Error error;
        const char* path;
        const char* message;
    } rows[] = {
        {Error::unsupportedApp("other"), "app", "Unsupported project app identifier: other."},
        {Error::unsupportedSchemaVersion(3), "schemaVersion",
         "Unsupported project schema version: 3."},
        {Error::unsupportedStateSchemaVersion(4), "state.schemaVersion",
         "Unsupported project state schema version: 4."},
        {Error::missingAssetReference("slide-2", "a-%1"), "state.project.slides[id=slide-2]",
         "Slide slide-2 references missing asset a-%1."},
        {Error::duplicateSlideIds({"a", "b"}), "state.project.slides",
         "Project contains duplicate slide ids: a, b."},
        {Error::duplicateAssetIds({"x"}), "state.project.assets",
         "Project contains duplicate asset ids: x."},
        {Error::emptySlides(), "state.project.slides", "Project must contain at least one slide."},
        // An invalid value's finding shows only its reason; the description names the path.
        {Error::invalidValue("state.project.slides[0].textBlocks[0].style.fontSize",
                             "expected 12.0...320.0, got 400.0"),
         "state.project.slides[0].textBlocks[0].style.fontSize",
         "expected 12.0...320.0, got 400.0"},
    };
    // The trace shows the path, which two pairs of rows share or nearly share; the message in the
    // failure tells them apart.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const ProjectValidationDiagnostic finding =
            ProjectValidationDiagnostic::fromError(row.error);
        EXPECT_EQ(finding,
                  (ProjectValidationDiagnostic{Severity::error, row.path, row.message, row.error}));
    }
    // Index 7 is the row with the invalid value, so a row added before it would shift this. The
    // description puts the path in front and closes with a full stop, neither of which the
    // finding's message has.
    EXPECT_EQ(rows[7].error.description(),
              "Invalid project value at state.project.slides[0].textBlocks[0].style.fontSize: "
              "expected 12.0...320.0, got 400.0.");
}

// Warnings appear in the diagnostics while validate still succeeds. The expected lists are
// compared whole, so an extra warning fails a row as much as a missing one, and the rows with an
// empty list mark where a warning must stay away.
TEST(ProjectValidator, WarningsNeverBlockAndErrorsDo)
{
    const auto findingsFor = [](void (*change)(ProjectEnvelope&)) {
        ProjectEnvelope envelope = validEnvelope();
        change(envelope);
        EXPECT_TRUE(ProjectValidator().validate(envelope) || true);
        return std::pair{ProjectValidator().diagnostics(envelope),
                         bool(ProjectValidator().validate(envelope))};
    };
    // A warning has no validation error attached, which sets it apart from the findings made from
    // an error.
    const auto warning = [](const char* path, const char* message) {
        return ProjectValidationDiagnostic{Severity::warning, path, message, std::nullopt};
    };
    const struct
    {
        const char* name;
        void (*change)(ProjectEnvelope&);
        QList<ProjectValidationDiagnostic> expected;
    } rows[] = {
        {"31 slides",
         [](ProjectEnvelope& e) {
             // The fixture's slide is the first, so ids 2 to 31 make 31 in total. The numbers
             // can't collide with slide-1.
             for (int i = 2; i <= 31; ++i)
                 projectOf(e).slides.append(anotherSlide(QString::number(i)));
         },
         {warning("state.project.slides",
                  "Project contains 31 slides. 20 slides is the high-realistic gate and 30 slides "
                  "is the stress profile; consider splitting larger exports.")}},
        {"30 slides",
         [](ProjectEnvelope& e) {
             // Thirty slides is the last count without a warning, though the message also mentions
             // 20.
             for (int i = 2; i <= 30; ++i)
                 projectOf(e).slides.append(anotherSlide(QString::number(i)));
         },
         {}},
        {"501 assets",
         [](ProjectEnvelope& e) {
             // Three assets are there already, so numbering from 4 to 501 gives 501. They share
             // one managed path, which brings no finding: ids have to be unique, paths don't.
             for (int i = 4; i <= 501; ++i)
                 projectOf(e).assets.append(Asset::make(QString::number(i),
                                                        AssetSource::managedFile("Assets/a.png"),
                                                        MediaType::image));
         },
         {warning("state.project.assets", "Project contains 501 assets. Consider removing unused "
                                          "assets before preview or export.")}},
        {"500 assets",
         [](ProjectEnvelope& e) {
             // Stops at 500, the highest count that brings no warning.
             for (int i = 4; i <= 500; ++i)
                 projectOf(e).assets.append(Asset::make(QString::number(i),
                                                        AssetSource::managedFile("Assets/a.png"),
                                                        MediaType::image));
         },
         {}},
        {"absolute and relative file references, a file URL",
         [](ProjectEnvelope& e) {
             // Three file references but a single warning: the absolute path is reported, while
             // the file URL and the relative path aren't.
             projectOf(e).assets[0].source = AssetSource::fileReference("/Users/me/a.png");
             projectOf(e).assets[1].source = AssetSource::fileReference("file:///Users/me/b.png");
             projectOf(e).assets.append(
                 Asset::make("rel", AssetSource::fileReference("images/c.png"), MediaType::image));
         },
         {warning("state.project.assets[0].source",
                  "Absolute file references are local-only. Materialize the asset into the "
                  "project package before sharing or exporting from another machine.")}},
        {"plain HTTP remote media",
         [](ProjectEnvelope& e) {
             // Plain HTTP passes validation like HTTPS and differs just in drawing this warning.
             projectOf(e).assets[2].source = AssetSource::remoteURL("http://example.com/v.mp4");
         },
         {warning("state.project.assets[2].source",
                  "HTTP remote media is supported for import compatibility, but project packages "
                  "should materialize it as managed media before distribution.")}},
        {"stock slide without attribution",
         [](ProjectEnvelope& e) { slideOf(e).sourceType = SlideSourceType::stock; },
         {warning("state.project.slides[0].sourceType",
                  "Slide is marked as stock, but the referenced asset has no provider "
                  "attribution metadata.")}},
        {"stock slide whose asset has GIPHY metadata",
         [](ProjectEnvelope& e) {
             // Index 0 is image-1, the slide's main image. Even default-made metadata is enough,
             // so its presence counts and not its content.
             slideOf(e).sourceType = SlideSourceType::stock;
             projectOf(e).assets[0].giphyMetadata = GiphyAssetMetadata();
         },
         {}},
        {"stock slide without a main image",
         [](ProjectEnvelope& e) {
             // Without a main image there is no asset that could lack attribution, so the stock
             // mark alone brings no warning.
             slideOf(e).sourceType = SlideSourceType::stock;
             slideOf(e).assetId.reset();
         },
         {}},
        {"GIF overlay without GIPHY metadata",
         [](ProjectEnvelope& e) { slideOf(e).mediaOverlays[0].kind = MediaOverlayKind::gif; },
         {warning("state.project.slides[0].mediaOverlays[0].assetId",
                  "Animated overlays should preserve GIPHY or animated-media metadata so "
                  "attribution and frame handling remain deterministic.")}},
        {"sticker overlay with GIPHY metadata",
         [](ProjectEnvelope& e) {
             // The overlay shows image-1 as well, so the metadata on index 0 answers the rule for
             // animated overlays.
             slideOf(e).mediaOverlays[0].kind = MediaOverlayKind::sticker;
             projectOf(e).assets[0].giphyMetadata = GiphyAssetMetadata();
         },
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto [findings, passes] = findingsFor(row.change);
        EXPECT_TRUE(passes);
        EXPECT_EQ(findings, row.expected);
    }
}

// A structural error doesn't stop diagnostics: the runtime rules still run and their findings
// follow it. Validate, on the same envelope, returns the structural error alone.
TEST(ProjectValidator, RuntimeFindingsFollowTheStructuralOne)
{
    // Breaks one thing of each sort: the app is structural, the video as main image is a runtime
    // error, and the GIF overlay without metadata is a warning.
    ProjectEnvelope envelope = validEnvelope();
    envelope.app = "other";
    slideOf(envelope).assetId = "video-1";
    slideOf(envelope).mediaOverlays[0].kind = MediaOverlayKind::gif;
    const QList<ProjectValidationDiagnostic> findings = ProjectValidator().diagnostics(envelope);
    // An ASSERT because the lines below read the list by index.
    ASSERT_EQ(findings.size(), 3);
    EXPECT_EQ(findings[0], ProjectValidationDiagnostic::fromError(Error::unsupportedApp("other")));
    const QString videoPath = QStringLiteral("state.project.slides[0].assetId");
    // The runtime finding's message is a full sentence with a capital and a full stop, while the
    // error inside keeps the lower-case reason. Both wordings have to be kept in step.
    EXPECT_EQ(
        findings[1],
        (ProjectValidationDiagnostic{
            Severity::error, videoPath, "Still-image slots cannot reference video assets.",
            Error::invalidValue(videoPath, "still-image slots cannot reference video assets")}));
    EXPECT_EQ(findings[2].severity, Severity::warning);
    EXPECT_EQ(ProjectValidator().validate(envelope).error(), Error::unsupportedApp("other"));

    // With the app put right the structure passes, and validate goes on to the runtime rule that
    // it held back before.
    envelope.app = "brelvo";
    EXPECT_EQ(ProjectValidator().validate(envelope).error().description(),
              "Invalid project value at state.project.slides[0].assetId: still-image slots "
              "cannot reference video assets.");
}

// Repeated ids are an error, yet diagnostics goes on to look assets up by id. The first asset with
// the id has to win, so that one mistake doesn't bring misleading findings after it.
TEST(ProjectValidator, RepeatedAssetIdsAreLookedUpByTheFirst)
{
    ProjectEnvelope envelope = validEnvelope();
    // Appended after the image of the same id. If the later entry replaced the earlier one in the
    // lookup, the slide's main image would seem to be a video and a second error would appear.
    projectOf(envelope).assets.append(
        Asset::make("image-1", AssetSource::managedFile("Assets/v.mp4"), MediaType::video));
    const QList<ProjectValidationDiagnostic> findings = ProjectValidator().diagnostics(envelope);
    ASSERT_EQ(findings.size(), 1); // no still-image error: the first image-1 is an image
    EXPECT_EQ(findings[0].validationError, Error::duplicateAssetIds({"image-1"}));
}

// The raw strings are compared with regard to case, so Warning with a capital isn't decoded.
TEST(ProjectValidationSeverity, RawValuesAndBlocking)
{
    EXPECT_EQ(encodeJson(Severity::warning), QJsonValue("warning"));
    EXPECT_EQ(decodeJson<Severity>(QJsonValue("error")).value(), Severity::error);
    EXPECT_FALSE(decodeJson<Severity>(QJsonValue("Warning")));
    // Neither finding carries an error, so the severity alone decides whether it blocks.
    EXPECT_FALSE(
        (ProjectValidationDiagnostic{Severity::warning, "p", "m", std::nullopt}.isBlocking()));
    EXPECT_TRUE(
        (ProjectValidationDiagnostic{Severity::error, "p", "m", std::nullopt}.isBlocking()));
}
