#include <cerrno>
#include <gtest/gtest.h>
#include <limits>
#include <stop_token>

#include "model/ProjectMutationsComponents.h"
#include "tests/model/ComponentFixtures.h"
#include "tests/model/EditingFixtures.h"

using namespace ProjectMutations;
using namespace ComponentFixtures;

namespace {

CanvasComponent withSource(CanvasComponent component)
{
    component.source = CanvasComponentSource{QStringLiteral("slide-9"), std::nullopt, std::nullopt};
    return component;
}

// component-1 "Logo" and component-2 "Badge".
ProjectEnvelope logoAndBadge()
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    envelope.state.project.componentLibrary.components = {
        withSource(textComponent("component-1", "Logo", "logo content")),
        withSource(textComponent("component-2", "Badge", "badge content"))};
    return envelope;
}

// X "logo" with new content, Y "Star" with Badge's content under other ids, Z "Star" new.
QList<CanvasComponent> incomingXYZ()
{
    CanvasComponent y =
        component("y", "Star", {CanvasComponentObject(textBlock("text-42", "badge content"))});
    y.source = CanvasComponentSource{};
    return {textComponent("x", "logo", "x content"), y, textComponent("z", "Star", "z content")};
}

QString signature(const CanvasComponent& component)
{
    return componentDuplicateSignature(component).value();
}

} // namespace

TEST(ProjectMutationsComponentImport, PoliciesSkipReplaceOrKeepBoth)
{
    struct Entry
    {
        const char* id;
        const char* name;
        const char* text;
    };
    struct Case
    {
        CanvasComponentImportConflictPolicy policy;
        CanvasComponentImportResult result;
        QList<Entry> library;
    };
    const Case cases[] = {
        {CanvasComponentImportConflictPolicy::skip,
         {{"component-3"}, 2, 0, 0},
         {{"component-1", "Logo", "logo content"},
          {"component-2", "Badge", "badge content"},
          {"component-3", "Star", "z content"}}},
        {CanvasComponentImportConflictPolicy::keepBoth,
         {{"component-3", "component-4", "component-5"}, 0, 0, 2},
         {{"component-1", "Logo", "logo content"},
          {"component-2", "Badge", "badge content"},
          {"component-3", "logo", "x content"},
          {"component-4", "Star Copy", "badge content"},
          {"component-5", "Star", "z content"}}},
        {CanvasComponentImportConflictPolicy::replace,
         {{"component-3"}, 0, 2, 0},
         {{"component-1", "Logo", "x content"},
          {"component-2", "Badge", "badge content"},
          {"component-3", "Star", "z content"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.policy).toStdString());
        ProjectEnvelope envelope = logoAndBadge();
        const auto result = importComponents(incomingXYZ(), c.policy, envelope);
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        EXPECT_EQ(*result, c.result);
        const QList<CanvasComponent>& library = envelope.state.project.componentLibrary.components;
        ASSERT_EQ(library.size(), c.library.size());
        for (qsizetype i = 0; i < library.size(); ++i) {
            SCOPED_TRACE(c.library[i].id);
            EXPECT_EQ(library[i].id, QString::fromUtf8(c.library[i].id));
            EXPECT_EQ(library[i].name, QString::fromUtf8(c.library[i].name));
            EXPECT_EQ(library[i].objects.first().textBlock()->text,
                      QString::fromUtf8(c.library[i].text));
        }
        // Imported and replaced components carry no source; untouched ones keep theirs.
        for (const CanvasComponent& component : library) {
            const bool untouched = c.policy != CanvasComponentImportConflictPolicy::replace &&
                                   (component.id == QLatin1String("component-1") ||
                                    component.id == QLatin1String("component-2"));
            EXPECT_EQ(component.source.has_value(), untouched) << component.id.toStdString();
        }
    }
}

// Components of one package never match each other, only what the library held before: two
// badges of equal content, or two of one name, both come in as new under every policy.
TEST(ProjectMutationsComponentImport, PackageComponentsNeverMatchEachOther)
{
    const QList<CanvasComponent> badges = {textComponent("a", "Lemon badge A", "lemon"),
                                           textComponent("b", "Lemon badge B", "lemon")};
    const QList<CanvasComponent> stars = {textComponent("s", "Star", "one"),
                                          textComponent("t", "Star", "two")};
    for (const auto policy :
         {CanvasComponentImportConflictPolicy::skip, CanvasComponentImportConflictPolicy::replace,
          CanvasComponentImportConflictPolicy::keepBoth}) {
        SCOPED_TRACE(rawValue(policy).toStdString());
        ProjectEnvelope envelope = envelopeWithSlides(1);
        const auto result = importComponents(badges + stars, policy, envelope);
        ASSERT_TRUE(result.hasValue());
        EXPECT_EQ(*result,
                  (CanvasComponentImportResult{
                      {"component-1", "component-2", "component-3", "component-4"}, 0, 0, 0}));
        QStringList names;
        for (const CanvasComponent& component : envelope.state.project.componentLibrary.components)
            names << component.name;
        // A name taken earlier in the same import is still not reused.
        EXPECT_EQ(names, (QStringList{"Lemon badge A", "Lemon badge B", "Star", "Star Copy"}));
    }

    // Under replace both match the saved component, and nothing is added.
    const CanvasComponent a = textComponent("a", "Hero", "same");
    const CanvasComponent b = textComponent("b", "Other", "same");
    ProjectEnvelope replace = envelopeWithSlides(1);
    importComponents({a}, CanvasComponentImportConflictPolicy::skip, replace);
    const auto replaced =
        importComponents({b, a}, CanvasComponentImportConflictPolicy::replace, replace);
    EXPECT_TRUE(replaced->importedIds.isEmpty());
    EXPECT_EQ(replaced->replacedDuplicateCount, 2);
    EXPECT_EQ(replace.state.project.componentLibrary.components.size(), 1);

    // Under keep both a content match with a saved component is named as a copy.
    const auto kept =
        importComponents({b, a}, CanvasComponentImportConflictPolicy::keepBoth, replace);
    EXPECT_EQ(kept->keptDuplicateCount, 2);
    EXPECT_EQ(replace.state.project.componentLibrary.components[1].name,
              QStringLiteral("Other Copy"));
    EXPECT_EQ(replace.state.project.componentLibrary.components[2].name,
              QStringLiteral("Hero Copy"));

    // An incoming name in capitals with blanks matches by name.
    ProjectEnvelope named = logoAndBadge();
    const auto byName = importComponents({textComponent("n", "  LOGO ", "fresh")},
                                         CanvasComponentImportConflictPolicy::skip, named);
    EXPECT_EQ(byName->skippedDuplicateCount, 1);
}

TEST(ProjectMutationsComponentImport, SignatureIgnoresIdentityButNotContent)
{
    TextBlock base = textBlock("text-1", "Hi");
    const CanvasComponent reference = component("c1", "A", {CanvasComponentObject(base)});

    struct Case
    {
        const char* name;
        void (*change)(TextBlock&);
        bool equal;
    };
    const Case cases[] = {
        {"object id", [](TextBlock& t) { t.id = QStringLiteral("text-99"); }, true},
        {"group id", [](TextBlock& t) { t.groupId = QStringLiteral("group-4"); }, true},
        {"z-index", [](TextBlock& t) { t.zIndex = 3; }, false},
        {"lock", [](TextBlock& t) { t.isLocked = true; }, false},
        {"frame", [](TextBlock& t) { t.frame.x += 0.01; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBlock changed = base;
        c.change(changed);
        const CanvasComponent other = component("c2", "B", {CanvasComponentObject(changed)});
        EXPECT_EQ(signature(other) == signature(reference), c.equal);
    }

    const CanvasComponentObject star(icon("icon-1", IconOverlayProvider::lucide, "star"));
    EXPECT_NE(signature(component("c", "A", {CanvasComponentObject(base), star})),
              signature(component("c", "A", {star, CanvasComponentObject(base)})));

    RichTextBlock overlapping;
    overlapping.id = QStringLiteral("rich-text-1");
    overlapping.text = QStringLiteral("Hello world");
    overlapping.runs = {RichTextRun{{0, 5}, RichTextRunStyle{.isItalic = true}},
                        RichTextRun{{3, 5}, RichTextRunStyle{.isItalic = true}}};
    RichTextBlock normalized = overlapping;
    normalized.runs = RichTextBlock::normalizedRuns(normalized.text, normalized.runs);
    ASSERT_NE(normalized.runs, overlapping.runs);
    EXPECT_EQ(signature(component("r", "R", {CanvasComponentObject(overlapping)})),
              signature(component("r", "R", {CanvasComponentObject(normalized)})));
}

TEST(ProjectMutationsComponentImport, AFailureChangesNothing)
{
    const CanvasComponent hero = component("h", "Hero", {CanvasComponentObject(media("media-1"))});
    struct Case
    {
        const char* name;
        QList<CanvasComponent> incoming;
        void (*prepare)(ProjectEnvelope&);
        QString description;
    };
    const Case cases[] = {
        {"empty",
         {},
         [](ProjectEnvelope&) {},
         "Component packages must contain at least one component."},
        {"media among others",
         {textComponent("t", "Plain"), hero},
         [](ProjectEnvelope&) {},
         "Some components use project media and cannot be saved as portable components: Hero."},
        // A library component JSON cannot carry fails the import before any incoming component
        // is applied, even ones that would have come first.
        {"library signature",
         {textComponent("t", "Plain"), textComponent("u", "Also plain", "other")},
         [](ProjectEnvelope& e) {
             TextBlock broken = textBlock("text-1", "x");
             broken.opacity = std::numeric_limits<double>::infinity();
             e.state.project.componentLibrary.components.append(
                 component("component-3", "Broken", {CanvasComponentObject(broken)}));
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = logoAndBadge();
        c.prepare(envelope);
        const ProjectEnvelope before = envelope;
        const auto result =
            importComponents(c.incoming, CanvasComponentImportConflictPolicy::keepBoth, envelope);
        ASSERT_FALSE(result.hasValue());
        if (!c.description.isEmpty())
            EXPECT_EQ(result.error().description(), c.description);
        else
            EXPECT_NE(result.error().jsonError(), nullptr);
        EXPECT_EQ(envelope, before);
    }
}

// Each new component is named and numbered as the one-at-a-time functions name it against the
// library as it grows: a copy number already taken is passed over, blanks are trimmed, a name
// taken earlier in the import is not reused.
TEST(ProjectMutationsComponentImport, NamesAndIdsAsTheLibraryGrows)
{
    ProjectEnvelope envelope = logoAndBadge();
    auto& library = envelope.state.project.componentLibrary;
    library.components.append(textComponent("component-7", "Logo Copy 3", "third"));
    const QString names[] = {"Logo", " Logo ", "Badge", "Star", "Star", "Logo Copy", "LOGO"};
    QList<CanvasComponent> incoming;
    for (int i = 0; i < 140; ++i)
        incoming.append(textComponent(QStringLiteral("in-%1").arg(i), names[i % 7],
                                      i % 5 == 0 ? "badge content" : QString::number(i)));

    CanvasComponentLibrary expected = library;
    for (const CanvasComponent& component : incoming) {
        const bool sameContent = component.objects == library.components[1].objects;
        const QString id = nextComponentId(idsOf(expected.components));
        const QString name = sameContent ? duplicateComponentName(component.name, expected)
                                         : uniqueImportedComponentName(component.name, expected);
        expected.components.append(CanvasComponent{id, name, component.objects, std::nullopt});
    }
    const auto result =
        importComponents(incoming, CanvasComponentImportConflictPolicy::keepBoth, envelope);
    ASSERT_TRUE(result.hasValue());
    // 80 by name (Logo, Badge in any case and blanks), 12 more by Badge's content.
    EXPECT_EQ(result->keptDuplicateCount, 92);
    ASSERT_EQ(library.components.size(), expected.components.size());
    for (qsizetype i = 0; i < expected.components.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(library.components[i].id, expected.components[i].id);
        EXPECT_EQ(library.components[i].name, expected.components[i].name);
    }
}

// A large package of one name goes through in one pass over the library, not one per
// component: 20,000 copies of a name end at the 20,000th copy name.
TEST(ProjectMutationsComponentImport, TwentyThousandOfOneNameComeInNumbered)
{
    constexpr int kCount = 20000;
    ProjectEnvelope envelope = logoAndBadge();
    QList<CanvasComponent> incoming;
    incoming.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        incoming.append(textComponent(QStringLiteral("in-%1").arg(i), "Logo", QString::number(i)));
    const auto result =
        importComponents(incoming, CanvasComponentImportConflictPolicy::keepBoth, envelope);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result->keptDuplicateCount, kCount);
    const auto& components = envelope.state.project.componentLibrary.components;
    ASSERT_EQ(components.size(), kCount + 2);
    EXPECT_EQ(components[2].name, "Logo Copy");
    EXPECT_EQ(components[3].name, "Logo Copy 2");
    EXPECT_EQ(components.last().name, QStringLiteral("Logo Copy %1").arg(kCount));
    EXPECT_EQ(components.last().id, QStringLiteral("component-%1").arg(kCount + 2));
}

// A stopped import changes nothing and says it was stopped, whatever its size.
TEST(ProjectMutationsComponentImport, AStopRequestEndsItWithNothingChanged)
{
    QList<CanvasComponent> incoming;
    for (int i = 0; i < 500; ++i)
        incoming.append(textComponent(QStringLiteral("in-%1").arg(i), QStringLiteral("C%1").arg(i),
                                      QString::number(i)));
    std::stop_source stop;
    stop.request_stop();
    ProjectEnvelope envelope = logoAndBadge();
    const ProjectEnvelope before = envelope;
    const auto result = importComponents(incoming, CanvasComponentImportConflictPolicy::keepBoth,
                                         envelope, stop.get_token());
    ASSERT_FALSE(result.hasValue());
    ASSERT_NE(result.error().fileError(), nullptr);
    EXPECT_EQ(result.error().fileError()->systemError, ECANCELED);
    EXPECT_EQ(envelope, before);
}
