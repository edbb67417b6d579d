#include "model/FrameworkFallbackCopywriter.h"

#include <QRegularExpression>

namespace ProjectMutations {

namespace {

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
    if (text.isEmpty())
        return text;
    if (text.at(0).isHighSurrogate() && text.size() > 1)
        return QStringView(text).first(2).toString().toUpper() + text.mid(2);
    return text.first(1).toUpper() + text.mid(1);
}

QString l(const char* text)
{
    return QString::fromUtf8(text);
}

QString primaryLine(const CarouselFrameworkSlideTemplate& slideTemplate,
                    const std::optional<QString>& caption)
{
    if (const auto normalized = normalizedBriefValue(caption.value_or(QString())))
        return *normalized;
    return slideTemplate.caption.value_or(QString());
}

QString primaryOr(const QString& primary, const char* fallback)
{
    return normalizedBriefValue(primary).value_or(l(fallback));
}

TextStyle style(double size, double weight, double lineHeight, const char* color)
{
    TextStyle result;
    result.fontName.reset();
    result.fontSize = size;
    result.fontWeight = weight;
    result.lineHeight = lineHeight;
    result.letterSpacing = 0;
    result.colorHex = l(color);
    result.alignment = TextAlignment::leading;
    return result;
}

} // namespace

std::optional<QString> normalizedBriefValue(QStringView text)
{
    // QString::simplified trims and collapses runs of QChar::isSpace characters, which include
    // tabs and every Unicode line break.
    QString simplified = text.toString().simplified();
    if (simplified.isEmpty())
        return std::nullopt;
    return simplified;
}

std::optional<QString> frameworkItemTitle(const CarouselFrameworkSlideTemplate& slideTemplate)
{
    static const QRegularExpression kItem(QStringLiteral("^(step|item|option) (\\d+|[a-z])$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString title = slideTemplate.title.simplified();
    if (!kItem.match(title).hasMatch())
        return std::nullopt;
    return title;
}

QString frameworkItemBody(const CarouselFrameworkSlideTemplate& slideTemplate,
                          const QString& sentence)
{
    if (!frameworkItemTitle(slideTemplate))
        return sentence;
    const std::optional<QString> own =
        normalizedBriefValue(slideTemplate.caption.value_or(QString()));
    if (!own || normalizedBriefValue(sentence) == own)
        return sentence;
    if (!normalizedBriefValue(sentence))
        return *own;
    return *own + u' ' + sentence;
}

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
        return f.topic ? l("Why ") + *f.topic + l(" matters") : fallback;
    case SlideRole::value:
        if (item && f.goal)
            return *item + l(": ") + capitalized(*f.goal);
        if (f.goal)
            return l("Value: ") + *f.goal;
        if (!f.topic)
            return fallback;
        return (item ? *item + l(": Key idea for ") : l("Key idea for ")) + *f.topic;
    case SlideRole::example:
        if (!f.topic)
            return fallback;
        return (item ? *item + l(": ") : QString()) + *f.topic + l(" in practice");
    case SlideRole::diagram:
        return f.topic ? *f.topic + l(" map") : fallback;
    case SlideRole::practicalInfo:
        if (!f.goal)
            return fallback;
        return (item ? *item + l(": How to ") : l("How to ")) + *f.goal;
    case SlideRole::proof:
        return l("Proof point");
    case SlideRole::cta:
        return f.offer ? *f.offer : fallback;
    case SlideRole::transition:
        return l("The shift");
    case SlideRole::closing:
        return l("What to remember");
    }
    return fallback;
}

std::optional<QString> frameworkCaption(const CarouselFrameworkSlideTemplate& slideTemplate,
                                        const CarouselFrameworkBrief& brief)
{
    if (brief.isEmpty())
        return slideTemplate.caption;
    const Fields f(brief);
    const QString topic = orText(f.topic, "this topic");
    const QString audience = orText(f.audience, "the audience");
    const QString goal = orText(f.goal, "move closer to the goal");
    const QString offer = orText(f.offer, "take the next step");
    const QString proof = orText(f.proof, "the strongest available proof point");
    switch (slideTemplate.role) {
    case SlideRole::hook:
        return l("Open with a promise about ") + topic + l(" for ") + audience + l(".") +
               (f.tone ? l(" Tone: ") + *f.tone + l(".") : QString());
    case SlideRole::value:
        return l("Explain the useful idea that helps ") + audience + l(" ") + goal + l(".");
    case SlideRole::example:
        return l("Show a concrete example of ") + topic +
               l(" so the idea feels usable, not abstract.");
    case SlideRole::diagram:
        return l("Map the key options, steps, or tradeoffs around ") + topic +
               l(" so readers can scan the logic quickly.");
    case SlideRole::practicalInfo:
        return l("Give one practical step ") + audience + l(" can use to ") + goal + l(".");
    case SlideRole::proof:
        return l("Use ") + proof +
               l(" as evidence that the problem, opportunity, or result is real.");
    case SlideRole::cta:
        return l("Close with one clear action: ") + offer + l(".");
    case SlideRole::transition:
        return l("Show the turning point that changes how ") + audience +
               l(" should think about ") + topic + l(".");
    case SlideRole::closing:
        return l("Summarize the reusable lesson and connect it back to ") + offer + l(".");
    }
    return slideTemplate.caption;
}

QStringList frameworkSupportLines(const CarouselFrameworkSlideTemplate& slideTemplate,
                                  const std::optional<QString>& caption,
                                  const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    const QString primary = primaryLine(slideTemplate, caption);
    const QString audience = orText(f.audience, "the intended audience");
    const QString goal = orText(f.goal, "the intended outcome");
    const QString offer = orText(f.offer, "the next step");
    const QString proof = orText(f.proof, "a result, quote, objection, or data point");
    switch (slideTemplate.role) {
    case SlideRole::hook:
        return {primary, l("Make it specific: ") + audience + l(" + tension + result.")};
    case SlideRole::value:
        return {primary,
                l("Reader keeps: one insight that helps ") + audience + l(" ") + goal + l(".")};
    case SlideRole::example:
        return {primary, l("Show the case: before -> action -> after -> lesson.")};
    case SlideRole::diagram:
        return {primary, l("Option / step A"), l("Option / step B")};
    case SlideRole::practicalInfo:
        return {primary, l("Action rule: verb + condition + expected result.")};
    case SlideRole::proof:
        return {l("Evidence: ") + proof + l("."),
                l("Why it matters: connect the proof to the problem or opportunity.")};
    case SlideRole::cta:
        return {l("Action: ") + offer + l("."),
                l("Reason: remind the reader what they gain next.")};
    case SlideRole::transition:
        return {primary, l("Before -> after: name the shift in belief or behavior.")};
    case SlideRole::closing:
        return {primary, l("Reusable lesson: what the reader should remember.")};
    }
    return {primary};
}

QStringList frameworkVisibleSupportLines(const CarouselFrameworkSlideTemplate& slideTemplate,
                                         const std::optional<QString>& caption,
                                         const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    const QString primary = primaryLine(slideTemplate, caption);
    switch (slideTemplate.role) {
    case SlideRole::diagram:
        return {primaryOr(primary, "A simple map makes the logic easier to scan."), l("Option A"),
                l("Option B")};
    case SlideRole::proof:
        return {f.proof
                    ? capitalized(*f.proof)
                    : primaryOr(primary, "A concrete proof point makes the claim easier to trust."),
                audienceAndGoalSentence(
                    f.audience, f.goal,
                    l("Specific evidence turns the idea into something credible."))};
    case SlideRole::transition:
        return {primaryOr(primary, "The turning point connects the setup to the outcome."),
                f.goal ? l("The sequence moves toward ") + *f.goal + l(".")
                       : l("The sequence moves from tension to change.")};
    case SlideRole::closing:
        return {primaryOr(primary, "The core lesson stays easy to remember."),
                f.offer ? l("The next action points back to ") + *f.offer + l(".")
                        : l("End on the idea readers keep.")};
    case SlideRole::hook:
    case SlideRole::value:
    case SlideRole::example:
    case SlideRole::practicalInfo:
    case SlideRole::cta:
        break;
    }
    return frameworkSupportLines(slideTemplate, primary, brief);
}

QString audienceAndGoalSentence(const std::optional<QString>& audience,
                                const std::optional<QString>& goal, const QString& fallback)
{
    if (audience && goal)
        return l("This gives ") + *audience + l(" a concrete reason to believe ") + *goal + l(".");
    if (audience)
        return l("This gives ") + *audience + l(" a concrete reason to trust the claim.");
    if (goal)
        return l("This makes ") + *goal + l(" easier to believe.");
    return fallback;
}

QString hookValueCTAHeadline(const CarouselFrameworkSlideTemplate& slideTemplate,
                             const CarouselFrameworkBrief& brief)
{
    if (slideTemplate.role != SlideRole::hook)
        return frameworkTitle(slideTemplate, brief);
    const Fields f(brief);
    if (f.goal)
        return capitalized(*f.goal);
    if (f.topic)
        return l("Make ") + capitalized(*f.topic) + l(" easier to act on");
    return slideTemplate.title;
}

namespace {

QString briefSupport(const CarouselFrameworkSlideTemplate& slideTemplate,
                     const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    const auto fallback = [&] {
        return frameworkCaption(slideTemplate, brief)
            .value_or(slideTemplate.caption.value_or(QString()));
    };
    switch (slideTemplate.role) {
    case SlideRole::hook:
        if (f.topic && f.audience) {
            if (f.goal)
                return capitalized(*f.topic) + l(" gives ") + *f.audience +
                       l(" a clearer path to ") + *f.goal + l(".");
            return capitalized(*f.topic) + l(" gives ") + *f.audience +
                   l(" a concrete reason to keep reading.");
        }
        return fallback();
    case SlideRole::value:
        if (f.topic && f.goal)
            return l("Turn ") + *f.topic + l(" into one visible mechanism for ") + *f.goal + l(".");
        if (f.goal)
            return l("Show the mechanism that makes ") + *f.goal + l(" easier to believe.");
        return fallback();
    case SlideRole::example:
        if (f.topic)
            return l("Make ") + *f.topic + l(" tangible with one before and after moment.");
        return fallback();
    case SlideRole::practicalInfo:
        if (f.goal)
            return l("Give readers a short action path toward ") + *f.goal + l(".");
        return fallback();
    default:
        return fallback();
    }
}

} // namespace

QString hookValueCTASupport(const CarouselFrameworkSlideTemplate& slideTemplate,
                            const CarouselFrameworkBrief& brief)
{
    return frameworkItemBody(slideTemplate, briefSupport(slideTemplate, brief));
}

QString hookValueCTANote(const CarouselFrameworkSlideTemplate& slideTemplate,
                         const CarouselFrameworkBrief& brief)
{
    if (slideTemplate.role == SlideRole::value)
        return l("One useful idea beats a stack of claims: problem, shift, result.");
    if (slideTemplate.role == SlideRole::hook) {
        const Fields f(brief);
        if (f.audience)
            return l("The opening promise connects the result to ") + *f.audience + l(".");
        return l("A clear promise gives the sequence a reason to continue.");
    }
    return {};
}

QString hookValueCTAAfterExample(const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    if (f.offer && f.goal)
        return l("The reader sees one path from interest to ") + *f.goal + l(".");
    if (f.offer)
        return l("The reader understands why ") + *f.offer + l(" is the next step.");
    if (f.goal)
        return l("The reader sees how to move toward ") + *f.goal + l(".");
    return l("The reader sees the useful change.");
}

QStringList hookValueCTAPracticalSteps(const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    return {f.audience ? l("Map the tension for ") + *f.audience : l("Identify the friction"),
            f.goal ? l("Frame one shift toward ") + *f.goal : l("Show the useful shift"),
            f.offer ? l("Connect ") + *f.offer + l(" to the next step")
                    : l("Point to the next step")};
}

QString hookValueCTACTAReason(const CarouselFrameworkBrief& brief)
{
    const Fields f(brief);
    if (f.offer && f.goal)
        return l("Invite readers who want ") + *f.goal + l(" to take one low-friction next step.");
    if (f.goal)
        return l("Give the reader a concrete way to move toward ") + *f.goal + l(".");
    return l("Close with one low-friction action while the promise is fresh.");
}

TextStyle supportStyle(SlideRole role, qsizetype index)
{
    if (role == SlideRole::diagram && index > 0)
        return style(32, 720, 1.05, "#111111");
    if (role == SlideRole::cta && index == 0)
        return style(42, 760, 1.08, "#111111");
    if (index == 0)
        return style(36, 600, 1.12, "#333333");
    return style(30, 520, 1.12, "#5C5C5C");
}

} // namespace ProjectMutations
