/*
 * Serves the icon lists of each provider, filtered by query and scope, and finds single items by
 * key. A provider's list is built on first use into a static ProviderList, which holds the items
 * with their search texts and look-up maps, and the query, count, scope and look-up functions read
 * from it. Items known only by a symbol name get their title, category and keywords by splitting
 * that name and matching its pieces against word tables; emoji and the fallback list bring their
 * own.
 */
#include "icons/IconLibraryCatalog.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

#include "icons/EmojiLibraryCatalog.h"
#include "icons/EmojiLibraryTable.h"
#include "icons/IconVectorCatalog.h"
#include "model/TextUtilities.h"

namespace IconLibraryCatalog {

namespace {

// The platform's own symbol name list cannot be shipped; the empty list selects the fallback.
constexpr char kSystemSymbolNameList[] = "[]";

// A category and the tokens that select it. A token has to equal a word exactly, case included:
// "circle" selects layout, while "circles" selects nothing.
struct CategoryWords
{
    IconLibraryCategory category;
    std::initializer_list<const char*> words;
};

// The order of the rows is their priority. "play.rectangle" has "play" in row 1 and "rectangle" in
// row 14, so it is media; moving a row can change the category of existing icons. A word may stand
// in two rows, as "slider" and "thermometer" do, and then counts for the upper one.
const CategoryWords kCategoryWords[] = {
    {IconLibraryCategory::arrows, {"arrow", "chevron", "arrowtriangle"}},
    {IconLibraryCategory::media,
     {"play", "pause", "stop", "record", "forward", "backward", "speaker", "music", "radio",
      "video", "camera", "photo", "mic", "film", "tv"}},
    {IconLibraryCategory::actions,
     {"plus", "minus", "pencil", "trash", "doc", "folder", "paperclip", "pin", "link", "slider",
      "gear", "lock", "key", "magnifyingglass", "magnifying", "settings"}},
    {IconLibraryCategory::status,
     {"checkmark", "check", "xmark", "x", "exclamationmark", "exclamation", "alert", "warning",
      "questionmark", "question", "info", "information", "star", "bolt", "bell", "flag", "shield"}},
    {IconLibraryCategory::commerce,
     {"cart", "bag", "basket", "creditcard", "banknote", "dollarsign", "eurosign", "sterlingsign",
      "yensign", "tag", "gift", "shippingbox", "storefront"}},
    {IconLibraryCategory::people, {"person", "figure", "face", "eye", "hand", "ear", "brain"}},
    {IconLibraryCategory::social,
     {"message", "bubble", "phone", "envelope", "paperplane", "at", "network", "wifi", "antenna",
      "bonjour"}},
    {IconLibraryCategory::devices,
     {"iphone", "ipad", "macbook", "desktopcomputer", "applewatch", "visionpro", "keyboard",
      "printer", "display", "laptopcomputer", "server", "externaldrive", "cpu", "memorychip",
      "battery"}},
    {IconLibraryCategory::transport,
     {"car", "bus", "tram", "train", "airplane", "ferry", "bicycle", "scooter", "fuelpump", "road",
      "steeringwheel", "truck", "sailboat"}},
    {IconLibraryCategory::places,
     {"house", "building", "map", "mappin", "location", "globe", "mountain", "parkingsign", "tent",
      "signpost"}},
    {IconLibraryCategory::health,
     {"heart", "lungs", "cross", "medical", "stethoscope", "pills", "syringe", "ivfluid", "bandage",
      "thermometer"}},
    {IconLibraryCategory::weather,
     {"cloud", "sun", "moon", "wind", "snowflake", "thermometer", "humidity", "tornado",
      "hurricane", "drop", "umbrella"}},
    {IconLibraryCategory::nature,
     {"leaf", "tree", "flame", "water", "hare", "tortoise", "pawprint", "fish", "bird", "ladybug",
      "fossil", "atom"}},
    {IconLibraryCategory::text,
     {"text", "character", "paragraphsign", "quote", "number", "list", "increase", "decrease",
      "font", "bold", "italic", "underline"}},
    {IconLibraryCategory::layout,
     {"sidebar", "rectangle", "square", "circle", "grid", "tablecells", "inset", "panel", "dock",
      "window", "slider"}},
    {IconLibraryCategory::diagram,
     {"chart", "timeline", "point", "lines", "flowchart", "waveform", "function", "sum",
      "chartline"}},
    {IconLibraryCategory::navigation,
     {"sparkles", "wand", "scope", "cursor", "cursorarrow", "app", "apple", "command"}},
};

// Each word's earliest list, so one look-up per token finds the first list that matches.
const QHash<QString, int>& categoryWordIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> result;
        for (int list = 0; list < int(std::size(kCategoryWords)); ++list)
            for (const char* word : kCategoryWords[list].words) {
                const QString key = QString::fromLatin1(word);
                if (!result.contains(key)) // the earlier list wins
                    result.insert(key, list);
            }
        return result;
    }();
    return index;
}

bool isNameSeparator(QChar c)
{
    return c == u'.' || c == u'-' || c == u'_' || c == u'/';
}

QString capitalized(const QString& text)
{
    // Lowercases everything first, so capitals inside a word are lost. A digit uses up the start
    // of its word: "3x3 grid" becomes "3x3 Grid".
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

IconLibraryItem makeItem(IconOverlayProvider provider, const QString& name)
{
    return {provider, name, title(name), category(name), keywords(name)};
}

// Builds an item whose category is given and not derived. "arrow.right.circle.fill" is listed
// under navigation this way, where category() would find "arrow" and answer arrows.
IconLibraryItem fallback(const char* name, const char* title, IconLibraryCategory category,
                         std::initializer_list<const char*> keywords)
{
    IconLibraryItem item{IconOverlayProvider::sfSymbols,
                         QString::fromLatin1(name),
                         QString::fromLatin1(title),
                         category,
                         {}};
    for (const char* keyword : keywords)
        item.keywords.append(QString::fromLatin1(keyword));
    return item;
}

// One provider's list with what the filters need precomputed.
struct ProviderList
{
    QList<IconLibraryItem> items;
    // Runs parallel to items: entry i is the text that a query is matched against for items[i],
    // made once so that a search does not build it again for each item.
    QStringList searchTexts;
    // Positions in items by exact symbol name, the first one when a name occurs twice.
    QHash<QString, qsizetype> firstIndex;
    QHash<QString, qsizetype> normalizedIndex; // emoji only
    QList<IconLibraryCategory> categories;     // present in the list, in category order

    explicit ProviderList(QList<IconLibraryItem> list, bool normalizes = false)
        : items(std::move(list))
    {
        searchTexts.reserve(items.size());
        // Indexed by the category's integer value, so those values must run from zero and stay
        // below the number of categories listed.
        QList<bool> present(allIconLibraryCategories().size(), false);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const IconLibraryItem& item = items[i];
            searchTexts.append(item.searchText());
            // insert() replaces an existing value, so the position already stored is read back and
            // written again. For a name at positions 3 and 9, the second pass looks up 3 and
            // stores 3, and the first item keeps the name.
            firstIndex.insert(item.symbolName, firstIndex.value(item.symbolName, i));
            if (normalizes) {
                const QString normalized = normalizedEmojiIdentifier(item.symbolName);
                normalizedIndex.insert(normalized, normalizedIndex.value(normalized, i));
            }
            present[int(item.category)] = true;
        }
        // Walks all categories and not the items, so the result follows category order wherever
        // the items stand in the list.
        for (IconLibraryCategory c : allIconLibraryCategories())
            if (present[int(c)])
                categories.append(c);
    }
};

QList<IconLibraryItem> vectorItems(IconOverlayProvider provider)
{
    QList<IconLibraryItem> result;
    const QStringList names = IconVectorCatalog::iconNames(provider);
    result.reserve(names.size());
    for (const QString& name : names)
        result.append(makeItem(provider, name));
    return result;
}

QList<IconLibraryItem> emojiItems()
{
    // The first call may block here until the worker that shapes the emoji table has finished.
    // Starting that work early with prepareOfferedEntries() shortens the wait.
    QList<IconLibraryItem> result;
    // Only what the colour-emoji font draws: anything else would be an empty tile.
    const QList<EmojiLibraryEntry>& entries = EmojiLibraryCatalog::offeredEntries();
    result.reserve(entries.size());
    for (const EmojiLibraryEntry& entry : entries)
        result.append({IconOverlayProvider::emoji, entry.symbolName, entry.title, entry.category,
                       entry.keywords});
    return result;
}

const ProviderList& providerList(IconOverlayProvider provider)
{
    // Each case has a static of its own, so asking for one provider does not build the others.
    // Initialisation runs once even when threads race for it, and the references handed out stay
    // valid while the process runs. A list is not rebuilt later, so a font installed meanwhile
    // does not change the emoji offered.
    switch (provider) {
    case IconOverlayProvider::sfSymbols: {
        static const ProviderList list(systemItems(kSystemSymbolNameList));
        return list;
    }
    case IconOverlayProvider::lucide: {
        static const ProviderList list(vectorItems(provider));
        return list;
    }
    case IconOverlayProvider::heroicons: {
        static const ProviderList list(vectorItems(provider));
        return list;
    }
    case IconOverlayProvider::phosphorIcons: {
        static const ProviderList list(vectorItems(provider));
        return list;
    }
    case IconOverlayProvider::emoji: {
        static const ProviderList list(emojiItems(), true);
        return list;
    }
    // Leaves the switch for the list below it, so the function returns a list on every path.
    case IconOverlayProvider::materialSymbols:
        break;
    }
    static const ProviderList material(vectorItems(IconOverlayProvider::materialSymbols));
    return material;
}

} // namespace

// Builds a new list for each available provider, leaves the static ones alone and returns the
// total number of items.
qsizetype buildAllListsUncached()
{
    qsizetype total = 0;
    for (IconOverlayProvider provider : availableProviders()) {
        QList<IconLibraryItem> built;
        if (provider == IconOverlayProvider::emoji) {
            // Parses the whole table without asking the font, so this neither waits for the worker
            // nor includes shaping. The emoji counted here can therefore outnumber those that
            // itemCount() reports.
            const QList<EmojiLibraryEntry> entries =
                EmojiLibraryCatalog::parse(EmojiLibraryTable::text());
            for (const EmojiLibraryEntry& entry : entries)
                built.append(
                    {provider, entry.symbolName, entry.title, entry.category, entry.keywords});
        } else if (provider == IconOverlayProvider::sfSymbols) {
            built = systemItems(kSystemSymbolNameList);
        } else {
            built = vectorItems(provider);
        }
        const ProviderList list(built, provider == IconOverlayProvider::emoji);
        total += list.items.size();
    }
    return total;
}

QList<IconOverlayProvider> availableProviders()
{
    // Material symbols are left out of this list, yet providerList() still serves them, so a key
    // that names that provider can be resolved by item().
    return {IconOverlayProvider::sfSymbols, IconOverlayProvider::lucide,
            IconOverlayProvider::heroicons, IconOverlayProvider::phosphorIcons,
            IconOverlayProvider::emoji};
}

const QList<IconLibraryItem>& items(IconOverlayProvider provider)
{
    return providerList(provider).items;
}

// Two paths lead to the result. The recent scope starts from the caller's keys and keeps their
// order; the others walk the provider's list and keep that order. An item has to pass every test
// that applies to the scope.
QList<IconLibraryItem> items(const QString& query, IconOverlayProvider provider,
                             IconLibraryScope scope, const QSet<IconLibraryItemKey>& favorites,
                             const QList<IconLibraryItemKey>& recent)
{
    const QString trimmed = trimmedWhitespaceAndNewlines(query);
    QList<IconLibraryItem> result;
    if (scope == IconLibraryScope::recent) {
        for (const IconLibraryItemKey& key : recent) {
            // Keys are resolved through item(), so one whose icon is no longer in the list is
            // dropped silently, and an emoji key may match without its presentation selector.
            const auto found = item(key);
            if (found && found->provider == provider && found->matches(trimmed))
                result.append(*found);
        }
        return result;
    }
    const ProviderList& list = providerList(provider);
    const std::optional<IconLibraryCategory> category = categoryOf(scope);
    for (qsizetype i = 0; i < list.items.size(); ++i) {
        const IconLibraryItem& candidate = list.items[i];
        // The tests go from cheap to costly: a comparison, then a hash look-up, then a text search
        // for whatever is left. With no category for the scope, this first one lets every item
        // through.
        if (category && candidate.category != *category)
            continue;
        if (scope == IconLibraryScope::favorites && !favorites.contains(candidate.key()))
            continue;
        // The trimmed query is searched for as one run of characters, ignoring case. "arrow up"
        // needs those words side by side in the search text; an empty query keeps everything.
        if (!trimmed.isEmpty() && !list.searchTexts[i].contains(trimmed, Qt::CaseInsensitive))
            continue;
        result.append(candidate);
    }
    return result;
}

qsizetype itemCount(IconOverlayProvider provider)
{
    return providerList(provider).items.size();
}

// The favourites and recent keys are not looked at: both scopes are offered even when they would
// be empty. Category scopes follow only for categories that occur in the provider's list, so none
// of them opens on nothing.
QList<IconLibraryScope> availableScopes(IconOverlayProvider provider,
                                        const QSet<IconLibraryItemKey>&,
                                        const QList<IconLibraryItemKey>&)
{
    QList<IconLibraryScope> scopes{IconLibraryScope::all, IconLibraryScope::favorites,
                                   IconLibraryScope::recent};
    for (IconLibraryCategory c : providerList(provider).categories)
        scopes.append(scopeOf(c));
    return scopes;
}

std::optional<IconLibraryItem> item(const IconLibraryItemKey& key)
{
    const ProviderList& list = providerList(key.provider);
    // The exact name goes first because two emoji could differ only in their selector; the looser
    // look-up below would give the earlier of them for both.
    if (const auto found = list.firstIndex.constFind(key.symbolName);
        found != list.firstIndex.constEnd())
        return list.items[*found];
    // Lets a key stored with or without a presentation selector find its emoji: U+2764 alone finds
    // an entry stored as U+2764 U+FE0F, since both normalise to U+2764.
    if (key.provider == IconOverlayProvider::emoji) {
        const auto found =
            list.normalizedIndex.constFind(normalizedEmojiIdentifier(key.symbolName));
        if (found != list.normalizedIndex.constEnd())
            return list.items[*found];
    }
    return std::nullopt;
}

// What the sfSymbols provider shows while its name list is the empty array. Order here is display
// order, and a name must stay unchanged to keep stored keys resolving.
const QList<IconLibraryItem>& fallbackItems()
{
    using C = IconLibraryCategory;
    static const QList<IconLibraryItem> items{
        fallback("arrow.right.circle.fill", "Next Circle", C::navigation,
                 {"next", "carousel", "cta"}),
        fallback("arrow.left.circle.fill", "Previous Circle", C::navigation,
                 {"previous", "back", "carousel"}),
        fallback("chevron.right.circle.fill", "Chevron Next", C::navigation, {"next", "swipe"}),
        fallback("chevron.left.circle.fill", "Chevron Previous", C::navigation,
                 {"previous", "swipe"}),
        fallback("hand.draw.fill", "Swipe Cue", C::navigation, {"swipe", "gesture"}),
        fallback("circle.grid.3x3.circle.fill", "Progress Dots", C::navigation,
                 {"pagination", "dots", "progress"}),
        fallback("arrow.right", "Arrow Right", C::arrows, {"next", "direction"}),
        fallback("arrow.left", "Arrow Left", C::arrows, {"previous", "direction"}),
        fallback("arrow.up", "Arrow Up", C::arrows, {"direction"}),
        fallback("arrow.down", "Arrow Down", C::arrows, {"direction"}),
        fallback("arrow.up.right", "Arrow Up Right", C::arrows, {"external", "direction"}),
        fallback("arrow.turn.up.right", "Turn Right", C::arrows, {"flow", "route"}),
        fallback("plus.circle.fill", "Plus", C::actions, {"add", "more"}),
        fallback("minus.circle.fill", "Minus", C::actions, {"remove", "less"}),
        fallback("play.circle.fill", "Play", C::actions, {"video", "start"}),
        fallback("pause.circle.fill", "Pause", C::actions, {"video", "stop"}),
        fallback("bookmark.fill", "Bookmark", C::actions, {"save", "favorite"}),
        fallback("square.and.arrow.up.fill", "Share", C::actions, {"export", "send"}),
        fallback("checkmark.circle.fill", "Checkmark", C::status, {"success", "done"}),
        fallback("xmark.circle.fill", "Cross", C::status, {"error", "no"}),
        fallback("info.circle.fill", "Info", C::status, {"note", "tip"}),
        fallback("exclamationmark.triangle.fill", "Warning", C::status, {"alert", "risk"}),
        fallback("star.fill", "Star", C::status, {"highlight", "rating"}),
        fallback("bolt.fill", "Bolt", C::status, {"energy", "fast"}),
        fallback("cart.fill", "Cart", C::commerce, {"shop", "buy"}),
        fallback("tag.fill", "Tag", C::commerce, {"price", "label"}),
        fallback("creditcard.fill", "Card", C::commerce, {"payment", "checkout"}),
        fallback("bag.fill", "Bag", C::commerce, {"purchase", "store"}),
        fallback("person.2.fill", "Audience", C::social, {"people", "community"}),
        fallback("heart.fill", "Heart", C::social, {"like", "love"}),
        fallback("bubble.left.fill", "Comment", C::social, {"reply", "message"}),
        fallback("link", "Link", C::social, {"url", "web"}),
        fallback("square.grid.2x2.fill", "Grid", C::layout, {"layout", "cards"}),
        fallback("rectangle.split.2x1.fill", "Split", C::layout, {"layout", "comparison"}),
        fallback("rectangle.stack.fill", "Stack", C::layout, {"slides", "layers"}),
        fallback("sidebar.left", "Sidebar", C::layout, {"panel", "navigation"}),
        fallback("list.number", "Numbered List", C::diagram, {"steps", "sequence"}),
        fallback("checklist", "Checklist", C::diagram, {"tasks", "steps"}),
        fallback("point.3.connected.trianglepath.dotted", "Framework", C::diagram,
                 {"map", "system"}),
        fallback("timeline.selection", "Timeline", C::diagram, {"process", "sequence"}),
    };
    return items;
}

// Turns a JSON array of names into items, all or nothing: whatever is wrong with the input, the
// caller gets the fallback list and never an empty or partial one.
QList<IconLibraryItem> systemItems(QByteArrayView symbolNameList)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(symbolNameList.toByteArray(), &error);
    // "[]" is valid JSON and an array, so it is the emptiness test that sends it to the fallback
    // list.
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        document.array().isEmpty())
        return fallbackItems();
    QList<IconLibraryItem> result;
    QSet<QString> seen;
    for (const QJsonValue& value : document.array()) {
        // One entry of another type discards the names gathered so far.
        if (!value.isString())
            return fallbackItems(); // not an array of strings
        const QString name = value.toString();
        // A repeated name keeps its first place, so the result holds each name once.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        result.append(makeItem(IconOverlayProvider::sfSymbols, name));
    }
    return result;
}

// Splits at dots and slashes, drops the parts found in localizedSuffixes() and turns hyphens and
// underscores into spaces: "arrow.up-right.ar" gives "Arrow Up Right". A name with nothing left
// gives an empty title.
QString title(QStringView name)
{
    QStringList parts;
    qsizetype start = 0;
    // Runs one step past the end so that the last part is closed like the others. The size is
    // tested before the character is read, which keeps name[i] in range.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != u'.' && name[i] != u'/')
            continue;
        const QString part = name.mid(start, i - start).toString();
        start = i + 1;
        // The whole part is compared before its hyphens are replaced, and at any position in the
        // name: "ar" is dropped in "ar.book", but "text-ar" becomes "Text Ar".
        if (part.isEmpty() || localizedSuffixes().contains(part))
            continue;
        QString spaced = part;
        spaced.replace(QLatin1Char('-'), QLatin1Char(' '))
            .replace(QLatin1Char('_'), QLatin1Char(' '));
        parts.append(capitalized(spaced));
    }
    return parts.join(QLatin1Char(' '));
}

// Splits at all four separators, unlike title(), and keeps the case: "arrow-up/circle.fill" gives
// arrow, up, circle, fill. Doubled or outer separators leave no empty tokens, because a piece is
// added only when it has a length.
QStringList tokens(QStringView name)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isNameSeparator(name[i]))
            continue;
        if (i > start)
            result.append(name.mid(start, i - start).toString());
        start = i + 1;
    }
    return result;
}

IconLibraryCategory category(QStringView name)
{
    const QHash<QString, int>& index = categoryWordIndex();
    // One past the last row stands for no match. An unknown token looks up as the current best and
    // so changes nothing. For "heart.text.square" the rows are 10, 13 and 14, the smallest wins
    // and the result is health; a name without a known word ends up as objects.
    int best = int(std::size(kCategoryWords));
    for (const QString& token : tokens(name))
        best = std::min(best, index.value(token, best));
    return best < int(std::size(kCategoryWords)) ? kCategoryWords[best].category
                                                 : IconLibraryCategory::objects;
}

QStringList keywords(QStringView name)
{
    QStringList words = tokens(name);
    // The leading colons pick the title of a category; plain title() here would be this
    // namespace's function for symbol names.
    words.append(::title(category(name)).toLower());
    // Adds the extra words once if the name contains any of the needles. This looks for substrings
    // and not tokens, so "arrowtriangle.up" also gets "direction" and "navigation"; the return
    // stops a name with both "circle" and "square" from adding "shape" twice.
    const auto addIf = [&](std::initializer_list<const char*> needles,
                           std::initializer_list<const char*> added) {
        for (const char* needle : needles) {
            if (name.contains(QLatin1String(needle))) {
                for (const char* word : added)
                    words.append(QString::fromLatin1(word));
                return;
            }
        }
    };
    addIf({"arrow", "chevron"}, {"direction", "navigation"});
    addIf({"circle", "square", "rectangle"}, {"shape"});
    addIf({"fill"}, {"filled"});
    addIf({"exclamationmark"}, {"alert", "warning"});
    addIf({"checkmark"}, {"done", "success"});
    addIf({"xmark"}, {"close", "error"});
    addIf({"questionmark"}, {"help", "unknown"});
    // std::unique() removes only neighbouring duplicates, so the sort has to come first.
    // "square.on.square" has "square" twice before this and once after; the words end up in sorted
    // order, not in that of the name.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// Parts that title() leaves out. tokens() does not consult this set, so such a part still appears
// among the keywords and can be searched for.
const QSet<QString>& localizedSuffixes()
{
    static const QSet<QString> suffixes{
        QStringLiteral("ar"), QStringLiteral("he"), QStringLiteral("hi"), QStringLiteral("ja"),
        QStringLiteral("ko"), QStringLiteral("th"), QStringLiteral("zh")};
    return suffixes;
}

QString normalizedEmojiIdentifier(QStringView symbolName)
{
    QString result;
    result.reserve(symbolName.size());
    // Both selectors fit in one UTF-16 unit, so going unit by unit leaves surrogate pairs whole.
    // The zero-width joiner is kept, so a joined sequence does not collapse into its parts.
    for (QChar c : symbolName)
        if (c != QChar(0xFE0E) && c != QChar(0xFE0F))
            result.append(c);
    return result;
}

} // namespace IconLibraryCatalog
