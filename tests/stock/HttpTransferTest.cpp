/*
 * Checks how one HTTP transfer ends: redirects followed or refused, credentials kept from other
 * origins, and bodies cut short, partly as seen through the media downloader and the service
 * errors. Most tests use a loopback server; a TLS server adds https for the downgrade case, and a
 * scripted network manager supplies endings that a socket cannot give on demand. Transfers answer
 * through a callback on the event loop, so a test has to wait for it, and whatever the handlers
 * and callbacks capture by reference must live until then.
 */
#include "stock/HttpTransfer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <random>

#include "stock/MediaDownloader.h"
#include "stock/StockServiceError.h"
#include "tests/stock/AsyncWait.h"
#include "tests/stock/LoopbackHttpServer.h"

namespace {

using Failure = HttpTransferOutcome::Failure;

// The bytes are sent as they are, so a caller can pass a broken answer; the close comes after the
// last of them and ends a body that announces no length.
void send(QTcpSocket* socket, const QByteArray& bytes)
{
    socket->write(bytes);
    socket->disconnectFromHost();
}

// Declared early because Fixture::fetch calls it before its definition further down.
HttpTransferOutcome fetchURL(QNetworkAccessManager& session, const QUrl& url);

// "/hopN" redirects to "/hop(N-1)"; "/hop0" answers.
struct Fixture
{
    LoopbackHttpServer server;
    QNetworkAccessManager session;

    Fixture()
    {
        server.route("/hop0", [](QTcpSocket* s) {
            send(s, LoopbackHttpServer::response(200, "arrived", "Content-Type: text/plain\r\n"));
        });
        // Enough hops to pass the limit of five: "/hop6" needs six redirects before "/hop0"
        // answers.
        for (int hop = 1; hop <= 8; ++hop) {
            const QByteArray next = "/hop" + QByteArray::number(hop - 1);
            // The handler runs long after this turn of the loop, so it keeps its own copy of the
            // next address.
            server.route(QStringLiteral("/hop%1").arg(hop), [next](QTcpSocket* s) {
                send(s, LoopbackHttpServer::response(302, {}, "Location: " + next + "\r\n"));
            });
        }
        // Redirects to itself, so only the limit on redirects can end it.
        server.route("/loop", [](QTcpSocket* s) {
            send(s, LoopbackHttpServer::response(301, {}, "Location: /loop\r\n"));
        });
        server.route("/to-file", [](QTcpSocket* s) {
            send(s, LoopbackHttpServer::response(302, {}, "Location: file:///etc/hostname\r\n"));
        });
        // A redirect status without a Location header leaves nowhere to go, and its body must not
        // pass for the content asked for.
        server.route("/nowhere", [](QTcpSocket* s) {
            send(s, LoopbackHttpServer::response(302, "moved, but not said where"));
        });
        // An interim status followed by a close: the final status it promises never comes.
        server.route("/interim", [](QTcpSocket* s) { send(s, "HTTP/1.1 100 Continue\r\n\r\n"); });
    }

    HttpTransferOutcome fetch(const QString& path) { return fetchURL(session, server.url(path)); }
};

// A loopback https server with a certificate made for this run; every request is answered with
// `answer`. The test process trusts the certificate for as long as the server lives.
class LoopbackTlsServer
{
public:
    // Makes the certificate, starts the server and, as the last step, adds the certificate to the
    // default TLS configuration of the whole process. A step that fails leaves its reason in
    // m_problem and returns before that default is touched, so check problem() before using url().
    explicit LoopbackTlsServer(QByteArray answer)
        : m_answer(std::move(answer))
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty() || !QSslSocket::supportsSsl() || !m_dir.isValid()) {
            m_problem = "openssl or a TLS backend is not available";
            return;
        }
        QProcess make;
        make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                             "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                             m_dir.filePath("key.pem"), "-out", m_dir.filePath("cert.pem")});
        QFile certFile(m_dir.filePath("cert.pem"));
        QFile keyFile(m_dir.filePath("key.pem"));
        // The order matters: the files are opened only after openssl has finished and reported
        // success.
        if (!make.waitForFinished(30000) || make.exitCode() != 0 ||
            !certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
            m_problem = "no self-signed certificate could be made";
            return;
        }
        const QSslCertificate certificate(&certFile, QSsl::Pem);
        const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate);
        config.setPrivateKey(key);
        // Set before listen(), so the first connection already finds the certificate and key.
        m_server.setSslConfiguration(config);
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, &m_server, [this] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Nothing is sent until the blank line that ends the request headers is read.
                    // The path is not looked at, so every URL gets the same answer.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                });
            }
        });
        // Port 0 lets the system pick a free port, which url() reads back.
        if (!m_server.listen(QHostAddress::LocalHost, 0)) {
            m_problem = "the https server could not listen on loopback";
            return;
        }
        // Saved for the destructor. A second server saves a default that already trusts the first,
        // so servers must be destroyed in reverse order, as locals of one test are.
        m_trustedBefore = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = m_trustedBefore;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~LoopbackTlsServer()
    {
        // After a failed setup m_trustedBefore was never filled, and restoring it would replace
        // the default with an empty configuration.
        if (m_problem.empty())
            QSslConfiguration::setDefaultConfiguration(m_trustedBefore);
    }

    // Empty when the server is listening and trusted; otherwise the reason, which a test can show
    // when it skips.
    const std::string& problem() const { return m_problem; }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    QByteArray m_answer;
    // The directory and the key files in it are removed together with the server object.
    QTemporaryDir m_dir;
    QSslServer m_server;
    QSslConfiguration m_trustedBefore;
    std::string m_problem;
};

// A network layer that ends each request as its script says, for the ways of ending that a real
// one takes only now and then: when a host closes connections under a batch of requests, it may
// fail a request with no byte of its answer read, or end an answer cut short without an error.
class ScriptedNetwork final : public QNetworkAccessManager
{
public:
    // The first ends with an error and no status or body. The second gives a status, a length and
    // part of the body, then an error. The third gives the same part and then finishes as if all
    // were well.
    enum class End { closedBeforeAnswer, closedDuringAnswer, cutWithoutError };

    // Each answer says it is compressed with `contentEncoding`, when there is one.
    explicit ScriptedNetwork(QList<End> script, QByteArray contentEncoding = {})
        : m_script(std::move(script))
        , m_contentEncoding(std::move(contentEncoding))
    {}
    // Counts the requests and is also the position in the script, so each new send takes the next
    // entry.
    int requests = 0;
    QNetworkRequest lastRequest;

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override
    {
        // Past the end of the script value() returns the default, so an unexpected extra send
        // still ends and shows up as a count that is too high.
        const End end = m_script.value(requests++, End::cutWithoutError);
        lastRequest = request;
        return new Reply(request, end, m_contentEncoding, this);
    }

private:
    // A reply that plays one scripted ending. It emits the signals in the order of a real reply:
    // headers, data, error if there is one, then finished.
    class Reply final : public QNetworkReply
    {
    public:
        Reply(const QNetworkRequest& request, End end, const QByteArray& contentEncoding,
              QObject* parent)
            : QNetworkReply(parent)
        {
            setRequest(request);
            setUrl(request.url());
            setOperation(QNetworkAccessManager::GetOperation);
            // Without opening the device, reads would fail and the partial body would never reach
            // the transfer.
            open(QIODevice::ReadOnly);
            // The ending waits for the event loop, so createRequest has returned and the transfer
            // can connect to the signals first. With the reply as context, the call is dropped if
            // the reply is deleted before.
            QTimer::singleShot(0, this, [this, end, contentEncoding] {
                if (end != End::closedBeforeAnswer) {
                    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
                    // Announces 4000 bytes, while the body set below has 14, so every answer that
                    // begins is short.
                    setRawHeader("Content-Length", "4000");
                    setHeader(QNetworkRequest::ContentLengthHeader, 4000);
                    if (!contentEncoding.isEmpty())
                        setRawHeader("Content-Encoding", contentEncoding);
                    m_body = "only the start";
                    emit metaDataChanged();
                    emit readyRead();
                }
                if (end != End::cutWithoutError) {
                    setError(RemoteHostClosedError, QStringLiteral("Connection closed"));
                    emit errorOccurred(RemoteHostClosedError);
                }
                setFinished(true);
                emit finished();
            });
        }
        // The base class requires this method. There is nothing to stop here: the scripted ending
        // still arrives from the timer.
        void abort() override {}
        qint64 bytesAvailable() const override
        {
            // The base class may already have moved bytes from readData into its own buffer, so
            // those are added to the ones not yet handed over.
            return m_body.size() - m_read + QIODevice::bytesAvailable();
        }

    protected:
        qint64 readData(char* data, qint64 maxSize) override
        {
            // Never more than what is left; once the body is used up this gives 0.
            const qint64 count = qMin(maxSize, m_body.size() - m_read);
            memcpy(data, m_body.constData() + m_read, size_t(count));
            m_read += count;
            return count;
        }

    private:
        QByteArray m_body;
        qint64 m_read = 0;
    };

    QList<End> m_script;
    QByteArray m_contentEncoding;
};

// Starts a transfer and waits for its outcome. The limits are nested, 3 seconds idle, 5 in total
// and 8 for the wait, so a transfer that times out can report that itself. If no callback comes at
// all, the result is a made-up timedOut outcome.
HttpTransferOutcome fetchURL(QNetworkAccessManager& session, const QUrl& url)
{
    HttpTransferRequest request;
    request.url = url;
    request.transferTimeout = std::chrono::milliseconds(3000);
    request.totalTimeout = std::chrono::milliseconds(5000);
    const auto outcome = awaitAnswer<HttpTransferOutcome>(
        [&](std::function<void(HttpTransferOutcome)> done) {
            startHttpTransfer(session, request, nullptr, std::move(done));
        },
        8000);
    if (outcome)
        return *outcome;
    HttpTransferOutcome unanswered;
    unanswered.failure = Failure::timedOut;
    return unanswered;
}

} // namespace

TEST(HttpTransfer, FollowsUpToFiveRedirectsAndRefusesMore)
{
    Fixture f;
    ASSERT_TRUE(f.server.isListening());
    // From no redirect up to the limit of five. The final URL must be the address that answered,
    // not the one asked for.
    for (int hops = 0; hops <= 5; ++hops) {
        SCOPED_TRACE(hops);
        const HttpTransferOutcome outcome = f.fetch(QStringLiteral("/hop%1").arg(hops));
        EXPECT_FALSE(outcome.failure.has_value()) << outcome.detail.toStdString();
        EXPECT_EQ(outcome.status, 200);
        EXPECT_EQ(outcome.body, "arrived");
        EXPECT_EQ(outcome.finalURL, f.server.url("/hop0"));
    }
    // Three reasons to refuse: a sixth redirect, a loop that reaches the same limit, and a scheme
    // that may not be followed even once.
    for (const QString& path :
         {QStringLiteral("/hop6"), QStringLiteral("/loop"), QStringLiteral("/to-file")}) {
        SCOPED_TRACE(path.toStdString());
        const HttpTransferOutcome outcome = f.fetch(path);
        EXPECT_EQ(outcome.failure, Failure::refusedRedirect) << outcome.detail.toStdString();
        EXPECT_TRUE(outcome.body.isEmpty());
    }
}

TEST(HttpTransfer, AnAnswerEndingOnAnInterimOrRedirectStatusFails)
{
    Fixture f;
    for (const QString& path : {QStringLiteral("/nowhere"), QStringLiteral("/interim")}) {
        SCOPED_TRACE(path.toStdString());
        const HttpTransferOutcome outcome = f.fetch(path);
        ASSERT_TRUE(outcome.failure.has_value());
        // fetchURL also reports timedOut when no answer comes, so this makes sure that the
        // transfer itself noticed the bad ending.
        EXPECT_NE(outcome.failure, Failure::timedOut);
        EXPECT_TRUE(outcome.body.isEmpty());
    }
    // Only the redirect without an address is held to one kind of failure; for the interim status
    // any kind but a time-out will do.
    EXPECT_EQ(f.fetch("/nowhere").failure, Failure::noFinalAnswer);
}

TEST(HttpTransfer, RedirectFailuresHaveTheirOwnTexts)
{
    Fixture f;
    MediaIntakePolicy policy = MediaIntakePolicy::stillImage();
    // The loopback server speaks plain http, so the policy has to allow that scheme for the
    // download to start.
    policy.allowedURLSchemes.insert("http");
    NetworkMediaDownloader downloader(f.session);
    // A missing answer becomes a default error, so the text checks below fail instead of reading
    // an empty optional.
    const auto download = [&](const QString& path) {
        return awaitAnswer<MediaDownloadResult>([&](MediaDownloadDone done) {
                   downloader.download({f.server.url(path), policy, 3}, nullptr, std::move(done));
               })
            .value_or(Unexpected(MediaDownloadError{}));
    };
    const MediaDownloadResult looped = download("/loop");
    ASSERT_FALSE(looped.hasValue());
    EXPECT_EQ(looped.error().description(),
              "The media download was redirected to an address that is not allowed.");
    const MediaDownloadResult stranded = download("/nowhere");
    ASSERT_FALSE(stranded.hasValue());
    EXPECT_EQ(stranded.error().description(),
              "The media server did not send the media (it ended on HTTP 302).");

    // Seven redirects pass the limit. The outcome is the same as for the downloader, but the text
    // names the provider.
    EXPECT_EQ(
        StockServiceError::fromTransfer(StockProvider::unsplash, f.fetch("/hop7")).description(),
        "Unsplash redirected the request to an address that is not allowed.");
    EXPECT_EQ(
        StockServiceError::fromTransfer(StockProvider::pexels, f.fetch("/nowhere")).description(),
        "Pexels did not send an answer (it ended on HTTP 302).");
}

TEST(HttpTransfer, RefusesARedirectFromHttpsToHttp)
{
    Fixture f;
    const LoopbackTlsServer direct(
        LoopbackHttpServer::response(200, "secure", "Content-Type: text/plain\r\n"));
    // Without openssl or TLS support the test can show nothing, so it is skipped. Once the first
    // server works, a second one that does not is a real failure.
    if (!direct.problem().empty())
        GTEST_SKIP() << direct.problem();
    // The https server itself answers: the certificate is trusted, so a refusal below is the
    // redirect's.
    const HttpTransferOutcome secure = fetchURL(f.session, direct.url("/"));
    ASSERT_FALSE(secure.failure.has_value()) << secure.detail.toStdString();
    EXPECT_EQ(secure.body, "secure");

    // The target "/hop0" would answer with 200, so the step from https to http is the only thing
    // left to refuse.
    const LoopbackTlsServer downgrading(LoopbackHttpServer::response(
        302, {}, "Location: " + f.server.url("/hop0").toEncoded() + "\r\n"));
    ASSERT_TRUE(downgrading.problem().empty()) << downgrading.problem();
    const HttpTransferOutcome refused = fetchURL(f.session, downgrading.url("/"));
    EXPECT_EQ(refused.failure, Failure::refusedRedirect) << refused.detail.toStdString();
    EXPECT_TRUE(refused.body.isEmpty());
    // The refusal has to come before anything is sent: the plain server must not have seen a
    // request.
    EXPECT_TRUE(f.server.requestedPaths().isEmpty());
}

TEST(HttpTransfer, CredentialsGoOnlyToTheOriginTheyWereGivenFor)
{
    LoopbackHttpServer first;
    LoopbackHttpServer second;
    QNetworkAccessManager session;
    // The same machine under another name, and the same host on another port, are other
    // origins.
    QUrl elsewhere = second.url("/landing");
    // The port stays that of the second server, so the request still arrives there, under another
    // host name.
    elsewhere.setHost("localhost");
    first.route("/away", [elsewhere](QTcpSocket* s) {
        send(s,
             LoopbackHttpServer::response(302, {}, "Location: " + elsewhere.toEncoded() + "\r\n"));
    });
    first.route("/other-port", [&second](QTcpSocket* s) {
        send(s, LoopbackHttpServer::response(
                    307, {}, "Location: " + second.url("/landing").toEncoded() + "\r\n"));
    });
    // A relative address stays on the first server, so here the credentials must go along.
    first.route("/stay", [](QTcpSocket* s) {
        send(s, LoopbackHttpServer::response(301, {}, "Location: /landing\r\n"));
    });
    const auto landing = [](QTcpSocket* s) {
        send(s, LoopbackHttpServer::response(200, "public", "Content-Type: text/plain\r\n"));
    };
    first.route("/landing", landing);
    second.route("/landing", landing);

    const auto fetchWithKey = [&](const QString& path) {
        HttpTransferRequest request;
        request.url = first.url(path);
        // One name is capitalised and the other is not, so dropping them must not depend on case.
        // Accept-Version is no credential and has to survive every redirect.
        request.headers = {{"Authorization", "Client-ID secret"},
                           {"cookie", "session=secret"},
                           {"Accept-Version", "v1"}};
        HttpTransferOutcome unanswered;
        unanswered.failure = Failure::timedOut;
        return awaitAnswer<HttpTransferOutcome>(
                   [&](auto done) { startHttpTransfer(session, request, nullptr, done); }, 8000)
            .value_or(unanswered);
    };

    for (const QString& path : {QStringLiteral("/away"), QStringLiteral("/other-port")}) {
        SCOPED_TRACE(path.toStdString());
        const HttpTransferOutcome outcome = fetchWithKey(path);
        EXPECT_FALSE(outcome.failure.has_value()) << outcome.detail.toStdString();
        EXPECT_EQ(outcome.body, "public");
        ASSERT_FALSE(second.requests().isEmpty());
        // The second server is reached only by redirect, so its last request is the one that
        // followed this path.
        const auto& sent = second.requests().last().headers;
        EXPECT_FALSE(sent.contains("authorization"));
        EXPECT_FALSE(sent.contains("cookie"));
        EXPECT_EQ(sent.value("accept-version"), "v1");
    }
    // One request for each path, both with the key: it was sent to its own origin and dropped only
    // on the way to the other.
    ASSERT_EQ(first.requests().size(), 2);
    for (const auto& sent : first.requests())
        EXPECT_EQ(sent.headers.value("authorization"), "Client-ID secret");

    const HttpTransferOutcome stayed = fetchWithKey("/stay");
    EXPECT_EQ(stayed.body, "public");
    EXPECT_EQ(first.requests().last().path, "/landing");
    EXPECT_EQ(first.requests().last().headers.value("authorization"), "Client-ID secret");
    // Still the two from before, so "/stay" never left the first server.
    EXPECT_EQ(second.requests().size(), 2);
}

TEST(HttpTransfer, OneTruncatedAnswerFailsOnlyItself)
{
    // The good answers come a little later, so requests still wait for a connection to the host
    // when the broken one ends; in the larger batch they wait on every connection the network
    // layer keeps to the host, and the broken ones close several of them.
    const struct
    {
        int transfers;
        int cut; // every this many is cut short
    } batches[] = {{15, 15}, {40, 40}, {40, 10}};
    for (const auto& batch : batches) {
        SCOPED_TRACE(testing::Message() << batch.transfers << " transfers, every " << batch.cut);
        LoopbackHttpServer server;
        QNetworkAccessManager session;
        server.route("/good", [](QTcpSocket* s) {
            // The connection is left open after the answer, and the length of 4 marks its end, so
            // a waiting request can use the connection next.
            QTimer::singleShot(100, s, [s] {
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nContent-Type: "
                         "text/plain\r\n\r\ngood");
            });
        });
        // Announces 4000 bytes, sends 14 and closes, which also takes the connection away from the
        // requests waiting for it.
        server.route("/cut", [](QTcpSocket* s) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\nonly the start");
            s->disconnectFromHost();
        });
        const int count = batch.transfers;
        // Transfer 0 is always cut. Batches {15, 15} and {40, 40} cut only that one, while {40,
        // 10} cuts 0, 10, 20 and 30.
        const auto isCut = [&](int i) { return i % batch.cut == 0; };
        // Answers can arrive in any order, so each is stored under the index of its transfer.
        std::vector<std::optional<HttpTransferOutcome>> outcomes(count);
        int answered = 0;
        for (int i = 0; i < count; ++i) {
            HttpTransferRequest request;
            request.url = server.url(isCut(i) ? "/cut" : "/good");
            // The index is copied because the loop moves on before the answers come; the rest is
            // captured by reference and has to outlive the wait below.
            startHttpTransfer(session, request, nullptr, [&, i](HttpTransferOutcome outcome) {
                outcomes[i] = std::move(outcome);
                ++answered;
            });
        }
        // The servers and transfers need the event loop to make progress. The wait ends with the
        // last answer, or after 60 seconds if some never come.
        for (QDeadlineTimer deadline(60000); answered < count && !deadline.hasExpired();)
            spinEvents(20);
        ASSERT_EQ(answered, count);
        int cut = 0;
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            if (isCut(i)) {
                ++cut;
                EXPECT_EQ(outcomes[i]->failure, Failure::transportFailed);
                continue;
            }
            EXPECT_FALSE(outcomes[i]->failure.has_value()) << outcomes[i]->detail.toStdString();
            EXPECT_EQ(outcomes[i]->body, "good");
        }
        // Each broken answer reached its server. The network layer itself may send one again
        // when the close beats the read of its answer; that the transfer does not once an answer
        // has begun is checked against a scripted network layer.
        EXPECT_GE(server.requestedPaths().count("/cut"), cut);
    }
}

// The body is whole when it has the length its answer announced; one cut short is a failed
// transfer whichever way it came, while an answer whose length says nothing of its body (chunked,
// compressed, or without a body) passes as it is.
TEST(HttpTransfer, ABodyShorterThanItsAnnouncedLengthFails)
{
    const QByteArray cut = "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\nonly the start";
    // Incompressible bytes, which deflate makes longer than they are.
    QByteArray noise(4000, '\0');
    // A fixed seed, so every run uses the same bytes; the shift by 24 keeps the top eight bits of
    // each number.
    std::mt19937 random(7);
    for (char& byte : noise)
        byte = char(random() >> 24);
    // qCompress puts four length bytes in front of a zlib stream, and that stream is what HTTP
    // calls "deflate".
    const QByteArray deflated = qCompress(noise).mid(4);
    // If the compressed form were not longer, the case would prove nothing: the announced length
    // must exceed the 4000 unpacked bytes, so that comparing the two would wrongly call the body
    // short.
    ASSERT_GT(deflated.size(), noise.size());
    // In the chunked case the chunk size "e" is hexadecimal for 14, the length of "only the
    // start", so the body is whole despite the 4000 beside it.
    const struct
    {
        const char* name;
        int closedFirst; // requests closed before any byte of their answer
        QByteArray answer;
        std::optional<Failure> failure;
        QByteArray body;
    } cases[] = {
        {"cut on the first try", 0, cut, Failure::transportFailed, {}},
        {"cut after the request was sent again", 1, cut, Failure::transportFailed, {}},
        {"cut after several sends", 3, cut, Failure::transportFailed, {}},
        {"whole", 1, LoopbackHttpServer::response(200, "all of it"), std::nullopt, "all of it"},
        {"chunked beside a stray length", 0,
         "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\nTransfer-Encoding: chunked\r\n\r\n"
         "e\r\nonly the start\r\n0\r\n\r\n",
         std::nullopt, "only the start"},
        {"deflated, longer than its content", 0,
         "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " +
             QByteArray::number(deflated.size()) + "\r\n\r\n" + deflated,
         std::nullopt, noise},
        {"no content, with a length",
         0,
         "HTTP/1.1 204 No Content\r\nContent-Length: 40\r\n\r\n",
         std::nullopt,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        int requests = 0;
        fixture.server.route("/file", [&](QTcpSocket* s) {
            // With closedFirst at 3, requests 1 to 3 are dropped without a byte and the fourth
            // gets the answer.
            if (++requests <= c.closedFirst)
                s->abort();
            else
                send(s, c.answer);
        });
        const HttpTransferOutcome outcome = fixture.fetch("/file");
        EXPECT_EQ(outcome.failure, c.failure) << outcome.detail.toStdString();
        EXPECT_EQ(outcome.body, c.body);
        // The request is sent again after each close without an answer, and not once more after an
        // answer has begun, even a short one.
        EXPECT_EQ(requests, c.closedFirst + 1);
    }
}

// A body the network layer ends without an error is still checked against the length announced,
// on the first try and after the request was sent again; a request whose answer had begun is not
// sent again.
TEST(HttpTransfer, ABodyCutShortFailsWhateverTheNetworkLayerSays)
{
    using End = ScriptedNetwork::End;
    const struct
    {
        const char* name;
        QList<End> script;
        int requests;
    } cases[] = {
        {"cut on the first try", {End::cutWithoutError}, 1},
        {"cut after the request was sent again",
         {End::closedBeforeAnswer, End::cutWithoutError},
         2},
        {"closed during the answer", {End::closedDuringAnswer}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedNetwork network(c.script);
        // The scripted manager opens no connection, so nothing has to listen at this address.
        const HttpTransferOutcome outcome =
            fetchURL(network, QUrl(QStringLiteral("http://127.0.0.1:9/file")));
        // This count tells the cases apart: a close before the answer leads to a second send,
        // while a close during it must leave the count at 1.
        EXPECT_EQ(network.requests, c.requests);
        EXPECT_EQ(outcome.failure, Failure::transportFailed);
        EXPECT_TRUE(outcome.body.isEmpty());
    }
}

// Media are asked for as stored, so the length a server announces counts the bytes handed over
// even when it compresses them anyway: a compressed body cut short fails like any other, through
// a network layer that reports no error and through the real one. Other requests leave the
// encoding to the network layer, which unpacks what it asked for.
TEST(HttpTransfer, AMediaDownloadCompressedAnywayAndCutShortFails)
{
    MediaIntakePolicy policy = MediaIntakePolicy::stillImage();
    policy.allowedURLSchemes.insert("http");
    // Both network layers go through the same downloader code; only the session and the address
    // differ. No answer at all counts as timedOut.
    const auto download = [&](QNetworkAccessManager& session, const QUrl& url) {
        NetworkMediaDownloader downloader(session);
        return awaitAnswer<MediaDownloadResult>([&](MediaDownloadDone done) {
                   downloader.download({url, policy, 3}, nullptr, std::move(done));
               })
            .value_or(Unexpected(
                MediaDownloadError{MediaDownloadError::Kind::timedOut, 0, std::nullopt}));
    };
    const QString cut =
        QStringLiteral("The media could not be downloaded. Check your connection and try again.");

    // The scripted body is not really compressed; only the header says so, which is enough to
    // check that the announced length still counts.
    ScriptedNetwork quiet({ScriptedNetwork::End::cutWithoutError}, "gzip");
    const MediaDownloadResult scripted =
        download(quiet, QUrl(QStringLiteral("http://127.0.0.1:9/photo.jpg")));
    ASSERT_FALSE(scripted.hasValue());
    EXPECT_EQ(scripted.error().description(), cut);
    // "identity" asks for the bytes as stored. Setting the header by hand also keeps Qt from
    // unpacking the answer, so the bytes handed over can be compared with the announced length.
    EXPECT_EQ(quiet.lastRequest.rawHeader("Accept-Encoding"), "identity");

    // A gzip member of a photo's bytes, announced whole and closed half way; its trailer never
    // comes.
    QByteArray photo = "\xff\xd8\xff\xe0" + QByteArray(60000, '\0');
    std::mt19937 random(11);
    // Starts at 4 to keep the leading bytes of the photo. Random content hardly compresses, so
    // half of the packed form is still about 30000 bytes.
    for (qsizetype i = 4; i < photo.size(); ++i)
        photo[i] = char(random() >> 24);
    // A gzip member is a ten-byte header, raw deflate data and an eight-byte trailer. To get the
    // raw data, mid(6) drops the four length bytes and the two-byte zlib header, and chopped(4)
    // drops the zlib checksum. The zero trailer only adds to the announced length, since just the
    // first half is sent. The explicit size 10 is needed because the header contains zero bytes.
    const QByteArray member = QByteArray("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10) +
                              qCompress(photo).mid(6).chopped(4) + QByteArray(8, '\0');
    Fixture f;
    f.server.route("/photo.jpg", [&](QTcpSocket* s) {
        send(s, "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Encoding: gzip\r\n"
                "Content-Length: " +
                    QByteArray::number(member.size()) + "\r\n\r\n" +
                    member.left(member.size() / 2));
    });
    const MediaDownloadResult real = download(f.session, f.server.url("/photo.jpg"));
    ASSERT_FALSE(real.hasValue());
    EXPECT_EQ(real.error().description(), cut);
    // The answer had begun before the close, so the download must not be tried again.
    ASSERT_EQ(f.server.requests().size(), 1);
    EXPECT_EQ(f.server.requests()[0].headers.value("accept-encoding"), "identity");

    // A plain transfer over the same session still works and does not ask for "identity", so the
    // header belongs to media downloads and not to the session.
    EXPECT_EQ(f.fetch("/hop0").body, "arrived");
    EXPECT_NE(f.server.requests().last().headers.value("accept-encoding"), "identity");
}
