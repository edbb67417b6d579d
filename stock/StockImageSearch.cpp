/*
 * Turns one provider-neutral photo search into an HTTP request for Unsplash, Pexels or Pixabay,
 * and turns the JSON reply into a list of StockPhotoCandidate. The client checks the key, builds
 * the URL and headers, starts the transfer and picks the decoder for the provider; each decoder
 * runs a per-photo function over the reply's list and leaves out photos whose main links are
 * unusable. Enum raw values serve both as stored text and, where a provider accepts them, as query
 * values, so changing one changes the requests too. Unsplash photos also carry a tracking link,
 * which is requested separately with the key.
 */
#include "stock/StockImageSearch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Raises the first letter only, so it suits one-word raw values: "landscape" becomes "Landscape",
// but "blackAndWhite" would become "BlackAndWhite".
template <class E> QString capitalised(E value)
{
    QString raw = rawValue(value);
    if (!raw.isEmpty())
        raw[0] = raw[0].toUpper();
    return raw;
}

// Compares against the raw value of each listed case, so a case left out of allCases cannot be
// parsed. The match is exact, including letter case: "Square" does not find "square".
template <class E> std::optional<E> parseRaw(QStringView raw)
{
    for (const E value : allCases<E>()) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

// Casts 0, 1, 2 and so on up to the given case, which holds only while the enumerators are
// numbered from 0 without gaps and `last` is the highest. A case added after it stays out of the
// list until the matching allCases passes the new last one.
template <class E> QList<E> casesUpTo(E last)
{
    QList<E> cases;
    for (int i = 0; i <= int(last); ++i)
        cases.append(E(i));
    return cases;
}

} // namespace

// The enumerator's number is the index into the table, so both must keep the same order and
// length. The same holds for the other tables below.
QString rawValue(StockImageOrientation value)
{
    static const char* const names[] = {"any", "landscape", "portrait", "square"};
    return QString::fromLatin1(names[int(value)]);
}

// Unsplash, Pexels and Pixabay receive these names unchanged for the colours that their own
// mapping functions do not translate.
QString rawValue(StockImageColor value)
{
    static const char* const names[] = {"any",     "blackAndWhite", "black", "white",
                                        "yellow",  "orange",        "red",   "purple",
                                        "magenta", "green",         "teal",  "blue"};
    return QString::fromLatin1(names[int(value)]);
}

// "relevant" and "latest" go to Unsplash as they stand, in `order_by`.
QString rawValue(StockImageOrder value)
{
    static const char* const names[] = {"relevant", "latest", "popular"};
    return QString::fromLatin1(names[int(value)]);
}

// Sent to Pexels as `size`, except for "any", which leaves the parameter out.
QString rawValue(PexelsImageSize value)
{
    static const char* const names[] = {"any", "large", "medium", "small"};
    return QString::fromLatin1(names[int(value)]);
}

// Sent to Pixabay as `category`, except for "any", which leaves the parameter out.
QString rawValue(PixabayCategory value)
{
    static const char* const names[] = {"any",      "backgrounds", "fashion",  "nature",
                                        "people",   "places",      "animals",  "industry",
                                        "computer", "food",        "sports",   "transportation",
                                        "travel",   "buildings",   "business", "music"};
    return QString::fromLatin1(names[int(value)]);
}

QString rawValue(StockImageDownloadQuality value)
{
    return value == StockImageDownloadQuality::optimized ? QStringLiteral("optimized")
                                                         : QStringLiteral("highestAvailable");
}

QString label(StockImageOrientation value)
{
    return capitalised(value);
}
// Black and white is spelled out here because capitalising the first letter would not split its
// raw value into words.
QString label(StockImageColor value)
{
    return value == StockImageColor::blackAndWhite ? QStringLiteral("Black & White")
                                                   : capitalised(value);
}
QString label(StockImageOrder value)
{
    return capitalised(value);
}
QString label(PexelsImageSize value)
{
    return capitalised(value);
}
QString label(PixabayCategory value)
{
    return capitalised(value);
}
QString label(StockImageDownloadQuality value)
{
    return value == StockImageDownloadQuality::optimized ? QStringLiteral("Optimized")
                                                         : QStringLiteral("Highest Available");
}

// The list is built on the first call and kept for the life of the process, so the returned
// reference stays valid. The other specialisations work the same way.
template <> const QList<StockImageOrientation>& allCases()
{
    static const QList<StockImageOrientation> cases = casesUpTo(StockImageOrientation::square);
    return cases;
}
template <> const QList<StockImageColor>& allCases()
{
    static const QList<StockImageColor> cases = casesUpTo(StockImageColor::blue);
    return cases;
}
template <> const QList<StockImageOrder>& allCases()
{
    static const QList<StockImageOrder> cases = casesUpTo(StockImageOrder::popular);
    return cases;
}
template <> const QList<PexelsImageSize>& allCases()
{
    static const QList<PexelsImageSize> cases = casesUpTo(PexelsImageSize::small);
    return cases;
}
template <> const QList<PixabayCategory>& allCases()
{
    static const QList<PixabayCategory> cases = casesUpTo(PixabayCategory::music);
    return cases;
}
template <> const QList<StockImageDownloadQuality>& allCases()
{
    static const QList<StockImageDownloadQuality> cases =
        casesUpTo(StockImageDownloadQuality::highestAvailable);
    return cases;
}

// Reverses rawValue: "portrait" gives the portrait case, and unknown or empty text gives no value,
// leaving the fallback to the caller.
template <> std::optional<StockImageOrientation> fromRawValue(QStringView raw)
{
    return parseRaw<StockImageOrientation>(raw);
}
template <> std::optional<StockImageColor> fromRawValue(QStringView raw)
{
    return parseRaw<StockImageColor>(raw);
}
template <> std::optional<StockImageOrder> fromRawValue(QStringView raw)
{
    return parseRaw<StockImageOrder>(raw);
}
template <> std::optional<PexelsImageSize> fromRawValue(QStringView raw)
{
    return parseRaw<PexelsImageSize>(raw);
}
template <> std::optional<PixabayCategory> fromRawValue(QStringView raw)
{
    return parseRaw<PixabayCategory>(raw);
}
template <> std::optional<StockImageDownloadQuality> fromRawValue(QStringView raw)
{
    return parseRaw<StockImageDownloadQuality>(raw);
}

// No value means that the colour parameter is left out of the request. Black and white is the one
// colour whose name differs from the raw value here.
std::optional<QString> unsplashValue(StockImageColor color)
{
    if (color == StockImageColor::any)
        return std::nullopt;
    if (color == StockImageColor::blackAndWhite)
        return QStringLiteral("black_and_white");
    return rawValue(color);
}

// Pexels and Pixabay name three colours differently from the raw values; these are their
// documented names.
std::optional<QString> pexelsValue(StockImageColor color)
{
    switch (color) {
    // Black and white gets no value, like "any", so a Pexels search with it runs without a colour
    // filter.
    case StockImageColor::any:
    case StockImageColor::blackAndWhite:
        return std::nullopt;
    case StockImageColor::purple:
        return QStringLiteral("violet");
    case StockImageColor::magenta:
        return QStringLiteral("pink");
    case StockImageColor::teal:
        return QStringLiteral("turquoise");
    default:
        return rawValue(color);
    }
}

// Unlike Pexels, Pixabay gets a value for black and white, and its name for purple differs as
// well; only "any" leaves the parameter out.
std::optional<QString> pixabayValue(StockImageColor color)
{
    switch (color) {
    case StockImageColor::any:
        return std::nullopt;
    case StockImageColor::blackAndWhite:
        return QStringLiteral("grayscale");
    case StockImageColor::purple:
        return QStringLiteral("lilac");
    case StockImageColor::magenta:
        return QStringLiteral("pink");
    case StockImageColor::teal:
        return QStringLiteral("turquoise");
    default:
        return rawValue(color);
    }
}

// Accepts only an absolute http or https link with a host. Strict parsing rejects malformed text
// where the tolerant mode would try to correct it, and a link that starts with "//" is refused
// because it has no scheme.
std::optional<QUrl> parsedLink(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"https" && scheme != u"http")
        return std::nullopt;
    return url;
}

// The provider prefix keeps photos apart when two providers use the same photo id.
QString StockPhotoCandidate::id() const
{
    return rawValue(provider) + u'-' + providerPhotoId;
}

// Falls back to the ordinary download link when the provider gave no better one, so the caller
// gets a link for either quality.
QUrl StockPhotoCandidate::downloadURLFor(StockImageDownloadQuality quality) const
{
    if (quality == StockImageDownloadQuality::highestAvailable && highestAvailableDownloadURL)
        return *highestAvailableDownloadURL;
    return downloadURL;
}

// Builds the provider, the photo id and a slug of at most eight lower-case words, joined by
// hyphens. The title "Red Fox, Snow!" gives the slug "red-fox-snow"; an empty title uses the id
// text, and a title with no letters or digits, such as "!!!", gives "image".
QString StockPhotoCandidate::safeFilename() const
{
    const QString text = title.isEmpty() ? id() : title;
    const QString lower = text.toLower();
    QStringList pieces;
    QString piece;
    // Ends the current word. The empty check keeps runs of separators, such as the comma and space
    // in "fox, snow", from adding empty pieces and double hyphens.
    const auto flush = [&] {
        if (!piece.isEmpty())
            pieces.append(piece);
        piece.clear();
    };
    for (qsizetype i = 0; i < lower.size(); ++i) {
        char32_t code = lower[i].unicode();
        qsizetype width = 1;
        // A character outside the basic plane takes two UTF-16 units, which must be joined before
        // its category can be looked up. A surrogate without its partner is looked up alone and
        // acts as a separator.
        if (lower[i].isHighSurrogate() && i + 1 < lower.size() && lower[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(lower[i], lower[i + 1]);
            width = 2;
        }
        // Marks count as part of a word, so a letter followed by a combining accent does not split
        // the word in two.
        if (QChar::isLetterOrNumber(code) || QChar::isMark(code))
            piece += lower.mid(i, width);
        else
            flush();
        // The loop adds one itself, so this skips only the second unit of a pair.
        i += width - 1;
    }
    // The last word has no separator after it and would be lost without this.
    flush();
    const QString slug = pieces.mid(0, 8).join(u'-');
    return rawValue(provider) + u'-' + providerPhotoId + u'-' +
           (slug.isEmpty() ? QStringLiteral("image") : slug) + QStringLiteral(".jpg");
}

// Links are written in fully encoded form, so spaces and non-ASCII characters are percent-encoded
// in the text. A missing link leaves its field at the default.
StockPhotoMetadata StockPhotoCandidate::providerMetadata() const
{
    StockPhotoMetadata metadata;
    metadata.provider = provider;
    metadata.providerPhotoId = providerPhotoId;
    metadata.authorName = authorName;
    if (authorURL)
        metadata.authorURL = authorURL->toString(QUrl::FullyEncoded);
    if (sourceURL)
        metadata.sourceURL = sourceURL->toString(QUrl::FullyEncoded);
    metadata.licenseName = licenseName;
    return metadata;
}

namespace {

std::optional<QUrl> optionalLink(const std::optional<QString>& text)
{
    return text ? parsedLink(*text) : std::nullopt;
}

// What every provider's photo carries, read from its own keys.
struct PhotoBasics
{
    // The photo functions below fill this struct by position, so reordering the fields means
    // reordering their brace lists. Several neighbours are all QString, and swapping them would
    // still compile.
    StockProvider provider;
    QString id;
    QString title;
    QString authorName;
    // Still unchecked text at this point; candidateOf parses it.
    QString thumbnail, download, source;
    std::optional<qint64> width, height;
    QString licenseName;
};

// Thumbnail, then download, then source: the first that does not parse drops the photo.
std::optional<StockPhotoCandidate> candidateOf(const PhotoBasics& basics)
{
    const auto thumbnail = parsedLink(basics.thumbnail);
    if (!thumbnail)
        return std::nullopt;
    const auto download = parsedLink(basics.download);
    if (!download)
        return std::nullopt;
    const auto source = parsedLink(basics.source);
    if (!source)
        return std::nullopt;
    // Preview, author, highest-quality and tracking links are left for the caller to set, since
    // they differ by provider and the photo is kept without them.
    StockPhotoCandidate candidate;
    candidate.provider = basics.provider;
    candidate.providerPhotoId = basics.id;
    candidate.title = basics.title;
    candidate.authorName = basics.authorName;
    candidate.thumbnailURL = *thumbnail;
    candidate.downloadURL = *download;
    candidate.sourceURL = *source;
    candidate.width = basics.width;
    candidate.height = basics.height;
    candidate.licenseName = basics.licenseName;
    return candidate;
}

// Two kinds of bad input end differently: an unusable thumbnail, download or page link drops this
// photo alone, while a JsonDecodingError thrown by a read leaves the function and fails the whole
// page in decodePage.
std::optional<StockPhotoCandidate> unsplashPhoto(const JsonNode& node)
{
    const JsonObjectReader photo = node.object();
    const QString id = photo.required<QString>("id");
    const auto description = photo.optional<QString>("description");
    const auto altDescription = photo.optional<QString>("alt_description");
    const auto width = photo.optional<qint64>("width");
    const auto height = photo.optional<qint64>("height");
    const JsonObjectReader urls = photo.node("urls").object();
    const QString thumb = urls.required<QString>("thumb");
    const QString small = urls.required<QString>("small");
    const QString regular = urls.required<QString>("regular");
    const auto full = urls.optional<QString>("full");
    const auto raw = urls.optional<QString>("raw");
    const JsonObjectReader links = photo.node("links").object();
    const QString html = links.required<QString>("html");
    const QString downloadLocation = links.required<QString>("download_location");
    const JsonObjectReader user = photo.node("user").object();
    const QString name = user.required<QString>("name");
    const QString userHTML = user.node("links").object().required<QString>("html");

    // The choice goes by presence and not by content, so an alt description that is present but
    // empty still wins over the description. safeFilename then falls back to the id.
    const QString title = altDescription ? *altDescription
                          : description  ? *description
                                         : QStringLiteral("Unsplash photo");
    // `regular` is the ordinary download and `html` the photo's page; `small` becomes the preview
    // below.
    auto candidate = candidateOf({StockProvider::unsplash, id, title, name, thumb, regular, html,
                                  width, height, QStringLiteral("Unsplash")});
    if (!candidate)
        return std::nullopt;
    // From here on a link that does not parse only leaves its field empty, because the photo is
    // already accepted.
    candidate->authorURL = parsedLink(userHTML);
    candidate->previewURL = parsedLink(small);
    // `raw` is preferred, and `full` is tried when `raw` is absent or does not parse. With
    // neither, downloadURLFor returns the `regular` link for both qualities.
    candidate->highestAvailableDownloadURL = optionalLink(raw);
    if (!candidate->highestAvailableDownloadURL)
        candidate->highestAvailableDownloadURL = optionalLink(full);
    // trackingRequest needs this link and returns nothing without it.
    candidate->downloadTrackingURL = parsedLink(downloadLocation);
    return candidate;
}

// The id is a number in this reply and is turned into text, so candidates from the different
// providers share one id type.
std::optional<StockPhotoCandidate> pexelsPhoto(const JsonNode& node)
{
    const JsonObjectReader photo = node.object();
    const qint64 id = photo.required<qint64>("id");
    const auto width = photo.optional<qint64>("width");
    const auto height = photo.optional<qint64>("height");
    const QString url = photo.required<QString>("url");
    const QString photographer = photo.required<QString>("photographer");
    const QString photographerURL = photo.required<QString>("photographer_url");
    const JsonObjectReader src = photo.node("src").object();
    const QString original = src.required<QString>("original");
    const auto large2x = src.optional<QString>("large2x");
    const QString medium = src.required<QString>("medium");
    const QString tiny = src.required<QString>("tiny");
    const auto alt = photo.optional<QString>("alt");

    // `large2x` is the ordinary download when present, otherwise `original`. A `large2x` that is
    // present but does not parse drops the photo, as the choice is made before parsing.
    auto candidate =
        candidateOf({StockProvider::pexels, QString::number(id),
                     alt ? *alt : QStringLiteral("Pexels photo"), photographer, tiny,
                     large2x ? *large2x : original, url, width, height, QStringLiteral("Pexels")});
    if (!candidate)
        return std::nullopt;
    candidate->authorURL = parsedLink(photographerURL);
    candidate->previewURL = parsedLink(medium);
    // When `large2x` is absent, this is the same link as the ordinary download, and both qualities
    // fetch the same image.
    candidate->highestAvailableDownloadURL = parsedLink(original);
    return candidate;
}

// The tags stand in as the title, so they also form the slug in the file name. No author link or
// highest-quality link is set, so downloadURLFor returns the same link for both qualities.
std::optional<StockPhotoCandidate> pixabayPhoto(const JsonNode& node)
{
    const JsonObjectReader photo = node.object();
    const qint64 id = photo.required<qint64>("id");
    const QString pageURL = photo.required<QString>("pageURL");
    const QString tags = photo.required<QString>("tags");
    const QString preview = photo.required<QString>("previewURL");
    const QString webformat = photo.required<QString>("webformatURL");
    const auto large = photo.optional<QString>("largeImageURL");
    const auto width = photo.optional<qint64>("imageWidth");
    const auto height = photo.optional<qint64>("imageHeight");
    const QString user = photo.required<QString>("user");

    auto candidate = candidateOf({StockProvider::pixabay, QString::number(id), tags, user, preview,
                                  large ? *large : webformat, pageURL, width, height,
                                  QStringLiteral("Pixabay")});
    if (candidate)
        candidate->previewURL = parsedLink(webformat);
    return candidate;
}

// Parses the body, finds the list under `listKey` and runs `map` on each entry, keeping the
// reply's order. Errors come back as a value: the exceptions used while reading nodes are caught
// here.
Expected<QList<StockPhotoCandidate>, JsonDecodingError>
decodePage(const QByteArray& body, const char* listKey,
           std::optional<StockPhotoCandidate> (*map)(const JsonNode&))
{
    const auto document = parseJsonDocument(body);
    if (!document)
        return Unexpected(document.error());
    try {
        const JsonNode list = JsonNode(*document, {}).object().node(listKey);
        // The array supplies only the count; the entries are read through `list.child`.
        const QJsonArray items = list.array();
        QList<StockPhotoCandidate> candidates;
        for (int i = 0; i < items.size(); ++i) {
            // An entry without a result is skipped, so the list can be shorter than the page the
            // provider sent.
            if (auto candidate = map(list.child(i)))
                candidates.append(std::move(*candidate));
        }
        return candidates;
    } catch (const JsonDecodingError& error) {
        // One entry that throws discards the candidates gathered before it, so the caller gets a
        // full decode or an error and no partial page.
        return Unexpected(error);
    }
}

} // namespace

namespace StockImageResponseMapper {

// An empty list is a success, whether the reply held no photos or none of them had usable links.
// The two decoders below differ only in list key and photo function.
Expected<QList<StockPhotoCandidate>, JsonDecodingError> decodeUnsplash(const QByteArray& body)
{
    return decodePage(body, "results", unsplashPhoto);
}

Expected<QList<StockPhotoCandidate>, JsonDecodingError> decodePexels(const QByteArray& body)
{
    return decodePage(body, "photos", pexelsPhoto);
}

Expected<QList<StockPhotoCandidate>, JsonDecodingError> decodePixabay(const QByteArray& body)
{
    return decodePage(body, "hits", pixabayPhoto);
}

} // namespace StockImageResponseMapper

// Only a pointer to the session is kept, so the session must outlive the client. The Unsplash base
// URL also decides which tracking links may receive the key.
StockImageClient::StockImageClient(QNetworkAccessManager& session, QUrl unsplashBaseURL,
                                   QUrl pexelsBaseURL, QUrl pixabayBaseURL)
    : m_session(&session)
    , m_unsplashBaseURL(std::move(unsplashBaseURL))
    , m_pexelsBaseURL(std::move(pexelsBaseURL))
    , m_pixabayBaseURL(std::move(pixabayBaseURL))
{}

// Builds the request without sending it. Filters set to "any" are left out, and filters that a
// provider's branch does not read have no effect there: the Pexels branch ignores the order, for
// example.
HttpTransferRequest StockImageClient::searchRequest(const StockImageSearchRequest& request,
                                                    const QString& key) const
{
    using Items = QList<std::pair<QString, QString>>;
    // Pages count from 1, so 0 or a negative page asks for the first one.
    const QString page = QString::number(qMax(1, request.page));
    HttpTransferRequest transfer;
    transfer.transferTimeout = 60s;
    transfer.totalTimeout = 120s;
    transfer.maxBytes = kMaxResponseBytes;
    Items items;
    switch (request.provider) {
    case StockProvider::unsplash: {
        // The page size is held between 1 and 30: a request for 50 sends 30, and 0 sends 1.
        items = {{"query", request.query},
                 {"page", page},
                 {"per_page", QString::number(qBound(1, request.perPage, 30))},
                 {"content_filter", "high"}};
        // Unsplash has its own word for square; landscape and portrait go out as their raw values.
        if (request.orientation != StockImageOrientation::any)
            items.emplaceBack("orientation", request.orientation == StockImageOrientation::square
                                                 ? QStringLiteral("squarish")
                                                 : rawValue(request.orientation));
        if (const auto color = unsplashValue(request.color))
            items.emplaceBack("color", *color);
        // For popular no order is sent, which leaves the sorting to the provider's default.
        if (request.order != StockImageOrder::popular)
            items.emplaceBack("order_by", rawValue(request.order));
        transfer.url = urlWithPathAndQuery(m_unsplashBaseURL, "search/photos", items);
        // The key travels in the header here and for Pexels, so it is not part of the URL.
        transfer.headers = {{"Authorization", "Client-ID " + key.toUtf8()}};
        break;
    }
    case StockProvider::pexels: {
        // Same clamping as above with an upper limit of 80, so 100 becomes 80. Of the three
        // providers, only this one is sent the locale.
        items = {{"query", request.query},
                 {"page", page},
                 {"per_page", QString::number(qBound(1, request.perPage, 80))},
                 {"locale", request.locale}};
        if (request.orientation != StockImageOrientation::any)
            items.emplaceBack("orientation", rawValue(request.orientation));
        if (const auto color = pexelsValue(request.color))
            items.emplaceBack("color", *color);
        if (request.pexelsSize != PexelsImageSize::any)
            items.emplaceBack("size", rawValue(request.pexelsSize));
        transfer.url = urlWithPathAndQuery(m_pexelsBaseURL, "v1/search", items);
        transfer.headers = {{"Authorization", key.toUtf8()}};
        break;
    }
    case StockProvider::pixabay: {
        // Pixabay takes the key as a query item, so the finished URL contains it.
        items = {{"key", key},
                 {"q", request.query},
                 {"image_type", "photo"},
                 {"safesearch", "true"},
                 {"page", page},
                 {"per_page", QString::number(qBound(3, request.perPage, 200))},
                 {"order", request.order == StockImageOrder::latest ? QStringLiteral("latest")
                                                                    : QStringLiteral("popular")}};
        // Square has no counterpart in this branch, so it sends no orientation, just like "any".
        if (request.orientation == StockImageOrientation::landscape)
            items.emplaceBack("orientation", "horizontal");
        else if (request.orientation == StockImageOrientation::portrait)
            items.emplaceBack("orientation", "vertical");
        if (const auto color = pixabayValue(request.color))
            items.emplaceBack("colors", *color);
        if (request.pixabayCategory != PixabayCategory::any)
            items.emplaceBack("category", rawValue(request.pixabayCategory));
        transfer.url = urlWithPathAndQuery(m_pixabayBaseURL, "api/", items);
        break;
    }
    // The URL stays empty, which is not valid. search answers this provider before it gets here.
    case StockProvider::giphy:
        break;
    }
    return transfer;
}

// Checks run from cheapest to dearest: the key, then the provider, then the built URL, and only
// then the network. Each early answer is posted to the event loop, so `done` does not run while
// search is still on the stack.
void StockImageClient::search(const StockImageSearchRequest& request, const QString& apiKey,
                              QObject* context, StockSearchDone done) const
{
    using Kind = StockServiceError::Kind;
    const StockProvider provider = request.provider;
    // Using `context` as the timer's receiver drops the answer if that object is destroyed first.
    // Without a context the session takes its place.
    const auto later = [context, this](std::function<void()> answer) {
        QTimer::singleShot(0, context ? context : static_cast<QObject*>(m_session),
                           std::move(answer));
    };
    // The key is checked before the provider, so a GIPHY search without a usable key reports the
    // missing key and not an empty list.
    const std::optional<QString> key = usableAPIKey(apiKey);
    if (!key) {
        // The early answers copy `done`; it is moved only into the transfer callback at the end,
        // after the last of these returns.
        later([done, provider] {
            done(Unexpected(StockServiceError{Kind::missingAPIKey, provider}));
        });
        return;
    }
    if (provider == StockProvider::giphy) {
        later([done] { done(QList<StockPhotoCandidate>()); });
        return;
    }
    const HttpTransferRequest transfer = searchRequest(request, *key);
    if (!transfer.url.isValid()) {
        later([done, provider] {
            done(Unexpected(StockServiceError{Kind::invalidURL, provider}));
        });
        return;
    }
    // The callback captures the provider and `done` but not the client, so handling the reply does
    // not depend on the client still existing.
    startHttpTransfer(*m_session, transfer, context,
                      [provider, done = std::move(done)](HttpTransferOutcome outcome) {
                          // Any status outside 200 to 299 is an error even if the transfer itself
                          // completed, so a 304 or a 404 is not decoded.
                          if (outcome.failure || outcome.status < 200 || outcome.status > 299) {
                              done(Unexpected(StockServiceError::fromTransfer(provider, outcome)));
                              return;
                          }
                          // Pixabay is the final branch without a test of its own, which works
                          // because GIPHY has already returned. A new provider needs its own
                          // branch, or its replies would go to the Pixabay decoder.
                          const auto decoded =
                              provider == StockProvider::unsplash
                                  ? StockImageResponseMapper::decodeUnsplash(outcome.body)
                              : provider == StockProvider::pexels
                                  ? StockImageResponseMapper::decodePexels(outcome.body)
                                  : StockImageResponseMapper::decodePixabay(outcome.body);
                          // The decoder's details are dropped here; the caller learns only that
                          // the response was invalid.
                          if (!decoded) {
                              done(Unexpected(StockServiceError{Kind::invalidResponse, provider}));
                              return;
                          }
                          done(*decoded);
                      });
}

// No value means that there is nothing to send: another provider, no tracking link, a link to a
// different server or no usable key.
std::optional<HttpTransferRequest>
StockImageClient::trackingRequest(const StockPhotoCandidate& candidate, const QString& apiKey) const
{
    if (candidate.provider != StockProvider::unsplash || !candidate.downloadTrackingURL)
        return std::nullopt;
    // The link comes from the provider's reply, so it must use https and match the base URL's host
    // and port. A missing port counts as 443 on both sides: a link without one matches a base that
    // names 443, while a link on 8443 does not.
    const QUrl& url = *candidate.downloadTrackingURL;
    // The key goes only to the API it belongs to.
    if (url.scheme().toLower() != u"https" ||
        url.host().compare(m_unsplashBaseURL.host(), Qt::CaseInsensitive) != 0 ||
        url.port(443) != m_unsplashBaseURL.port(443))
        return std::nullopt;
    const std::optional<QString> key = usableAPIKey(apiKey);
    if (!key)
        return std::nullopt;
    HttpTransferRequest transfer;
    transfer.url = url;
    transfer.transferTimeout = 60s;
    transfer.totalTimeout = 120s;
    transfer.maxBytes = 1024 * 1024;
    transfer.allowedSchemes = {QStringLiteral("https")};
    transfer.headers = {{"Authorization", "Client-ID " + key->toUtf8()}};
    return transfer;
}

// Reports a download to Unsplash and ignores the outcome, so a failed report does not reach the
// caller. For other providers it does nothing.
void StockImageClient::trackDownload(const StockPhotoCandidate& candidate,
                                     const QString& apiKey) const
{
    // The null context ties the transfer to no caller object, since no one waits for the answer.
    if (const auto transfer = trackingRequest(candidate, apiKey))
        startHttpTransfer(*m_session, *transfer, nullptr, [](HttpTransferOutcome) {});
}
