/*
 * Runs the GIPHY client against a loopback server to check the path and query each call sends and
 * the error text that a bad status or an unreadable body produces. The fixture serves one canned
 * page on the four list routes and a small object on the random id route. Calls answer through a
 * callback, so each test waits with awaitAnswer and reads the server's request log only
 * afterwards. The last test feeds the same page straight to the mapper, with no network, and
 * follows the results into the assets made from them.
 */
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include "stock/GiphySearch.h"
#include "tests/stock/AsyncWait.h"
#include "tests/stock/LoopbackHttpServer.h"

namespace {

using Items = QList<std::pair<QString, QString>>;
using Results = Expected<QList<GiphySearchResult>, StockServiceError>;

void answer(QTcpSocket* socket, int status, const QByteArray& body)
{
    socket->write(LoopbackHttpServer::response(status, body, "Content-Type: application/json\r\n"));
    // Bytes still waiting are sent before the socket closes, so the answer is not cut.
    socket->disconnectFromHost();
}

// Three items: the full one, one without a page URL (dropped), one with only "original".
const QByteArray kPage = R"({"data":[
 {"id":"g1","title":"Wave","username":"ann","url":"https://giphy.example/g1","rating":"g",
  "user":{"display_name":""},
  "images":{"original":{"url":"https://media.example/g1.gif","width":"480","height":"270",
                        "mp4":"https://media.example/g1.mp4","webp":"https://media.example/g1.webp"},
            "original_still":{"url":""},"fixed_height_still":{"url":"https://media.example/g1_s.gif"},
            "fixed_width":{"url":"https://media.example/g1_w.gif"}}},
 {"id":"g2","images":{"original":{"url":"https://media.example/g2.gif"}}},
 {"id":"g3","url":"https://giphy.example/g3",
  "images":{"original":{"url":"https://media.example/g3.gif","width":"","height":"x1"}}}],
 "pagination":{"total_count":3}})";

// Holds the server and the network session that a client works with, so it has to outlive the
// calls made through that client.
struct Fixture
{
    LoopbackHttpServer server;
    QNetworkAccessManager session;

    Fixture()
    {
        // All four routes give the same page, so a request sent to the wrong one shows up in the
        // logged path and not in the result.
        for (const char* path : {"/v1/gifs/search", "/v1/stickers/search", "/v1/gifs/trending",
                                 "/v1/stickers/trending"})
            server.route(path, [](QTcpSocket* s) { answer(s, 200, kPage); });
        server.route("/v1/randomid",
                     [](QTcpSocket* s) { answer(s, 200, R"({"data":{"random_id":"r-1"}})"); });
    }
    // The empty path yields the bare server address; the client adds paths such as
    // "/v1/gifs/search" to it.
    GiphyClient client(const QString& key = "key")
    {
        return GiphyClient(key, session, server.url(""));
    }
};

} // namespace

TEST(GiphyClient, SendsSearchTrendingAndRandomIdRequests)
{
    // One call and the request it must cause. The query is a list of pairs, so the comparison
    // covers the order of the items as well as their values.
    struct Case
    {
        const char* name;
        std::function<void(const GiphyClient&, std::function<void(Results)>)> call;
        QString path;
        Items query;
    };
    const Case cases[] = {
        {"sticker search clamps",
         [](const GiphyClient& c, auto done) {
             // The limit 0 is raised to 1 and the offset -5 to 0. The text holds "+", "&", "=" and
             // "#", which must be escaped to arrive as one item, and the null random id leaves its
             // item out.
             c.search({"a+b & c=#", GiphyContentType::sticker, 0, -5, "pg", "de", QString()},
                      nullptr, done);
         },
         "/v1/stickers/search",
         {{"api_key", "key"},
          {"q", "a+b & c=#"},
          {"limit", "1"},
          {"offset", "0"},
          {"rating", "pg"},
          {"lang", "de"}}},
        {"gif search with random id",
         [](const GiphyClient& c, auto done) {
             // The limit 200 comes down to 50, while a search offset of 1000 passes unchanged. An
             // empty text is still sent as "q".
             c.search({"", GiphyContentType::gif, 200, 1000, "g", "en", QString("rid")}, nullptr,
                      done);
         },
         "/v1/gifs/search",
         {{"api_key", "key"},
          {"q", ""},
          {"limit", "50"},
          {"offset", "1000"},
          {"rating", "g"},
          {"lang", "en"},
          {"random_id", "rid"}}},
        {"trending caps the offset",
         [](const GiphyClient& c, auto done) {
             // Unlike a search, trending lowers the offset 1000 to 499; the limit 24 is within
             // range and stays.
             c.trending({GiphyContentType::gif, 24, 1000, "g", std::nullopt}, nullptr, done);
         },
         "/v1/gifs/trending",
         {{"api_key", "key"}, {"limit", "24"}, {"offset", "499"}, {"rating", "g"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each case, so its log holds exactly the one request under test.
        Fixture f;
        const GiphyClient client = f.client();
        const auto result = *awaitAnswer<Results>([&](auto done) { c.call(client, done); });
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        ASSERT_EQ(f.server.requests().size(), 1);
        EXPECT_EQ(f.server.requests()[0].path, c.path);
        EXPECT_EQ(f.server.requests()[0].query, c.query);
    }

    Fixture f;
    // An empty key does not stop the request: "api_key" is sent with an empty value.
    const GiphyClient client = f.client("");
    const auto id = *awaitAnswer<Expected<QString, StockServiceError>>(
        [&](auto done) { client.randomID(nullptr, done); });
    ASSERT_TRUE(id.hasValue());
    EXPECT_EQ(*id, "r-1");
    EXPECT_EQ(f.server.requests()[0].query, (Items{{"api_key", ""}}));
}

TEST(GiphyClient, FailsOnStatusAndBrokenBodies)
{
    // The 403 carries a good body, so the status alone must fail it. The two items without an
    // original address also lack a page URL, which in kPage only drops an item; here the whole
    // answer has to fail.
    const struct
    {
        int status;
        QByteArray body;
        QString description;
    } cases[] = {
        {403, kPage, "GIPHY API returned HTTP 403."},
        {200, R"({"data":[{"id":"x","images":{}}]})",
         "GIPHY sent an answer that could not be read."},
        {200, R"({"data":[{"id":"x","images":{"original":{"width":480}}}]})",
         "GIPHY sent an answer that could not be read."},
        {200, R"({"meta":{}})", "GIPHY sent an answer that could not be read."},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Takes the place of the handler the fixture set for this path, so it has to be registered
        // before the request goes out.
        f.server.route("/v1/gifs/trending", [&c](QTcpSocket* s) { answer(s, c.status, c.body); });
        const GiphyClient client = f.client();
        const auto result = *awaitAnswer<Results>([&](auto done) {
            client.trending({GiphyContentType::gif, 10, 0, "g", std::nullopt}, nullptr, done);
        });
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().description(), c.description);
    }
}

TEST(GiphyResponseMapper, PicksRenditionsAndDropsUnusableItems)
{
    // The page does not say whether its items are stickers; the caller passes that in, and it
    // comes back in the asset's metadata.
    const auto results = GiphyResponseMapper::decodeSearchResults(kPage, GiphyContentType::sticker);
    ASSERT_TRUE(results.hasValue());
    ASSERT_EQ(results->size(), 2);
    const GiphySearchResult& wave = (*results)[0];
    EXPECT_EQ(wave.id, "g1");
    // The "original_still" address is empty, so the next still, "fixed_height_still", is taken.
    EXPECT_EQ(wave.stillImageURL, QUrl("https://media.example/g1_s.gif"));
    EXPECT_EQ(wave.animatedPreviewURL, QUrl("https://media.example/g1_w.gif"));
    EXPECT_EQ(wave.animatedImageURL, QUrl("https://media.example/g1.gif"));
    EXPECT_EQ(wave.mp4URL, QUrl("https://media.example/g1.mp4"));
    // The page gives sizes as strings; "480" becomes the number 480.
    EXPECT_EQ(wave.width, 480);
    EXPECT_EQ(wave.height, 270);
    EXPECT_EQ(wave.creditName(), "ann"); // the empty display name is skipped

    const GiphySearchResult& bare = (*results)[1];
    EXPECT_EQ(bare.id, "g3");
    EXPECT_EQ(bare.title, "");
    // With only "original" to choose from, the still and the preview both fall back to it.
    EXPECT_EQ(bare.stillImageURL, QUrl("https://media.example/g3.gif"));
    EXPECT_EQ(bare.animatedPreviewURL, bare.animatedImageURL);
    // Neither an empty string nor "x1" is a number, so the size stays unset instead of becoming 0.
    EXPECT_EQ(bare.width, std::nullopt);
    EXPECT_EQ(bare.height, std::nullopt);
    // This item has neither a user nor a username, so the credit ends at the service's name.
    EXPECT_EQ(bare.creditName(), "GIPHY");

    // The id passed in replaces only the asset's id; the filename still uses the GIPHY id, and the
    // source is the still image, not the animation.
    const Asset asset = wave.makeAsset("custom");
    EXPECT_EQ(asset.id, "custom");
    EXPECT_EQ(asset.filename, "giphy-g1.gif");
    EXPECT_EQ(asset.source, AssetSource::remoteURL("https://media.example/g1_s.gif"));
    EXPECT_EQ(asset.giphyMetadata->contentType, GiphyContentType::sticker);
    EXPECT_EQ(asset.giphyMetadata->mp4URL, "https://media.example/g1.mp4");
    EXPECT_EQ(asset.providerMetadata->licenseName, "Powered by GIPHY");
    EXPECT_EQ(asset.providerMetadata->sourceURL, "https://giphy.example/g1");
    EXPECT_EQ(asset.copyright, "Powered by GIPHY");
    // Without an argument the id is built from the GIPHY id, here "g3".
    EXPECT_EQ(bare.makeAsset().id, "giphy-g3");
}
