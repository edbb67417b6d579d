/*
 * Holds seven fixed slide sequences and serves lookups, filtered searches and sample briefs for
 * them. buildCatalog writes out the content through the slide and framework helpers;
 * catalogEntries runs it once and keeps each sequence beside its normalised search text. catalog
 * copies the sequences out of that cache, framework scans the copy by id, and frameworks filters
 * the cache by intent and query. The enum tables map intents and ids to raw text and back, while
 * displayName gives intents a translated label. That label goes into the cached search text, so
 * translators must be installed before the first lookup or search to be reflected there.
 */
#include "model/CarouselFramework.h"

#include <QCoreApplication>
#include <QStringList>

#include "model/JsonCoding.h"
#include "model/TextUtilities.h"

namespace {

// rawValue, carouselFrameworkIntentFromRawValue and allCarouselFrameworkIntents all read this
// table, so a new enumerator needs a row here. Writing and parsing share the row: if a string is
// changed, text that already holds the old spelling stops matching.
const EnumRawEntry<CarouselFrameworkIntent> kIntentTable[] = {
    {CarouselFrameworkIntent::educational, "educational"},
    {CarouselFrameworkIntent::problemSolution, "problem-solution"},
    {CarouselFrameworkIntent::comparison, "comparison"},
    {CarouselFrameworkIntent::list, "list"},
    {CarouselFrameworkIntent::narrative, "narrative"},
    {CarouselFrameworkIntent::proof, "proof"},
};

// Serves the id functions in the same way. "comparison" is a raw value in both tables, so the
// string alone does not tell an id from an intent; the caller has to know which parser to use.
const EnumRawEntry<CarouselFrameworkId> kIdTable[] = {
    {CarouselFrameworkId::hookValueCTA, "hook-value-cta"},
    {CarouselFrameworkId::problemFix, "problem-fix"},
    {CarouselFrameworkId::comparison, "comparison"},
    {CarouselFrameworkId::tutorial, "tutorial"},
    {CarouselFrameworkId::compilation, "compilation"},
    {CarouselFrameworkId::story, "story"},
    {CarouselFrameworkId::caseStudy, "case-study"},
};

using Intent = CarouselFrameworkIntent;
using Id = CarouselFrameworkId;

// Builds one template from literals. The caption is passed as a QString, so the optional caption
// is set for each template made here, even if the text were empty.
CarouselFrameworkSlideTemplate slide(SlideRole role, const char* title, const char* caption,
                                     std::initializer_list<const char*> cardLabels = {})
{
    // Stays empty when the caller gives no labels, which is what selects the default card names
    // described at cardLabels in the header.
    QStringList cards;
    for (const char* label : cardLabels)
        cards << QString::fromUtf8(label);
    return {role, QString::fromUtf8(title), QString::fromUtf8(caption), cards};
}

// Turns literals into a CarouselFramework. useCase, basis and summary are adjacent parameters of
// the same type, so swapping two of them still compiles and just shows the wrong text.
CarouselFramework framework(Id id, const char* name, Intent intent, const char* useCase,
                            const char* basis, const char* summary,
                            QList<CarouselFrameworkSlideTemplate> templates)
{
    // Aggregate initialisation goes by position, so this order must follow the member order in the
    // header; basis lands in strategicBasis. The template list was taken by value and can be moved
    // in without a second copy.
    return {id,
            QString::fromUtf8(name),
            intent,
            QString::fromUtf8(useCase),
            QString::fromUtf8(basis),
            QString::fromUtf8(summary),
            std::move(templates)};
}

// Produces a fresh list on each call; catalogEntries is the caller that keeps the result. Each
// sequence starts with a hook, ends with a cta and has at least one value or practicalInfo slide
// between them. Those are the conditions CarouselPlanAnalysis checks, so slides that carry a
// sequence's roles in this order are reported as ready. Keep this true when adding or reordering
// slides.
QList<CarouselFramework> buildCatalog()
{
    using R = SlideRole;
    // The order of these entries is the order that catalog and frameworks return. The sequences
    // hold 5, 6, 6, 6, 6, 6 and 7 slides, so code that uses them should read slideCount rather
    // than assume a fixed length.
    return {
        framework(Id::hookValueCTA, "Hook / Value / CTA", Intent::educational,
                  "Short educational or thought-leadership carousel that needs one clear promise, "
                  "useful content and a closing action.",
                  "AIDA-style hierarchy of effects adapted to a social carousel: capture "
                  "attention, sustain interest with useful value and end with one action.",
                  "A short educational sequence with a clear opening, useful value and one "
                  "closing action.",
                  {slide(R::hook, "Hook", "Stop the scroll with one clear promise."),
                   slide(R::value, "Key Idea", "Give the main useful takeaway."),
                   slide(R::example, "Example", "Show the idea in context."),
                   slide(R::practicalInfo, "How To Apply It", "Make the next step concrete."),
                   slide(R::cta, "Next Step", "End with one simple action.")}),
        framework(Id::problemFix, "Problem / Fix", Intent::problemSolution,
                  "Diagnostic content, product education or expert advice where the audience "
                  "must first recognize a costly mistake before accepting the fix.",
                  "Problem-solution and results-led case-study logic: identify the challenge, "
                  "show consequence, introduce the solution, demonstrate the before/after and "
                  "close with action.",
                  "A practical sequence for showing a common mistake and turning it into an "
                  "actionable solution.",
                  {slide(R::hook, "The Problem", "Name the painful or costly mistake."),
                   slide(R::proof, "Why It Matters", "Explain the consequence."),
                   slide(R::value, "The Fix", "Introduce the better approach."),
                   slide(R::example, "Before / After", "Make the change visible."),
                   slide(R::practicalInfo, "Apply This", "Give a repeatable rule."),
                   slide(R::cta, "Save This", "Close with one action.")}),
        framework(Id::comparison, "Comparison", Intent::comparison,
                  "Buyer guidance, option comparison, before/after education or decision support "
                  "where the audience needs to weigh tradeoffs.",
                  "Comparative decision support: align options, expose differences, summarize "
                  "tradeoffs and help the reader choose before prompting action.",
                  "A before-after, option-vs-option or bad-good structure built for fast "
                  "scanning.",
                  {slide(R::hook, "Compare These", "Frame the comparison."),
                   slide(R::example, "Option A", "Show the first side."),
                   slide(R::example, "Option B", "Show the second side."),
                   slide(R::diagram, "Key Differences", "Summarize the contrast."),
                   slide(R::value, "When To Use Each", "Help the reader choose."),
                   slide(R::cta, "Your Turn", "Ask for a choice or action.")}),
        framework(Id::tutorial, "Tutorial", Intent::educational,
                  "Repeatable how-to content, onboarding, workflow education or process "
                  "explanation.",
                  "Instructional-design sequence inspired by Gagne-style learning events: gain "
                  "attention, set the objective, present steps, show application and support "
                  "transfer.",
                  "A step-by-step educational flow for teaching a repeatable process.",
                  {slide(R::hook, "How To Do It", "Promise a specific outcome."),
                   slide(R::practicalInfo, "Step 1", "Start with the setup."),
                   slide(R::practicalInfo, "Step 2", "Show the first action."),
                   slide(R::practicalInfo, "Step 3", "Show the refinement."),
                   slide(R::example, "Result", "Show what success looks like."),
                   slide(R::cta, "Try It", "Invite the reader to apply it.")}),
        framework(Id::compilation, "Compilation", Intent::list,
                  "Curated examples, resource lists, trend roundups, tool lists or idea "
                  "collections that must remain easy to scan.",
                  "Scannable web-content practice: place the promise first, break information "
                  "into list items, recap the pattern and close with a save-oriented action.",
                  "A curated list sequence for examples, resources, ideas or references.",
                  {slide(R::hook, "Curated List", "Tell the reader what they will collect."),
                   slide(R::value, "Item 1", "Introduce the first item."),
                   slide(R::value, "Item 2", "Introduce the second item."),
                   slide(R::value, "Item 3", "Introduce the third item."),
                   // The recap groups the three picks rather than weighing two options.
                   slide(R::diagram, "Quick Recap", "Group the list into a useful map.",
                         {"Core picks: items 1\u20132", "Quick win: item 3"}),
                   slide(R::cta, "Save For Later", "Close with a simple saving action.")}),
        framework(Id::story, "Story", Intent::narrative,
                  "Founder stories, creator lessons, transformation posts or narrative education "
                  "where tension and change make the lesson memorable.",
                  "Persuasive storytelling: establish context, create tension, show the shift, "
                  "explain what changed and convert the narrative into a takeaway.",
                  "A narrative progression for showing change, tension and resolution.",
                  {slide(R::hook, "The Starting Point", "Set the context."),
                   slide(R::proof, "The Tension", "Show the obstacle."),
                   slide(R::transition, "The Shift", "Introduce the turning point."),
                   slide(R::value, "What Changed", "Explain the lesson."),
                   slide(R::example, "The Result", "Show the outcome."),
                   slide(R::cta, "Takeaway", "Invite one next action.")}),
        framework(Id::caseStudy, "Case Study", Intent::proof,
                  "Portfolio proof, client result, campaign recap or internal learning story that "
                  "needs context, method and outcome.",
                  "Evidence-led case-study pattern: state the result or promise, define context, "
                  "explain strategy and execution, show outcome and extract the reusable lesson.",
                  "A proof-driven structure for explaining context, decision, execution and "
                  "result.",
                  {slide(R::hook, "Case Study", "Introduce the result or promise."),
                   slide(R::proof, "Context", "Show the baseline."),
                   slide(R::value, "Strategy", "Explain the decision."),
                   slide(R::practicalInfo, "Execution", "Show what was done."),
                   slide(R::example, "Result", "Show the measurable or visible outcome."),
                   slide(R::closing, "Lesson", "Summarize the reusable insight."),
                   slide(R::cta, "Work With This", "Close with the relevant action.")}),
    };
}

// Pairs a framework with its prepared search text, so a search normalises the query alone and not
// the whole catalog again.
struct CatalogEntry
{
    CarouselFramework framework;
    // The result of CarouselFramework::searchText, taken once when the entry is built. It does not
    // follow a later change of translator.
    QString searchText;
};

// The store behind both catalog and frameworks. The reference points at a static object, so
// callers may hold on to it, and being const it can't be used to alter the shared entries.
const QList<CatalogEntry>& catalogEntries()
{
    // A function-local static is initialised once, thread-safely.
    static const QList<CatalogEntry> entries = [] {
        QList<CatalogEntry> built;
        // The loop owns the temporary list and takes its elements by non-const reference, which
        // lets each one be moved out instead of copied.
        for (CarouselFramework& framework : buildCatalog()) {
            // Must come before the move below, which may leave the name, summary and templates
            // empty. searchText must not call catalog or frameworks, since that would re-enter
            // this static while it is still being initialised.
            const QString text = framework.searchText();
            built.append({std::move(framework), text});
        }
        return built;
    }();
    return entries;
}

// Seven parameters of one type, matched by position to the fields of
// CarouselFrameworkBriefExample: summary first, then the six brief fields in the order topic,
// audience, goal, offer, proof, tone.
CarouselFrameworkBriefExample example(const char* summary, const char* topic, const char* audience,
                                      const char* goal, const char* offer, const char* proof,
                                      const char* tone)
{
    return {QString::fromUtf8(summary), QString::fromUtf8(topic), QString::fromUtf8(audience),
            QString::fromUtf8(goal),    QString::fromUtf8(offer), QString::fromUtf8(proof),
            QString::fromUtf8(tone)};
}

} // namespace

QString rawValue(CarouselFrameworkIntent intent)
{
    return enumToRaw(kIntentTable, intent);
}

std::optional<CarouselFrameworkIntent> carouselFrameworkIntentFromRawValue(QStringView raw)
{
    return enumFromRaw(kIntentTable, raw);
}

QList<CarouselFrameworkIntent> allCarouselFrameworkIntents()
{
    return enumAllCases(kIntentTable);
}

// Label for people, looked up in the "CarouselFramework" translation context; Qt returns the
// English source text when no translation is found. Use rawValue for anything that is stored or
// compared, as this text changes with the language.
QString displayName(CarouselFrameworkIntent intent)
{
    // There is no default label, so compilers that check enum switches can warn when a new intent
    // has no case.
    switch (intent) {
    case Intent::educational:
        return QCoreApplication::translate("CarouselFramework", "Educational");
    case Intent::problemSolution:
        return QCoreApplication::translate("CarouselFramework", "Problem / Solution");
    case Intent::comparison:
        return QCoreApplication::translate("CarouselFramework", "Comparison");
    case Intent::list:
        return QCoreApplication::translate("CarouselFramework", "List");
    case Intent::narrative:
        return QCoreApplication::translate("CarouselFramework", "Narrative");
    case Intent::proof:
        return QCoreApplication::translate("CarouselFramework", "Proof");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return {};
}

QString rawValue(CarouselFrameworkId id)
{
    return enumToRaw(kIdTable, id);
}

std::optional<CarouselFrameworkId> carouselFrameworkIdFromRawValue(QStringView raw)
{
    return enumFromRaw(kIdTable, raw);
}

QList<CarouselFrameworkId> allCarouselFrameworkIds()
{
    return enumAllCases(kIdTable);
}

// One field with visible text is enough to make the brief count as filled: a brief with only a
// tone is not empty.
bool CarouselFrameworkBrief::isEmpty() const
{
    return isBlank(topic) && isBlank(audience) && isBlank(goal) && isBlank(offer) &&
           isBlank(proof) && isBlank(tone);
}

// The six fields stand in the same order in both structs. All are QString, so reordering one
// struct without this line would compile and put text in the wrong field.
CarouselFrameworkBrief CarouselFrameworkBriefExample::brief() const
{
    return {topic, audience, goal, offer, proof, tone};
}

// Gives callers plain frameworks without the search text. It needs a list of its own because it
// returns a reference, and the cache holds CatalogEntry objects.
const QList<CarouselFramework>& CarouselFramework::catalog()
{
    // Built on the first call, which also fills the catalogEntries cache if no search has done so
    // yet. After that the two lists are separate, but neither changes.
    static const QList<CarouselFramework> frameworks = [] {
        QList<CarouselFramework> list;
        for (const CatalogEntry& entry : catalogEntries())
            list.append(entry.framework);
        return list;
    }();
    return frameworks;
}

// Returns a copy of the first entry with this id, found by a linear scan that is short enough to
// need no index. Ids must stay unique in buildCatalog, or a later duplicate could never be
// reached.
std::optional<CarouselFramework> CarouselFramework::framework(ID id)
{
    for (const CarouselFramework& framework : catalog()) {
        if (framework.id == id)
            return framework;
    }
    // Each enumerator has a catalog entry, so this is the result for a value outside the enum, or
    // for a new id that has not yet been added to buildCatalog.
    return std::nullopt;
}

// Both conditions must hold for an entry to be kept. With the intent educational and an empty
// query, the result is hookValueCTA and then tutorial; with the intent list it is compilation
// alone. If nothing fits, the list is empty.
QList<CarouselFramework>
CarouselFramework::frameworks(std::optional<CarouselFrameworkIntent> intent, QStringView query)
{
    // The query must go through the same normalisation as the stored text, because contains
    // compares the two exactly.
    const QString needle = normalizedMatchText(query);
    QList<CarouselFramework> kept;
    for (const CatalogEntry& entry : catalogEntries()) {
        // Tests that an intent was given before reading it; without one the right-hand side is not
        // evaluated.
        if (intent && entry.framework.intent != *intent)
            continue;
        if (needle.isEmpty() || entry.searchText.contains(needle))
            kept.append(entry.framework);
    }
    return kept;
}

// Reads this object's fields anew on each call. Searches over the catalog use the cached copy
// instead. Card labels are left out, so "Quick win: item 3" from the compilation recap can't be
// found through them.
QString CarouselFramework::searchText() const
{
    QStringList parts{name, displayName(intent), useCase, strategicBasis, summary};
    for (const CarouselFrameworkSlideTemplate& slideTemplate : templates) {
        // The role's label is added beside the title, so a query can find a sequence by the kind
        // of slide it contains.
        parts << slideTemplate.title << displayName(slideTemplate.role);
        if (slideTemplate.caption)
            parts << *slideTemplate.caption;
    }
    // The space keeps the last word of one part from fusing with the first word of the next.
    return normalizedMatchText(parts.join(QLatin1Char(' ')));
}

// Sample text for a brief, chosen by id. Unlike displayName it does not go through translate, so
// it stays in English in every language. A new id needs a case here as well as entries in kIdTable
// and buildCatalog.
CarouselFrameworkBriefExample CarouselFramework::briefExample(ID id)
{
    switch (id) {
    case Id::hookValueCTA:
        return example("Thought leadership offer", "Premium newsletter launch",
                       "Independent consultants", "Turn expertise into qualified leads",
                       "Join the waitlist", "Pilot users booked 12 calls", "Expert and direct");
    case Id::problemFix:
        return example("Costly mistake and fix", "Onboarding email gaps", "SaaS growth teams",
                       "Reduce trial drop-off before day seven", "Audit the onboarding sequence",
                       "Activation improved 18% after one rewrite", "Diagnostic and practical");
    case Id::comparison:
        return example("Option tradeoff", "Newsletter platform choice", "Creator operators",
                       "Pick the right stack before migrating", "Download the comparison checklist",
                       "Teams cut migration time by 30%", "Balanced and useful");
    case Id::tutorial:
        return example("Repeatable workflow", "Weekly content planning", "Solo creators",
                       "Publish consistently without a weekend sprint",
                       "Download the planning checklist", "Planning time dropped by 40%",
                       "Clear and practical");
    case Id::compilation:
        return example("Curated resource list", "AI research tools", "B2B content teams",
                       "Find reliable sources faster", "Save the toolkit",
                       "Tested across 25 editorial workflows", "Curated and concise");
    case Id::story:
        return example("Transformation narrative", "First product launch", "Indie founders",
                       "Recover after a quiet launch", "Read the launch teardown",
                       "The second launch generated 3x more demos", "Honest and reflective");
    case Id::caseStudy:
        return example("Evidence-led result", "Client onboarding redesign",
                       "Service business owners", "Convert more discovery calls into paid work",
                       "Book a workflow review", "Close rate rose from 22% to 37%",
                       "Specific and credible");
    }
    // An id outside the enumerators gets an example whose fields are all empty strings.
    return {};
}
