/*
 * Checks that a diagnostic snapshot of a project describes its structure without carrying its
 * content. Most tests build an envelope, turn it into a snapshot with a fixed date and inspect the
 * resulting JSON, looking for leaked markers, omitted optional keys and lengths given in place of
 * texts. Others cover the fixed wording of validation issues, reading a snapshot back from its own
 * JSON, and the shared context that holds the active window's snapshot provider.
 */
#include "BrelvoMac/SanitizedProjectSnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "model/ProjectValidationError.h"

namespace {

// Fixed and in UTC, so the generatedAt text can be compared exactly and two builds of the same
// envelope come out equal.
const QDateTime kDate = QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC);
// Plain ASCII letters, which JSON writes unescaped, so a byte search finds the marker in a key as
// well as in a value.
const QString kMark = QStringLiteral("ZQXMARK");

QString marked(const char* what)
{
    return kMark + QLatin1String(what);
}

// Every text, name, id, colour, font, file name, path, URL and hash carries the marker.
ProjectEnvelope markedEnvelope()
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    Project& project = envelope.state.project;
    project.id = marked("project-id");
    project.title = marked("title");
    project.subtitle = marked("subtitle");
    project.watermark.text = marked("watermark");
    project.video.audio.filePath = marked("/soundtrack.mp3");

    Asset asset;
    asset.id = marked("asset-id");
    asset.source = AssetSource::remoteURL(QStringLiteral("https://example.com/") + marked("url"));
    asset.filename = marked("file.png");
    asset.author = marked("author");
    asset.copyright = marked("copyright");
    asset.contentHash = marked("hash");
    // Height stays unset on purpose: the first test expects the width to appear and the height key
    // to be missing.
    asset.width = 640;
    asset.giphyMetadata = GiphyAssetMetadata{};
    asset.giphyMetadata->giphyId = marked("giphy");
    project.assets.append(asset);
    // Copies the first asset so that both source kinds, a remote URL and a local file path, go
    // through the snapshot.
    Asset local = asset;
    local.id = marked("asset-2");
    local.source = AssetSource::fileReference(marked("/home/user/photo.png"));
    project.assets.append(local);

    // A copy that is changed below and written back into the project at the end; edits made after
    // that would not reach the envelope.
    Slide slide = project.slides.at(0);
    slide.id = marked("slide-id");
    slide.title = marked("slide-title");
    slide.caption = marked("caption");
    slide.titleColor = marked("#color");
    slide.titleFontName = marked("font");
    slide.assetId = asset.id;
    slide.background = SlideBackground::solid(marked("#bg"));
    slide.collagePreset = marked("preset");
    CollageCell cell;
    cell.id = marked("cell");
    cell.assetId = asset.id;
    slide.cells.append(cell);
    TextBlock text;
    text.id = marked("text-id");
    text.objectName = marked("text-name");
    text.text = marked("text");
    text.style.fontName = marked("text-font");
    text.style.colorHex = marked("#text");
    text.groupId = marked("group");
    slide.textBlocks.append(text);
    ShapeOverlay shape;
    shape.id = marked("shape");
    shape.fillColorHex = marked("#fill");
    shape.fillAssetId = asset.id;
    shape.strokeColorHex = marked("#stroke");
    // The stroke has a colour but no width, which lets the test tell a visible stroke from a
    // merely coloured one.
    shape.strokeWidth = 0;
    shape.shadow.colorHex = marked("#shadow");
    slide.shapeOverlays.append(shape);
    IconOverlay icon;
    icon.id = marked("icon");
    icon.symbolName = marked("symbol");
    icon.colorHex = marked("#icon");
    slide.iconOverlays.append(icon);
    MediaOverlay media;
    media.id = marked("media");
    media.assetId = asset.id;
    slide.mediaOverlays.append(media);
    project.slides[0] = slide;
    // The slide's id was replaced above, so the selection has to name the new one.
    envelope.state.selectedSlideId = slide.id;
    return envelope;
}

// Text that doesn't parse gives an empty object, so a broken snapshot shows up as failed key
// checks in the caller. The snapshot must have encoded, as the result is dereferenced directly.
QJsonObject jsonOf(const SanitizedProjectSnapshot& snapshot)
{
    return QJsonDocument::fromJson(*snapshot.jsonData()).object();
}

} // namespace

TEST(SanitizedProjectSnapshot, CarriesNoContentOfTheProject)
{
    const ProjectEnvelope envelope = markedEnvelope();
    const SanitizedProjectSnapshot snapshot = SanitizedProjectSnapshot::build(envelope, kDate);
    const auto data = snapshot.jsonData();
    ASSERT_TRUE(data.hasValue());
    EXPECT_FALSE(data->contains(kMark.toUtf8())) << data->constData();
    // The host name carries no marker, so the search above would not notice it.
    EXPECT_FALSE(data->contains("example.com"));

    const QJsonObject json = jsonOf(snapshot);
    // QJsonObject returns its keys sorted, hence the alphabetical list. A new top-level key fails
    // here until it is added, which forces a look at what it carries.
    EXPECT_EQ(json.keys(),
              (QStringList{"appIdentifier", "assets", "envelopeSchemaVersion", "generatedAt",
                           "project", "slides", "stateSchemaVersion", "validation"}));
    EXPECT_EQ(json["generatedAt"].toString(), "2025-03-14T09:26:53Z");
    EXPECT_EQ(json["appIdentifier"].toString(), "brelvo");
    const QJsonObject slide = json["slides"].toArray().at(0).toObject();
    // The marked preset is not a known name, so it is replaced; the known "classic-2x2" in the
    // next test is passed through.
    EXPECT_EQ(slide["collagePreset"].toString(), "other");
    // Only the length is exported: 7 characters of marker and 11 of "slide-title" give 18. For
    // ASCII text, size() equals the number of perceived characters.
    EXPECT_EQ(slide["titleLength"].toInt(), QString(kMark + "slide-title").size());
    const QJsonObject shape = slide["shapeOverlays"].toArray().at(0).toObject();
    EXPECT_FALSE(shape["hasStroke"].toBool()); // a colour with width 0
    EXPECT_TRUE(shape["hasImageFill"].toBool());
    const QJsonObject cell = slide["cells"].toArray().at(0).toObject();
    // Cells and text blocks differ here: a cell has no zIndex key, while a text block has one
    // inside its nested object.
    EXPECT_FALSE(cell.contains("zIndex"));
    EXPECT_EQ(cell["opacity"].toDouble(), 1.0);
    EXPECT_TRUE(
        slide["textBlocks"].toArray().at(0).toObject()["object"].toObject().contains("zIndex"));
    // No timing was set on this slide, so the object is present but has no keys.
    EXPECT_TRUE(slide["timing"].toObject().isEmpty());

    const QJsonObject asset = json["assets"].toArray().at(0).toObject();
    EXPECT_EQ(asset["sourceKind"].toString(), "remoteURL");
    EXPECT_EQ(asset["width"].toInt(), 640);
    EXPECT_FALSE(asset.contains("height"));
    EXPECT_FALSE(asset.contains("stockProvider"));

    // Equal inputs give equal snapshots; an unknown app identifier is not copied.
    EXPECT_EQ(SanitizedProjectSnapshot::build(envelope, kDate), snapshot);
    ProjectEnvelope foreign = envelope;
    foreign.app = marked("app");
    const auto other = SanitizedProjectSnapshot::build(foreign, kDate);
    EXPECT_EQ(other.appIdentifier, "other");
    // The foreign identifier is also reported as a validation issue, again in fixed wording that
    // doesn't quote it.
    EXPECT_EQ(other.validation.issues, QStringList{"unsupported app identifier"});
}

TEST(SanitizedProjectSnapshot, CountsUserPerceivedCharactersAndLeavesAbsentOptionalsOut)
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    Project& project = envelope.state.project;
    // Two regional indicators, each a surrogate pair: four UTF-16 units that must count as 1. The
    // subtitle is two units and must also count as 1, so a plain size() would fail both checks.
    project.title = QStringLiteral("\U0001F1E9\U0001F1EA"); // one flag
    project.subtitle = QStringLiteral("e\u0301");           // one letter and its accent
    Slide second = project.slides.at(1);
    second.role = SlideRole::hook;
    second.collagePreset = QStringLiteral("classic-2x2");
    // Disabled, yet its motion and scale are still expected in the JSON next to the false flag;
    // only an absent setting leaves the keys out.
    second.timing.kenBurns = KenBurnsSettings{false, KenBurnsMotion::pushIn, 1.2};
    project.slides[1] = second;

    const QJsonObject json = jsonOf(SanitizedProjectSnapshot::build(envelope, kDate));
    EXPECT_EQ(json["project"].toObject()["titleLength"].toInt(), 1);
    EXPECT_EQ(json["project"].toObject()["subtitleLength"].toInt(), 1);
    const QJsonArray slides = json["slides"].toArray();
    EXPECT_FALSE(slides.at(0).toObject().contains("role"));
    EXPECT_FALSE(slides.at(0).toObject().contains("collagePreset"));
    EXPECT_EQ(slides.at(1).toObject()["role"].toString(), "hook");
    EXPECT_EQ(slides.at(1).toObject()["collagePreset"].toString(), "classic-2x2");
    const QJsonObject timing = slides.at(1).toObject()["timing"].toObject();
    EXPECT_EQ(timing.keys(), (QStringList{"kenBurnsEnabled", "kenBurnsMotion", "kenBurnsScale"}));
    EXPECT_FALSE(timing["kenBurnsEnabled"].toBool());
    EXPECT_EQ(json["validation"].toObject()["status"].toString(), "valid");
    // The issues key stays an array when the status is valid, so a reader need not handle its
    // absence.
    EXPECT_TRUE(json["validation"].toObject()["issues"].isArray());
}

TEST(SanitizedProjectSnapshot, ValidationIssuesAreFixedTexts)
{
    // Supplies the slide order for turning ids into positions: "slide-2" is the second slide and
    // becomes index 1, while an id not found becomes "unknown".
    const Project project = envelopeWithSlides(2).state.project;
    // Each case pairs an error with its exact text. Ids are reduced to an index or a count, a path
    // keeps a numeric index but gets "?" for any other, and a reason becomes a fixed phrase: "got
    // 7.0" turns into "value out of range", and the named font into "value not accepted".
    const struct
    {
        ProjectValidationError error;
        const char* text;
    } cases[] = {
        {ProjectValidationError::missingAssetReference("slide-2", kMark),
         "missing asset reference on slide index 1"},
        {ProjectValidationError::missingAssetReference(kMark, kMark),
         "missing asset reference on slide index unknown"},
        {ProjectValidationError::duplicateSlideIds({kMark, kMark + "2", kMark + "3"}),
         "duplicate slide ids count 3"},
        {ProjectValidationError::invalidValue("state.project.slides[1].frame.x",
                                              "expected 0.0...1.0, got 7.0"),
         "invalid value at state.project.slides[1].frame.x: value out of range"},
        {ProjectValidationError::invalidValue("state.project.slides[" + kMark + "].name",
                                              "unknown font " + kMark),
         "invalid value at state.project.slides[?].name: value not accepted"},
        {ProjectValidationError::invalidValue("a.b", "value must be finite"),
         "invalid value at a.b: value must be finite"},
        {ProjectValidationError::emptySlides(), "project has no slides"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SanitizedValidationSummary::sanitizedIssue(c.error, project), c.text);
}

TEST(SupportDiagnosticsProjectContext, HoldsTheActiveWindowsSnapshotUntilItCloses)
{
    auto& context = SupportDiagnosticsProjectContext::shared();
    // Only the addresses matter; they stand for two windows as owners of a provider.
    int first = 0, second = 0;
    const auto snapshot = SanitizedProjectSnapshot::build(envelopeWithSlides(1), kDate);
    context.setActive(&first, [&] { return snapshot; });
    // Replaces the first owner's provider. Withdrawing the second later leaves nothing, so the
    // first does not come back.
    context.setActive(&second, [&] { return snapshot; });
    context.withdraw(&first); // not the active one
    EXPECT_TRUE(context.latestSnapshot().has_value());
    // Also needed for clean-up: the context is shared and the lambdas refer to a local snapshot,
    // so no provider may stay behind when the test returns.
    context.withdraw(&second);
    EXPECT_FALSE(context.latestSnapshot().has_value());
}

TEST(SanitizedProjectSnapshot, ReadsItsOwnFileBackAndRequiresEveryKey)
{
    ProjectEnvelope envelope = markedEnvelope();
    Slide slide = envelope.state.project.slides.at(0);
    // Sets optional timing fields so that the round trip covers present values as well as absent
    // ones.
    slide.timing.duration = 2.5;
    slide.timing.transition = SlideTransition::none;
    envelope.state.project.slides[0] = slide;
    const SanitizedProjectSnapshot snapshot = SanitizedProjectSnapshot::build(envelope, kDate);
    const QByteArray data = *snapshot.jsonData();
    const auto decoded = SanitizedProjectSnapshot::fromJsonData(data);
    ASSERT_TRUE(decoded.hasValue()) << decoded.error().description().toStdString();
    EXPECT_EQ(*decoded, snapshot);

    QJsonObject json = QJsonDocument::fromJson(data).object();
    QJsonArray slides = json["slides"].toArray();
    // Qt's JSON containers are values, so the changed slide has to be put back into the array and
    // the array into the root before encoding.
    QJsonObject first = slides.at(0).toObject();
    first.remove("span");
    slides.replace(0, first);
    json["slides"] = slides;
    const auto missing = SanitizedProjectSnapshot::fromJsonData(QJsonDocument(json).toJson());
    ASSERT_FALSE(missing.hasValue());
    // A missing required key must be an error with this reason, not be filled in with a default.
    EXPECT_EQ(missing.error().reason, JsonDecodingError::Reason::keyNotFound);
}
