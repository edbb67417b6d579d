/*
 * Checks the project as a JSON document, and the icon frames that are computed from its
 * resolution. One large sample project goes through encoding and decoding and must come back
 * equal. Short JSON literals then show which defaults depend on other fields, and that a value
 * which is present but wrong fails the decode. The last test needs no JSON: it works out square
 * frames for several canvas shapes, down to an empty one.
 */
#include "model/Project.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "model/IconFrameGeometry.h"
#include "model/ProjectEnvelope.h"

namespace {

// The literal must hold an object: toObject() turns other JSON into an empty object, which decodes
// as a project full of defaults and would hide the slip.
QJsonObject object(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value().toObject();
}

// The name passed here becomes the root of the error path, as in "project.preset" further down.
Expected<Project, JsonDecodingError> decodeProject(const char* json)
{
    return decodeJson<Project>(object(json), QStringLiteral("project"));
}

// A project that sets every object kind and most optional fields away from their defaults.
Project fullProject()
{
    // Starting from an empty project supplies an id and the one slide that is filled in below.
    Project project = Project::empty(QStringLiteral("Launch"), ProjectPreset::youtubeHD);
    project.subtitle = QStringLiteral("Spring drop");
    project.exportFormat = ImageExportFormat::png;
    project.border = BorderSettings{4, QStringLiteral("#112233"), 12};
    project.watermark = WatermarkSettings{true, QStringLiteral("@brelvo"), 0.5};
    project.video.transition = SlideTransition::circleOpen;
    project.video.audio.filePath = QStringLiteral("/music/theme.mp3");
    project.video.audio.isEnabled = true;

    StockPhotoMetadata stock;
    stock.provider = StockProvider::pexels;
    stock.providerPhotoId = QStringLiteral("12345");
    stock.authorName = QStringLiteral("Ana Lima");
    stock.sourceURL = QStringLiteral("https://example.test/photo/12345");
    Asset photo = Asset::make(QStringLiteral("asset-photo"),
                              AssetSource::managedFile(QStringLiteral("Assets/originals/a.jpg")),
                              MediaType::image, QStringLiteral("a.jpg"), 1080, 1350, stock);
    photo.contentHash = QString(64, QLatin1Char('a'));
    GiphyAssetMetadata giphy;
    giphy.giphyId = QStringLiteral("xyz");
    giphy.contentType = GiphyContentType::sticker;
    giphy.giphyURL = QStringLiteral("https://giphy.test/xyz");
    giphy.attributionLabel = QStringLiteral("Powered by GIPHY");
    Asset gif = Asset::make(QStringLiteral("asset-gif"),
                            AssetSource::remoteURL(QStringLiteral("https://giphy.test/xyz.gif")),
                            MediaType::image);
    gif.giphyMetadata = giphy;
    // The list takes copies, so the hash and the GIPHY metadata have to be set before this point.
    project.assets = {photo, gif};

    // This reference points into the list of slides, so no slide may be added or removed while it
    // is in use.
    Slide& slide = project.slides.first();
    slide.role = SlideRole::hook;
    slide.caption = QStringLiteral("Swipe \u2192");
    slide.assetId = photo.id;
    slide.border = BorderSettings{2, QStringLiteral("#000000"), 0};
    // Enabled but without a text, so the round trip also covers an absent optional inside a nested
    // object.
    slide.localWatermark = WatermarkSettings{true, std::nullopt, 0.3};
    slide.watermarkMode = WatermarkMode::custom;
    slide.timing.duration = 2.5;
    slide.timing.transition = SlideTransition::wipeLeft;

    CollageCell cell;
    cell.id = QStringLiteral("cell-1");
    cell.assetId = photo.id;
    // The left half of the slide: half its width and all of its height, as fractions.
    cell.frame = UnitRect{0, 0, 0.5, 1};
    cell.imageLook.grainSize = 12;
    slide.cells = {cell};

    TextBlock text;
    text.id = QStringLiteral("text-1");
    // The emoji takes two UTF-16 units in a QString, so this also checks that such a pair survives
    // encoding.
    text.text = QStringLiteral("Hello \U0001F600");
    // The same id as the object group built further down, which lists this text as a member.
    text.groupId = QStringLiteral("group-1");
    RichTextBlock rich;
    rich.id = QStringLiteral("rich-text-1");
    rich.text = QStringLiteral("Bold words");
    RichTextRunStyle bold;
    bold.fontWeight = 800;
    // Covers the first four characters, the word "Bold", and leaves the rest without a run.
    rich.runs = {RichTextRun{RichTextRange{0, 4}, bold}};
    ShapeOverlay shape;
    shape.id = QStringLiteral("shape-1");
    shape.fillMode = ShapeOverlayFillMode::image;
    // The cell, the shape and the slide all point to the photo by id, while the media overlay uses
    // the GIF.
    shape.fillAssetId = photo.id;
    shape.shadow.opacity = 0.4;
    IconOverlay icon;
    icon.id = QStringLiteral("icon-1");
    icon.provider = IconOverlayProvider::lucide;
    icon.symbolName = QStringLiteral("star");
    MediaOverlay media;
    media.id = QStringLiteral("media-1");
    media.assetId = gif.id;
    media.kind = MediaOverlayKind::sticker;
    media.frame = UnitRect{0.1, 0.1, 0.3, 0.3};
    slide.textBlocks = {text};
    slide.richTextBlocks = {rich};
    slide.shapeOverlays = {shape};
    slide.iconOverlays = {icon};
    slide.mediaOverlays = {media};
    // References hold a kind as well as an id, and the group and the drawing order below share the
    // same two.
    const CanvasObjectReference textRef{CanvasObjectReferenceKind::textBlock, text.id};
    const CanvasObjectReference iconRef{CanvasObjectReferenceKind::iconOverlay, icon.id};
    slide.objectGroups = {
        CanvasObjectGroup{QStringLiteral("group-1"), QStringLiteral("Badge"), {textRef, iconRef}}};
    slide.canvasObjectOrder = {textRef, iconRef};
    // Called last, when the objects and groups are all in place, so that it works on the complete
    // slide. The order it leaves has to survive a reload, since the decoded project must equal
    // this one.
    slide.normalizeCanvasObjectOrder();

    CanvasComponent component;
    component.id = QStringLiteral("component-1");
    component.name = QStringLiteral("Badge");
    // Made from two different object types, so the library has to keep track of which is which
    // when it is read back.
    component.objects = {CanvasComponentObject(text), CanvasComponentObject(icon)};
    project.componentLibrary.components = {component};

    PublicationCredit credit;
    credit.id = QStringLiteral("icon-lucide-star");
    credit.iconProvider = IconOverlayProvider::lucide;
    credit.iconIdentifier = QStringLiteral("star");
    credit.authorName = QStringLiteral("Lucide");
    project.publicationCredits = {credit};
    return project;
}

} // namespace

TEST(Project, FullProjectRoundTripsThroughJson)
{
    const Project project = fullProject();
    const QJsonValue encoded = encodeJson(project);
    const auto decoded = decodeJson<Project>(encoded);
    // Stops here on failure, because reading the value below needs a successful decode; the
    // message tells which field was refused.
    ASSERT_TRUE(decoded.hasValue()) << decoded.error().description().toStdString();
    EXPECT_EQ(decoded.value(), project);

    // Through bytes as well, as a saved file would go.
    const QByteArray bytes = QJsonDocument(encoded.toObject()).toJson();
    const auto reread = decodeJson<Project>(parseJsonDocument(bytes).value());
    ASSERT_TRUE(reread.hasValue());
    EXPECT_EQ(reread.value(), project);

    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Untitled Carousel"));
    // Replaces the project that the new envelope came with, so the full sample is tested one level
    // deeper, together with the selection.
    envelope.state.project = project;
    envelope.state.selectedSlideId = QStringLiteral("slide-1");
    EXPECT_EQ(decodeJson<ProjectEnvelope>(encodeJson(envelope)).value(), envelope);
}

TEST(Project, EmptyObjectTakesDependentDefaults)
{
    const Project project = decodeProject("{}").value();
    // No id was given, so one is generated: "project-" and 36 characters of lower-case hex digits
    // and hyphens. Its value is random, so only the form can be checked.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^project-[0-9a-f-]{36}$")).match(project.id).hasMatch());
    EXPECT_EQ(project.preset, ProjectPreset::instagramPortrait);
    EXPECT_EQ(project.safeZonePreset, SafeZonePreset::feedPortrait);
    EXPECT_EQ(project.guideMode, GuideMode::off);
    EXPECT_EQ(project.video.exportPreset, MP4ExportPreset::socialHighQuality);
    // This default holds when "video" is missing altogether. An empty video object gives 0.0
    // instead, as the table in the next test shows.
    EXPECT_EQ(project.video.transitionDuration, 0.8);
    EXPECT_FALSE(project.subtitle.has_value());
    // Decoding adds no slide, unlike Project::empty, which starts with one.
    EXPECT_TRUE(project.slides.isEmpty());

    // The generated id is stored, so a second round trip keeps it.
    EXPECT_EQ(decodeJson<Project>(encodeJson(project)).value(), project);
}

TEST(Project, DependentDefaultsFollowFormatResolutionAndVideo)
{
    struct Case
    {
        const char* json;
        ProjectPreset preset;
        SafeZonePreset safeZone;
        MP4ExportPreset exportPreset;
        double transitionDuration;
    };
    // Row by row: format and size together find the preset; a size that fits no preset gives
    // custom, while the safe zone still follows the format; a given safe zone beats the preset's
    // own; an empty video object takes its export preset from the project but a duration of 0.0; a
    // given export preset wins even if it is "custom"; and null counts as not given. The duration
    // is 0.8 only in the rows without "video".
    const Case cases[] = {
        {R"({"format": "9:16", "resolution": {"width": 1080, "height": 1920}})",
         ProjectPreset::storyReel, SafeZonePreset::story, MP4ExportPreset::tiktokReelsUploadMaster,
         0.8},
        {R"({"format": "9:16", "resolution": {"width": 1080, "height": 1350}})",
         ProjectPreset::custom, SafeZonePreset::story, MP4ExportPreset::socialHighQuality, 0.8},
        {R"({"preset": "youtube-demo", "safeZonePreset": "reel"})", ProjectPreset::youtubeHD,
         SafeZonePreset::reelUI, MP4ExportPreset::youtubeUploadMaster, 0.8},
        {R"({"preset": "tiktok", "video": {}})", ProjectPreset::tiktok, SafeZonePreset::tiktok,
         MP4ExportPreset::tiktokReelsUploadMaster, 0.0},
        {R"({"preset": "youtube-hd", "video": {"exportPreset": "custom"}})",
         ProjectPreset::youtubeHD, SafeZonePreset::landscapeSixteenNine, MP4ExportPreset::custom,
         0.0},
        {R"({"preset": "square", "video": {"exportPreset": null}})", ProjectPreset::square,
         SafeZonePreset::square, MP4ExportPreset::socialHighQuality, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto decoded = decodeProject(c.json);
        // A failed assertion ends the whole test, so later rows are not tried; the trace above
        // shows which JSON it was.
        ASSERT_TRUE(decoded.hasValue()) << decoded.error().description().toStdString();
        EXPECT_EQ(decoded->preset, c.preset);
        EXPECT_EQ(decoded->safeZonePreset, c.safeZone);
        EXPECT_EQ(decoded->video.exportPreset, c.exportPreset);
        EXPECT_EQ(decoded->video.transitionDuration, c.transitionDuration);
    }
}

TEST(Project, BadValuesFailTheWholeDecode)
{
    // Missing fields may take defaults, but a wrong one is never replaced by its default, however
    // deep it lies. A fractional width, a word where a number belongs, and a watermark or slide
    // with too few keys each cost the whole project.
    const char* broken[] = {
        R"({"guideMode": "grid"})",
        R"({"preset": "YouTube-HD"})",
        R"({"video": 3})",
        R"({"video": {"kenBurns": {"isEnabled": true, "motion": "auto"}}})",
        R"({"watermark": {"opacity": 0.5}})",
        R"({"resolution": {"width": 1080.5, "height": 1350}})",
        R"({"jpegQuality": "high"})",
        R"({"slides": [{"id": "s"}]})",
    };
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeProject(json).hasValue());
    }
    // The message is the preset decoder's own, and the project adds where it happened.
    const auto preset = decodeProject(R"({"preset": "YouTube-HD"})");
    EXPECT_EQ(preset.error().debugDescription,
              QStringLiteral("Unknown project preset 'YouTube-HD'"));
    EXPECT_EQ(preset.error().codingPath, QStringLiteral("project.preset"));
}

TEST(Project, EmptyProjectFollowsItsPreset)
{
    const Project tiktok = Project::empty(QStringLiteral("T"), ProjectPreset::tiktok);
    // Guides start switched on here because tiktok is one of the presets that ask for them; a
    // project decoded from an empty object has them off.
    EXPECT_EQ(tiktok.guideMode, GuideMode::safe);
    EXPECT_EQ(tiktok.safeZonePreset, SafeZonePreset::tiktok);
    EXPECT_EQ(tiktok.format, CanvasFormat::story);
    EXPECT_EQ(tiktok.resolution, ExportResolution::story());
    EXPECT_EQ(tiktok.video.exportPreset, MP4ExportPreset::tiktokReelsUploadMaster);
    ASSERT_EQ(tiktok.slides.size(), 1);
    EXPECT_EQ(tiktok.slides.first().title, QStringLiteral("First slide"));

    Project other = Project::empty(QStringLiteral("T"), ProjectPreset::tiktok);
    // Two new projects differ only in their generated ids. Equality includes the id, so copying it
    // over makes them equal.
    EXPECT_NE(other, tiktok);
    other.id = tiktok.id;
    EXPECT_EQ(other, tiktok);

    const QJsonObject encoded = encodeJson(Project::empty(QStringLiteral("T"))).toObject();
    // An unset subtitle is left out, not written as null. The count below must be raised whenever
    // a new project gets another key.
    EXPECT_FALSE(encoded.contains(QStringLiteral("subtitle")));
    EXPECT_EQ(encoded.size(), 17);
}

TEST(IconFrameGeometry, FramesStaySquareAtTheExportResolution)
{
    // Only the resolution is changed and the format stays as it was, so the geometry must follow
    // the export size.
    auto projectOf = [](qint64 width, qint64 height) {
        Project project = Project::empty(QStringLiteral("Icons"));
        project.resolution = ExportResolution{width, height};
        return project;
    };
    // The frames come out of divisions, so they are compared with a small tolerance.
    auto expectRect = [](const UnitRect& actual, const UnitRect& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-9);
        EXPECT_NEAR(actual.y, expected.y, 1e-9);
        EXPECT_NEAR(actual.width, expected.width, 1e-9);
        EXPECT_NEAR(actual.height, expected.height, 1e-9);
    };
    const UnitRect iconDefault{0.38, 0.38, 0.24, 0.24};

    const Project portrait = projectOf(1080, 1350);
    // The longer side in pixels counts. 0.24 of 1080 is 259.2 and 0.24 of 1350 is 324, and 324 /
    // 1080 = 0.3 of the width. The frame grows about its centre at 0.5, so x moves from 0.38 to
    // 0.35 while y stays.
    EXPECT_DOUBLE_EQ(IconFrameGeometry::sizeRatio(iconDefault, portrait), 0.3);
    expectRect(IconFrameGeometry::squareFrame(iconDefault, portrait), {0.35, 0.38, 0.3, 0.24});

    const Project wide = projectOf(1920, 1080);
    // The widest square is as high as the canvas: 1080 / 1920 = 0.5625. A ratio of 0.9 would need
    // a height of 0.9 x 1920 / 1080 = 1.6 and is capped at 1.
    EXPECT_DOUBLE_EQ(IconFrameGeometry::maximumSizeRatio(wide), 0.5625);
    EXPECT_DOUBLE_EQ(IconFrameGeometry::heightRatio(0.9, wide), 1.0);
    // Here the width is the longer side, 460.8 pixels, so it stays at 0.24 and the height becomes
    // 460.8 / 1080 = 0.4267, centred on the old middle.
    expectRect(IconFrameGeometry::squareFrame(iconDefault, wide),
               {0.38, 0.38 + 0.12 - 0.42666666666666667 / 2, 0.24, 0.42666666666666667});

    const Project story = projectOf(1080, 1920);
    // The longer side would be 1920 / 1080, about 1.78 of the width, and is capped at 1. The
    // height is then 1080 / 1920 = 0.5625, and (1 - 0.5625) / 2 puts the top at 0.21875.
    EXPECT_DOUBLE_EQ(IconFrameGeometry::sizeRatio({0, 0, 1, 1}, story), 1.0);
    expectRect(IconFrameGeometry::squareFrame({0, 0, 1, 1}, story), {0, 0.21875, 1, 0.5625});

    const Project square = projectOf(1080, 1080);
    // A size of zero is raised to a minimum of 0.03, so an icon can't vanish.
    EXPECT_DOUBLE_EQ(IconFrameGeometry::heightRatio(0, square), 0.03);
    // The frame has no size, so its corner is also its centre. A 0.2 square around it would start
    // at 0.88 and -0.08; it is pushed back inside to 0.8 and 0.
    expectRect(IconFrameGeometry::squareFrame({0.98, 0.02, 0, 0}, 0.2, square), {0.8, 0, 0.2, 0.2});

    // Without a usable resolution the canvas counts as square, so nothing is divided by zero and a
    // ratio of 0.2 stays 0.2.
    const Project zero = projectOf(0, 0);
    EXPECT_DOUBLE_EQ(IconFrameGeometry::maximumSizeRatio(zero), 1.0);
    EXPECT_DOUBLE_EQ(IconFrameGeometry::heightRatio(0.2, zero), 0.2);
}
