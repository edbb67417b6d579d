/*
 * Drives the stock image client against an HTTP server on the local machine and checks both ends:
 * the request that arrives there and the result that comes back. Fixture ties one server, one
 * network session and one client together and routes a canned JSON page for each provider; a test
 * that wants another answer calls route() again for the path. Its search() waits for the client's
 * callback, so a test reads as a straight sequence: send, look at the result, then look at the
 * requests the server recorded. The tests of file names, option values and download tracking need
 * no server and call the types directly.
 */
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include "stock/StockImageSearch.h"
#include "tests/stock/AsyncWait.h"
#include "tests/stock/LoopbackHttpServer.h"

namespace {

using Items = QList<std::pair<QString, QString>>;
using Kind = StockServiceError::Kind;

// Sends one complete JSON response and ends the connection. disconnectFromHost() lets the socket
// write out its pending bytes first, so the body is not cut short.
void answer(QTcpSocket* socket, int status, const QByteArray& body)
{
    socket->write(LoopbackHttpServer::response(status, body, "Content-Type: application/json\r\n"));
    socket->disconnectFromHost();
}

// The first photo has everything a candidate needs except a usable raw link, which tests the
// fallback to full. It carries both descriptions, so the mapped title shows which one wins. The
// second photo has an empty thumb and must be dropped without failing the page.
const QByteArray kUnsplashPage = R"({"total":2,"results":[
 {"id":"abc","description":"Desc","alt_description":"A red fox","width":4000,"height":3000,
  "urls":{"thumb":"https://images.example/t","small":"https://images.example/s",
          "regular":"https://images.example/r","full":"https://images.example/f","raw":"not a url"},
  "links":{"html":"https://unsplash.example/p/abc","download_location":"https://api.unsplash.com/photos/abc/download"},
  "user":{"name":"Ann","links":{"html":"https://unsplash.example/@ann"}}},
 {"id":"bad","urls":{"thumb":"","small":"x","regular":"https://images.example/r2"},
  "links":{"html":"https://unsplash.example/p/bad","download_location":"x"},
  "user":{"name":"Bo","links":{"html":"x"}}}]})";

// Photo 7 has no alt text, so its title has to come from the fallback. Photo 8 is well formed
// JSON, but its large2x link is empty; its usable original must not be taken instead.
const QByteArray kPexelsPage = R"({"photos":[
 {"id":7,"width":10,"height":20,"url":"https://pexels.example/7","photographer":"Cy",
  "photographer_url":"https://pexels.example/cy",
  "src":{"original":"https://img.example/o","large2x":"https://img.example/l","medium":"https://img.example/m","tiny":"https://img.example/t"}},
 {"id":8,"url":"https://pexels.example/8","photographer":"Di","photographer_url":"",
  "src":{"original":"https://img.example/o8","large2x":"","medium":"https://img.example/m8","tiny":"https://img.example/t8"},"alt":"kept out"}]})";

// The id is a JSON number here, while Unsplash sends text. There is no link to the author's page
// and no image larger than webformatURL, so the candidate has to do without both.
const QByteArray kPixabayPage = R"({"totalHits":1,"hits":[
 {"id":42,"pageURL":"https://pixabay.example/42","tags":"sunset, sea","previewURL":"https://cdn.example/p",
  "webformatURL":"https://cdn.example/w","imageWidth":1920,"imageHeight":1080,"user":"Eve"}]})";

// The order of the members matters: the client's initializer uses the session and asks the server
// for its URL, so both must be declared before it. Destruction runs the other way round, and the
// client goes first.
struct Fixture
{
    LoopbackHttpServer server;
    QNetworkAccessManager session;
    // All three providers get the same server as their base URL, so the path alone decides which
    // canned page answers.
    StockImageClient client{session, server.url(""), server.url(""), server.url("")};

    Fixture()
    {
        server.route("/search/photos", [](QTcpSocket* s) { answer(s, 200, kUnsplashPage); });
        server.route("/v1/search", [](QTcpSocket* s) { answer(s, 200, kPexelsPage); });
        server.route("/api/", [](QTcpSocket* s) { answer(s, 200, kPixabayPage); });
    }

    // Turns the callback search into a plain call: done is handed to the client, and the value it
    // receives is returned.
    StockSearchResult search(const StockImageSearchRequest& request, const QString& key = "k")
    {
        return *awaitAnswer<StockSearchResult>(
            [&](auto done) { client.search(request, key, nullptr, done); });
    }
};

// The query holds characters with a meaning of their own in a URL. Left unencoded, & would start a
// new parameter and # would cut off the rest, so the text only arrives whole if the client escapes
// it. The filters are neutral, and a test sets those it is about. The values are matched by
// position and must follow the field order of StockImageSearchRequest.
StockImageSearchRequest request(StockProvider provider, int page = 1, int perPage = 30)
{
    return {provider,
            "cats & dogs+1=#",
            page,
            perPage,
            StockImageOrientation::any,
            StockImageColor::any,
            StockImageOrder::popular,
            PexelsImageSize::any,
            PixabayCategory::any,
            "en-US"};
}

} // namespace

// Compares the complete request for each row of a table, so a parameter that is missing, added or
// out of place fails the row.
TEST(StockImageClient, SendsEachProvidersRequestShape)
{
    struct Case
    {
        const char* name;
        StockImageSearchRequest request;
        QString path;
        // A list and not a map: the order of the parameters is compared as well.
        Items query;
        // Empty for Pixabay, whose key travels as a query parameter and not in a header.
        QByteArray authorization;
    };
    const QString q = "cats & dogs+1=#";
    // Out of range paging is corrected, not refused: page 0 is sent as 1 and 100 per page as 30.
    // The plain row shows that the popular order adds no order_by, while latest does.
    StockImageSearchRequest unsplashAll = request(StockProvider::unsplash, 0, 100);
    unsplashAll.orientation = StockImageOrientation::square;
    unsplashAll.color = StockImageColor::blackAndWhite;
    unsplashAll.order = StockImageOrder::latest;
    // Page -3 becomes 1 and 100 per page becomes 80. The expected query has no order parameter
    // although latest is set, and it keeps the locale parameter although the locale is empty.
    StockImageSearchRequest pexelsAll = request(StockProvider::pexels, -3, 100);
    pexelsAll.orientation = StockImageOrientation::square;
    pexelsAll.color = StockImageColor::purple;
    pexelsAll.pexelsSize = PexelsImageSize::medium;
    pexelsAll.order = StockImageOrder::latest;
    pexelsAll.locale = "";
    // Zero per page is raised to 3. Square adds no orientation parameter for Pixabay, and the
    // relevant order is sent as popular.
    StockImageSearchRequest pixabaySquare = request(StockProvider::pixabay, 2, 0);
    pixabaySquare.orientation = StockImageOrientation::square;
    pixabaySquare.color = StockImageColor::blackAndWhite;
    pixabaySquare.order = StockImageOrder::relevant;
    // 500 per page is lowered to 200. An empty query is still sent, as an empty q.
    StockImageSearchRequest pixabayAll = request(StockProvider::pixabay, 1, 500);
    pixabayAll.orientation = StockImageOrientation::portrait;
    pixabayAll.color = StockImageColor::teal;
    pixabayAll.pixabayCategory = PixabayCategory::music;
    pixabayAll.order = StockImageOrder::latest;
    pixabayAll.query = "";
    const Case cases[] = {
        {"unsplash plain",
         request(StockProvider::unsplash),
         "/search/photos",
         {{"query", q}, {"page", "1"}, {"per_page", "30"}, {"content_filter", "high"}},
         "Client-ID k"},
        {"unsplash all",
         unsplashAll,
         "/search/photos",
         {{"query", q},
          {"page", "1"},
          {"per_page", "30"},
          {"content_filter", "high"},
          {"orientation", "squarish"},
          {"color", "black_and_white"},
          {"order_by", "latest"}},
         "Client-ID k"},
        {"pexels all",
         pexelsAll,
         "/v1/search",
         {{"query", q},
          {"page", "1"},
          {"per_page", "80"},
          {"locale", ""},
          {"orientation", "square"},
          {"color", "violet"},
          {"size", "medium"}},
         "k"},
        {"pixabay square",
         pixabaySquare,
         "/api/",
         {{"key", "k"},
          {"q", q},
          {"image_type", "photo"},
          {"safesearch", "true"},
          {"page", "2"},
          {"per_page", "3"},
          {"order", "popular"},
          {"colors", "grayscale"}},
         {}},
        {"pixabay all",
         pixabayAll,
         "/api/",
         {{"key", "k"},
          {"q", ""},
          {"image_type", "photo"},
          {"safesearch", "true"},
          {"page", "1"},
          {"per_page", "200"},
          {"order", "latest"},
          {"orientation", "vertical"},
          {"colors", "turquoise"},
          {"category", "music"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each row, so the count of requests below starts from zero.
        Fixture f;
        // The key has blanks and a line break around it, as pasted text may have; the expected
        // values hold the bare k, so the client must trim it.
        const StockSearchResult result = f.search(c.request, "  k\n");
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        ASSERT_EQ(f.server.requests().size(), 1);
        const LoopbackHttpServer::Request& sent = f.server.requests().front();
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.query, c.query);
        EXPECT_EQ(sent.headers.value("authorization"), c.authorization);
    }
}

// Covers the ways a search can end without photos, from a key that is refused before anything is
// sent to an answer that cannot be used.
TEST(StockImageClient, RefusesWithoutAKeyAndChecksTheStatus)
{
    Fixture f;
    // No key, a key of white space alone, and a key with a control character inside, which
    // trimming cannot remove. The last literal is split because a hex escape takes in every hex
    // digit that follows, and c and d are hex digits.
    for (const QString& key : {QString(), QString(" \n\t"),
                               QString("ab\x01"
                                       "cd")}) {
        for (const StockProvider provider : allStockProviders()) {
            const auto result = f.search(request(provider), key);
            ASSERT_FALSE(result.hasValue());
            EXPECT_EQ(result.error(), (StockServiceError{Kind::missingAPIKey, provider}));
        }
    }
    EXPECT_EQ(StockServiceError({Kind::missingAPIKey, StockProvider::pexels}).description(),
              "Missing Pexels API key.");
    // Giphy with a usable key is a success with no photos, not an error.
    const auto giphy = f.search(request(StockProvider::giphy), "key");
    ASSERT_TRUE(giphy.hasValue());
    EXPECT_TRUE(giphy->isEmpty());
    // Covers all the searches above: neither a refused key nor Giphy reached the server.
    EXPECT_TRUE(f.server.requests().isEmpty());

    // The values sit on both sides of the edges of the success range: 199 and 300 fail, 200 and
    // 299 pass. 500 stands for a real error answer, which has a different text from 199 and 300.
    for (const int status : {199, 200, 299, 300, 500}) {
        SCOPED_TRACE(status);
        Fixture g;
        // Takes the place of the page that Fixture routed, with an empty but valid list, so the
        // status alone decides the outcome.
        g.server.route("/search/photos",
                       [status](QTcpSocket* s) { answer(s, status, R"({"results":[]})"); });
        const auto result = g.search(request(StockProvider::unsplash));
        if (status >= 200 && status <= 299) {
            EXPECT_TRUE(result.hasValue());
        } else if (status < 200 || (status >= 300 && status <= 399)) {
            // An interim or redirect status is no answer at all.
            ASSERT_FALSE(result.hasValue());
            EXPECT_EQ(
                result.error().description(),
                QString("Unsplash did not send an answer (it ended on HTTP %1).").arg(status));
        } else {
            ASSERT_FALSE(result.hasValue());
            EXPECT_EQ(result.error().description(),
                      QString("Unsplash API returned HTTP %1.").arg(status));
        }
    }

    // A dead server and a broken body give fixed texts without the URL or key.
    Fixture dead;
    // Valid JSON whose one photo lacks its required keys, so the failure comes from the mapping
    // and not from the HTTP status.
    dead.server.route("/v1/search", [](QTcpSocket* s) { answer(s, 200, "{\"photos\":[{}]}"); });
    const auto broken = dead.search(request(StockProvider::pexels), "secret-key");
    ASSERT_FALSE(broken.hasValue());
    EXPECT_EQ(broken.error().description(), "Pexels sent an answer that could not be read.");
    QNetworkAccessManager session;
    // The search goes to port 1 of the local machine, where a connection is expected to be
    // refused, so no HTTP status ever arrives.
    const StockImageClient offline(session, QUrl("http://127.0.0.1:1"), QUrl("http://127.0.0.1:1"),
                                   QUrl("http://127.0.0.1:1"));
    const auto refused = *awaitAnswer<StockSearchResult>([&](auto done) {
        // Pixabay is the telling provider here: its key is part of the URL, so an error text that
        // quoted the URL would show the key too.
        offline.search(request(StockProvider::pixabay), "secret-key", nullptr, done);
    });
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().kind, Kind::transportFailed);
    EXPECT_FALSE(refused.error().description().contains("secret"));
    EXPECT_FALSE(refused.error().description().contains("127.0.0.1"));
}

// Follows each canned page through to its candidates: which photos survive, which link becomes the
// download and what fills a gap.
TEST(StockImageClient, MapsEachProvidersPage)
{
    Fixture f;
    const auto unsplash = f.search(request(StockProvider::unsplash));
    ASSERT_TRUE(unsplash.hasValue());
    ASSERT_EQ(unsplash->size(), 1); // the photo without a thumbnail is dropped
    const StockPhotoCandidate& fox = unsplash->front();
    EXPECT_EQ(fox.id(), "unsplash-abc");
    // The alt_description wins over the description, which is "Desc" in the page.
    EXPECT_EQ(fox.title, "A red fox");
    EXPECT_EQ(fox.authorURL, QUrl("https://unsplash.example/@ann"));
    // The regular link is the normal download; the larger ones are used only when the highest
    // quality is asked for.
    EXPECT_EQ(fox.downloadURL, QUrl("https://images.example/r"));
    // An unusable raw link falls back to full.
    EXPECT_EQ(fox.downloadURLFor(StockImageDownloadQuality::highestAvailable),
              QUrl("https://images.example/f"));
    EXPECT_EQ(fox.downloadTrackingURL, QUrl("https://api.unsplash.com/photos/abc/download"));
    EXPECT_EQ(fox.width, 4000);

    const auto pexels = f.search(request(StockProvider::pexels));
    ASSERT_TRUE(pexels.hasValue());
    ASSERT_EQ(pexels->size(), 1); // an unusable large2x drops the photo, no fallback
    EXPECT_EQ(pexels->front().title, "Pexels photo");
    EXPECT_EQ(pexels->front().downloadURL, QUrl("https://img.example/l"));
    EXPECT_EQ(pexels->front().downloadURLFor(StockImageDownloadQuality::highestAvailable),
              QUrl("https://img.example/o"));

    const auto pixabay = f.search(request(StockProvider::pixabay));
    ASSERT_TRUE(pixabay.hasValue());
    ASSERT_EQ(pixabay->size(), 1);
    const StockPhotoCandidate& sea = pixabay->front();
    EXPECT_EQ(sea.title, "sunset, sea");
    // Made of the provider, the photo id and the title, with the comma and blank in "sunset, sea"
    // reduced to one hyphen.
    EXPECT_EQ(sea.safeFilename(), "pixabay-42-sunset-sea.jpg");
    EXPECT_EQ(sea.downloadURL, QUrl("https://cdn.example/w"));
    // The page offers no larger link, so both qualities lead to the same image.
    EXPECT_EQ(sea.downloadURLFor(StockImageDownloadQuality::highestAvailable), sea.downloadURL);
    const StockPhotoMetadata credit = sea.providerMetadata();
    EXPECT_EQ(credit.authorURL, std::nullopt);
    EXPECT_EQ(credit.sourceURL, "https://pixabay.example/42");
    EXPECT_EQ(credit.licenseName, "Pixabay");

    // Strict decoding: a missing required key or a wrong type fails the whole page.
    for (const QByteArray& body :
         {QByteArray("not json"), QByteArray(R"({"results":[{"id":"a"}]})"),
          QByteArray(R"({"hits":[{"id":"42"}]})"), QByteArray(R"({})")}) {
        // Both decoders get each body. One written for the other provider lacks the expected list
        // altogether, and that must fail too instead of passing for an empty page.
        EXPECT_FALSE(StockImageResponseMapper::decodeUnsplash(body).hasValue());
        EXPECT_FALSE(StockImageResponseMapper::decodePixabay(body).hasValue());
    }
    // An empty list is a valid answer, unlike a missing one.
    EXPECT_TRUE(StockImageResponseMapper::decodePexels(R"({"photos":[]})")->isEmpty());
}

// The rows show the rules for the title part. An empty title falls back to the candidate's id,
// which is why unsplash-abc appears twice; a title of punctuation alone becomes image; of nine
// words the first eight stay. Letters are lowercased, but accents and other scripts are kept.
TEST(StockImageCandidate, NamesTheManagedFile)
{
    struct Case
    {
        QString title;
        QString expected;
    };
    const Case cases[] = {
        {"", "unsplash-abc-unsplash-abc.jpg"},
        {"?!.,", "unsplash-abc-image.jpg"},
        {"one two three four five six seven eight nine",
         "unsplash-abc-one-two-three-four-five-six-seven-eight.jpg"},
        {"Crème Brûlée — Ελλάδα 東京", "unsplash-abc-crème-brûlée-ελλάδα-東京.jpg"},
    };
    for (const Case& c : cases) {
        // The provider is left at its default, which the expected names take to be Unsplash.
        StockPhotoCandidate candidate;
        candidate.providerPhotoId = "abc";
        candidate.title = c.title;
        EXPECT_EQ(candidate.safeFilename(), c.expected);
    }
}

// Only builds the tracking request and sends nothing, so the client can keep its default service
// addresses.
TEST(StockImageClient, TracksOnlyUnsplashDownloadsOnItsOwnHost)
{
    QNetworkAccessManager session;
    const StockImageClient client(session);
    StockPhotoCandidate candidate;
    candidate.provider = StockProvider::unsplash;
    candidate.downloadTrackingURL = QUrl("https://api.unsplash.com/photos/abc/download?ixid=1");
    const auto tracked = client.trackingRequest(candidate, "key");
    ASSERT_TRUE(tracked);
    // The link must be used whole, including its query.
    EXPECT_EQ(tracked->url, *candidate.downloadTrackingURL);
    EXPECT_EQ(tracked->headers.value(0).second, "Client-ID key");

    // Each row spoils one condition of the request accepted above: the provider, the presence of a
    // link, the https scheme, the host, the port or the key. The request carries the key in a
    // header, so a link that leads anywhere else must give no request.
    const struct
    {
        StockProvider provider;
        std::optional<QUrl> link;
        QString key;
    } refused[] = {
        {StockProvider::pixabay, candidate.downloadTrackingURL, "key"},
        {StockProvider::unsplash, std::nullopt, "key"},
        {StockProvider::unsplash, QUrl("http://api.unsplash.com/photos/abc/download"), "key"},
        {StockProvider::unsplash, QUrl("https://evil.example/photos/abc/download"), "key"},
        {StockProvider::unsplash, QUrl("https://api.unsplash.com:8443/x"), "key"},
        {StockProvider::unsplash, candidate.downloadTrackingURL, " "},
    };
    for (const auto& c : refused) {
        // Starts from the accepted candidate, so a refusal can only come from what the row
        // changes.
        StockPhotoCandidate other = candidate;
        other.provider = c.provider;
        other.downloadTrackingURL = c.link;
        EXPECT_FALSE(client.trackingRequest(other, c.key));
    }
}

// Raw values and labels are separate from the words each provider expects, and both are pinned
// here.
TEST(StockImageOptions, KeepRawValuesLabelsAndOrder)
{
    EXPECT_EQ(allCases<StockImageColor>().size(), 12);
    EXPECT_EQ(label(StockImageColor::blackAndWhite), "Black & White");
    EXPECT_EQ(label(PixabayCategory::transportation), "Transportation");
    EXPECT_EQ(allCases<PixabayCategory>().last(), PixabayCategory::music);
    EXPECT_EQ(fromRawValue<StockImageDownloadQuality>(u"highestAvailable"),
              StockImageDownloadQuality::highestAvailable);
    // The lookup of raw values is case sensitive, and an unknown one gives nothing instead of a
    // default.
    EXPECT_EQ(fromRawValue<StockImageOrientation>(u"Square"), std::nullopt);
    // The same color can have a different name at each provider: purple is lilac for Pixabay but
    // violet for Pexels, and teal stays teal for Unsplash but is turquoise for Pixabay.
    EXPECT_EQ(pexelsValue(StockImageColor::magenta), "pink");
    EXPECT_EQ(pixabayValue(StockImageColor::purple), "lilac");
    EXPECT_EQ(unsplashValue(StockImageColor::teal), "teal");
}

// The first server redirects to a second one that has the real page. The search must still
// succeed, but the authorization header may reach the first server only.
TEST(StockImageClient, KeysNeverFollowARedirectToAnotherHost)
{
    Fixture f;
    LoopbackHttpServer elsewhere;
    elsewhere.route("/search/photos", [](QTcpSocket* s) { answer(s, 200, kUnsplashPage); });
    elsewhere.route("/v1/search", [](QTcpSocket* s) { answer(s, 200, kPexelsPage); });
    for (const QString& path : {QStringLiteral("/search/photos"), QStringLiteral("/v1/search")}) {
        QUrl target = elsewhere.url(path);
        // Still leads to this machine, but gives the redirect a host name of its own.
        target.setHost("localhost");
        // The target is captured by value because the handler runs during the searches below, when
        // this loop's variable is gone.
        f.server.route(path, [target](QTcpSocket* s) {
            s->write(
                LoopbackHttpServer::response(302, {}, "Location: " + target.toEncoded() + "\r\n"));
            s->disconnectFromHost();
        });
    }
    // Pixabay is left out because it sends no authorization header that could be carried along.
    for (const StockProvider provider : {StockProvider::unsplash, StockProvider::pexels}) {
        SCOPED_TRACE(int(provider));
        const StockSearchResult result = f.search(request(provider), "the-key");
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        EXPECT_EQ(result.value().size(), 1);
        // The servers are shared by both rounds, so the last request is the one of this provider.
        // Seeing the key here shows that its absence in the next check is not just a search sent
        // without a key.
        EXPECT_TRUE(f.server.requests().last().headers.value("authorization").contains("the-key"));
        EXPECT_FALSE(elsewhere.requests().last().headers.contains("authorization"));
    }
}
