// Starts one program on the current X display and reports, in milliseconds from its start, when
// the screen first shows what it shows at rest: brelvo-first-seconds-watch MODE FILE TIMEOUT_S --
// PROGRAM ARGS. The screen is read from outside, as a user sees it, by polling the root window.
//   settle  waits TIMEOUT_S seconds and saves the screen at rest to FILE (a PNG);
//   match   waits until the part of the screen that FILE changed against the empty screen matches
//           FILE again (small differences such as a blinking caret aside);
//   photo   waits until half of the photo-coloured pixels that FILE holds are on the screen;
//   frames  saves the screen every few milliseconds for TIMEOUT_S seconds into the folder FILE,
//           each PNG named after its time, to see what the start looks like.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The photo slide of the benchmark project is the only magenta thing on the screen.
bool isPhotoColoured(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) > 150;
}

bool isClose(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
           std::abs(qBlue(a) - qBlue(b)) <= 12;
}

QImage grab(const QRect& area)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle around the pixels the predicate accepts, and how many there are.
QRect boundsOf(const QImage& image, const std::function<bool(int, int)>& accepted, qint64& count)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (accepted(x, y)) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void stop(QProcess& child)
{
    child.kill();
    child.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
        std::fprintf(stderr, "usage: brelvo-first-seconds-watch settle|match|photo FILE TIMEOUT_S "
                             "-- PROGRAM ARGS\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    const double timeoutSeconds = std::atof(argv[3]);
    QStringList arguments;
    for (int i = 6; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
    const QImage empty = grab(screenArea);
    QRect area = screenArea;
    std::function<bool(const QImage&)> drawn;
    if (mode != QLatin1String("settle") && mode != QLatin1String("frames")) {
        const QImage atRest(file);
        if (atRest.isNull() || atRest.size() != empty.size()) {
            std::fprintf(stderr, "cannot read a screen of this size from %s\n", argv[2]);
            return 2;
        }
        const QImage rest = atRest.convertToFormat(QImage::Format_RGB32);
        qint64 count = 0;
        if (mode == QLatin1String("match")) {
            area = boundsOf(
                rest, [&](int x, int y) { return !isClose(rest.pixel(x, y), empty.pixel(x, y)); },
                count);
            const QImage expected = rest.copy(area);
            drawn = [expected](const QImage& shot) {
                qint64 same = 0;
                for (int y = 0; y < shot.height(); ++y) {
                    const auto* a = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
                    const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
                    for (int x = 0; x < shot.width(); ++x)
                        same += isClose(a[x], b[x]);
                }
                return same >= qint64(0.98 * double(shot.width()) * shot.height());
            };
        } else {
            area = boundsOf(
                rest, [&](int x, int y) { return isPhotoColoured(rest.pixel(x, y)); }, count);
            const qint64 wanted = count / 2;
            drawn = [wanted](const QImage& shot) {
                qint64 seen = 0;
                for (int y = 0; y < shot.height(); ++y) {
                    const auto* a = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
                    for (int x = 0; x < shot.width(); ++x)
                        seen += isPhotoColoured(a[x]);
                }
                return seen >= wanted;
            };
        }
        if (area.isEmpty()) {
            std::fprintf(stderr, "%s shows nothing to wait for\n", argv[2]);
            return 2;
        }
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    const Clock::time_point start = Clock::now();
    child.start(QString::fromLocal8Bit(argv[5]), arguments);
    if (!child.waitForStarted(5000)) {
        std::fprintf(stderr, "cannot start %s\n", argv[5]);
        return 2;
    }
    const auto deadline = start + std::chrono::milliseconds(qint64(timeoutSeconds * 1000));
    if (mode == QLatin1String("settle")) {
        std::this_thread::sleep_until(deadline);
        const bool saved = grab(screenArea).save(file);
        stop(child);
        return saved ? 0 : 1;
    }
    if (mode == QLatin1String("frames")) {
        QList<std::pair<double, QImage>> frames;
        while (Clock::now() < deadline) {
            const QImage shot = grab(screenArea);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (frames.isEmpty() || shot != frames.constLast().second)
                frames.append({ms, shot});
        }
        stop(child);
        for (const auto& [ms, shot] : frames)
            shot.save(
                QStringLiteral("%1/%2.png").arg(file).arg(qRound(ms), 6, 10, QLatin1Char('0')));
        return 0;
    }
    while (Clock::now() < deadline) {
        const QImage shot = grab(area);
        // The screen was read before this point, so the check's own time does not count.
        const Clock::time_point read = Clock::now();
        if (drawn(shot)) {
            const double ms = std::chrono::duration<double, std::milli>(read - start).count();
            std::printf("%.1f\n", ms);
            stop(child);
            return 0;
        }
        if (child.state() == QProcess::NotRunning) {
            std::fprintf(stderr, "%s ended before it was drawn\n", argv[5]);
            return 1;
        }
        QThread::msleep(1);
    }
    stop(child);
    std::fprintf(stderr, "not drawn within %.1f s\n", timeoutSeconds);
    return 1;
}
