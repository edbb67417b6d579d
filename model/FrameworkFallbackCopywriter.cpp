/*
 * Writes the slide texts of a framework by filling fixed English sentences with the brief fields
 * that are present. Fields turns blank input into missing values; a function then picks a sentence
 * by slide role and falls back to the template's own words or a general sentence. Templates titled
 * like "Step 2" or "Option B" count as items: their number or letter selects an entry from the
 * tables in the middle of the file, which gives sibling slides different texts. The functions
 * change none of their arguments, and the same template and brief give the same text.
 */
#include "model/FrameworkFallbackCopywriter.h"

#include <QRegularExpression>

#include <algorithm>

namespace ProjectMutations {

namespace {

// The brief with its whitespace tidied. A field that is empty or only spaces becomes nullopt, so a
// plain test for presence is enough before a field goes into a sentence.
struct Fields
{
    std::optional<QString> topic, audience, goal, offer, proof, tone;

    explicit Fields(const CarouselFrameworkBrief& brief)
        : topic(normalizedBriefValue(brief.topic))
        , audience(normalizedBriefValue(brief.audience))
        , goal(normalizedBriefValue(brief.goal))
        , offer(normalizedBriefValue(brief.offer))
        , proof(normalizedBriefValue(brief.proof))
        , tone(normalizedBriefValue(brief.tone))
    {}
};

QString orText(const std::optional<QString>& value, const char* fallback)
{
    return value ? *value : QString::fromUtf8(fallback);
}

// Only the first character is upper-cased; the rest stays as typed.
QString capitalized(const QString& text)
{
    // The text can be empty here even if the field was not: heading() first removes full stops,
    // which leaves nothing of "...".
    if (text.isEmpty())
        return text;
    // A character outside the basic plane takes two QChars. Both must be converted together, as
    // half a surrogate pair has no upper case.
    if (text.at(0).isHighSurrogate() && text.size() > 1)
        return QStringView(text).first(2).toString().toUpper() + text.mid(2);
    return text.first(1).toUpper() + text.mid(1);
}

QString l(const char* text)
{
    return QString::fromUtf8(text);
}

// A caption that is present but blank counts as missing and gives way to the template's caption.
// The result is empty when the template has none either.
QString primaryLine(const CarouselFrameworkSlideTemplate& slideTemplate,
                    const std::optional<QString>& caption)
{
    if (const auto normalized = normalizedBriefValue(caption.value_or(QString())))
        return *normalized;
    return slideTemplate.caption.value_or(QString());
}

// Replaces the empty string that primaryLine() can return, and tidies the whitespace of a template
// caption.
QString primaryOr(const QString& primary, const char* fallback)
{
    return normalizedBriefValue(primary).value_or(l(fallback));
}

QString withoutClosingFullStops(QString text)
{
    // Removes a whole run of full stops, so "Book a call..." gives "Book a call". The single
    // ellipsis character, '!' and '?' stay.
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// A field used as a heading or at the start of a sentence, without a closing full stop.
QString heading(const QString& text)
{
    return capitalized(withoutClosingFullStops(text));
}

// A goal or an action is typed as a command ("Take better photos"), which no sentence can take
// in the middle as it stands: there it is quoted whole.
QString quoted(const QString& text)
{
    return QStringLiteral("\u201C") + withoutClosingFullStops(text) + QStringLiteral("\u201D");
}

// A field that is a statement of its own ("pilot users booked 12 calls").
QString sentence(const QString& text)
{
    QString result = capitalized(text);
    // "pilot users booked 12 calls" becomes "Pilot users booked 12 calls.", while a text that
    // already ends in one of these four marks gets no second one.
    if (!result.endsWith(u'.') && !result.endsWith(u'!') && !result.endsWith(u'?') &&
        !result.endsWith(u'\u2026'))
        result += u'.';
    return result;
}

} // namespace

// Returns nullopt rather than an empty string, so callers can chain value_or(). "  photo \n walks
// " gives "photo walks".
std::optional<QString> normalizedBriefValue(QStringView text)
{
    // QString::simplified trims and collapses runs of QChar::isSpace characters, which include
    // tabs and every Unicode line break.
    QString simplified = text.toString().simplified();
    if (simplified.isEmpty())
        return std::nullopt;
    return simplified;
}

// Tells whether a slide is one of several numbered or lettered siblings, and returns its tidied
// title in its own letter case. "Step 12" and "option b" match; "Step two" and "Item 2: Tools" do
// not, since the whole title must be the word plus one number or one letter.
std::optional<QString> frameworkItemTitle(const CarouselFrameworkSlideTemplate& slideTemplate)
{
    static const QRegularExpression kItem(QStringLiteral("^(step|item|option) (\\d+|[a-z])$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString title = slideTemplate.title.simplified();
    if (!kItem.match(title).hasMatch())
        return std::nullopt;
    return title;
}

// On an item slide the template's caption leads and the generated sentence follows it. Other
// slides get the sentence alone.
QString frameworkItemBody(const CarouselFrameworkSlideTemplate& slideTemplate,
                          const QString& sentence)
{
    if (!frameworkItemTitle(slideTemplate))
        return sentence;
    const std::optional<QString> own =
        normalizedBriefValue(slideTemplate.caption.value_or(QString()));
    // The sentence may itself have fallen back to the template's caption, as it can with an empty
    // brief. Joining the two would then print the same text twice.
    if (!own || normalizedBriefValue(sentence) == own)
        return sentence;
    if (!normalizedBriefValue(sentence))
        return *own;
    return *own + u' ' + sentence;
}

// An empty brief keeps the template's title. Otherwise the role decides which field is used, and a
// missing field leads to another field or back to the template's title.
QString frameworkTitle(const CarouselFrameworkSlideTemplate& slideTemplate,
                       const CarouselFrameworkBrief& brief)
{
    if (brief.isEmpty())
        return slideTemplate.title;
    const Fields f(brief);
    const QString& fallback = slideTemplate.title;
    const std::optional<QString> item = frameworkItemTitle(slideTemplate);
    switch (slideTemplate.role) {
    case SlideRole::hook:
        return f.topic ? heading(*f.topic) + l(": why it matters") : fallback;
    case SlideRole::value:
        // The goal wins over the topic, and the item's own title stays in front. "Item 2" with the
        // goal "take better photos." gives "Item 2: Take better photos"; without an item title it
        // is "Value: Take better photos".
        if (item && f.goal)
            return *item + l(": ") + heading(*f.goal);
        if (f.goal)
            return l("Value: ") + heading(*f.goal);
        if (!f.topic)
            return fallback;
        // Here the topic stands inside the phrase and keeps its typed case, as in "The key idea in
        // photo walks". After an item title it begins the text and is capitalized.
        return item ? *item + l(": ") + heading(*f.topic) : l("The key idea in ") + *f.topic;
    case SlideRole::example:
        if (!f.topic)
            return fallback;
        return (item ? *item + l(": ") : QString()) + heading(*f.topic) + l(" in practice");
    case SlideRole::diagram:
        return f.topic ? heading(*f.topic) + l(" at a glance") : fallback;
    case SlideRole::practicalInfo:
        if (!f.goal)
            return fallback;
        return item ? *item + l(": ") + heading(*f.goal) : heading(*f.goal) + l(", step by step");
    case SlideRole::proof:
        // Proof, transition and closing slides get fixed titles as soon as the brief holds
        // anything, even if the template has a title of its own.
        return l("Proof point");
    case SlideRole::cta:
        return f.offer ? heading(*f.offer) : fallback;
    case SlideRole::transition:
        return l("The shift");
    case SlideRole::closing:
        return l("What to remember");
    }
    return fallback;
}

// The lines describe what the slide should achieve. The result is nullopt only when the brief is
// empty and the template has no caption.
std::optional<QString> frameworkCaption(const CarouselFrameworkSlideTemplate& slideTemplate,
                                        const CarouselFrameworkBrief& brief)
{
    if (brief.isEmpty())
        return slideTemplate.caption;
    const Fields f(brief);
    const QString topic = orText(f.topic, "this topic");
    const QString audience = orText(f.audience, "the audience");
    switch (slideTemplate.role) {
    case SlideRole::hook:
        return l("Open with a promise about ") + topic + l(" for ") + audience + l(".") +
               (f.tone ? l(" Tone: ") + *f.tone + l(".") : QString());
    case SlideRole::value:
        if (f.goal)
            return l("Explain the one idea that matters most to ") + audience +
                   l(" for the goal ") + quoted(*f.goal) + l(".");
        return l("Explain the one idea that matters most to ") + audience + l(".");
    case SlideRole::example:
        return l("Show a concrete example of ") + topic +
               l(" so the idea feels usable, not abstract.");
    case SlideRole::diagram:
        return l("Map the key options, steps, or tradeoffs around ") + topic +
               l(" so readers can scan the logic quickly.");
    case SlideRole::practicalInfo:
        if (f.goal)
            return l("Give ") + audience + l(" one practical step toward the goal ") +
                   quoted(*f.goal) + l(".");
        return l("Give ") + audience + l(" one practical step they can use today.");
    case SlideRole::proof:
        return (f.proof ? l("Use the proof point ") + quoted(*f.proof)
                        : l("Use the strongest available proof point")) +
               l(" as evidence that the problem, opportunity, or result is real.");
    case SlideRole::cta:
        // heading() drops the offer's own full stop, so "Book a call." does not end in two once
        // the sentence adds its own.
        return l("Close with one clear action: ") +
               (f.offer ? heading(*f.offer) : l("take the next step")) + l(".");
    case SlideRole::transition:
        return l("Show the turning point that changes how ") + audience +
               l(" should think about ") + topic + l(".");
    case SlideRole::closing:
        return f.offer ? l("Summarize the reusable lesson and connect it back to the action ") +
                             quoted(*f.offer) + l(".")
                       : l("Summarize the reusable lesson and connect it back to the next step.");
    }
    return slideTemplate.caption;
}

// An empty brief is not returned early here, because each line that uses a field has its own
// general wording. Proof and call to action leave the caption out and start from the brief; the
// other roles put it first.
QStringList frameworkSupportLines(const CarouselFrameworkSlideTemplate& slideTemplate,
                                  const std::optional<QString>& caption,
                                  const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    // This may be empty. It is still placed in the list, so the lines after it keep their
    // positions.
    const QString primary = primaryLine(slideTemplate, caption);
    const QString audience = orText(f.audience, "the intended audience");
    switch (slideTemplate.role) {
    case SlideRole::hook:
        return {primary, l("Make it specific: ") + audience + l(" + tension + result.")};
    case SlideRole::value:
        return {primary, f.goal ? l("Reader keeps: one insight that moves ") + audience +
                                      l(" toward ") + quoted(*f.goal) + l(".")
                                : l("Reader keeps: one insight that helps ") + audience + l(".")};
    case SlideRole::example:
        return {primary, l("Show the case: before -> action -> after -> lesson.")};
    case SlideRole::diagram:
        return {primary, l("Option / step A"), l("Option / step B")};
    case SlideRole::practicalInfo:
        return {primary, l("Action rule: verb + condition + expected result.")};
    case SlideRole::proof:
        return {l("Evidence: ") + (f.proof ? sentence(*f.proof)
                                           : l("a result, quote, objection, or data point.")),
                l("Why it matters: connect the proof to the problem or opportunity.")};
    case SlideRole::cta:
        return {l("Action: ") + (f.offer ? sentence(*f.offer) : l("the next step.")),
                l("Reason: remind the reader what they gain next.")};
    case SlideRole::transition:
        return {primary, l("Before -> after: name the shift in belief or behavior.")};
    case SlideRole::closing:
        return {primary, l("Reusable lesson: what the reader should remember.")};
    }
    return {primary};
}

// Diagram, proof, transition and closing slides get statements a reader can be shown in place of
// the prompts of frameworkSupportLines(). The remaining roles take that function's lines.
QStringList frameworkVisibleSupportLines(const CarouselFrameworkSlideTemplate& slideTemplate,
                                         const std::optional<QString>& caption,
                                         const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    const QString primary = primaryLine(slideTemplate, caption);
    switch (slideTemplate.role) {
    case SlideRole::diagram: {
        const QStringList& cards = slideTemplate.cardLabels;
        // value() supplies the default for a label that is not there: a template with one card
        // label shows it beside "Option B".
        return {primaryOr(primary, "A simple map makes the logic easier to scan."),
                cards.value(0, l("Option A")), cards.value(1, l("Option B"))};
    }
    case SlideRole::proof:
        // Proof from the brief displaces the caption, which is used only when the brief has none.
        return {f.proof
                    ? sentence(*f.proof)
                    : primaryOr(primary, "A concrete proof point makes the claim easier to trust."),
                audienceAndGoalSentence(
                    f.audience, f.goal,
                    l("Specific evidence turns the idea into something credible."))};
    case SlideRole::transition:
        return {primaryOr(primary, "The turning point connects the setup to the outcome."),
                f.goal ? l("The sequence moves toward the goal ") + quoted(*f.goal) + l(".")
                       : l("The sequence moves from tension to change.")};
    case SlideRole::closing:
        return {primaryOr(primary, "The core lesson stays easy to remember."),
                f.offer ? l("The next action points back to ") + quoted(*f.offer) + l(".")
                        : l("End on the idea readers keep.")};
    case SlideRole::hook:
    case SlideRole::value:
    case SlideRole::example:
    case SlideRole::practicalInfo:
    case SlideRole::cta:
        break;
    }
    // primary goes in as the caption; resolving it a second time yields the same line, at most
    // with its whitespace tidied.
    return frameworkSupportLines(slideTemplate, primary, brief);
}

// The audience is set in plain because it reads as a noun, while the goal is a command and is
// quoted. "new parents" without a goal gives "This gives new parents a concrete reason to trust
// the claim."
QString audienceAndGoalSentence(const std::optional<QString>& audience,
                                const std::optional<QString>& goal, const QString& fallback)
{
    if (audience && goal)
        return l("This gives ") + *audience + l(" a concrete reason to pursue the goal ") +
               quoted(*goal) + l(".");
    if (audience)
        return l("This gives ") + *audience + l(" a concrete reason to trust the claim.");
    if (goal)
        return l("This makes the goal ") + quoted(*goal) + l(" easier to believe in.");
    return fallback;
}

// Hook slides prefer the goal here, whereas frameworkTitle() uses the topic for them. The goal
// "take better photos." gives "Take better photos"; with only the topic "photo walks" the headline
// is "Make photo walks easier to act on".
QString hookValueCTAHeadline(const CarouselFrameworkSlideTemplate& slideTemplate,
                             const CarouselFrameworkBrief& brief)
{
    if (slideTemplate.role != SlideRole::hook)
        return frameworkTitle(slideTemplate, brief);
    const Fields f(brief);
    if (f.goal)
        return heading(*f.goal);
    if (f.topic)
        return l("Make ") + *f.topic + l(" easier to act on");
    return slideTemplate.title;
}

// The index is zero-based for the tables below: "Step 3" gives 2 and "Option B" gives 1.
std::optional<int> frameworkItemIndex(const CarouselFrameworkSlideTemplate& slideTemplate)
{
    const std::optional<QString> item = frameworkItemTitle(slideTemplate);
    if (!item)
        return std::nullopt;
    const QChar last = item->back();
    // The title pattern ends in either digits alone or one letter, so the last character tells
    // which. "Step 0" would give -1 and is raised to 0, as is a number too large for toInt(),
    // which returns 0.
    if (last.isDigit())
        return std::max(0, item->section(u' ', -1).toInt() - 1);
    return last.toLower().unicode() - u'a';
}

namespace {

// What each of several like slides stands for, so that no two of them read alike.
const char* const kListItemSentences[] = {
    "Lead with the strongest pick%1, the one readers would miss most.",
    "Add the pick%1 that most readers overlook, and say what makes it different.",
    "Finish with the pick%1 that is easiest to try today.",
};
// Headlines, sentences and notes for list items share one index, so entry 1 is the overlooked pick
// in all three tables. A change in the order of one has to be made in the others.
const char* const kListItemHeadlines[] = {
    "The strongest pick",
    "The overlooked pick",
    "The quickest win",
};
const char* const kListItemNotes[] = {
    "Say what it is and who it is for in one line.",
    "Show why it earns its place beside the first pick.",
    "End the list on a quick win readers can act on.",
};
const char* const kStepHeadlines[] = {
    "Get set up",
    "Take the first action",
    "Refine the result",
};
const char* const kStepSentences[] = {
    "Get everything ready%2 in one sitting, so each later step is quicker.",
    "Keep it small enough to try today, and say what it should produce.",
    "Name the one adjustment that makes the result hold every time.",
};
// Entry n holds the cards for the step that kStepHeadlines and kStepSentences describe at n; entry
// 0 is the preparation in all three.
const QStringList kStepCards[] = {
    {"List what you need", "Set it up once", "Check that it is ready"},
    {"Do the first action", "Watch what happens", "Note what to keep"},
    {"Review the first result", "Adjust one detail", "Repeat until it holds"},
};
const char* const kOptionSentences[] = {
    "Make the case for the first option with one real situation.",
    "Make the case for the second option with one real situation.",
};
const char* const kOptionStrengths[] = {
    "Readers who want the simplest start.",
    "Readers who need more control.",
};
// Paired by index with kOptionStrengths: entry 0 is the cost of the simple option, entry 1 that of
// the option with more control.
const char* const kOptionCosts[] = {
    "It can feel limited as needs grow.",
    "It takes longer to set up and learn.",
};

// An index past the end takes the last entry: "Step 5" has index 4, which becomes 2 in a table of
// three. The size comes from the array type, so a table can grow without a change here.
template <typename T, std::size_t N> const T& itemEntry(const T (&entries)[N], int index)
{
    return entries[std::clamp<int>(index, 0, int(N) - 1)];
}

// Tries the item tables first, then a sentence for the role built from the brief, and last the
// caption. An item whose role has no table goes on to the second switch like any other slide.
QString briefSupport(const CarouselFrameworkSlideTemplate& slideTemplate,
                     const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    const auto fallback = [&] {
        return frameworkCaption(slideTemplate, brief)
            .value_or(slideTemplate.caption.value_or(QString()));
    };
    if (const std::optional<int> item = frameworkItemIndex(slideTemplate)) {
        // "%1" takes " in <topic>" and "%2" " for <topic>"; both are empty without a topic.
        const auto filled = [&](const char* text) {
            // For the topic "photo walks", the first list item reads "Lead with the strongest pick
            // in photo walks, the one readers would miss most." Without a topic the marker
            // vanishes together with its leading space, so no gap is left.
            return l(text)
                .replace(QStringLiteral("%1"), f.topic ? l(" in ") + *f.topic : QString())
                .replace(QStringLiteral("%2"), f.topic ? l(" for ") + *f.topic : QString());
        };
        switch (slideTemplate.role) {
        case SlideRole::value:
            return filled(itemEntry(kListItemSentences, *item));
        case SlideRole::practicalInfo:
            return filled(itemEntry(kStepSentences, *item));
        case SlideRole::example:
            return filled(itemEntry(kOptionSentences, *item));
        default:
            break;
        }
    }
    switch (slideTemplate.role) {
    case SlideRole::hook:
        // Neither field is made the subject of a verb: "photo walks" and "a busy parent"
        // would ask for different verb forms.
        if (f.topic && f.audience) {
            if (f.goal)
                return l("What ") + *f.topic + l(" can do for ") + *f.audience +
                       l(": a clearer path to the goal ") + quoted(*f.goal) + l(".");
            return l("What ") + *f.topic + l(" can do for ") + *f.audience +
                   l(", in one clear promise.");
        }
        return fallback();
    case SlideRole::value:
        if (f.topic && f.goal)
            return l("Turn ") + *f.topic + l(" into one visible mechanism behind ") +
                   quoted(*f.goal) + l(".");
        if (f.goal)
            return l("Show the mechanism that makes ") + quoted(*f.goal) + l(" easier to believe.");
        // A topic without a goal is not enough for these sentences, so it reaches the slide
        // through the caption.
        return fallback();
    case SlideRole::example:
        if (f.topic)
            return l("Make ") + *f.topic + l(" tangible with one before and after moment.");
        return fallback();
    case SlideRole::practicalInfo:
        if (f.goal)
            return l("Give readers a short action path toward ") + quoted(*f.goal) + l(".");
        return fallback();
    default:
        return fallback();
    }
}

} // namespace

// Joins an item's own caption with the sentence from briefSupport(); for other slides the sentence
// is the whole text.
QString hookValueCTASupport(const CarouselFrameworkSlideTemplate& slideTemplate,
                            const CarouselFrameworkBrief& brief)
{
    return frameworkItemBody(slideTemplate, briefSupport(slideTemplate, brief));
}

QString frameworkValueHeadline(const CarouselFrameworkSlideTemplate& slideTemplate,
                               const CarouselFrameworkBrief& brief)
{
    // An item index exists only if the title matched the item pattern, so the title can be
    // dereferenced. "Item 2" gives "Item 2: The overlooked pick".
    if (const std::optional<int> item = frameworkItemIndex(slideTemplate))
        return *frameworkItemTitle(slideTemplate) + l(": ") +
               l(itemEntry(kListItemHeadlines, *item));
    const Fields f(brief);
    // The fields only choose the headline; their text does not appear in it. A topic decides
    // before a goal does.
    if (f.topic)
        return l("Make the mechanism visible");
    return f.goal ? l("Make the promise measurable") : l("Make the value concrete");
}

QString frameworkSlideTitle(const CarouselFrameworkSlideTemplate& slideTemplate,
                            const CarouselFrameworkBrief& brief)
{
    const QString title = frameworkTitle(slideTemplate, brief);
    const std::optional<int> item = frameworkItemIndex(slideTemplate);
    // A title equal to the template's means the brief added nothing to it, and it is kept.
    if (!item || title == slideTemplate.title)
        return title;
    // frameworkTitle() puts the same goal or topic after each item's title, which would make
    // siblings differ only in number. "Step 1: Take better photos" becomes "Step 1: Get set up",
    // and step 2 gets "Take the first action".
    switch (slideTemplate.role) {
    case SlideRole::value:
        return *frameworkItemTitle(slideTemplate) + l(": ") +
               l(itemEntry(kListItemHeadlines, *item));
    case SlideRole::practicalInfo:
        return *frameworkItemTitle(slideTemplate) + l(": ") + l(itemEntry(kStepHeadlines, *item));
    default:
        return title;
    }
}

QString hookValueCTANote(const CarouselFrameworkSlideTemplate& slideTemplate,
                         const CarouselFrameworkBrief& brief)
{
    if (slideTemplate.role == SlideRole::value) {
        if (const std::optional<int> item = frameworkItemIndex(slideTemplate))
            return l(itemEntry(kListItemNotes, *item));
        return l("One useful idea beats a stack of claims: problem, shift, result.");
    }
    if (slideTemplate.role == SlideRole::hook) {
        const Fields f(brief);
        if (f.audience)
            return l("The opening promise connects the result to ") + *f.audience + l(".");
        return l("A clear promise gives the sequence a reason to continue.");
    }
    // Roles other than value and hook have no note, which shows as an empty string.
    return {};
}

// The two labels come first, then the two texts in the same order. Items compare a strength with a
// cost in fixed words; other slides show a before and after drawn from the brief.
FrameworkExampleCards hookValueCTAExampleCards(const CarouselFrameworkSlideTemplate& slideTemplate,
                                               const CarouselFrameworkBrief& brief)
{
    if (const std::optional<int> item = frameworkItemIndex(slideTemplate))
        return {l("Best for"), l("Watch for"), l(itemEntry(kOptionStrengths, *item)),
                l(itemEntry(kOptionCosts, *item))};
    const Fields f(brief);
    const QString before = f.topic ? l("Without a clear example, the case for ") + *f.topic +
                                         l(" stays an idea on paper.")
                                   : l("The idea is still abstract.");
    return {l("Before"), l("After"), before, hookValueCTAAfterExample(brief)};
}

QString hookValueCTAAfterExample(const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    // With both fields present only the goal is quoted; the offer just selects this wording.
    if (f.offer && f.goal)
        return l("The reader sees one path from interest to the goal ") + quoted(*f.goal) + l(".");
    if (f.offer)
        return l("The reader sees why ") + quoted(*f.offer) + l(" is the next step.");
    if (f.goal)
        return l("The reader sees how to move toward ") + quoted(*f.goal) + l(".");
    return l("The reader sees the useful change.");
}

QStringList hookValueCTAPracticalSteps(const CarouselFrameworkSlideTemplate& slideTemplate,
                                       const CarouselFrameworkBrief& brief)
{
    // Items take their three cards from the table and leave the brief unused, so each step has its
    // own actions.
    if (const std::optional<int> item = frameworkItemIndex(slideTemplate))
        return itemEntry(kStepCards, *item);
    const Fields f(brief);
    // Each card falls back by itself. With only the audience "new parents" the cards are "Map the
    // tension for new parents", "Show the useful shift" and "Point to the next step".
    return {f.audience ? l("Map the tension for ") + *f.audience : l("Identify the friction"),
            f.goal ? l("Name one shift toward ") + quoted(*f.goal) : l("Show the useful shift"),
            f.offer ? l("End on the next step: ") + quoted(*f.offer) : l("Point to the next step")};
}

QString hookValueCTACTAReason(const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    // An offer counts only together with a goal; an offer alone ends at the general sentence
    // below.
    if (f.offer && f.goal)
        return l("Invite readers who share the goal ") + quoted(*f.goal) +
               l(" to take one low-friction next step.");
    if (f.goal)
        return l("Give the reader a concrete way to move toward ") + quoted(*f.goal) + l(".");
    return l("Close with one low-friction action while the promise is fresh.");
}

TextStyle frameworkTextStyle(double size, double weight, double lineHeight, QString color,
                             TextAlignment alignment)
{
    TextStyle style;
    // Clearing the name means the style asks for no particular font, whatever a new TextStyle
    // starts with.
    style.fontName.reset();
    style.fontSize = size;
    style.fontWeight = weight;
    style.lineHeight = lineHeight;
    style.letterSpacing = 0;
    style.colorHex = std::move(color);
    style.alignment = alignment;
    return style;
}

TextStyle supportStyle(SlideRole role, qsizetype index)
{
    if (role == SlideRole::diagram && index > 0)
        return frameworkTextStyle(32, 720, 1.05, l("#111111"));
    if (role == SlideRole::cta && index == 0)
        return frameworkTextStyle(42, 760, 1.08, l("#111111"));
    if (index == 0)
        return frameworkTextStyle(36, 600, 1.12, l("#333333"));
    return frameworkTextStyle(30, 520, 1.12, l("#5C5C5C"));
}

} // namespace ProjectMutations
