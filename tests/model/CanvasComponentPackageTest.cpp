#include "model/CanvasComponentPackage.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

#include "tests/model/ComponentFixtures.h"

using namespace ComponentFixtures;

namespace {

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

QJsonObject packageObject(const QList<CanvasComponent>& components)
{
    QJsonObject object;
    object.insert(QStringLiteral("components"), encodeJson(components));
    return object;
}

CanvasComponent richComponent()
{
    RichTextBlock rich;
    rich.id = QStringLiteral("rich-text-1");
    rich.text = QStringLiteral("Bold move");
    rich.baseStyle.fontName = QStringLiteral("Lora");
    rich.runs = {RichTextRun{{0, 4}, RichTextRunStyle{.fontName = QStringLiteral("Inter")}}};
    return component(QStringLiteral("component-2"), QStringLiteral("Rich"),
                     {CanvasComponentObject(rich), CanvasComponentObject(shape("shape-1")),
                      CanvasComponentObject(icon("icon-1", IconOverlayProvider::lucide, "star"))});
}

} // namespace

TEST(CanvasComponentPackage, RoundTripsThroughTheCodecAndAFile)
{
    CanvasComponent text = textComponent("component-1", "Title");
    text.source = CanvasComponentSource{QStringLiteral("slide-1"), QStringLiteral("group-1"),
                                        QStringLiteral(" Title ")};
    const auto package = CanvasComponentPackage::make({text, richComponent()});
    ASSERT_TRUE(package.hasValue()) << package.error().description().toStdString();
    EXPECT_EQ(package->manifest.componentCount, 2);

    const auto bytes = CanvasComponentPackageCodec::encode(*package);
    ASSERT_TRUE(bytes.hasValue());
    const auto decoded = CanvasComponentPackageCodec::decode(*bytes);
    ASSERT_TRUE(decoded.hasValue()) << decoded.error().description().toStdString();
    EXPECT_EQ(*decoded, *package);

    const QTemporaryDir dir;
    const QString path = dir.filePath("Kit.brelvokit");
    ASSERT_TRUE(CanvasComponentPackageCodec::writeFile(*package, path).hasValue());
    const auto read = CanvasComponentPackageCodec::readFile(path);
    ASSERT_TRUE(read.hasValue()) << read.error().description().toStdString();
    EXPECT_EQ(*read, *package);
}

TEST(CanvasComponentPackage, ReadsLenientlyAndKeepsAPresentManifest)
{
    const auto minimal =
        CanvasComponentPackageCodec::decode(json(packageObject({textComponent("a", "A")})));
    ASSERT_TRUE(minimal.hasValue());
    EXPECT_EQ(minimal->appIdentifier, QStringLiteral("com.brelvo.components"));
    EXPECT_EQ(minimal->schemaVersion, 1);
    EXPECT_EQ(minimal->manifest, CanvasComponentPackageManifest::make({textComponent("a", "A")}));

    const QList<CanvasComponent> two = {textComponent("a", "A"), textComponent("b", "B")};
    CanvasComponentPackageManifest stated = CanvasComponentPackageManifest::make(two);
    stated.componentCount = 5;
    QJsonObject object = packageObject(two);
    object.insert(QStringLiteral("manifest"), encodeJson(stated));
    object.insert(QStringLiteral("schemaVersion"), QJsonValue::Null);
    const auto withManifest = CanvasComponentPackageCodec::decode(json(object));
    ASSERT_TRUE(withManifest.hasValue());
    EXPECT_EQ(withManifest->manifest.componentCount, 5);
    EXPECT_EQ(withManifest->schemaVersion, 1);
}

TEST(CanvasComponentPackage, ValidationReportsEachFailureWithItsText)
{
    struct Case
    {
        const char* name;
        void (*build)(CanvasComponentPackage&);
        QString description;
    };
    const Case cases[] = {
        {"schema", [](CanvasComponentPackage& p) { p.schemaVersion = 2; },
         "Unsupported component package schema version: 2."},
        {"app letter case",
         [](CanvasComponentPackage& p) { p.appIdentifier = "com.Brelvo.components"; },
         "This file is not a Brelvo component package."},
        {"empty", [](CanvasComponentPackage& p) { p.components.clear(); },
         "Component packages must contain at least one component."},
        {"duplicate ids",
         [](CanvasComponentPackage& p) {
             p.components = {textComponent("a", "1"), textComponent("b", "2"),
                             textComponent("a", "3"), textComponent("b", "4"),
                             textComponent("a", "5")};
         },
         "Component package contains duplicate component ids: a, b."},
        {"blank name",
         [](CanvasComponentPackage& p) { p.components.append(textComponent("b", "   ")); },
         "Invalid component package value at components[1].name: component name must not be "
         "empty."},
        {"no objects", [](CanvasComponentPackage& p) { p.components[0].objects.clear(); },
         "Invalid component package value at components[0].objects: components require at least "
         "one object."},
        {"repeated reference",
         [](CanvasComponentPackage& p) {
             p.components[0].objects.append(p.components[0].objects[0]);
         },
         "Invalid component package value at components[0].objects: component object ids must "
         "be unique."},
        {"media",
         [](CanvasComponentPackage& p) {
             p.components = {component("h", " Hero ", {CanvasComponentObject(media("media-1"))}),
                             textComponent("t", "Plain"),
                             component("l", "Logo", {CanvasComponentObject(media("media-1"))})};
         },
         "Some components use project media and cannot be saved as portable components: Hero, "
         "Logo."},
        {"structure wins over media",
         [](CanvasComponentPackage& p) {
             p.components = {component("h", "Hero", {CanvasComponentObject(media("media-1"))}),
                             textComponent("e", "")};
         },
         "Invalid component package value at components[1].name: component name must not be "
         "empty."},
        {"object values",
         [](CanvasComponentPackage& p) {
             p.components = {
                 component("i", "Icon",
                           {CanvasComponentObject(icon("icon-1", IconOverlayProvider::lucide,
                                                       QStringLiteral("  ")))})};
         },
         "Invalid project value at components.components[0].objects[0].iconOverlay.symbolName: "
         "symbol name must not be empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasComponentPackage package;
        package.components = {textComponent("a", "A")};
        c.build(package);
        const auto verdict = package.validateForPortableTransfer();
        ASSERT_FALSE(verdict.hasValue());
        EXPECT_EQ(verdict.error().description(), c.description);
        // Decoding the same package fails the same way.
        const auto decoded = CanvasComponentPackageCodec::decode(
            CanvasComponentPackageCodec::encode(package).value());
        ASSERT_FALSE(decoded.hasValue());
        EXPECT_EQ(decoded.error(), verdict.error());
    }

    const auto mediaPackage = CanvasComponentPackage::make(
        {component("h", "Hero", {CanvasComponentObject(media("media-1"))})});
    ASSERT_FALSE(mediaPackage.hasValue());
    EXPECT_TRUE(mediaPackage.error().failureReason().has_value());
    EXPECT_TRUE(mediaPackage.error().recoverySuggestion().has_value());

    // The same id under two kinds names two objects.
    CanvasComponentPackage mixed;
    mixed.components = {component(
        "m", "Mixed",
        {CanvasComponentObject(textBlock("x", "Hi")), CanvasComponentObject(shape("x"))})};
    EXPECT_TRUE(mixed.validateForPortableTransfer().hasValue());
}

TEST(CanvasComponentPackage, MalformedJsonFailsBeforeValidation)
{
    QJsonObject manifestMissingKey = packageObject({textComponent("a", "A")});
    QJsonObject manifest =
        encodeJson(CanvasComponentPackageManifest::make({textComponent("a", "A")})).toObject();
    manifest.remove(QStringLiteral("iconReferences"));
    manifestMissingKey.insert(QStringLiteral("manifest"), manifest);

    QJsonObject unknownProvider = packageObject({textComponent("a", "A")});
    manifest =
        encodeJson(CanvasComponentPackageManifest::make({textComponent("a", "A")})).toObject();
    manifest.insert(QStringLiteral("iconProviders"), QJsonArray{QStringLiteral("clipart")});
    unknownProvider.insert(QStringLiteral("manifest"), manifest);

    const QByteArray cases[] = {
        "{\"appIdentifier\": \"com.brelvo.components\"}",
        "{\"components\": [{\"id\": \"a\", \"name\": \"A\"}]}",
        "{\"components\": [{\"id\": \"a\", \"name\": \"A\", \"objects\": [{\"kind\": "
        "\"textBlock\", \"shapeOverlay\": {\"id\": \"s\"}}]}]}",
        json(manifestMissingKey),
        json(unknownProvider),
        "not json",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.left(80).toStdString());
        const auto decoded = CanvasComponentPackageCodec::decode(bytes);
        ASSERT_FALSE(decoded.hasValue());
        EXPECT_NE(decoded.error().jsonError(), nullptr);
        // The user reads that it is damaged, not the parser's words.
        EXPECT_EQ(decoded.error().description(),
                  "This component package is damaged and cannot be read.");
    }
}

TEST(CanvasComponentPackage, AnotherProgramsFileIsNotTakenForADamagedPackage)
{
    QJsonObject other = packageObject({textComponent("a", "A")});
    other.insert(QStringLiteral("appIdentifier"), QStringLiteral("org.example.shapes"));
    const QByteArray cases[] = {
        "[1, 2]",
        "{\"version\": 3, \"layers\": []}",
        json(other),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.left(80).toStdString());
        const auto decoded = CanvasComponentPackageCodec::decode(bytes);
        ASSERT_FALSE(decoded.hasValue());
        EXPECT_EQ(decoded.error().description(), "This file is not a Brelvo component package.");
    }
    // Cut off part way, a package of ours is damaged.
    const QByteArray whole = json(packageObject({textComponent("a", "A")}));
    const auto cut = CanvasComponentPackageCodec::decode(whole.left(whole.size() / 2));
    ASSERT_FALSE(cut.hasValue());
    EXPECT_EQ(cut.error().description(), "This component package is damaged and cannot be read.");
    EXPECT_TRUE(cut.error().recoverySuggestion().has_value());
}

TEST(CanvasComponentPackage, ManifestCollectsFontsAndIcons)
{
    TextBlock padded = textBlock("text-1", "a");
    padded.style.fontName = QStringLiteral("  Inter \n");
    TextBlock lower = textBlock("text-2", "b");
    lower.style.fontName = QStringLiteral("inter");
    TextBlock exact = textBlock("text-3", "c");
    exact.style.fontName = QStringLiteral("Inter");
    TextBlock empty = textBlock("text-4", "d");
    empty.style.fontName = QString();
    const CanvasComponent texts =
        component("t", "Texts",
                  {CanvasComponentObject(padded), CanvasComponentObject(lower),
                   CanvasComponentObject(exact), CanvasComponentObject(empty)});
    const CanvasComponent icons =
        component("i", "Icons",
                  {CanvasComponentObject(icon("icon-1", IconOverlayProvider::sfSymbols, "star")),
                   CanvasComponentObject(icon("icon-2", IconOverlayProvider::lucide, "star")),
                   CanvasComponentObject(icon("icon-3", IconOverlayProvider::emoji, "")),
                   CanvasComponentObject(icon("icon-4", IconOverlayProvider::lucide, "star")),
                   CanvasComponentObject(icon("icon-5", IconOverlayProvider::heroicons, "bolt"))});

    const auto manifest = CanvasComponentPackageManifest::make({texts, icons, richComponent()});
    EXPECT_EQ(manifest.componentCount, 3);
    QStringList fonts = manifest.requiredFonts;
    ASSERT_EQ(fonts.size(), 3);
    EXPECT_EQ(fonts.last(), QStringLiteral("Lora"));
    fonts.removeLast();
    fonts.sort();
    EXPECT_EQ(fonts, (QStringList{"Inter", "inter"}));
    EXPECT_EQ(manifest.iconReferences, (QList<CanvasComponentPackageIconReference>{
                                           {IconOverlayProvider::heroicons, "bolt"},
                                           {IconOverlayProvider::lucide, "star"},
                                           {IconOverlayProvider::sfSymbols, "star"}}));
    EXPECT_EQ(manifest.iconProviders, (QList<IconOverlayProvider>{IconOverlayProvider::heroicons,
                                                                  IconOverlayProvider::lucide,
                                                                  IconOverlayProvider::sfSymbols}));
    EXPECT_FALSE(manifest.containsMediaDependentComponents);
    EXPECT_TRUE(CanvasComponentPackageManifest::make(
                    {component("m", "M", {CanvasComponentObject(media("media-1"))})})
                    .containsMediaDependentComponents);
    EXPECT_EQ(CanvasComponentPackageManifest::make({}).componentCount, 0);
}

TEST(CanvasComponentPackage, EncodingRefusesNonFiniteNumbers)
{
    CanvasComponentPackage package;
    TextBlock block = textBlock("text-1", "x");
    block.opacity = std::numeric_limits<double>::quiet_NaN();
    package.components = {component("a", "A", {CanvasComponentObject(block)})};
    const auto bytes = CanvasComponentPackageCodec::encode(package);
    ASSERT_FALSE(bytes.hasValue());
    ASSERT_NE(bytes.error().jsonError(), nullptr);
    EXPECT_EQ(bytes.error().jsonError()->codingPath,
              QStringLiteral("components[0].objects[0].textBlock.opacity"));
}

TEST(CanvasComponentPackage, ReadsOnlyRegularFilesWithinTheLimit)
{
    using Reason = CanvasComponentPackageFileError::Reason;
    const QTemporaryDir dir;
    const QString real = dir.filePath("real.brelvokit");
    ASSERT_TRUE(CanvasComponentPackageCodec::writeFile(
                    CanvasComponentPackage::make({textComponent("a", "A")}).value(), real)
                    .hasValue());
    const QString link = dir.filePath("link.brelvokit");
    ASSERT_TRUE(QFile::link(real, link));
    const QString huge = dir.filePath("huge.brelvokit");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(CanvasComponentPackageCodec::kMaxPackageFileBytes + 1));
    }
    const QString fifo = dir.filePath("fifo.brelvokit");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto linkTo = [&](const QString& target, const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };

    const struct
    {
        QString path;
        Reason reason;
    } cases[] = {
        {dir.path(), Reason::notRegularFile},
        {fifo, Reason::notRegularFile},
        {huge, Reason::fileTooLarge},
        {dir.filePath("missing.brelvokit"), Reason::notFound},
        {QStringLiteral("relative.brelvokit"), Reason::notFound},
        // A link is refused for what it leads to.
        {linkTo(dir.path(), "folder-link.brelvokit"), Reason::notRegularFile},
        {linkTo(fifo, "fifo-link.brelvokit"), Reason::notRegularFile},
        {linkTo(QStringLiteral("/dev/null"), "device-link.brelvokit"), Reason::notRegularFile},
        {linkTo(huge, "huge-link.brelvokit"), Reason::fileTooLarge},
        {linkTo(dir.filePath("gone.brelvokit"), "dangling-link.brelvokit"), Reason::notFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto read = CanvasComponentPackageCodec::readFile(c.path);
        ASSERT_FALSE(read.hasValue());
        ASSERT_NE(read.error().fileError(), nullptr);
        EXPECT_EQ(read.error().fileError()->reason, c.reason);
    }
    EXPECT_TRUE(CanvasComponentPackageCodec::readFile(real).hasValue());
    // A package the user picked through a link opens; a file kept for the application does not.
    const auto linked = CanvasComponentPackageCodec::readFile(link);
    ASSERT_TRUE(linked.hasValue()) << linked.error().description().toStdString();
    EXPECT_EQ(linked->components.size(), 1);
    const auto refused = CanvasComponentPackageCodec::readFile(
        link, CanvasComponentPackageCodec::FinalLink::refused);
    ASSERT_FALSE(refused.hasValue());
    ASSERT_NE(refused.error().fileError(), nullptr);
    EXPECT_EQ(refused.error().fileError()->reason, Reason::notRegularFile);
}
