/*
 * Checks the media loader against a loopback server whose routes each misbehave in one way. A load
 * ends in one of three ways: the bytes, an empty optional when the server answers without success,
 * or an error with a reason such as tooLarge or timedOut. The loader under test has short
 * time-outs, so the routes that never finish end quickly. The last test puts the loader behind the
 * asset materializer and follows both a found and a missing image into the project.
 */
#include "stock/HttpRemoteMediaLoader.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "model/ProjectAssetMaterializer.h"
#include "tests/model/ImageFixtures.h"
#include "tests/stock/LoopbackHttpServer.h"

using namespace std::chrono_literals;
using Reason = RemoteMediaLoadError::Reason;

namespace {

// A real encoded image, because the materializer test reads its width and height back.
const QByteArray kJpeg = ImageFixtures::jpeg(1200, 800);

void reply(QTcpSocket* socket, const QByteArray& bytes)
{
    socket->write(bytes);
    socket->disconnectFromHost();
}

// Routes shared by the tests; the slow ones never finish on their own.
void addRoutes(LoopbackHttpServer& server)
{
    server.route("/photo.jpg",
                 [](QTcpSocket* s) { reply(s, LoopbackHttpServer::response(200, kJpeg)); });
    // The 404 carries a valid image, so only the status can keep it from being returned.
    server.route("/gone",
                 [](QTcpSocket* s) { reply(s, LoopbackHttpServer::response(404, kJpeg)); });
    // The relative address has to be resolved against the one requested.
    server.route("/moved", [](QTcpSocket* s) {
        reply(s, LoopbackHttpServer::response(302, {}, "Location: /photo.jpg\r\n"));
    });
    server.route("/to-file", [](QTcpSocket* s) {
        reply(s, LoopbackHttpServer::response(302, {}, "Location: file:///etc/hostname\r\n"));
    });
    // Announces 100000000 bytes, sends 100 and stays open: only a loader that checks the announced
    // length can refuse it before a time-out.
    server.route("/announced-huge", [](QTcpSocket* s) {
        s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n" + kJpeg.left(100));
    });
    server.route("/streamed-huge", [](QTcpSocket* s) {
        // No length announced; more than the limit arrives, then the server goes quiet.
        s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'x'));
    });
    // Promises 10 bytes and sends none, so the transfer sits idle until the 300 ms limit.
    server.route("/stall",
                 [](QTcpSocket* s) { s->write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n"); });
    // One byte every 20 ms is never idle for 300 ms, yet 1000 bytes would take 20 seconds, so the
    // total limit of 1500 ms has to end it.
    server.route("/drip", [](QTcpSocket* s) {
        s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
        // The socket owns the timer, so the dripping stops when the socket is deleted.
        auto* timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [s] { s->write("x"); });
        timer->start(20);
    });
}

HttpRemoteMediaLoader quickLoader()
{
    HttpRemoteMediaLoader::Options options;
    options.transferTimeout = 300ms;
    options.totalTimeout = 1500ms;
    return HttpRemoteMediaLoader(options);
}

} // namespace

TEST(HttpRemoteMediaLoader, ReturnsTheBodyOnlyForSuccessfulAnswers)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    addRoutes(server);
    const HttpRemoteMediaLoader loader = quickLoader();

    const auto photo = loader.load(server.url("/photo.jpg"), 1 << 20);
    ASSERT_TRUE(photo.hasValue());
    EXPECT_EQ(*photo, std::optional<QByteArray>(kJpeg));

    const auto gone = loader.load(server.url("/gone"), 1 << 20);
    ASSERT_TRUE(gone.hasValue());
    // A 404 is an answer, not a failure: the result has a value, and that value is empty.
    EXPECT_EQ(*gone, std::nullopt);

    const auto moved = loader.load(server.url("/moved"), 1 << 20);
    ASSERT_TRUE(moved.hasValue());
    EXPECT_EQ(*moved, std::optional<QByteArray>(kJpeg));

    // A redirect to a local file is less safe and is not followed.
    const auto toFile = loader.load(server.url("/to-file"), 1 << 20);
    // An error and an empty result are both accepted; only returned bytes fail the check.
    EXPECT_FALSE(toFile.hasValue() && toFile->has_value());

    // A scheme the loader does not handle is an error, not an empty result.
    EXPECT_FALSE(loader.load(QUrl("ftp://127.0.0.1/a.png"), 1 << 20).hasValue());
}

TEST(HttpRemoteMediaLoader, StopsAsSoonAsTheByteLimitIsPassed)
{
    LoopbackHttpServer server;
    addRoutes(server);
    const HttpRemoteMediaLoader loader = quickLoader();
    for (const char* path : {"/announced-huge", "/streamed-huge"}) {
        SCOPED_TRACE(path);
        QElapsedTimer clock;
        clock.start();
        const auto result = loader.load(server.url(path), 1000);
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().reason, Reason::tooLarge);
        EXPECT_LT(clock.elapsed(), 250); // before any time-out could have fired
    }
    // The limit is inclusive: a body of exactly that size passes, and one byte less of room gives
    // tooLarge.
    const auto exact = loader.load(server.url("/photo.jpg"), kJpeg.size());
    ASSERT_TRUE(exact.hasValue());
    EXPECT_EQ(*exact, std::optional<QByteArray>(kJpeg));
    const auto under = loader.load(server.url("/photo.jpg"), kJpeg.size() - 1);
    ASSERT_FALSE(under.hasValue());
    EXPECT_EQ(under.error().reason, Reason::tooLarge);
}

TEST(HttpRemoteMediaLoader, GivesUpOnStalledAndEndlessTransfers)
{
    LoopbackHttpServer server;
    addRoutes(server);
    const HttpRemoteMediaLoader loader = quickLoader();
    for (const char* path : {"/stall", "/drip"}) {
        SCOPED_TRACE(path);
        QElapsedTimer clock;
        clock.start();
        const auto result = loader.load(server.url(path), 1 << 20);
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().reason, Reason::timedOut);
        // Generous for a slow machine, yet well below the 20 seconds that the whole drip would
        // need.
        EXPECT_LT(clock.elapsed(), 5000);
    }
}

TEST(HttpRemoteMediaLoader, FeedsTheMaterializer)
{
    LoopbackHttpServer server;
    addRoutes(server);
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Untitled Carousel"));
    // Neither asset is given a size, so the width and height checked below must come from the
    // loaded image.
    envelope.state.project.assets = {
        Asset::make("photo", AssetSource::remoteURL(server.url("/photo.jpg").toString()),
                    MediaType::image),
        Asset::make("gone", AssetSource::remoteURL(server.url("/gone").toString()),
                    MediaType::image),
    };
    const ProjectAssetMaterializer materializer(
        std::make_shared<HttpRemoteMediaLoader>(quickLoader()));
    const ProjectAssetMaterializationResult result =
        materializer.materializeAssets(envelope, std::nullopt);

    EXPECT_EQ(result.embeddedAssetIds, QStringList({"photo"}));
    // The loader's empty result for the 404 leaves the asset unresolved without failing the other
    // one.
    EXPECT_EQ(result.unresolvedAssetIds, QStringList({"gone"}));
    const Asset& photo = result.envelope.state.project.assets[0];
    // The remote address is replaced by a data URL holding exactly the bytes that were served.
    EXPECT_EQ(photo.source.value,
              QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(kJpeg.toBase64()));
    EXPECT_EQ(photo.width, 1200);
    EXPECT_EQ(photo.height, 800);
}
