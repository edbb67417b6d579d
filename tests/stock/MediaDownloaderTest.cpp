/*
 * Runs NetworkMediaDownloader over real HTTP against a loopback server whose routes each play one
 * kind of server behaviour. Fixture sets up the routes, and get() starts a download and waits for
 * its answer, which the tests check for media and warnings or for the kind of error. Server and
 * client share the test's thread, so both advance only while events are being processed.
 */
#include "stock/MediaDownloader.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include "tests/model/ImageFixtures.h"
#include "tests/stock/AsyncWait.h"
#include "tests/stock/LoopbackHttpServer.h"

namespace {

using Kind = MediaDownloadError::Kind;
using IntakeReason = MediaIntakeError::Reason;

const QByteArray kPng = ImageFixtures::png(40, 30);

// disconnectFromHost() lets the queued bytes go out before it closes, so the client receives the
// whole response.
void send(QTcpSocket* socket, const QByteArray& bytes)
{
    socket->write(bytes);
    socket->disconnectFromHost();
}

// The still image policy refuses http, so the scheme is added for the loopback server. The default
// limit of 1 << 20 is 1048576 bytes; tests of the limit pass a smaller one.
MediaIntakePolicy loopbackPolicy(qint64 maxBytes = 1 << 20)
{
    MediaIntakePolicy policy = MediaIntakePolicy::stillImage();
    policy.allowedURLSchemes.insert("http");
    policy.maxBytes = maxBytes;
    return policy;
}

// session is declared before downloader because the downloader is built from it, and it is
// destroyed after it for the same reason.
struct Fixture
{
    LoopbackHttpServer server;
    QNetworkAccessManager session;
    NetworkMediaDownloader downloader{session};

    Fixture()
    {
        server.route("/a.png", [](QTcpSocket* s) {
            send(s, LoopbackHttpServer::response(200, kPng, "Content-Type: image/png\r\n"));
        });
        server.route("/bare.png",
                     [](QTcpSocket* s) { send(s, LoopbackHttpServer::response(200, kPng)); });
        server.route("/moved", [](QTcpSocket* s) {
            send(s, LoopbackHttpServer::response(302, {}, "Location: /a.png\r\n"));
        });
        // The body is a valid PNG with a matching type, so the status alone can be the ground for
        // refusal.
        server.route("/gone", [](QTcpSocket* s) {
            send(s, LoopbackHttpServer::response(404, kPng, "Content-Type: image/png\r\n"));
        });
        server.route("/page.html", [](QTcpSocket* s) {
            send(s, LoopbackHttpServer::response(200, "<!doctype html><html></html>",
                                                 "Content-Type: text/html\r\n"));
        });
        // There is no Content-Length and the socket stays open, so the client can neither know the
        // size beforehand nor wait for the end. It has to count what arrives.
        server.route("/endless", [](QTcpSocket* s) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n" +
                     kPng + QByteArray(200000, 'x'));
        });
        // Announces 900000000 bytes but sends just the small PNG, so the limit can be broken only
        // by the header, not by received data.
        server.route("/announced", [](QTcpSocket* s) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 900000000\r\n\r\n" + kPng);
        });
        // Promises 100 bytes and sends none, leaving the download open until it times out or is
        // dropped.
        server.route("/stall", [](QTcpSocket* s) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
        });
        server.route("/to-ftp", [](QTcpSocket* s) {
            send(s, LoopbackHttpServer::response(302, {}, "Location: ftp://127.0.0.1/a.png\r\n"));
        });
    }

    MediaDownloadResult get(const QString& path, MediaIntakePolicy policy = loopbackPolicy(),
                            double timeout = 5)
    {
        // The null context means no object's lifetime limits the call, and done carries the answer
        // out of the wait.
        return *awaitAnswer<MediaDownloadResult>([&](auto done) {
            downloader.download({server.url(path), policy, timeout}, nullptr, done);
        });
    }
};

} // namespace

TEST(NetworkMediaDownloader, ReturnsCheckedMediaWithItsWarnings)
{
    Fixture f;
    const auto plain = f.get("/a.png");
    ASSERT_TRUE(plain.hasValue()) << plain.error().description().toStdString();
    EXPECT_EQ(plain->data, kPng);
    EXPECT_EQ(plain->mimeType, "image/png");
    EXPECT_EQ(plain->byteCount, kPng.size());
    EXPECT_EQ(plain->pixelDimensions, (MediaPixelDimensions{40, 30}));
    EXPECT_TRUE(plain->warnings.isEmpty());

    const auto moved = f.get("/moved");
    ASSERT_TRUE(moved.hasValue());
    // The warning carries the address finally reached, resolved from the relative Location header.
    EXPECT_EQ(moved->warnings, QList{MediaIntakeWarning::redirected(f.server.url("/a.png"))});

    const auto bare = f.get("/bare.png");
    ASSERT_TRUE(bare.hasValue());
    EXPECT_EQ(bare->warnings, QList{MediaIntakeWarning::declaredMIMETypeMissing()});
}

TEST(NetworkMediaDownloader, RefusesWhatThePolicyOrServerRefuses)
{
    Fixture f;
    // Only https by default: nothing is sent.
    const auto insecure = f.get("/a.png", MediaIntakePolicy::stillImage());
    ASSERT_FALSE(insecure.hasValue());
    EXPECT_EQ(insecure.error().intake->reason, IntakeReason::unsupportedURLScheme);
    EXPECT_TRUE(f.server.requests().isEmpty());

    const auto gone = f.get("/gone");
    ASSERT_FALSE(gone.hasValue());
    EXPECT_EQ(gone.error(), MediaDownloadError::invalidHTTPStatus(404));
    EXPECT_EQ(gone.error().description(), "The media download failed with HTTP 404.");

    const auto html = f.get("/page.html");
    ASSERT_FALSE(html.hasValue());
    EXPECT_EQ(html.error().kind, Kind::intake);

    const auto downgrade = f.get("/to-ftp");
    ASSERT_FALSE(downgrade.hasValue());
    // The redirect to ftp has to fail as something other than an intake error, and its message
    // must not reveal the host.
    EXPECT_NE(downgrade.error().kind, Kind::intake);
    EXPECT_FALSE(downgrade.error().description().contains("127.0.0.1"));

    for (const char* path : {"/announced", "/endless"}) {
        SCOPED_TRACE(path);
        QElapsedTimer clock;
        clock.start();
        // With a limit of 50000, /announced is over it by its header and /endless by its 200000
        // filler bytes. Neither response ever completes, so the time check shows that the download
        // was cut short rather than waited out.
        const auto huge = f.get(path, loopbackPolicy(50000));
        ASSERT_FALSE(huge.hasValue());
        ASSERT_EQ(huge.error().kind, Kind::intake);
        EXPECT_EQ(huge.error().intake->reason, IntakeReason::payloadTooLarge);
        EXPECT_LT(clock.elapsed(), 2000);
    }

    QElapsedTimer clock;
    clock.start();
    // The short timeout of 0.3 replaces the default of 5, so the silent route ends quickly as
    // timedOut.
    const auto stalled = f.get("/stall", loopbackPolicy(), 0.3);
    ASSERT_FALSE(stalled.hasValue());
    EXPECT_EQ(stalled.error().kind, Kind::timedOut);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(NetworkMediaDownloader, StaysSilentOnceItsContextIsGone)
{
    Fixture f;
    bool called = false;
    {
        QObject context;
        // The route never completes, so the download is still open when context is destroyed at
        // the end of the block. The first spin lets the request get under way; the second gives a
        // late callback the chance to show itself.
        f.downloader.download({f.server.url("/stall"), loopbackPolicy(), 5}, &context,
                              [&](MediaDownloadResult) { called = true; });
        spinEvents(50);
    }
    spinEvents(100);
    EXPECT_FALSE(called);
}
