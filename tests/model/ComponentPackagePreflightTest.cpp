#include "model/ComponentPackagePreflight.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "tests/model/ComponentFixtures.h"
#include "tests/model/EditingFixtures.h"

using namespace ComponentFixtures;

namespace {

TextBlock fontText(const QString& id, const std::optional<QString>& font)
{
    TextBlock block = textBlock(id, id);
    block.style.fontName = font;
    return block;
}

QByteArray packageJson(const QList<CanvasComponent>& components,
                       const std::function<void(QJsonObject&)>& change = {})
{
    QJsonObject object;
    object["components"] = encodeJson(components);
    if (change)
        change(object);
    return QJsonDocument(object).toJson();
}

ComponentDependencyEnvironment environment(QSet<QString> fonts = {"inter"})
{
    return {fonts,
            {IconOverlayProvider::lucide, IconOverlayProvider::heroicons,
             IconOverlayProvider::emoji, IconOverlayProvider::sfSymbols,
             IconOverlayProvider::phosphorIcons},
            [](IconOverlayProvider, const QString& symbol) { return symbol != "rocket"; }};
}

ProjectEnvelope projectWithLogo()
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    envelope.state.project.componentLibrary.components = {textComponent("component-1", "logo")};
    return envelope;
}

} // namespace

TEST(ComponentPackagePreflight, ReadsLenientlyAndListsWhatThePackageNeeds)
{
    const CanvasComponent fonts =
        component("a", "Fonts",
                  {CanvasComponentObject(fontText("t1", QStringLiteral(" Inter"))),
                   CanvasComponentObject(fontText("t2", QStringLiteral("Inter"))),
                   CanvasComponentObject(fontText("t3", QStringLiteral("INTER"))),
                   CanvasComponentObject(fontText("t4", QStringLiteral("Brand Sans"))),
                   CanvasComponentObject(fontText("t5", QStringLiteral("  ")))});
    const CanvasComponent icons =
        component("b", "Logo ",
                  {CanvasComponentObject(icon("i1", IconOverlayProvider::materialSymbols, "home")),
                   CanvasComponentObject(icon("i2", IconOverlayProvider::lucide, "rocket")),
                   CanvasComponentObject(icon("i3", IconOverlayProvider::lucide, "rocket")),
                   CanvasComponentObject(icon("i4", IconOverlayProvider::heroicons, "rocket"))});

    const auto preflight = ComponentPackagePreflight::make(packageJson({fonts, icons}),
                                                           projectWithLogo(), environment());
    ASSERT_TRUE(preflight.hasValue());
    const ComponentPackagePreflight& p = preflight.value();
    EXPECT_EQ(p.packageComponentCount, 2);
    EXPECT_EQ(p.manifest, CanvasComponentPackageManifest::make({fonts, icons}));
    EXPECT_EQ(p.requiredFonts.size(), 3);
    EXPECT_EQ(p.requiredFonts.at(0), "Brand Sans");
    EXPECT_EQ(p.missingFonts, QStringList{"Brand Sans"});
    EXPECT_EQ(
        p.requiredIconProviders,
        (QList<IconOverlayProvider>{IconOverlayProvider::heroicons, IconOverlayProvider::lucide,
                                    IconOverlayProvider::materialSymbols}));
    EXPECT_EQ(p.unavailableIconProviders,
              QList<IconOverlayProvider>{IconOverlayProvider::materialSymbols});
    EXPECT_EQ(p.missingIcons, (QList<ComponentPackagePreflight::IconReference>{
                                  {IconOverlayProvider::heroicons, "rocket"},
                                  {IconOverlayProvider::lucide, "rocket"}}));
    EXPECT_EQ(p.conflictingComponentNames, QStringList{"Logo"});
    EXPECT_TRUE(p.blockingMessages.isEmpty());
    EXPECT_EQ(p.importResult.importedCount(), 1);
    EXPECT_EQ(p.importResult.skippedDuplicateCount, 1);
}

// The review's "Already saved" counts only matches with the project library, never two equal
// components of the package itself.
TEST(ComponentPackagePreflight, EqualPackageComponentsAreNotAlreadySaved)
{
    const auto preflight =
        ComponentPackagePreflight::make(packageJson({textComponent("a", "Lemon badge A", "lemon"),
                                                     textComponent("b", "Lemon badge B", "lemon")}),
                                        envelopeWithSlides(1), environment());
    ASSERT_TRUE(preflight.hasValue());
    EXPECT_EQ(preflight->importResult.importedCount(), 2);
    EXPECT_EQ(preflight->importResult.skippedDuplicateCount, 0);
    EXPECT_TRUE(preflight->conflictingComponentNames.isEmpty());
}

TEST(ComponentPackagePreflight, BlockingFindingsAndReadFailures)
{
    const CanvasComponent plain = textComponent("a", "Plain");
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList blocking;
        QStringList media;
        qint64 imported;
    };
    const Case cases[] = {
        {"schema 2 still tried",
         packageJson({plain}, [](QJsonObject& o) { o["schemaVersion"] = 2; }),
         {"Unsupported component package schema version: 2."},
         {},
         1},
        {"other app",
         packageJson({plain}, [](QJsonObject& o) { o["appIdentifier"] = "com.other"; }),
         {"This file is not a Brelvo component package."},
         {},
         1},
        {"empty",
         packageJson({}),
         {"Component packages must contain at least one component.",
          "Component packages must contain at least one component."},
         {},
         0},
        {"media with a blank name",
         packageJson({component("m", "  ", {CanvasComponentObject(media("media-1"))})}),
         {},
         {"Untitled Component"},
         0},
        {"null keys count as absent",
         packageJson({plain},
                     [](QJsonObject& o) {
                         o["appIdentifier"] = QJsonValue::Null;
                         o["manifest"] = QJsonValue::Null;
                     }),
         {},
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto preflight =
            ComponentPackagePreflight::make(c.bytes, envelopeWithSlides(1), environment());
        ASSERT_TRUE(preflight.hasValue());
        EXPECT_EQ(preflight.value().blockingMessages, c.blocking);
        EXPECT_EQ(preflight.value().mediaDependentComponents, c.media);
        EXPECT_EQ(preflight.value().importResult.importedCount(), c.imported);
    }

    const QByteArray unreadable[] = {
        "not json", "[1, 2]", "{}",
        packageJson({plain}, [](QJsonObject& o) { o["schemaVersion"] = "one"; }),
        packageJson({plain}, [](QJsonObject& o) { o["manifest"] = QJsonObject{}; })};
    for (const QByteArray& bytes : unreadable) {
        SCOPED_TRACE(bytes.left(60).toStdString());
        EXPECT_FALSE(ComponentPackagePreflight::make(bytes, envelopeWithSlides(1), environment())
                         .hasValue());
    }
}

// The one read an import makes decides as the preflight and the decoding of the same bytes did,
// failing or not, with the same errors, while taking the package's JSON apart as it goes.
TEST(ComponentPackagePreflight, OneReadGivesThePreflightAndTheDecodedComponents)
{
    const CanvasComponent plain = textComponent("a", "Plain");
    const CanvasComponent logo = textComponent("b", " logo ");
    QJsonObject brokenObject;
    brokenObject["id"] = "c";
    brokenObject["name"] = "Broken";
    brokenObject["objects"] = "not a list";
    const QByteArray packages[] = {
        packageJson({plain, logo}),
        packageJson({plain, logo}, [](QJsonObject& o) { o["appIdentifier"] = "com.other"; }),
        packageJson({plain}, [](QJsonObject& o) { o["schemaVersion"] = 2; }),
        packageJson({plain, plain}),
        packageJson({}),
        packageJson({component("m", "Hero", {CanvasComponentObject(media("media-1"))})}),
        packageJson({plain},
                    [&](QJsonObject& o) {
                        QJsonArray components = o["components"].toArray();
                        components.append(brokenObject);
                        o["components"] = components;
                    }),
        packageJson({plain}, [](QJsonObject& o) { o["components"] = "none"; }),
        packageJson({plain}, [](QJsonObject& o) { o["manifest"] = QJsonObject{}; }),
        "not json",
        "[1, 2]",
        "{}",
    };
    for (const QByteArray& bytes : packages) {
        SCOPED_TRACE(bytes.left(80).toStdString());
        const auto preflight =
            ComponentPackagePreflight::make(bytes, projectWithLogo(), environment());
        const auto decoded = CanvasComponentPackageCodec::decode(bytes);
        const auto read = ComponentPackagePreflight::read(bytes, projectWithLogo(), environment());
        ASSERT_EQ(read.hasValue(), preflight.hasValue());
        if (!read.hasValue()) {
            EXPECT_EQ(read.error(), preflight.error());
            continue;
        }
        EXPECT_EQ(read.value().preflight, preflight.value());
        if (decoded.hasValue()) {
            EXPECT_EQ(read.value().packageError, std::nullopt);
            EXPECT_EQ(read.value().components, decoded.value().components);
        } else {
            EXPECT_EQ(read.value().packageError, decoded.error());
            EXPECT_TRUE(read.value().components.isEmpty());
        }
    }
}

// A read that was asked to stop ends as a cancelled read, whether it was stopped before it
// began or while it was decoding.
TEST(ComponentPackagePreflight, AStoppedReadEndsAsCancelled)
{
    QList<CanvasComponent> many;
    for (int i = 0; i < 50; ++i)
        many.append(textComponent(QStringLiteral("c%1").arg(i), QStringLiteral("Card %1").arg(i)));
    const QByteArray bytes = packageJson(many);
    std::stop_source stopped;
    stopped.request_stop();
    const auto read = ComponentPackagePreflight::read(bytes, projectWithLogo(), environment(),
                                                      stopped.get_token());
    ASSERT_FALSE(read.hasValue());
    EXPECT_EQ(read.error(), ComponentPackagePreflight::cancelledRead());

    // Stopped at the first icon looked up: nothing more is looked up.
    std::stop_source stop;
    int lookUps = 0;
    ComponentDependencyEnvironment looking = environment();
    looking.iconExists = [&](IconOverlayProvider, const QString&) {
        ++lookUps;
        stop.request_stop();
        return true;
    };
    QList<CanvasComponent> icons;
    for (int i = 0; i < 20; ++i) {
        icons.append(component(
            QStringLiteral("c%1").arg(i), QStringLiteral("Badge %1").arg(i),
            {CanvasComponentObject(icon(QStringLiteral("i%1").arg(i), IconOverlayProvider::lucide,
                                        QStringLiteral("star-%1").arg(i)))}));
    }
    const auto looked = ComponentPackagePreflight::read(packageJson(icons), projectWithLogo(),
                                                        looking, stop.get_token());
    ASSERT_FALSE(looked.hasValue());
    EXPECT_EQ(looked.error(), ComponentPackagePreflight::cancelledRead());
    EXPECT_EQ(lookUps, 1);
}

TEST(ComponentPackagePreflight, FontMappingRewritesOnlyMappedNames)
{
    RichTextBlock rich;
    rich.id = "r1";
    rich.text = "Hello";
    rich.baseStyle.fontName = std::nullopt;
    rich.runs = {RichTextRun{RichTextRange{0, 2}, RichTextRunStyle{.fontName = " Brand Sans"}}};
    CanvasComponentPackage package;
    package.components = {component("a", "A",
                                    {CanvasComponentObject(fontText("t1", "Brand Sans")),
                                     CanvasComponentObject(fontText("t2", "Other")),
                                     CanvasComponentObject(fontText("t3", std::nullopt)),
                                     CanvasComponentObject(rich)})};

    EXPECT_EQ(ComponentPackagePreflight::components(package, {}), package.components);
    const auto mapped = ComponentPackagePreflight::components(
        package, {{"Brand Sans", "DejaVu Sans"}, {"Other", "  "}});
    const auto& objects = mapped.at(0).objects;
    EXPECT_EQ(objects.at(0).textBlock()->style.fontName, "DejaVu Sans");
    EXPECT_EQ(objects.at(1).textBlock()->style.fontName, "Other");
    EXPECT_EQ(objects.at(2).textBlock()->style.fontName, std::nullopt);
    EXPECT_EQ(objects.at(3).richTextBlock()->baseStyle.fontName, std::nullopt);
    EXPECT_EQ(objects.at(3).richTextBlock()->runs.at(0).style.fontName, "DejaVu Sans");
}

TEST(ComponentNameOrder, IsCaseInsensitiveAndKeepsFirstOccurrenceOrder)
{
    QStringList names{"Bodoni", "avenir", "Inter", "inter", "Avenir Next"};
    ComponentNameOrder::sort(names);
    EXPECT_EQ(names, (QStringList{"avenir", "Avenir Next", "Bodoni", "Inter", "inter"}));
}
