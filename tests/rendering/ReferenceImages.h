#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

// Compares whole renders with the checked-in PNGs under tests/rendering/reference/, so a change
// that alters what a user sees or what an export writes shows up as a failing test.
//
// After a deliberate change to the pictures, regenerate them: run the ReferenceRender and
// ReferenceTransition tests through CTest, which draws them with the suite's own fonts, with
// BRELVO_UPDATE_REFERENCE=1 in the environment (the README has the command). That writes the
// renders into the source tree instead of comparing; look at them, then commit them. On a mismatch
// the render and a difference image (unchanged pixels pale grey, changed ones pink to deep red as
// the change grows) go to reference-mismatch/ in the test's build folder, and the failure names
// both paths.
//
// BRELVO_REFERENCE_DIR and BRELVO_REFERENCE_MISMATCH_DIR come from the test's CMakeLists.
namespace ReferenceImages {

// How far a render may stray from its reference: no channel of any pixel by more than
// maxChannelDifference, and at most maxDifferingShare of the pixels differ at all.
struct Tolerance
{
    int maxChannelDifference = 0;
    double maxDifferingShare = 0;
};

inline constexpr Tolerance kExact{};

struct Comparison
{
    int maxChannelDifference = 0;
    qint64 differingPixels = 0;
    QImage picture;
};

// Both images in Format_ARGB32 at the same size.
inline Comparison compare(const QImage& actual, const QImage& expected)
{
    Comparison result;
    result.picture = QImage(actual.size(), QImage::Format_RGB32);
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.picture.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int d = std::max(
                {std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                 std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            result.maxChannelDifference = std::max(result.maxChannelDifference, d);
            if (d == 0) {
                const int pale = 255 - (255 - qGray(e[x])) / 5;
                out[x] = qRgb(pale, pale, pale);
            } else {
                ++result.differingPixels;
                const int fade = 200 - std::min(200, d * 8);
                out[x] = qRgb(255, fade, fade);
            }
        }
    }
    return result;
}

inline bool writePNG(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, "png");
    return writer.write(image);
}

// Whether `rendered` matches the reference PNG `name` within the tolerance; writes the reference
// instead when BRELVO_UPDATE_REFERENCE=1.
inline ::testing::AssertionResult matchesReference(const QImage& rendered, const QString& name,
                                                   Tolerance tolerance = kExact)
{
    if (rendered.isNull())
        return ::testing::AssertionFailure() << "nothing was rendered for " << name.toStdString();
    // PNG keeps straight alpha; most renders are opaque, where both forms hold the same bytes.
    QImage actual = rendered.convertToFormat(QImage::Format_ARGB32);
    actual.setDotsPerMeterX(2835);
    actual.setDotsPerMeterY(2835);
    const QString referencePath =
        QStringLiteral(BRELVO_REFERENCE_DIR) + QLatin1Char('/') + name + QStringLiteral(".png");
    if (qEnvironmentVariableIntValue("BRELVO_UPDATE_REFERENCE") == 1) {
        if (!writePNG(actual, referencePath))
            return ::testing::AssertionFailure()
                   << "could not write " << referencePath.toStdString();
        return ::testing::AssertionSuccess();
    }

    const QString mismatchDirectory = QStringLiteral(BRELVO_REFERENCE_MISMATCH_DIR);
    const QString actualPath = mismatchDirectory + QLatin1Char('/') + name + "-actual.png";
    QImage expected(referencePath, "png");
    if (expected.isNull()) {
        writePNG(actual, actualPath);
        return ::testing::AssertionFailure()
               << "no reference image " << referencePath.toStdString()
               << " (BRELVO_UPDATE_REFERENCE=1 writes it); the render is at "
               << actualPath.toStdString();
    }
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    if (expected.size() != actual.size()) {
        writePNG(actual, actualPath);
        return ::testing::AssertionFailure()
               << name.toStdString() << " is " << actual.width() << "x" << actual.height()
               << ", its reference " << expected.width() << "x" << expected.height()
               << "; the render is at " << actualPath.toStdString();
    }
    const Comparison comparison = compare(actual, expected);
    const double share =
        double(comparison.differingPixels) / double(qint64(actual.width()) * actual.height());
    if (comparison.maxChannelDifference <= tolerance.maxChannelDifference &&
        share <= tolerance.maxDifferingShare)
        return ::testing::AssertionSuccess();

    const QString differencePath = mismatchDirectory + QLatin1Char('/') + name + "-difference.png";
    writePNG(actual, actualPath);
    writePNG(comparison.picture, differencePath);
    return ::testing::AssertionFailure()
           << name.toStdString() << " differs from " << referencePath.toStdString() << ": "
           << comparison.differingPixels << " pixels (" << share * 100 << " %), by up to "
           << comparison.maxChannelDifference
           << " in a channel (allowed: " << tolerance.maxChannelDifference << ", "
           << tolerance.maxDifferingShare * 100 << " %)\n  render:     " << actualPath.toStdString()
           << "\n  difference: " << differencePath.toStdString();
}

} // namespace ReferenceImages
