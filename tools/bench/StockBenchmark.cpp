// Remote media: a 20 MB image through the checked downloader beside a bare Qt Network GET of
// the same bytes from the same loopback server; a 50-item GIPHY page mapped to results beside
// parsing its JSON alone.
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

#include "stock/GiphySearch.h"
#include "stock/MediaDownloader.h"
#include "tests/model/ImageFixtures.h"
#include "tests/stock/LoopbackHttpServer.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

// Compares each piece of remote-media work with a bare version of it on identical input. The two
// download cases fetch one lazily built body from one shared server, each starting a request and
// then blocking in a local event loop until it completes. The two page cases read the same
// generated JSON, so the difference between them is the cost of mapping.
constexpr qint64 kBodyBytes = 20 * 1024 * 1024;

const QByteArray& body()
{
    static const QByteArray bytes = [] {
        QByteArray jpeg = ImageFixtures::jpeg(4000, 3000);
        // Zero bytes after the JPEG bring the body to exactly 20,971,520 bytes, whatever the
        // encoder produced. The JPEG itself has to be smaller than that, or nothing is added and
        // the size check in BM_BareQtGet fails.
        jpeg.append(QByteArray(kBodyBytes - jpeg.size(), '\0'));
        return jpeg;
    }();
    return bytes;
}

LoopbackHttpServer& server()
{
    // Allocated once and never deleted, so no socket object is torn down during static
    // destruction, after the application object has gone.
    static LoopbackHttpServer* const instance = [] {
        auto* s = new LoopbackHttpServer();
        s->route("/big.jpg", [](QTcpSocket* socket) {
            socket->write(
                LoopbackHttpServer::response(200, body(), "Content-Type: image/jpeg\r\n"));
            // Qt closes the connection only once the pending bytes are written, so the large body
            // isn't cut short.
            socket->disconnectFromHost();
        });
        return s;
    }();
    return *instance;
}

void BM_BareQtGet(benchmark::State& state)
{
    QNetworkAccessManager session;
    const QUrl url = server().url("/big.jpg");
    for (auto _ : state) {
        QEventLoop loop;
        QNetworkReply* reply = session.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray bytes = reply->readAll();
        if (bytes.size() != kBodyBytes)
            state.SkipWithError("short body");
        // The manager owns its replies until it is destroyed. Without this, every iteration would
        // leave another finished reply behind.
        reply->deleteLater();
    }
    state.SetBytesProcessed(state.iterations() * kBodyBytes);
}
// The thread mostly waits in the event loop, so the byte rate has to come from wall-clock time,
// not processor time.
BENCHMARK(BM_BareQtGet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckedDownload(benchmark::State& state)
{
    QNetworkAccessManager session;
    const NetworkMediaDownloader downloader(session);
    MediaIntakePolicy policy = MediaIntakePolicy::stillImage();
    policy.allowedURLSchemes.insert("http");
    // 32 MiB leaves room for the 20 MiB body, so the size limit is not what ends the download.
    policy.maxBytes = 32 * 1024 * 1024;
    const MediaDownloadRequest request{server().url("/big.jpg"), policy, 30};
    // Keeps the last successful download's buffer capacity. A 32 MiB buffer, for example, would be
    // reported as 1.6 per body.
    qint64 held = 0;
    for (auto _ : state) {
        QEventLoop loop;
        // The lambda borrows the loop and locals by reference, which holds because exec() blocks
        // until it has run. It must not run before exec(), as quitting a loop that hasn't started
        // does nothing.
        downloader.download(request, nullptr, [&](MediaDownloadResult result) {
            if (!result)
                state.SkipWithError(result.error().description().toStdString().c_str());
            else
                held = result->data.capacity();
            loop.quit();
        });
        loop.exec();
    }
    state.SetBytesProcessed(state.iterations() * kBodyBytes);
    // The buffer the body ended in, against the body itself.
    state.counters["held_per_body"] = double(held) / double(kBodyBytes);
}
BENCHMARK(BM_CheckedDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// Builds 50 items with distinct ids, item0 to item49, with widths and heights as JSON strings.
QByteArray giphyPage()
{
    QByteArray page = "{\"data\":[";
    for (int i = 0; i < 50; ++i) {
        if (i)
            page += ',';
        const QByteArray id = "item" + QByteArray::number(i);
        const QByteArray media = "https://media.example/media/" + id;
        page += "{\"type\":\"gif\",\"id\":\"" + id + "\",\"url\":\"https://giphy.example/gifs/" +
                id + "\",\"title\":\"Title " + id +
                "\",\"username\":\"user\",\"rating\":\"g\",\"user\":{\"display_name\":\"User\"},"
                "\"images\":{\"original\":{\"url\":\"" +
                media + "/giphy.gif\",\"width\":\"480\",\"height\":\"270\",\"mp4\":\"" + media +
                "/giphy.mp4\",\"webp\":\"" + media +
                "/giphy.webp\"},\"original_still\":{\"url\":\"" + media +
                "/giphy_s.gif\"},\"fixed_height\":{\"url\":\"" + media +
                "/200.gif\",\"width\":\"356\",\"height\":\"200\"},\"fixed_height_still\":{\"url\":"
                "\"" +
                media + "/200_s.gif\"},\"fixed_width\":{\"url\":\"" + media +
                "/200w.gif\"},\"preview_gif\":{\"url\":\"" + media + "/giphy-preview.gif\"}}}";
    }
    page += "],\"pagination\":{\"total_count\":5000,\"count\":50,\"offset\":0}}";
    return page;
}

void BM_ParseGiphyPageJson(benchmark::State& state)
{
    const QByteArray page = giphyPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(page));
}
BENCHMARK(BM_ParseGiphyPageJson)->Unit(benchmark::kMicrosecond);

void BM_MapGiphyPage(benchmark::State& state)
{
    const QByteArray page = giphyPage();
    for (auto _ : state) {
        const auto results = GiphyResponseMapper::decodeSearchResults(page, GiphyContentType::gif);
        // Requires all 50 items, so a mapper that dropped some could not pass as a faster one.
        if (!results || results->size() != 50)
            state.SkipWithError("page did not map");
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_MapGiphyPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QCoreApplication>(argc, argv);
}
