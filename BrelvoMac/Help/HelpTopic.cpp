/*
 * Holds the help's fixed texts in three constant tables and serves them as Qt strings, lists and
 * addresses. Topics and API key providers are found by using the enum value as a table index, so
 * their row order matters; transitions are found by scanning, so theirs does not. The transition
 * part also joins name, description and default duration into finished bullet texts for a help
 * section. The link check at the end stands apart from the tables and judges an address by its
 * form.
 */
#include "BrelvoMac/Help/HelpTopic.h"

#include <cmath>

namespace {

// The texts are pointers to string literals, so a row owns nothing and stays valid for the whole
// run; the accessors build a new QString on each call.
struct TopicRow
{
    // Must agree with the row's position, since rowOf goes by position and does not compare this
    // field, while allCases and fromRawValue hand it out.
    HelpTopic topic;
    // Has to be unique in the table, because fromRawValue stops at the first match. It can differ
    // from the enumerator: exportTopic is written "export", a word C++ reserves.
    const char* rawValue;
    const char* title;
    const char* systemImage;
    const char* summary;
};

// clang-format off
const TopicRow kTopics[] = {
    {HelpTopic::quickStart, "quickStart", "Quick Start", "sparkles",
     "Create, edit, preview, and export a carousel project."},
    {HelpTopic::workspace, "workspace", "Workspace", "sidebar.left",
     "Understand the document window and where each task lives."},
    {HelpTopic::slides, "slides", "Slides and Layout", "rectangle.stack",
     "Build a sequence of slides with reusable layout presets."},
    {HelpTopic::frameworks, "frameworks", "Frameworks", "list.bullet.rectangle",
     "Start a carousel from a documented marketing, learning, or storytelling structure."},
    {HelpTopic::media, "media", "Media", "photo.on.rectangle.angled",
     "Import local images, GIFs, stickers, and provider media."},
    {HelpTopic::icons, "icons", "Icons & Emojis", "square.grid.3x3",
     "Browse component icon and emoji libraries and place editable overlays."},
    {HelpTopic::apiKeys, "apiKeys", "API Keys", "key",
     "Set up Unsplash, Pexels, Pixabay, and GIPHY credentials."},
    {HelpTopic::textObjects, "textObjects", "Text and Objects", "textformat",
     "Place text and edit objects without changing the render model."},
    {HelpTopic::objectGroupsComponents, "objectGroupsComponents", "Object Groups & Components",
     "square.stack.3d.up", "Group slide objects and save reusable project components."},
    {HelpTopic::preview, "preview", "Preview", "eye",
     "Check composition with edit, final, guide, and zoom modes."},
    {HelpTopic::transitions, "transitions", "Transitions & Ken Burns", "film",
     "Understand video transitions, Ken Burns motion, timing, and quality tradeoffs."},
    {HelpTopic::exportTopic, "export", "Export", "square.and.arrow.up",
     "Render images, selected PNGs, and MP4 video output."},
    {HelpTopic::phoneWorkflows, "phoneWorkflows", "Phone Photo Workflows", "iphone",
     "Move phone photos to the computer, then send finished carousel exports back to the phone."},
    {HelpTopic::privacy, "privacy", "Privacy", "lock.shield",
     "Know what stays local and when network features are used."},
    {HelpTopic::support, "support", "Support", "lifepreserver",
     "Find out where to get help, updates, and answers to support requests."},
};

// Follows the same position rule as TopicRow: the row index has to equal the provider's enum
// value.
struct ProviderRow
{
    APIKeyHelpProvider provider;
    const char* title;
    const char* detail;
    const char* url;
};

const ProviderRow kProviders[] = {
    {APIKeyHelpProvider::unsplash, "Unsplash Developers",
     "Register as a developer and create an application to get an Access Key.",
     "https://unsplash.com/developers"},
    {APIKeyHelpProvider::pexels, "Pexels API",
     "Get started with the Pexels API to receive an API key.", "https://www.pexels.com/api/"},
    {APIKeyHelpProvider::pixabay, "Pixabay API Documentation",
     "Sign in or sign up on the API docs page to view your API key.",
     "https://pixabay.com/api/docs/"},
    {APIKeyHelpProvider::giphy, "GIPHY Developers",
     "Create an account, then create a GIPHY API key from the developer dashboard.",
     "https://developers.giphy.com/docs/api/"},
};

// Pairs a description with its transition by key, so rows may be reordered or inserted anywhere.
struct DescriptionRow
{
    SlideTransition transition;
    const char* description;
};

// The texts start in lower case and end with a full stop because helpItems puts them after "name:
// " and before another sentence.
const DescriptionRow kDescriptions[] = {
    {SlideTransition::none, "instant handoff from one slide to the next."},
    {SlideTransition::fade, "fades the outgoing slide down through black, then brings the next slide in."},
    {SlideTransition::fadeWhite, "uses the same through-color structure as Fade, but flashes through white for a brighter handoff."},
    {SlideTransition::fadeFast, "crossfades quickly with an accelerated opacity curve."},
    {SlideTransition::fadeSlow, "crossfades with a slower opening curve for a gentler blend."},
    {SlideTransition::blurFadeStandard, "introduces the incoming slide blurred, then sharpens it before the transition completes."},
    {SlideTransition::blurFade, "crossfades while a temporary blur envelope softens both slides around the midpoint."},
    {SlideTransition::fadeBlack, "uses a darker through-black midpoint for a more pronounced fade-to-black feel."},
    {SlideTransition::wipeLeft, "reveals the next slide with a clipped edge moving left."},
    {SlideTransition::wipeRight, "reveals the next slide with a clipped edge moving right."},
    {SlideTransition::wipeUp, "reveals the next slide with a clipped edge moving upward."},
    {SlideTransition::wipeDown, "reveals the next slide with a clipped edge moving downward."},
    {SlideTransition::dissolve, "uses a direct crossfade; with Ken Burns enabled, the outgoing slide keeps moving while the incoming slide starts its own motion."},
    {SlideTransition::push, "pushes the outgoing slide away while the incoming slide takes its place."},
    {SlideTransition::pushLeft, "moves both slides horizontally so the incoming slide pushes from the right toward the left."},
    {SlideTransition::pushRight, "moves both slides horizontally so the incoming slide pushes from the left toward the right."},
    {SlideTransition::slideLeft, "slides the incoming slide over the current slide from right to left with a softened moving edge."},
    {SlideTransition::slideRight, "slides the incoming slide over the current slide from left to right with a softened moving edge."},
    {SlideTransition::slideUp, "slides the incoming slide upward over the current slide."},
    {SlideTransition::slideDown, "slides the incoming slide downward over the current slide."},
    {SlideTransition::coverLeft, "keeps the outgoing slide in place while the incoming slide covers it from right to left."},
    {SlideTransition::coverRight, "keeps the outgoing slide in place while the incoming slide covers it from left to right."},
    {SlideTransition::coverUp, "keeps the outgoing slide in place while the incoming slide covers it upward."},
    {SlideTransition::coverDown, "keeps the outgoing slide in place while the incoming slide covers it downward."},
    {SlideTransition::revealLeft, "places the next slide underneath while the current slide moves left to reveal it."},
    {SlideTransition::revealRight, "places the next slide underneath while the current slide moves right to reveal it."},
    {SlideTransition::revealUp, "places the next slide underneath while the current slide moves upward to reveal it."},
    {SlideTransition::revealDown, "places the next slide underneath while the current slide moves downward to reveal it."},
    {SlideTransition::circleOpen, "opens a centered circular aperture from the outgoing slide to the incoming slide."},
    {SlideTransition::circleClose, "closes the outgoing slide into a centered circle while the incoming slide is already behind it."},
    {SlideTransition::circleCrop, "shrinks the outgoing slide through a circular crop over the incoming slide."},
    {SlideTransition::rectCrop, "shrinks the outgoing slide through a centered rectangular crop over the incoming slide."},
    {SlideTransition::verticalOpen, "opens a centered vertical-band reveal to the incoming slide."},
    {SlideTransition::verticalClose, "closes the outgoing slide through a centered vertical band over the incoming slide."},
    {SlideTransition::horizontalOpen, "opens a centered horizontal-band reveal to the incoming slide."},
    {SlideTransition::horizontalClose, "closes the outgoing slide through a centered horizontal band over the incoming slide."},
    {SlideTransition::pixelize, "pixelates the outgoing slide while the incoming slide resolves from coarse blocks to a clearer image."},
    {SlideTransition::fadeGrays, "crossfades through a progressive grayscale overlay instead of switching color treatment abruptly."},
    {SlideTransition::zoomIn, "brings the incoming slide forward with centered zoom and eased opacity."},
    {SlideTransition::squeezeHorizontal, "compresses the outgoing slide horizontally toward the center over the incoming slide."},
    {SlideTransition::squeezeVertical, "compresses the outgoing slide vertically toward the center over the incoming slide."},
    {SlideTransition::smoothLeft, "uses a softer leftward spatial handoff with a longer, smoother motion curve."},
    {SlideTransition::smoothRight, "uses a softer rightward spatial handoff with a longer, smoother motion curve."},
    {SlideTransition::smoothUp, "uses an eased upward reveal for a quieter directional handoff."},
    {SlideTransition::smoothDown, "uses an eased downward reveal for a quieter directional handoff."},
    {SlideTransition::wipeTopLeft, "reveals the incoming slide from a rectangular mask anchored at the top-left corner."},
    {SlideTransition::wipeTopRight, "reveals the incoming slide from a rectangular mask anchored at the top-right corner."},
    {SlideTransition::wipeBottomLeft, "reveals the incoming slide from a rectangular mask anchored at the bottom-left corner."},
    {SlideTransition::wipeBottomRight, "reveals the incoming slide from a rectangular mask anchored at the bottom-right corner."},
    {SlideTransition::diagonalTopLeft, "reveals the incoming slide with a diagonal edge expanding from the top-left corner."},
    {SlideTransition::diagonalTopRight, "reveals the incoming slide with a diagonal edge expanding from the top-right corner."},
    {SlideTransition::diagonalBottomLeft, "reveals the incoming slide with a diagonal edge expanding from the bottom-left corner."},
    {SlideTransition::diagonalBottomRight, "reveals the incoming slide with a diagonal edge expanding from the bottom-right corner."},
};
// clang-format on

const TopicRow& rowOf(HelpTopic topic)
{
    // Needs enum values that run from 0 without gaps in the order of the rows: value 1 has to be
    // workspace, the second row. A topic inserted in the middle of the enum needs its row at the
    // same place, or the topics after it would show a neighbour's texts.
    return kTopics[int(topic)];
}

const ProviderRow& rowOf(APIKeyHelpProvider provider)
{
    // The same indexing by value as for topics, so a value must have its row in kProviders.
    return kProviders[int(provider)];
}

} // namespace

namespace HelpTopics {

const QList<HelpTopic>& allCases()
{
    // Built on the first call and shared by reference afterwards; C++ runs this initialization
    // once even when threads call together. The order is that of the table, so a new row shows up
    // here without another edit.
    static const QList<HelpTopic> cases = [] {
        QList<HelpTopic> result;
        for (const TopicRow& row : kTopics)
            result.append(row.topic);
        return result;
    }();
    return cases;
}

QString rawValue(HelpTopic topic)
{
    return QString::fromLatin1(rowOf(topic).rawValue);
}

std::optional<HelpTopic> fromRawValue(QStringView raw)
{
    // Scans instead of indexing, since the input is text. The comparison is exact and
    // case-sensitive: "export" gives exportTopic, while "Export" or an empty string finds no row
    // and gives nullopt.
    for (const TopicRow& row : kTopics) {
        if (raw == QLatin1String(row.rawValue))
            return row.topic;
    }
    return std::nullopt;
}

QString title(HelpTopic topic)
{
    return QString::fromUtf8(rowOf(topic).title);
}

QString systemImage(HelpTopic topic)
{
    return QString::fromLatin1(rowOf(topic).systemImage);
}

QString summary(HelpTopic topic)
{
    return QString::fromUtf8(rowOf(topic).summary);
}

} // namespace HelpTopics

namespace APIKeyHelpProviders {

const QList<APIKeyHelpProvider>& allCases()
{
    // Listed by hand, unlike the topics, so a new provider has to be added here as well as to
    // kProviders.
    static const QList<APIKeyHelpProvider> cases = {
        APIKeyHelpProvider::unsplash, APIKeyHelpProvider::pexels, APIKeyHelpProvider::pixabay,
        APIKeyHelpProvider::giphy};
    return cases;
}

QString linkTitle(APIKeyHelpProvider provider)
{
    return QString::fromUtf8(rowOf(provider).title);
}

QString detail(APIKeyHelpProvider provider)
{
    return QString::fromUtf8(rowOf(provider).detail);
}

QUrl url(APIKeyHelpProvider provider)
{
    // Latin-1 is enough for the ASCII addresses in the table; other characters would have to be
    // percent-encoded there.
    return QUrl(QString::fromLatin1(rowOf(provider).url));
}

} // namespace APIKeyHelpProviders

namespace SlideTransitionHelp {

QString helpDescription(SlideTransition transition)
{
    // A linear search over a few dozen rows, with the first match winning. A transition without a
    // row yields an empty string, so helpItems would then show its name and duration with no
    // description.
    for (const DescriptionRow& row : kDescriptions) {
        if (row.transition == transition)
            return QString::fromUtf8(row.description);
    }
    return {};
}

// Gives one text per transition in the order passed in, with duplicates kept. With a default
// duration of 0.5 seconds, an item reads as the name, a colon, the description, then "Default
// duration: 0.5s."
QList<QString> helpItems(const QList<SlideTransition>& transitions)
{
    QList<QString> items;
    items.reserve(transitions.size());
    for (const SlideTransition transition : transitions) {
        QString item = displayName(transition) + QStringLiteral(": ") +
                       helpDescription(transition) + QLatin1Char(' ');
        // Recognized by its raw value. This case takes the fixed sentence and skips the duration,
        // which would mean nothing for an instant handoff.
        if (rawValue(transition) == QLatin1String("none"))
            item += QStringLiteral("No transition frames are rendered.");
        else
            item += QStringLiteral("Default duration: ") +
                    formattedDuration(defaultDuration(transition)) + QLatin1Char('.');
        items.append(item);
    }
    return items;
}

QString formattedDuration(double seconds)
{
    // Rounds to whole tenths first, so the test below and the printed digits work from the same
    // number: 0.25 becomes 2.5, then 3, and prints as "0.3s".
    const double tenths = std::round(seconds * 10.0); // halves away from zero
    // Comparing with 0.0 is exact here because tenths already holds a whole number. Testing after
    // rounding lets 1.96 become 20 and print as "2s" rather than "2.0s"; 0.04 becomes 0 and prints
    // as "0s".
    if (std::fmod(tenths, 10.0) == 0.0)
        return QString::number(qint64(tenths / 10.0)) + QLatin1Char('s');
    // Reached when a tenth remains, as with 1.5, which becomes 15 and prints as "1.5s".
    // QString::number ignores the user's locale, so the separator is a point everywhere.
    return QString::number(tenths / 10.0, 'f', 1) + QLatin1Char('s');
}

} // namespace SlideTransitionHelp

bool isOpenableHelpLink(const QUrl& url)
{
    // QUrl stores the scheme in lower case, so an address typed with "HTTPS" passes too. A
    // relative address fails for lack of a scheme, and one without a host names no site to open. A
    // user name or password before the host is refused because it can make the address read as if
    // it led to another site.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
           url.userInfo().isEmpty();
}
