#include "model/CanvasObjectClipboard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "ComponentFixtures.h"
#include "EditingFixtures.h"
#include "model/AssetIdentity.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsComponents.h"
#include "model/ProjectMutationsGroups.h"
#include "model/ProjectMutationsText.h"

namespace {

using Kind = CanvasObjectReferenceKind;
using Reason = CanvasObjectClipboardError::Reason;

const QByteArray kPhoto = QByteArrayLiteral("\x89PNG\r\n\x1a\n-photo-bytes-");

// Slide 1 holds a locked text, a hidden shape and a photo overlay, the text and the photo
// grouped; the photo's bytes are in the managed files.
struct Fixture
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    ManagedFileMap files;

    Fixture()
    {
        Asset photo = AssetFixtures::image("asset-photo", AssetIdentity::sha256Hex(kPhoto));
        files.insert(photo.source.value, kPhoto);
        envelope.state.project.assets.append(photo);
        Slide& slide = slideAt(envelope, 0);
        TextBlock text = ComponentFixtures::textBlock(QStringLiteral("text-1"), "Hello");
        text.frame = UnitRect{0.1, 0.1, 0.4, 0.1};
        text.isLocked = true;
        ShapeOverlay shape = ComponentFixtures::shape(QStringLiteral("shape-1"));
        shape.frame = UnitRect{0.5, 0.5, 0.2, 0.2};
        shape.isVisible = false;
        MediaOverlay media = AssetFixtures::overlayOf("asset-photo", "media-1");
        media.frame = UnitRect{0.2, 0.4, 0.3, 0.3};
        slide.textBlocks = {text};
        slide.shapeOverlays = {shape};
        slide.mediaOverlays = {media};
        slide.objectGroups = {CanvasObjectGroup{
            QStringLiteral("group-1"),
            QStringLiteral("Card"),
            {ref(Kind::textBlock, "text-1"), ref(Kind::mediaOverlay, "media-1")}}};
        slide.normalizeCanvasObjectOrder();
    }

    QList<CanvasObjectReference> all() const
    {
        return {ref(Kind::textBlock, "text-1"), ref(Kind::shapeOverlay, "shape-1"),
                ref(Kind::mediaOverlay, "media-1")};
    }

    // Copy, through the clipboard's bytes, then paste as the editor does.
    std::optional<QList<CanvasObjectReference>>
    copyAndPaste(const QList<CanvasObjectReference>& refs, ProjectEnvelope& target,
                 ManagedFileMap& targetFiles, const QString& slideId) const
    {
        const auto captured = CanvasObjectClipboard::capture(refs, QStringLiteral("slide-1"),
                                                             envelope.state.project, files);
        if (!captured)
            return std::nullopt;
        const auto decoded =
            CanvasObjectClipboard::decode(CanvasObjectClipboard::encode(*captured).value());
        EXPECT_TRUE(decoded.hasValue());
        if (!decoded)
            return std::nullopt;
        EXPECT_EQ(*decoded, *captured);
        ManagedFileHashes hashes;
        const CanvasObjectPasteMediaPlan plan =
            CanvasObjectClipboard::planMedia(*decoded, target.state.project, targetFiles, hashes);
        return ProjectMutations::pasteCanvasObjects(*decoded, plan, slideId, target);
    }
};

const Slide& slideOf(const ProjectEnvelope& envelope, int index)
{
    return envelope.state.project.slides.at(index);
}

TEST(CanvasObjectClipboard, CopyCarriesObjectsInStackingOrderWithTheirGroupsMediaAndWords)
{
    const Fixture f;
    // Asked front to back, kept back to front as the slide stacks them.
    QList<CanvasObjectReference> asked = f.all();
    std::reverse(asked.begin(), asked.end());
    const auto content = CanvasObjectClipboard::capture(asked, QStringLiteral("slide-1"),
                                                        f.envelope.state.project, f.files);
    ASSERT_TRUE(content);
    QList<CanvasObjectReference> order;
    for (const CanvasComponentObject& object : content->objects)
        order.append(object.reference());
    EXPECT_EQ(order, slideOf(f.envelope, 0).sanitizedCanvasObjectOrder());
    ASSERT_EQ(content->groups.size(), 1);
    ASSERT_EQ(content->media.size(), 1);
    EXPECT_EQ(content->media.first().data, kPhoto);
    EXPECT_EQ(CanvasObjectClipboard::plainText(*content), QStringLiteral("Hello"));

    // A group travels only with all of its members.
    const auto textAlone =
        CanvasObjectClipboard::capture({ref(Kind::textBlock, "text-1")}, QStringLiteral("slide-1"),
                                       f.envelope.state.project, f.files);
    ASSERT_TRUE(textAlone);
    EXPECT_TRUE(textAlone->groups.isEmpty());
    EXPECT_TRUE(textAlone->media.isEmpty());
    EXPECT_FALSE(CanvasObjectClipboard::capture({ref(Kind::textBlock, "gone")},
                                                QStringLiteral("slide-1"), f.envelope.state.project,
                                                f.files));
}

TEST(CanvasObjectClipboard, PasteOnTheSameSlideStepsAwayFromTheOriginalsWithNewIds)
{
    Fixture f;
    ProjectEnvelope target = f.envelope;
    ManagedFileMap files = f.files;
    const auto pasted = f.copyAndPaste(f.all(), target, files, QStringLiteral("slide-1"));
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->size(), 3);
    const Slide& slide = slideOf(target, 0);
    EXPECT_EQ(slide.textBlocks.size(), 2);
    EXPECT_NE(slide.textBlocks.at(1).id, QStringLiteral("text-1"));
    // 20 slide pixels of a 1080 x 1350 slide.
    EXPECT_NEAR(slide.textBlocks.at(1).frame.x, 0.1 + 20.0 / 1080, 1e-9);
    EXPECT_NEAR(slide.textBlocks.at(1).frame.y, 0.1 + 20.0 / 1350, 1e-9);
    EXPECT_TRUE(slide.textBlocks.at(1).isLocked);
    EXPECT_FALSE(slide.shapeOverlays.at(1).isVisible);
    // The same library item, no second copy of the photo.
    EXPECT_EQ(target.state.project.assets.size(), 1);
    EXPECT_EQ(slide.mediaOverlays.at(1).assetId, QStringLiteral("asset-photo"));
    // In front, in their order, and grouped again under the group's name.
    EXPECT_EQ(slide.sanitizedCanvasObjectOrder().mid(3), *pasted);
    ASSERT_EQ(slide.objectGroups.size(), 2);
    EXPECT_EQ(slide.objectGroups.at(1).name, QStringLiteral("Card"));
    QList<CanvasObjectReference> grouped;
    for (const CanvasObjectReference& reference : *pasted) {
        if (reference.kind != Kind::shapeOverlay)
            grouped.append(reference);
    }
    const QList<CanvasObjectReference>& members = slide.objectGroups.at(1).members;
    EXPECT_EQ(QSet<CanvasObjectReference>(members.cbegin(), members.cend()),
              QSet<CanvasObjectReference>(grouped.cbegin(), grouped.cend()));

    // A second paste steps again instead of hiding under the first.
    ASSERT_TRUE(f.copyAndPaste(f.all(), target, files, QStringLiteral("slide-1")));
    EXPECT_NEAR(slideOf(target, 0).textBlocks.at(2).frame.x, 0.1 + 40.0 / 1080, 1e-9);
}

TEST(CanvasObjectClipboard, PasteOnAnotherSlideKeepsThePlace)
{
    Fixture f;
    ProjectEnvelope target = f.envelope;
    ManagedFileMap files = f.files;
    ASSERT_TRUE(f.copyAndPaste(f.all(), target, files, QStringLiteral("slide-2")));
    const Slide& slide = slideOf(target, 1);
    ASSERT_EQ(slide.textBlocks.size(), 1);
    EXPECT_EQ(slide.textBlocks.first().frame, (UnitRect{0.1, 0.1, 0.4, 0.1}));
    EXPECT_EQ(target.state.selectedSlideId, QStringLiteral("slide-2"));
    EXPECT_FALSE(f.copyAndPaste(f.all(), target, files, QStringLiteral("no-such-slide")));
}

TEST(CanvasObjectClipboard, PasteIntoAnotherProjectBringsThePhotoOnce)
{
    Fixture f;
    ProjectEnvelope other = envelopeWithSlides(1);
    other.state.project.id = QStringLiteral("project-other");
    // The other project names a different picture under the same id.
    other.state.project.assets.append(AssetFixtures::image("asset-photo", QStringLiteral("ff")));
    ManagedFileMap otherFiles{{QStringLiteral("Assets/originals/asset-photo.png"), "other"}};

    ASSERT_TRUE(f.copyAndPaste({ref(Kind::mediaOverlay, "media-1")}, other, otherFiles,
                               QStringLiteral("slide-1")));
    ASSERT_EQ(other.state.project.assets.size(), 2);
    const Asset& added = other.state.project.assets.at(1);
    EXPECT_NE(added.id, QStringLiteral("asset-photo"));
    EXPECT_EQ(otherFiles.value(added.source.value), kPhoto);
    EXPECT_EQ(otherFiles.value(QStringLiteral("Assets/originals/asset-photo.png")), "other");
    EXPECT_EQ(slideOf(other, 0).mediaOverlays.first().assetId, added.id);

    // Pasted again, the photo is found by its bytes.
    ASSERT_TRUE(f.copyAndPaste({ref(Kind::mediaOverlay, "media-1")}, other, otherFiles,
                               QStringLiteral("slide-1")));
    EXPECT_EQ(other.state.project.assets.size(), 2);
    EXPECT_EQ(slideOf(other, 0).mediaOverlays.at(1).assetId, added.id);
}

// The target records the photo's hash for a file that holds another picture: the pasted photo
// comes with its own bytes instead of showing that picture.
TEST(CanvasObjectClipboard, PasteNeverTakesALibraryItemWhoseFileHoldsOtherBytes)
{
    Fixture f;
    ProjectEnvelope other = envelopeWithSlides(1);
    other.state.project.assets.append(
        AssetFixtures::image("asset-swapped", AssetIdentity::sha256Hex(kPhoto)));
    ManagedFileMap otherFiles{{QStringLiteral("Assets/originals/asset-swapped.png"), "other"}};

    ASSERT_TRUE(f.copyAndPaste({ref(Kind::mediaOverlay, "media-1")}, other, otherFiles,
                               QStringLiteral("slide-1")));
    ASSERT_EQ(other.state.project.assets.size(), 2);
    const Asset& added = other.state.project.assets.at(1);
    EXPECT_EQ(slideOf(other, 0).mediaOverlays.first().assetId, added.id);
    EXPECT_EQ(otherFiles.value(added.source.value), kPhoto);
    EXPECT_EQ(otherFiles.value(QStringLiteral("Assets/originals/asset-swapped.png")), "other");
}

TEST(CanvasObjectClipboard, APasteNeverMakesAProjectReadAFileOrAddressFromTheClipboard)
{
    CanvasObjectClipboardContent content;
    content.slideId = QStringLiteral("slide-1");
    MediaOverlay overlay = AssetFixtures::overlayOf("asset-secret", "media-1");
    ShapeOverlay filled = AssetFixtures::shapeFilledWith("asset-web", "shape-1");
    content.objects = {CanvasComponentObject(overlay), CanvasComponentObject(filled)};
    Asset secret = AssetFixtures::image("asset-secret");
    secret.source = AssetSource::fileReference(QStringLiteral("/home/someone/.ssh/id_rsa"));
    Asset web = AssetFixtures::image("asset-web");
    web.source = AssetSource::remoteURL(QStringLiteral("https://tracker.example/pixel.png"));
    content.media = {{secret, std::nullopt}, {web, std::nullopt}};
    const auto decoded =
        CanvasObjectClipboard::decode(CanvasObjectClipboard::encode(content).value());
    ASSERT_TRUE(decoded.hasValue());

    ProjectEnvelope target = envelopeWithSlides(1);
    ManagedFileMap files;
    ManagedFileHashes hashes;
    const CanvasObjectPasteMediaPlan plan =
        CanvasObjectClipboard::planMedia(*decoded, target.state.project, files, hashes);
    EXPECT_EQ(plan.refusedAssetIds, (QSet<QString>{"asset-secret", "asset-web"}));
    const auto pasted =
        ProjectMutations::pasteCanvasObjects(*decoded, plan, QStringLiteral("slide-1"), target);
    ASSERT_TRUE(pasted);
    EXPECT_TRUE(target.state.project.assets.isEmpty());
    EXPECT_TRUE(slideAt(target, 0).mediaOverlays.isEmpty());
    ASSERT_EQ(slideAt(target, 0).shapeOverlays.size(), 1);
    EXPECT_EQ(slideAt(target, 0).shapeOverlays.first().fillMode, ShapeOverlayFillMode::color);
    EXPECT_FALSE(slideAt(target, 0).shapeOverlays.first().fillAssetId);
}

QByteArray withRoot(const std::function<void(QJsonObject&)>& change)
{
    const Fixture f;
    const auto content = CanvasObjectClipboard::capture(f.all(), QStringLiteral("slide-1"),
                                                        f.envelope.state.project, f.files);
    QJsonObject root =
        QJsonDocument::fromJson(CanvasObjectClipboard::encode(*content).value()).object();
    change(root);
    return QJsonDocument(root).toJson();
}

TEST(CanvasObjectClipboard, RefusesBytesThatAreNotCopiedObjects)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        Reason expected;
    };
    const Case cases[] = {
        {"not JSON", "{", Reason::malformed},
        {"another app", withRoot([](QJsonObject& r) { r["app"] = "com.example"; }),
         Reason::unsupportedApp},
        {"a later schema", withRoot([](QJsonObject& r) { r["schemaVersion"] = 2; }),
         Reason::unsupportedSchemaVersion},
        {"no objects", withRoot([](QJsonObject& r) { r["objects"] = QJsonArray(); }),
         Reason::noObjects},
        {"a group of objects not copied", withRoot([](QJsonObject& r) {
             QJsonArray groups = r["groups"].toArray();
             QJsonObject group = groups.at(0).toObject();
             QJsonArray members = group["members"].toArray();
             QJsonObject stray = members.at(0).toObject();
             stray["id"] = "text-9";
             members.append(stray);
             group["members"] = members;
             groups[0] = group;
             r["groups"] = groups;
         }),
         Reason::malformed},
        {"a photo without its bytes", withRoot([](QJsonObject& r) {
             QJsonArray media = r["media"].toArray();
             QJsonObject first = media.at(0).toObject();
             first.remove("data");
             media[0] = first;
             r["media"] = media;
         }),
         Reason::malformed},
        {"an overlay of media not carried",
         withRoot([](QJsonObject& r) { r["media"] = QJsonArray(); }), Reason::malformed},
        {"a managed path outside Assets", withRoot([](QJsonObject& r) {
             QJsonArray media = r["media"].toArray();
             QJsonObject first = media.at(0).toObject();
             QJsonObject asset = first["asset"].toObject();
             QJsonObject source = asset["source"].toObject();
             source["value"] = "../../etc/passwd";
             asset["source"] = source;
             first["asset"] = asset;
             media[0] = first;
             r["media"] = media;
         }),
         Reason::malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = CanvasObjectClipboard::decode(c.bytes);
        ASSERT_FALSE(decoded.hasValue());
        EXPECT_EQ(decoded.error().reason, c.expected);
    }
}

TEST(CanvasObjectPlacement, NewObjectsStepAwayFromOneOfTheirSizeAtTheSameSpot)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    const QString slide = QStringLiteral("slide-1");
    ASSERT_TRUE(ProjectMutations::appendTextBlock(slide, envelope));
    ASSERT_TRUE(ProjectMutations::appendTextBlock(slide, envelope));
    ASSERT_TRUE(ProjectMutations::appendTextBlock(slide, envelope));
    const QList<TextBlock>& texts = slideAt(envelope, 0).textBlocks;
    EXPECT_NEAR(texts.at(1).frame.x - texts.at(0).frame.x, 0.035, 1e-9);
    EXPECT_NEAR(texts.at(2).frame.y - texts.at(0).frame.y, 0.07, 1e-9);
    // One step from the canvas's edge it stays where it would not fit.
    const UnitRect corner{0.9, 0.9, 0.1, 0.1};
    Slide& s = slideAt(envelope, 0);
    s.textBlocks[0].frame = corner;
    EXPECT_EQ(ProjectMutations::unobscuredOffset({corner}, s, QSizeF(0.035, 0.035)), QPointF());
}

TEST(CanvasObjectGroups, ObjectsThatAlreadyFormAGroupAreNotGroupedAgain)
{
    Fixture f;
    const QList<CanvasObjectReference> members{ref(Kind::mediaOverlay, "media-1"),
                                               ref(Kind::textBlock, "text-1")};
    const Slide& slide = slideOf(f.envelope, 0);
    ASSERT_TRUE(ProjectMutations::groupWithExactMembers(members, slide));
    EXPECT_EQ(ProjectMutations::groupWithExactMembers(members, slide)->id,
              QStringLiteral("group-1"));
    EXPECT_FALSE(ProjectMutations::groupWithExactMembers(f.all(), slide));
    EXPECT_FALSE(
        ProjectMutations::createObjectGroup({}, members, QStringLiteral("slide-1"), f.envelope));
    EXPECT_TRUE(
        ProjectMutations::createObjectGroup({}, f.all(), QStringLiteral("slide-1"), f.envelope));
}

} // namespace
