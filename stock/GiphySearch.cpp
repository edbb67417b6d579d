/*
 * Turns GIPHY searches into API URLs, sends them, and maps the JSON answers to results and assets.
 * Searching and trending differ only in the URL they build; both then go through fetchResults,
 * which hands a successful body to decodeSearchResults, and that calls itemResult for each entry.
 * The JSON readers report bad input by throwing JsonDecodingError, caught before it can leave the
 * mapper or the random id callback. Callers therefore receive failures as StockServiceError values
 * through their done callback.
 */
#include "stock/GiphySearch.h"

#include <QNetworkAccessManager>
#include <QTimer>

#include <chrono>

#include "stock/StockImageSearch.h"

namespace {

using namespace std::chrono_literals;
using Kind = StockServiceError::Kind;

// Used as the licence name, the GIPHY metadata label and the asset's own attribution, so the three
// texts stay the same.
const QString kAttribution = QStringLiteral("Powered by GIPHY");

// rendition() fills this by position, so the order of the fields has to match its braces.
struct Rendition
{
    std::optional<QString> url, width, height, mp4, webp;
};

// Only the original's size and alternates are read; the other renditions give their link.
std::optional<Rendition> rendition(const JsonObjectReader& images, const char* key,
                                   bool complete = false)
{
    const std::optional<JsonNode> node = images.present(key);
    if (!node)
        return std::nullopt;
    // Reached only when the key is present; an absent rendition has already returned as none,
    // which is no error here.
    const JsonObjectReader object = node->object();
    if (!complete)
        return Rendition{object.optional<QString>("url"), {}, {}, {}, {}};
    return Rendition{object.optional<QString>("url"), object.optional<QString>("width"),
                     object.optional<QString>("height"), object.optional<QString>("mp4"),
                     object.optional<QString>("webp")};
}

// The member pointer picks the field, so one helper serves the url, mp4 and webp links. An absent
// rendition, an absent field and a link that does not parse all come out as none.
std::optional<QUrl> linkOf(const std::optional<Rendition>& r,
                           std::optional<QString> Rendition::*field)
{
    if (!r || !((*r).*field))
        return std::nullopt;
    return parsedLink(*((*r).*field));
}

// The first rendition with a usable link; later ones are not parsed once one is found.
std::optional<QUrl> firstLink(std::initializer_list<const std::optional<Rendition>*> renditions)
{
    for (const auto* r : renditions) {
        if (auto link = linkOf(*r, &Rendition::url))
            return link;
    }
    return std::nullopt;
}

// Optional sign, then digits only, within 64 bits.
std::optional<qint64> decimal(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QStringView digits(*text);
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    // The digits are checked by hand because toLongLong alone ignores surrounding spaces: " 480"
    // would pass there but is refused here.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    // A text of digits can still overflow: 9223372036854775808, one past the largest qint64,
    // clears ok and gives none.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Bad entries end in one of two ways. An exception, as for a missing id, fails the whole answer,
// while an entry without a usable page link or picture returns none and is merely left out. All
// the JSON is read before the links are judged, so a decoding error counts even in an entry that
// would have been left out.
std::optional<GiphySearchResult> itemResult(const JsonNode& node, GiphyContentType contentType)
{
    const JsonObjectReader item = node.object();
    const QString id = item.required<QString>("id");
    const auto title = item.optional<QString>("title");
    const auto username = item.optional<QString>("username");
    const auto url = item.optional<QString>("url");
    const auto rating = item.optional<QString>("rating");
    const JsonObjectReader images = item.node("images").object();
    const auto original = rendition(images, "original", true);
    // The width and height lines below dereference original without a test, so they depend on this
    // branch leaving the function by its exception.
    if (!original)
        images.node("original"); // fails as a missing key
    const auto originalStill = rendition(images, "original_still");
    const auto fixedHeight = rendition(images, "fixed_height");
    const auto fixedHeightStill = rendition(images, "fixed_height_still");
    const auto fixedWidth = rendition(images, "fixed_width");
    const auto previewGIF = rendition(images, "preview_gif");
    std::optional<QString> displayName;
    if (const std::optional<JsonNode> user = item.present("user"))
        displayName = user->object().optional<QString>("display_name");

    const std::optional<QUrl> page = url ? parsedLink(*url) : std::nullopt;
    if (!page)
        return std::nullopt;
    const std::optional<QUrl> animated = linkOf(original, &Rendition::url);
    // The original's still is preferred, then the fixed-height one; failing both, the animated
    // original stands in, so a missing still alone does not drop the entry.
    std::optional<QUrl> still = firstLink({&originalStill, &fixedHeightStill});
    if (!still)
        still = animated;
    if (!still)
        return std::nullopt;
    GiphySearchResult result;
    result.id = id;
    result.title = title.value_or(QString());
    result.username = username;
    result.displayName = displayName;
    result.giphyURL = *page;
    result.stillImageURL = *still;
    result.animatedImageURL = animated;
    // Tried in this order, with the original as the last resort. The preview is therefore empty
    // only when none of the four has a usable link.
    result.animatedPreviewURL = firstLink({&previewGIF, &fixedHeight, &fixedWidth});
    if (!result.animatedPreviewURL)
        result.animatedPreviewURL = result.animatedImageURL;
    result.mp4URL = linkOf(original, &Rendition::mp4);
    result.webpURL = linkOf(original, &Rendition::webp);
    // The size is the original's, even when the still or the preview comes from another rendition.
    // A size that is not a plain number is left empty and the entry is kept.
    result.width = decimal(original->width);
    result.height = decimal(original->height);
    result.contentType = contentType;
    result.rating = rating;
    return result;
}

std::optional<QString> absolute(const std::optional<QUrl>& url)
{
    return url ? std::optional<QString>(url->toString(QUrl::FullyEncoded)) : std::nullopt;
}

} // namespace

QString GiphySearchResult::creditName() const
{
    if (displayName && !displayName->isEmpty())
        return *displayName;
    if (username && !username->isEmpty())
        return *username;
    return QStringLiteral("GIPHY");
}

// Without an assetId the asset is named after the GIPHY id: "abc" gives the id "giphy-abc" and the
// file name "giphy-abc.gif". The same result thus gives the same id each time, and a caller
// wanting two distinct assets from it must pass its own.
Asset GiphySearchResult::makeAsset(const std::optional<QString>& assetId) const
{
    StockPhotoMetadata provider;
    provider.provider = StockProvider::giphy;
    provider.providerPhotoId = id;
    provider.authorName = creditName();
    provider.sourceURL = giphyURL.toString(QUrl::FullyEncoded);
    provider.licenseName = kAttribution;

    GiphyAssetMetadata giphy;
    giphy.giphyId = id;
    giphy.contentType = contentType;
    giphy.title = title;
    giphy.username = username;
    giphy.displayName = displayName;
    giphy.giphyURL = giphyURL.toString(QUrl::FullyEncoded);
    giphy.stillImageURL = stillImageURL.toString(QUrl::FullyEncoded);
    giphy.animatedImageURL = absolute(animatedImageURL);
    giphy.mp4URL = absolute(mp4URL);
    giphy.webpURL = absolute(webpURL);
    giphy.rating = rating;
    giphy.attributionLabel = kAttribution;

    return Asset::make(assetId.value_or(QStringLiteral("giphy-") + id),
                       AssetSource::remoteURL(stillImageURL.toString(QUrl::FullyEncoded)),
                       MediaType::image, QStringLiteral("giphy-%1.gif").arg(id), width, height,
                       provider, giphy, creditName(), kAttribution);
}

namespace GiphyResponseMapper {

// An empty "data" array gives an empty list, not an error.
Expected<QList<GiphySearchResult>, JsonDecodingError>
decodeSearchResults(const QByteArray& body, GiphyContentType contentType)
{
    const auto document = parseJsonDocument(body);
    if (!document)
        return Unexpected(document.error());
    try {
        const JsonNode list = JsonNode(*document, {}).object().node("data");
        const QJsonArray items = list.array();
        QList<GiphySearchResult> results;
        // The array supplies only the count; the entries are read through list. Skipped entries
        // leave no gap, so the returned list can be shorter than the page GIPHY sent, and its size
        // does not tell how far to move the offset.
        for (int i = 0; i < items.size(); ++i) {
            if (auto result = itemResult(list.child(i), contentType))
                results.append(std::move(*result));
        }
        return results;
    } catch (const JsonDecodingError& error) {
        return Unexpected(error);
    }
}

} // namespace GiphyResponseMapper

GiphyClient::GiphyClient(QString apiKey, QNetworkAccessManager& session, QUrl baseURL)
    : m_apiKey(std::move(apiKey))
    , m_session(&session)
    , m_baseURL(std::move(baseURL))
{}

namespace {

// Any type other than gif goes to the stickers path.
QString collection(GiphyContentType type)
{
    return type == GiphyContentType::gif ? QStringLiteral("gifs") : QStringLiteral("stickers");
}

void addRandomID(QList<std::pair<QString, QString>>& items, const std::optional<QString>& id)
{
    // An empty id is treated like a missing one, so no bare "random_id=" is sent.
    if (id && !id->isEmpty())
        items.emplaceBack("random_id", *id);
}

} // namespace

// The limit is clamped to 1 to 50, so 0 becomes 1 and 200 becomes 50; a negative offset becomes 0
// but has no upper bound here. urlWithPathAndQuery percent-encodes the values, so the query "a&b"
// travels as "a%26b" and cannot start a new item. An unusable base gives an invalid URL, which
// fetchResults reports.
QUrl GiphyClient::searchURL(const GiphySearchRequest& request) const
{
    QList<std::pair<QString, QString>> items = {
        {"api_key", m_apiKey},
        {"q", request.query},
        {"limit", QString::number(qBound(1, request.limit, 50))},
        {"offset", QString::number(qMax(0, request.offset))},
        {"rating", request.rating},
        {"lang", request.language}};
    addRandomID(items, request.randomID);
    return urlWithPathAndQuery(m_baseURL, "v1/" + collection(request.contentType) + "/search",
                               items);
}

// Unlike a search, the offset is also capped from above: 600 is sent as 499, so going further asks
// for the same position again.
QUrl GiphyClient::trendingURL(const GiphyTrendingRequest& request) const
{
    QList<std::pair<QString, QString>> items = {
        {"api_key", m_apiKey},
        {"limit", QString::number(qBound(1, request.limit, 50))},
        {"offset", QString::number(qBound(0, request.offset, kMaxTrendingOffset))},
        {"rating", request.rating}};
    addRandomID(items, request.randomID);
    return urlWithPathAndQuery(m_baseURL, "v1/" + collection(request.contentType) + "/trending",
                               items);
}

namespace {

HttpTransferRequest apiRequest(const QUrl& url)
{
    HttpTransferRequest transfer;
    transfer.url = url;
    // The first limit is for a stall without data, the second for the whole transfer, with its
    // redirects and resends included.
    transfer.transferTimeout = 60s;
    transfer.totalTimeout = 120s;
    transfer.maxBytes = GiphyClient::kMaxResponseBytes;
    return transfer;
}

} // namespace

// With a context, done is dropped once that object is destroyed, so a caller must not count on it
// for cleanup.
void GiphyClient::fetchResults(const QUrl& url, GiphyContentType contentType, QObject* context,
                               GiphyResultsDone done) const
{
    if (!url.isValid()) {
        // Posted to the event loop, so that done does not run before this call has returned.
        // Without a context the session takes its place, and the call is dropped if the session
        // goes first.
        QTimer::singleShot(0, context ? context : static_cast<QObject*>(m_session), [done] {
            done(Unexpected(StockServiceError{Kind::invalidURL, StockProvider::giphy}));
        });
        return;
    }
    startHttpTransfer(
        *m_session, apiRequest(url), context,
        [contentType, done = std::move(done)](HttpTransferOutcome outcome) {
            // Both tests are needed: a 404 arrives without a failure, and a body cut short arrives
            // with status 200 but with a failure set.
            if (outcome.failure || outcome.status < 200 || outcome.status > 299) {
                done(Unexpected(StockServiceError::fromTransfer(StockProvider::giphy, outcome)));
                return;
            }
            auto decoded = GiphyResponseMapper::decodeSearchResults(outcome.body, contentType);
            if (!decoded) {
                // The decoding error's own details end here; callers learn only that the answer
                // was invalid.
                done(Unexpected(StockServiceError{Kind::invalidResponse, StockProvider::giphy}));
                return;
            }
            done(std::move(*decoded));
        });
}

void GiphyClient::search(const GiphySearchRequest& request, QObject* context,
                         GiphyResultsDone done) const
{
    fetchResults(searchURL(request), request.contentType, context, std::move(done));
}

void GiphyClient::trending(const GiphyTrendingRequest& request, QObject* context,
                           GiphyResultsDone done) const
{
    fetchResults(trendingURL(request), request.contentType, context, std::move(done));
}

void GiphyClient::randomID(QObject* context, GiphyRandomIDDone done) const
{
    const QUrl url = urlWithPathAndQuery(m_baseURL, "v1/randomid", {{"api_key", m_apiKey}});
    if (!url.isValid()) {
        QTimer::singleShot(0, context ? context : static_cast<QObject*>(m_session), [done] {
            done(Unexpected(StockServiceError{Kind::invalidURL, StockProvider::giphy}));
        });
        return;
    }
    startHttpTransfer(
        *m_session, apiRequest(url), context,
        [done = std::move(done)](HttpTransferOutcome outcome) {
            if (outcome.failure || outcome.status < 200 || outcome.status > 299) {
                done(Unexpected(StockServiceError::fromTransfer(StockProvider::giphy, outcome)));
                return;
            }
            const auto document = parseJsonDocument(outcome.body);
            try {
                // Throwing the parse error sends it down the same path as a missing "data" or
                // "random_id", so each of them is reported once, as invalidResponse.
                if (!document)
                    throw document.error();
                const QString id = JsonNode(*document, {})
                                       .object()
                                       .node("data")
                                       .object()
                                       .required<QString>("random_id");
                done(id);
            } catch (const JsonDecodingError&) {
                done(Unexpected(StockServiceError{Kind::invalidResponse, StockProvider::giphy}));
            }
        });
}
