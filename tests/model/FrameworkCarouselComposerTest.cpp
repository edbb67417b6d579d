#include "model/FrameworkCarouselComposer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "EditingFixtures.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/ProjectMutations.h"
#include "model/UndoManager.h"

namespace PM = ProjectMutations;

namespace {

const CarouselFramework& hookValueCTA()
{
    return CarouselFramework::catalog().first();
}

const CarouselFramework& sixTemplates()
{
    return CarouselFramework::catalog()[1];
}

// One template per role, in role order, with the first framework's palette.
CarouselFramework everyRole()
{
    CarouselFramework framework = hookValueCTA();
    framework.templates.clear();
    for (SlideRole role : allSlideRoles())
        framework.templates.append({role, displayName(role) + QStringLiteral(" Slide"),
                                    QStringLiteral("Caption for ") + displayName(role) + '.'});
    return framework;
}

const CarouselFrameworkBrief kBrief{
    "pricing pages", "founders", "grow the list", "Book a call", "pilot users booked 12 calls",
    "Direct"};

QStringList slideIds(const ProjectEnvelope& envelope)
{
    QStringList ids;
    for (const Slide& slide : envelope.state.project.slides)
        ids << slide.id;
    return ids;
}

QStringList titles(const ProjectEnvelope& envelope)
{
    QStringList result;
    for (const Slide& slide : envelope.state.project.slides)
        result << slide.title;
    return result;
}

} // namespace

// The whole table of looks for a fixed brief, one slide per role. Regenerate with
// BRELVO_UPDATE_GOLDEN=1 after a deliberate change, and review the diff.
TEST(FrameworkCarouselComposer, GeneratedSlidesMatchTheGoldenFile)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Golden"));
    PM::appendSlides(everyRole(), std::nullopt, true, kBrief, envelope);
    QJsonArray slides;
    for (const Slide& slide : envelope.state.project.slides)
        slides.append(JsonCodec<Slide>::encode(slide));
    const QByteArray actual = QJsonDocument(slides).toJson(QJsonDocument::Indented);

    const QString path = QStringLiteral(BRELVO_MODEL_TEST_DATA "/framework-slides-golden.json");
    if (qEnvironmentVariableIsSet("BRELVO_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual);
    }
    QFile golden(path);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(golden.readAll()), QJsonDocument::fromJson(actual));
}

TEST(FrameworkCarouselComposer, ReplacesTheUntouchedFirstSlideOfANewProject)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("New"));
    envelope.state.selectedSlideId = QStringLiteral("slide-1");
    const QList<QString> ids =
        PM::appendSlides(hookValueCTA(), envelope.state.selectedSlideId, true, {}, envelope);
    EXPECT_EQ(ids, QList<QString>({"slide-1", "slide-2", "slide-3", "slide-4", "slide-5"}));
    EXPECT_EQ(slideIds(envelope), ids);
    EXPECT_EQ(titles(envelope),
              QStringList({"Hook", "Key Idea", "Example", "How To Apply It", "Next Step"}));
    EXPECT_EQ(envelope.state.selectedSlideId, "slide-1");
    for (const Slide& slide : envelope.state.project.slides)
        EXPECT_FALSE(slide.caption.has_value());
}

struct PlacementCase
{
    const char* name;
    void (*prepare)(ProjectEnvelope&);
    std::optional<QString> after;
    bool replacing;
    QStringList expectedIds;
};

TEST(FrameworkCarouselComposer, InsertionPointAndIdAllocation)
{
    const PlacementCase cases[] = {
        {"edited first slide is kept",
         [](ProjectEnvelope& e) { slideAt(e, 0).title = QStringLiteral("Mine"); },
         "slide-1",
         true,
         {"slide-1", "slide-2", "slide-3", "slide-4", "slide-5", "slide-6", "slide-7"}},
        {"a role counts as an edit",
         [](ProjectEnvelope& e) { slideAt(e, 0).role = SlideRole::cta; },
         std::nullopt,
         true,
         {"slide-1", "slide-2", "slide-3", "slide-4", "slide-5", "slide-6", "slide-7"}},
        {"after names another slide: no replacement, appended",
         [](ProjectEnvelope&) {},
         "slide-9",
         true,
         {"slide-1", "slide-2", "slide-3", "slide-4", "slide-5", "slide-6", "slide-7"}},
        {"replacement not allowed",
         [](ProjectEnvelope&) {},
         "slide-1",
         false,
         {"slide-1", "slide-2", "slide-3", "slide-4", "slide-5", "slide-6", "slide-7"}},
        {"ids with gaps, inserted after the selection",
         [](ProjectEnvelope& e) {
             e.state.project.slides = {PM::newSlide("slide-1", "A"), PM::newSlide("slide-2", "B"),
                                       PM::newSlide("slide-5", "C")};
         },
         "slide-2",
         true,
         {"slide-1", "slide-2", "slide-4", "slide-6", "slide-7", "slide-8", "slide-9", "slide-10",
          "slide-5"}},
        {"no after id appends",
         [](ProjectEnvelope& e) {
             e.state.project.slides = {PM::newSlide("slide-1", "A"), PM::newSlide("slide-2", "B")};
         },
         std::nullopt,
         true,
         {"slide-1", "slide-2", "slide-3", "slide-4", "slide-5", "slide-6", "slide-7", "slide-8"}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("P"));
        c.prepare(envelope);
        const qsizetype before = envelope.state.project.slides.size();
        const QList<QString> ids =
            PM::appendSlides(sixTemplates(), c.after, c.replacing, {}, envelope);
        EXPECT_EQ(slideIds(envelope), c.expectedIds);
        EXPECT_EQ(envelope.state.project.slides.size(), before + 6);
        ASSERT_EQ(ids.size(), 6);
        EXPECT_EQ(envelope.state.selectedSlideId, ids.first());
    }
}

TEST(FrameworkCarouselComposer, FrameworkWithoutTemplatesChangesNothing)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("P"));
    const ProjectEnvelope before = envelope;
    CarouselFramework empty = hookValueCTA();
    empty.templates.clear();
    EXPECT_TRUE(PM::appendSlides(empty, std::nullopt, true, kBrief, envelope).isEmpty());
    EXPECT_EQ(envelope, before);
}

TEST(FrameworkCarouselComposer, RoleLooksFollowTheFrameworkAndTheResolution)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("P"));
    envelope.state.project.resolution = ExportResolution::story();
    PM::appendSlides(*CarouselFramework::framework(CarouselFrameworkId::caseStudy), std::nullopt,
                     true, {}, envelope);
    const QList<Slide>& slides = envelope.state.project.slides;
    const Slide& hook = slides.first();
    EXPECT_EQ(hook.shapeOverlays[0].fillColorHex, "#059669");
    EXPECT_DOUBLE_EQ(hook.iconOverlays[0].frame.height, 0.050625);
    EXPECT_EQ(hook.background, SlideBackground::solid("#111318"));
    // Empty-brief fallbacks on the value, example and cta slides.
    EXPECT_EQ(slides[2].textBlocks[1].text, "Make the value concrete");
    EXPECT_EQ(slides[4].textBlocks[5].text, "The idea is still abstract.");
    EXPECT_EQ(slides[6].textBlocks[3].text, "Take the next step");
    EXPECT_EQ(slides[6].textBlocks[3].style.alignment, TextAlignment::center);
    // Shapes before icons before texts, each in array order.
    EXPECT_EQ(hook.canvasObjectOrder.first().kind, CanvasObjectReferenceKind::shapeOverlay);
    EXPECT_EQ(hook.canvasObjectOrder.last().id, "text-4");
    EXPECT_EQ(hook.canvasObjectOrder, hook.sanitizedCanvasObjectOrder());
}

TEST(FrameworkCarouselComposer, CreditsAreListedOnceAndOneUndoRestoresTheEnvelope)
{
    ProjectEnvelope document = ProjectEnvelope::emptyProject(QStringLiteral("P"));
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    const ProjectDocumentEditor editor(
        ProjectDocumentBinding{[&] { return document; },
                               [&](ProjectEnvelope e) { document = std::move(e); }},
        coordinator, &undo);
    const ProjectEnvelope before = document;

    const QList<QString> ids = editor.appendSlidesFromFramework(
        *CarouselFramework::framework(CarouselFrameworkId::tutorial), "slide-1", kBrief);
    undo.endEvent();
    ASSERT_EQ(ids.size(), 6);
    EXPECT_EQ(undo.undoActionName(), "Create Slides from Framework");
    EXPECT_EQ(undo.undoCount(), 1);

    QStringList creditIds;
    for (const PublicationCredit& credit : document.state.project.publicationCredits)
        creditIds << credit.id;
    EXPECT_EQ(creditIds.size(), QSet<QString>(creditIds.begin(), creditIds.end()).size());
    EXPECT_TRUE(creditIds.contains("icon-lucide-arrow-right"));
    EXPECT_TRUE(creditIds.contains("icon-lucide-sparkles"));

    undo.undo();
    EXPECT_EQ(document, before);
}

// With a brief every practical slide's title is built from the goal alone, so the Tutorial's
// three steps came out as one slide three times.
TEST(FrameworkCarouselComposer, TutorialStepsAndListItemsStayDistinctWithABrief)
{
    const CarouselFramework tutorial = *CarouselFramework::framework(CarouselFrameworkId::tutorial);
    for (const CarouselFrameworkBrief& brief :
         {kBrief, CarouselFramework::briefExample(CarouselFrameworkId::tutorial).brief()}) {
        SCOPED_TRACE(brief.goal.toStdString());
        ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Tutorial"));
        PM::appendSlides(tutorial, std::nullopt, true, brief, envelope);
        const QStringList generated = titles(envelope);
        ASSERT_EQ(generated.size(), 6);
        // Each step is listed by what it stands for, never by the brief it shares.
        EXPECT_EQ(generated.mid(1, 3),
                  (QStringList{"Step 1: Get set up", "Step 2: Take the first action",
                               "Step 3: Refine the result"}));
        EXPECT_EQ(QSet<QString>(generated.begin(), generated.end()).size(), generated.size());

        QSet<QByteArray> encoded;
        for (Slide slide : envelope.state.project.slides) {
            slide.id.clear();
            encoded.insert(QJsonDocument(JsonCodec<Slide>::encode(slide).toObject()).toJson());
        }
        EXPECT_EQ(encoded.size(), 6);
    }

    // So is each item of a list.
    ProjectEnvelope list = ProjectEnvelope::emptyProject(QStringLiteral("List"));
    PM::appendSlides(*CarouselFramework::framework(CarouselFrameworkId::compilation), std::nullopt,
                     true, kBrief, list);
    EXPECT_EQ(titles(list).mid(1, 3),
              (QStringList{"Item 1: The strongest pick", "Item 2: The overlooked pick",
                           "Item 3: The quickest win"}));

    // Without a goal the template's own step titles stand.
    ProjectEnvelope plain = ProjectEnvelope::emptyProject(QStringLiteral("Plain"));
    PM::appendSlides(tutorial, std::nullopt, true, {"pricing pages", "", "", "", "", ""}, plain);
    EXPECT_EQ(titles(plain).mid(1, 3), (QStringList{"Step 1", "Step 2", "Step 3"}));
}

namespace {

// A brief typed the way people type one: lower case, commands for the goal and the action.
const CarouselFrameworkBrief kTypedBrief{"photo walks",
                                         "beginners with a phone",
                                         "take better photos on a walk",
                                         "Join the Saturday walk",
                                         "twelve people came to the first walk",
                                         "warm"};
const CarouselFrameworkBrief kToneOnlyBrief{"", "", "", "", "", "calm"};

QList<Slide> generated(const CarouselFramework& framework, const CarouselFrameworkBrief& brief)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Copy"));
    PM::appendSlides(framework, std::nullopt, true, brief, envelope);
    return envelope.state.project.slides;
}

// Card headings repeat by design; the role label and the title are each slide's own.
bool isCardOrBody(const Slide& slide, qsizetype index)
{
    static const QSet<QString> kHeadings{"Before", "After", "Best for", "Watch for"};
    return index >= 2 && !kHeadings.contains(slide.textBlocks.at(index).text);
}

} // namespace

TEST(FrameworkCarouselComposer, NoTwoSlidesShareACardOrBodyText)
{
    for (const CarouselFramework& framework : CarouselFramework::catalog()) {
        const std::pair<const char*, CarouselFrameworkBrief> briefs[] = {
            {"example", CarouselFramework::briefExample(framework.id).brief()},
            {"typed", kTypedBrief},
            {"tone only", kToneOnlyBrief},
            {"none", {}}};
        for (const auto& [label, brief] : briefs) {
            SCOPED_TRACE(framework.name.toStdString() + " / " + label);
            QHash<QString, QString> seenOn;
            for (const Slide& slide : generated(framework, brief)) {
                for (qsizetype i = 0; i < slide.textBlocks.size(); ++i) {
                    if (!isCardOrBody(slide, i))
                        continue;
                    const QString& text = slide.textBlocks.at(i).text;
                    EXPECT_FALSE(text.trimmed().isEmpty()) << slide.title.toStdString();
                    const QString first = seenOn.value(text, slide.title);
                    EXPECT_EQ(first, slide.title)
                        << '"' << text.toStdString() << "\" on two slides";
                    seenOn.insert(text, first);
                }
            }
        }
    }
}

// Each slide's heading is its own; the items of a list differ beyond their numbers; and a
// diagram's cards name options only in a framework whose slides present those options.
TEST(FrameworkCarouselComposer, EachSlideHasItsOwnHeadingAndNoPlaceholderCards)
{
    static const QRegularExpression kItemLabel(QStringLiteral("^Item \\d+: "));
    for (const CarouselFramework& framework : CarouselFramework::catalog()) {
        QSet<QString> templateTitles;
        for (const CarouselFrameworkSlideTemplate& slideTemplate : framework.templates)
            templateTitles.insert(slideTemplate.title);
        const std::pair<const char*, CarouselFrameworkBrief> briefs[] = {
            {"example", CarouselFramework::briefExample(framework.id).brief()},
            {"typed", kTypedBrief},
            {"none", {}}};
        for (const auto& [label, brief] : briefs) {
            SCOPED_TRACE(framework.name.toStdString() + " / " + label);
            QSet<QString> headings;
            QSet<QString> valueHeadings;
            for (const Slide& slide : generated(framework, brief)) {
                ASSERT_GE(slide.textBlocks.size(), 2);
                const QString& heading = slide.textBlocks.at(1).text;
                EXPECT_FALSE(headings.contains(heading)) << heading.toStdString();
                headings.insert(heading);
                if (slide.role == SlideRole::value) {
                    const QString unnumbered = QString(heading).remove(kItemLabel);
                    EXPECT_FALSE(valueHeadings.contains(unnumbered)) << heading.toStdString();
                    valueHeadings.insert(unnumbered);
                }
                if (slide.role != SlideRole::diagram)
                    continue;
                for (const TextBlock& card : slide.textBlocks.mid(3, 2)) {
                    if (card.text.startsWith(QStringLiteral("Option "))) {
                        EXPECT_TRUE(templateTitles.contains(card.text)) << card.text.toStdString();
                    }
                }
            }
        }
    }
}

// Every generated text for three briefs, as a person reads them. Regenerate with
// BRELVO_UPDATE_GOLDEN=1 after a deliberate change, and read the diff.
TEST(FrameworkCarouselComposer, GeneratedCopyMatchesTheReadGoldenText)
{
    QString actual;
    for (const CarouselFramework& framework : CarouselFramework::catalog()) {
        const std::pair<const char*, CarouselFrameworkBrief> briefs[] = {
            {"example brief", CarouselFramework::briefExample(framework.id).brief()},
            {"typed brief", kTypedBrief},
            {"tone-only brief", kToneOnlyBrief}};
        for (const auto& [label, brief] : briefs) {
            actual += QStringLiteral("## %1, %2\n").arg(framework.name, QString::fromUtf8(label));
            for (const Slide& slide : generated(framework, brief)) {
                actual += QStringLiteral("- ") + slide.title + u'\n';
                for (const TextBlock& block : slide.textBlocks)
                    actual += QStringLiteral("    ") + block.text + u'\n';
            }
            actual += u'\n';
        }
    }
    const QString path = QStringLiteral(BRELVO_MODEL_TEST_DATA "/framework-copy-golden.txt");
    if (qEnvironmentVariableIsSet("BRELVO_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual.toUtf8());
    }
    QFile golden(path);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(golden.readAll()).toStdString(), actual.toStdString());
}
