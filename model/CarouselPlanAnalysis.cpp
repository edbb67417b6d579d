/*
 * Checks the planned roles of a project's slides and reports a status and advice for each slide,
 * plus findings for the whole sequence. CarouselPlanAnalysis::build makes one pass over the
 * slides, calling entryStatus and entryRecommendations for each and counting roles as it goes.
 * Only then can buildFindings run, since it works from the finished counts and the roles of the
 * first and last slides. The advice comes from a static table of phrases per role, whose
 * translated texts are fixed at first use.
 */
#include "model/CarouselPlanAnalysis.h"

#include <QCoreApplication>
#include <QStringMatcher>

#include "model/JsonCoding.h"
#include "model/TextUtilities.h"

namespace {

// The raw names are written in camel case here, unlike the hyphenated ones in
// CarouselFramework.cpp. A new status needs a row for rawValue and its parser to handle it.
const EnumRawEntry<CarouselPlanEntryStatus> kStatusTable[] = {
    {CarouselPlanEntryStatus::planned, "planned"},
    {CarouselPlanEntryStatus::missingRole, "missingRole"},
    {CarouselPlanEntryStatus::needsReview, "needsReview"},
};

// Supplies the translation context for the free functions in this file, which have no QObject
// class to take one from.
QString tr(const char* text)
{
    return QCoreApplication::translate("CarouselPlanAnalysis", text);
}

// position counts from 0. In a plan of 6 slides a cta at position 5 is planned and one at position
// 4 needs review. In a plan of one slide, position 0 is both first and last, so a hook or a cta
// there is planned.
CarouselPlanEntryStatus entryStatus(const Slide& slide, qsizetype position, qsizetype slideCount)
{
    // Must come first, as the checks below dereference the role.
    if (!slide.role)
        return CarouselPlanEntryStatus::missingRole;
    // Applies to each hook, so a second hook at position 3 needs review even when the first slide
    // is also a hook. buildFindings reports nothing in that case, because it looks at the first
    // slide alone.
    if (*slide.role == SlideRole::hook && position != 0)
        return CarouselPlanEntryStatus::needsReview;
    if (*slide.role == SlideRole::cta && position != slideCount - 1)
        return CarouselPlanEntryStatus::needsReview;
    return CarouselPlanEntryStatus::planned;
}

// Gathers title, caption and text blocks into one buffer, so that a phrase can be found in
// whichever of them holds it.
QString normalizedSlideText(const Slide& slide)
{
    QString text;
    // Saves reallocations for ordinary slides; it is a starting capacity, not a limit on the text.
    text.reserve(256);
    appendNormalizedMatchText(slide.title, text);
    if (slide.caption)
        appendNormalizedMatchText(*slide.caption, text);
    for (const TextBlock& block : slide.textBlocks)
        appendNormalizedMatchText(block.text, text);
    return text;
}

// Phrases are matched in their normalised form, anywhere in the text ("map" inside "roadmap").
struct RoleWording
{
    // A QStringMatcher prepares its search table when it is constructed, so keeping the matchers
    // spares that work for each slide.
    QList<QStringMatcher> phrases; // normalised
    // Already translated when stored.
    QString recommendation;
};

// Stops at the first hit. indexIn gives -1 for no match and 0 for a match at the very start, hence
// the test against zero. An empty phrase list gives false.
bool containsAny(const QString& text, const QList<QStringMatcher>& normalizedPhrases)
{
    for (const QStringMatcher& phrase : normalizedPhrases) {
        if (phrase.indexIn(text) >= 0)
            return true;
    }
    return false;
}

RoleWording wording(std::initializer_list<const char*> phrases, const char* recommendation)
{
    RoleWording result;
    // The matchers are case sensitive by default, so phrases need the same normalisation as the
    // slide text they are searched in.
    for (const char* phrase : phrases)
        result.phrases.append(QStringMatcher(normalizedMatchText(QString::fromUtf8(phrase))));
    result.recommendation = tr(recommendation);
    return result;
}

// Maps each role to phrases typical of unedited template text and to the advice shown when one is
// found. Many phrases repeat titles and captions from buildCatalog: "painful or costly mistake"
// comes from the Problem / Fix hook. When that wording changes, update the phrases here too, or
// the advice stops appearing for it.
const QHash<SlideRole, RoleWording>& roleWordings()
{
    static const QHash<SlideRole, RoleWording> table{
        {SlideRole::hook,
         wording({"hook", "the problem", "painful or costly mistake", "stop the scroll",
                  "compare these", "how to do it", "curated list", "starting point", "case study"},
                 "Make the opening promise specific: name the audience, topic, tension, or "
                 "result.")},
        {SlideRole::value,
         wording({"key idea", "main useful takeaway", "the fix", "better approach",
                  "value:", "useful idea"},
                 "State the specific insight or benefit the reader should keep from this slide.")},
        {SlideRole::example,
         wording({"example", "before after", "make the change visible", "show the idea",
                  "concrete example"},
                 "Use a real scenario, before/after, customer moment, or concrete sample.")},
        {SlideRole::diagram,
         wording({"key differences", "quick recap", "map", "tradeoffs"},
                 "Make the visual logic explicit: label the options, steps, or tradeoffs.")},
        {SlideRole::practicalInfo,
         wording({"step 1", "step 2", "step 3", "apply this", "how to apply it", "practical step",
                  "repeatable rule", "start with the setup"},
                 "Turn this into an actionable instruction with one concrete verb and condition.")},
        {SlideRole::proof,
         wording({"proof point", "why it matters", "explain the consequence", "show the baseline",
                  "strongest available proof point", "evidence that"},
                 "Replace the placeholder proof with a concrete result, observation, objection, "
                 "quote, or data point.")},
        {SlideRole::cta,
         wording({"next step", "save this", "your turn", "try it", "takeaway", "work with this",
                  "one simple action", "choice or action", "close with one clear action"},
                 "Make the CTA explicit: tell readers exactly what to do next and why.")},
        {SlideRole::transition,
         wording({"shift", "turning point"},
                 "Name the change that moves the story from problem to lesson.")},
        {SlideRole::closing, wording({"lesson", "what to remember"},
                                     "Extract one reusable lesson instead of restating the case.")},
    };
    return table;
}

// Tries the phrases of the slide's own role and no others. A value slide containing "the fix" gets
// the value advice, while the same words on a proof slide give none. The result holds one
// recommendation at most, however many phrases match.
QStringList entryRecommendations(const Slide& slide)
{
    if (!slide.role)
        return {};
    // The iterator is dereferenced without a test against the end, so each SlideRole that a slide
    // can carry must have a row in roleWordings.
    const RoleWording& roleWording = *roleWordings().constFind(*slide.role);
    if (containsAny(normalizedSlideText(slide), roleWording.phrases))
        return {roleWording.recommendation};
    return {};
}

// The id is a fixed ASCII key that stays the same in every language; title and message are
// expected to be translated already.
CarouselPlanFinding finding(const char* id, CarouselPlanFinding::Severity severity,
                            const QString& title, const QString& message)
{
    return {QString::fromLatin1(id), severity, title, message};
}

// Appends findings in a fixed order: roles, hook, value, cta. For hook and cta, "missing" and
// "misplaced" exclude each other, so each contributes one finding at most.
QList<CarouselPlanFinding> buildFindings(const Project& project, qsizetype slideCount,
                                         qint64 missingRoleCount,
                                         const QHash<SlideRole, qint64>& roleCounts)
{
    using Severity = CarouselPlanFinding::Severity;
    // Returning here also protects the calls to first and last below, which require a list that is
    // not empty.
    if (slideCount == 0)
        return {finding("empty-plan", Severity::info, tr("No slides yet"),
                        tr("Add slides or insert a framework to start planning the carousel "
                           "sequence."))};
    // Roles that no slide uses have no key in the hash, so they are read as 0.
    const auto count = [&](SlideRole role) { return roleCounts.value(role, 0); };
    // Stays optional: an unset role compares unequal to any SlideRole, so an unassigned first
    // slide counts as "not a hook".
    const std::optional<SlideRole> firstRole = project.slides.first().role;
    const std::optional<SlideRole> lastRole = project.slides.last().role;

    QList<CarouselPlanFinding> findings;
    // With 5 slides and 3 roles assigned the count is 2, giving "2 slides still need a planning
    // role." The number is filled in after translation, so translators can place %1 freely.
    if (missingRoleCount >= 1) {
        // The verb stays "need" for every count.
        const QString message = missingRoleCount == 1 ? tr("%1 slide still need a planning role.")
                                                      : tr("%1 slides still need a planning role.");
        findings.append(finding("missing-roles", Severity::warning, tr("Assign slide roles"),
                                message.arg(missingRoleCount)));
    }
    if (count(SlideRole::hook) == 0)
        findings.append(
            finding("missing-hook", Severity::warning, tr("Missing hook"),
                    tr("Add a hook slide so the sequence opens with a clear promise.")));
    else if (firstRole != SlideRole::hook)
        findings.append(finding("hook-not-first", Severity::warning, tr("Hook is not first"),
                                tr("Move the hook role to the first slide so the sequence opens "
                                   "with its strongest promise.")));
    // Either role satisfies this check, which lets the Tutorial sequence pass with its steps and
    // no value slide.
    if (count(SlideRole::value) == 0 && count(SlideRole::practicalInfo) == 0)
        findings.append(finding("missing-value", Severity::warning, tr("Missing value section"),
                                tr("Add value or practical information slides before the closing "
                                   "action.")));
    if (count(SlideRole::cta) == 0)
        findings.append(finding("missing-cta", Severity::info, tr("Missing CTA"),
                                tr("Add one simple next step before publishing the carousel.")));
    else if (lastRole != SlideRole::cta)
        findings.append(finding("cta-not-last", Severity::info, tr("CTA is not last"),
                                tr("Keep the final slide focused on one next step unless the "
                                   "carousel intentionally ends differently.")));
    // Any finding above suppresses this one, including the cta findings, which are only of info
    // severity.
    if (findings.isEmpty())
        findings.append(finding("plan-ready", Severity::info, tr("Sequence ready to refine"),
                                tr("The carousel has a hook, useful middle section and closing "
                                   "action.")));
    return findings;
}

} // namespace

QString rawValue(CarouselPlanEntryStatus status)
{
    return enumToRaw(kStatusTable, status);
}

std::optional<CarouselPlanEntryStatus> carouselPlanEntryStatusFromRawValue(QStringView raw)
{
    return enumFromRaw(kStatusTable, raw);
}

QString displayName(CarouselPlanEntryStatus status)
{
    switch (status) {
    case CarouselPlanEntryStatus::planned:
        return tr("Planned");
    case CarouselPlanEntryStatus::missingRole:
        return tr("Missing role");
    case CarouselPlanEntryStatus::needsReview:
        return tr("Needs review");
    }
    return {};
}

// Anything other than warning is written as "info", so a third severity would need its own branch
// here.
QString rawValue(CarouselPlanFinding::Severity severity)
{
    return severity == CarouselPlanFinding::Severity::warning ? QStringLiteral("warning")
                                                              : QStringLiteral("info");
}

// The project is only read. An empty project gives no entries and the single "empty-plan" finding.
CarouselPlanAnalysis CarouselPlanAnalysis::build(const Project& project)
{
    CarouselPlanAnalysis analysis;
    const qsizetype slideCount = project.slides.size();
    analysis.entries.reserve(slideCount);
    for (qsizetype i = 0; i < slideCount; ++i) {
        const Slide& slide = project.slides.at(i);
        // Entries show a position counted from 1, while entryStatus takes the index from 0. The
        // first of 6 slides is stored as 1 but checked as 0.
        analysis.entries.append({slide.id, i + 1, slide.title, slide.role,
                                 entryStatus(slide, i, slideCount), entryRecommendations(slide)});
        if (slide.role) {
            // operator[] inserts a zero for a role seen for the first time, so the increment needs
            // no prior check.
            ++analysis.roleCounts[*slide.role];
            ++analysis.assignedRoleCount;
        }
    }
    // Each slide adds at most one to assignedRoleCount, so the difference is the number of slides
    // without a role and can't be negative.
    analysis.findings = buildFindings(project, slideCount, slideCount - analysis.assignedRoleCount,
                                      analysis.roleCounts);
    return analysis;
}
