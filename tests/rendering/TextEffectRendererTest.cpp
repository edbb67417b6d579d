#include "rendering/TextEffectRenderer.h"

#include <QPainter>

#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "rendering/TextFonts.h"
#include "tests/rendering/RenderTestSupport.h"

namespace {

using RenderTestSupport::boundsWhere;
using RenderTestSupport::isVisible;
using RenderTestSupport::render;

AttributedString text(const QString& string, std::optional<QColor> color, double size = 40)
{
    TextAttributes attributes;
    attributes.font = TextFonts::systemFont(size, TextFontWeight::bold);
    attributes.foregroundColor = color;
    return AttributedString(string, attributes);
}

// "HHHH" with the first half red and the second half pure blue.
AttributedString twoColourText()
{
    AttributedString string = text(QStringLiteral("HHHH"), QColor(220, 0, 0));
    string.modifyAttributes(2, 2, [](TextAttributes& a) { a.foregroundColor = QColor(0, 0, 255); });
    return string;
}

QImage drawEffect(const AttributedString& string, TextEffect effect, double yDirection = 1,
                  QSize size = QSize(240, 120))
{
    return render(size, [&](QPainter& p) {
        TextEffectRenderer::draw(p, string, effect, QRectF(30, 30, 180, 50), 40, yDirection);
    });
}

bool isPureBlue(QRgb p)
{
    return qAlpha(p) > 128 && qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

class EveryTextEffect : public ::testing::TestWithParam<TextEffect>
{
};

TEST_P(EveryTextEffect, DrawsTheSameVisibleTextTwiceAndRecoloursEveryRun)
{
    const TextEffect effect = GetParam();
    const QImage first = drawEffect(twoColourText(), effect);
    const QImage second = drawEffect(twoColourText(), effect);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(boundsWhere(first, isVisible).isEmpty());

    // Only "none" keeps the colours of each run; every other effect repaints all of them, so
    // the blue half comes out as if it were red like the first.
    const QImage allRed = drawEffect(text(QStringLiteral("HHHH"), QColor(220, 0, 0)), effect);
    EXPECT_EQ(first == allRed, effect != TextEffect::none);
    if (effect == TextEffect::none)
        EXPECT_FALSE(boundsWhere(first, isPureBlue).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(TextEffectRenderer, EveryTextEffect, ::testing::ValuesIn(allTextEffects()),
                         [](const ::testing::TestParamInfo<TextEffect>& info) {
                             return rawValue(info.param).remove(u'-').toStdString();
                         });

TEST(TextEffectRenderer, DispatchesEveryEffectButNoneToARoutineOfItsOwn)
{
    QList<TextEffectRoutine> seen;
    for (const TextEffect effect : allTextEffects()) {
        const TextEffectRoutine routine = TextEffectRenderer::routine(effect);
        EXPECT_FALSE(seen.contains(routine)) << rawValue(effect).toStdString();
        seen.append(routine);
    }
    EXPECT_EQ(TextEffectRenderer::routine(TextEffect::none), &TextEffectRenderer::drawPlain);
}

TEST(TextEffectRenderer, FillColourFallsBackToTheLabelColour)
{
    EXPECT_FALSE(TextEffectRenderer::foregroundColor(AttributedString()).has_value());
    EXPECT_FALSE(TextEffectRenderer::foregroundColor(text("H", std::nullopt)).has_value());
    EXPECT_EQ(TextEffectRenderer::foregroundColor(twoColourText()), QColor(220, 0, 0));

    // The label colour, black at alpha 0.85, counts as dark: the highlight plate is white at
    // 0.58, and the glyphs cover it to alpha 0.85 + 0.58 × 0.15.
    const QImage image =
        drawEffect(text(QStringLiteral("HHHH"), std::nullopt), TextEffect::editorialHighlight);
    int maxAlpha = 0;
    QRgb darkest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > maxAlpha) {
                darkest = image.pixel(x, y);
                maxAlpha = qAlpha(darkest);
            }
    EXPECT_NEAR(maxAlpha, 0.937 * 255, 3);
    EXPECT_NEAR(qRed(qUnpremultiply(darkest)), 0.093 * 255, 6);
}

TEST(TextEffectRenderer, StrokeWidthIsAPercentageOfEachRunsFontSize)
{
    // The outline is 7 % of the effect's font size, drawn around glyphs of the run's own size,
    // so half of 7 % of the run's size lies outside the glyphs.
    for (const double runSize : {100.0, 50.0}) {
        SCOPED_TRACE(runSize);
        const AttributedString string = text(QStringLiteral("I"), QColor(0, 0, 255), runSize);
        const auto inkOf = [&](TextEffect effect) {
            const QImage image = render(QSize(300, 220), [&](QPainter& p) {
                TextEffectRenderer::draw(p, string, effect, QRectF(100, 20, 150, 180), 100, 1);
            });
            return boundsWhere(image, [](QRgb p) { return qAlpha(p) > 100; });
        };
        const QRect plain = inkOf(TextEffect::none);
        const QRect outlined = inkOf(TextEffect::outline);
        const double outside = 0.07 * runSize / 2;
        EXPECT_NEAR(plain.left() - outlined.left(), outside, 1.0);
        EXPECT_NEAR(outlined.right() - plain.right(), outside, 1.0);
    }
}

TEST(TextEffectRenderer, VerticalOffsetsFollowTheYDirection)
{
    const AttributedString string = text(QStringLiteral("HH"), QColor(255, 255, 255));
    const QRect plain = boundsWhere(drawEffect(string, TextEffect::none), isVisible);
    for (const TextEffect effect : {TextEffect::hardShadow, TextEffect::softShadow}) {
        SCOPED_TRACE(rawValue(effect).toStdString());
        const QRect down = boundsWhere(drawEffect(string, effect, 1), isVisible);
        const QRect up = boundsWhere(drawEffect(string, effect, -1), isVisible);
        EXPECT_GT(down.bottom() - plain.bottom(), plain.top() - down.top());
        EXPECT_GT(up.bottom() - up.top(), plain.height());
        EXPECT_GT(plain.top() - up.top(), up.bottom() - plain.bottom());
        EXPECT_GT(down.right(), plain.right()); // both shadows fall to the right
    }
}

TEST(TextEffectRenderer, LayersFollowThePaintersTransform)
{
    // The gradient and glow layers are composited in device space: turned a quarter, the
    // wide text must come out tall.
    const QImage image = render(QSize(200, 300), [&](QPainter& p) {
        p.translate(100, 150);
        p.rotate(90);
        p.translate(-100, -150);
        TextEffectRenderer::draw(p, text(QStringLiteral("HHHH"), QColor(255, 255, 255)),
                                 TextEffect::gradientGlow, QRectF(10, 125, 180, 50), 40, 1);
    });
    const QRect ink = boundsWhere(image, [](QRgb p) { return qAlpha(p) > 128; });
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * ink.width());
}

TEST(TextEffectRenderer, FrostedGlassTintDependsOnTheBackdropAndItsBlurIsClippedToThePlate)
{
    // A dot of text leaves the right part of the plate bare.
    const AttributedString string = text(QStringLiteral("."), QColor(0, 0, 0), 20);
    const QRectF rect(20, 40, 160, 20);
    QImage backdrop(100, 50, QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(QColor(255, 0, 0));
    {
        QPainter p(&backdrop);
        p.fillRect(QRect(50, 0, 50, 50), QColor(0, 0, 255));
    }
    const auto frosted = [&](const QImage* image, std::optional<QSizeF> canvasSize) {
        return render(QSize(200, 100), [&](QPainter& p) {
            TextEffectRenderer::draw(p, string, TextEffect::frostedGlass, rect, 20, 1, image,
                                     canvasSize);
        });
    };
    const QPoint bare(120, 50);

    // The white body over its own shadow: 0.3 + 0.18 × 0.3 × 0.7 without a backdrop, 0.18 +
    // 0.18 × 0.18 × 0.82 with one that cannot be drawn for want of a canvas size.
    const QImage plain = frosted(nullptr, std::nullopt);
    EXPECT_NEAR(qAlpha(plain.pixel(bare)), 0.338 * 255, 3);
    const QImage noCanvas = frosted(&backdrop, std::nullopt);
    EXPECT_NEAR(qAlpha(noCanvas.pixel(bare)), 0.207 * 255, 3);
    EXPECT_LT(qRed(noCanvas.pixel(60, 50)), 60);

    // Drawn over the whole canvas (twice its size), blurred, and only under the plate.
    const QImage withCanvas = frosted(&backdrop, QSizeF(200, 100));
    const QRgb left = withCanvas.pixel(60, 50);
    const QRgb right = withCanvas.pixel(150, 50);
    EXPECT_GT(qRed(left), qBlue(left) + 100);
    EXPECT_GT(qBlue(right), qRed(right) + 100);
    EXPECT_EQ(qAlpha(withCanvas.pixel(100, 5)), 0); // above the plate
}

TEST(TextEffectRenderer, ChromeAndHolographicIgnoreTheTextColour)
{
    for (const TextEffect effect : {TextEffect::chromeLiquid, TextEffect::holographic}) {
        SCOPED_TRACE(rawValue(effect).toStdString());
        EXPECT_EQ(drawEffect(text(QStringLiteral("HHHH"), QColor(220, 0, 0)), effect),
                  drawEffect(text(QStringLiteral("HHHH"), QColor(0, 0, 90)), effect));
    }
    EXPECT_NE(drawEffect(text(QStringLiteral("HHHH"), QColor(220, 0, 0)), TextEffect::neon),
              drawEffect(text(QStringLiteral("HHHH"), QColor(0, 0, 90)), TextEffect::neon));
}

TEST(TextEffectRenderer, LightAndDarkTextPickTheirOwnColours)
{
    const auto unpremultiplied = [](const QImage& image, QPoint point) {
        return qUnpremultiply(image.pixel(point));
    };
    // The gradient glow ends at the upper right of the text in gold for light text and in the
    // boosted text colour for dark text.
    const auto upperRightInk = [](const QImage& image) {
        QPoint best(0, image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 250 && x - y > best.x() - best.y())
                    best = QPoint(x, y);
        return best;
    };
    const auto glowEnd = [&](const QColor& fill) {
        const AttributedString string = text(QStringLiteral("HHHH"), fill);
        const double width =
            AttributedTextLayout(string, 1000).glyphRuns().first().boundingRect().right();
        const QImage image = render(QSize(240, 120), [&](QPainter& p) {
            TextEffectRenderer::draw(p, string, TextEffect::gradientGlow, QRectF(30, 30, width, 50),
                                     40, 1);
        });
        return unpremultiplied(image, upperRightInk(image));
    };
    const QRgb gold = glowEnd(Qt::white);
    EXPECT_GT(qRed(gold), 200);
    EXPECT_GT(qRed(gold), qBlue(gold) + 60);
    const QRgb blue = glowEnd(QColor(0, 0, 128));
    EXPECT_GT(qBlue(blue), qRed(blue) + 60);

    // The editorial marker's band is dark behind light text and orange behind dark text.
    const auto bandBeside = [&](const QColor& fill) {
        const QImage image = render(QSize(240, 120), [&](QPainter& p) {
            TextEffectRenderer::draw(p, text(QStringLiteral("."), fill),
                                     TextEffect::editorialMarker, QRectF(30, 30, 180, 50), 40, 1);
        });
        return unpremultiplied(image, QPoint(150, 56));
    };
    const QRgb dark = bandBeside(Qt::white);
    EXPECT_LT(qRed(dark) + qGreen(dark) + qBlue(dark), 120);
    const QRgb orange = bandBeside(QColor(20, 20, 60));
    EXPECT_GT(qRed(orange), 200);
    EXPECT_GT(qRed(orange), qGreen(orange));
    EXPECT_GT(qGreen(orange), qBlue(orange));
}

TEST(TextEffectRenderer, ColourHelpers)
{
    using namespace TextEffectRenderer;
    EXPECT_TRUE(isLightColor(Qt::white));
    EXPECT_FALSE(isLightColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f)));
    EXPECT_TRUE(isLightColor(QColor::fromRgbF(0.63f, 0.63f, 0.63f)));
    EXPECT_FALSE(isLightColor(QColor(0, 0, 255))); // luminance 0.0722
    EXPECT_FALSE(isLightColor(QColor()));

    const QColor boosted = boostedForGlow(QColor::fromRgbF(0.5f, 0.9f, 0.0f, 0.4f));
    EXPECT_NEAR(boosted.redF(), 0.67, 1e-3);
    EXPECT_NEAR(boosted.greenF(), 1.0, 1e-3);
    EXPECT_NEAR(boosted.blueF(), 0.08, 1e-3);
    EXPECT_NEAR(boosted.alphaF(), 0.4, 1e-3);
    EXPECT_FALSE(boostedForGlow(QColor()).isValid());

    const QColor red = QColor::fromRgbF(1, 0, 0, 1);
    const QColor clearBlue = QColor::fromRgbF(0, 0, 1, 0);
    EXPECT_EQ(blended(red, clearBlue, 1.5), clearBlue);
    EXPECT_EQ(blended(red, clearBlue, -1), red);
    const QColor half = blended(red, clearBlue, 0.25);
    EXPECT_NEAR(half.redF(), 0.75, 1e-3);
    EXPECT_NEAR(half.blueF(), 0.25, 1e-3);
    EXPECT_NEAR(half.alphaF(), 0.75, 1e-3);
    EXPECT_EQ(blended(red, QColor(), 0.5), red);

    EXPECT_EQ(frostedGlassPlateRect(QRectF(10, 20, 100, 50), 100), QRectF(-18, 9, 156, 72));
}

TEST(TextEffectRenderer, BlurredImageContinuesItsEdges)
{
    QImage solid(40, 30, QImage::Format_ARGB32_Premultiplied);
    solid.fill(QColor(10, 200, 30));
    const std::optional<QImage> blurred = TextEffectRenderer::blurredImage(solid, 8);
    ASSERT_TRUE(blurred.has_value());
    EXPECT_EQ(blurred->size(), solid.size());
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 0)})
        EXPECT_EQ(blurred->pixel(corner), solid.pixel(corner));
    EXPECT_FALSE(TextEffectRenderer::blurredImage(QImage(), 8).has_value());
    EXPECT_FALSE(TextEffectRenderer::blurredImage(solid, qInf()).has_value());
}

TEST(TextEffectRenderer, LinearGradientFillsTheClipAndExtendsPastItsEnds)
{
    const QImage image = render(QSize(100, 10), [](QPainter& p) {
        p.setClipRect(QRect(0, 0, 80, 10));
        TextEffectRenderer::drawLinearGradient(p, {QColor(255, 0, 0), QColor(0, 0, 255)}, {0, 1},
                                               QPointF(20, 0), QPointF(60, 0));
        // Mismatched lists draw nothing.
        TextEffectRenderer::drawLinearGradient(p, {QColor(0, 255, 0)}, {0, 1}, QPointF(),
                                               QPointF(80, 0));
    });
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(70, 5), qRgb(0, 0, 255));
    EXPECT_NEAR(qRed(image.pixel(40, 5)), 128, 8);
    EXPECT_EQ(qAlpha(image.pixel(90, 5)), 0);
}

TEST(TextEffectRenderer, MarkerBandCoversALineWithRoomOnBothSides)
{
    const double fs = 50;
    const QRectF rect(100, 40, 100, 20);
    const QImage image = render(QSize(300, 120), [&](QPainter& p) {
        TextEffectRenderer::drawMarkerBand(p, rect, fs, QColor(0, 0, 0), 1);
    });
    const QRect band = boundsWhere(image, isVisible);
    EXPECT_GE(band.height(), 0.52 * fs);
    EXPECT_LE(band.left(), rect.left() - 0.18 * fs);
    EXPECT_GE(band.right(), rect.right() + 0.18 * fs - 0.05 * fs);
}

// Text as people type it: a thumbs-up with a skin tone and a ZWJ sequence, which the layout
// takes from the colour emoji font.
QString emojiText(const QString& thumb = QStringLiteral("\U0001F44D\U0001F3FD"))
{
    return QStringLiteral("Go ") + thumb + QStringLiteral(" now \u2764\uFE0F\u200D\U0001F525");
}

QImage drawEmojiText(const QString& string, TextEffect effect)
{
    return render(QSize(520, 130), [&](QPainter& p) {
        TextEffectRenderer::draw(p, text(string, QColor(255, 255, 255), 60), effect,
                                 QRectF(30, 30, 460, 80), 60, 1);
    });
}

// Font engines belong to their thread: a fresh one has drawn nothing before.
template <typename Work> void onFreshThread(Work&& work)
{
    std::thread thread(std::forward<Work>(work));
    thread.join();
}

TEST(TextEffectRenderer, ColourGlyphsDrawTheSameAloneAndAfterEveryOtherEffect)
{
    const QList<TextEffect> effects = allTextEffects();
    QList<QImage> alone(effects.size());
    for (qsizetype i = 0; i < effects.size(); ++i)
        onFreshThread([&] { alone[i] = drawEmojiText(emojiText(), effects[i]); });

    // The series a carousel makes: no effect, then every other one, twice over, on one thread.
    QList<QImage> series;
    onFreshThread([&] {
        for (int round = 0; round < 2; ++round)
            for (const TextEffect effect : effects)
                series.append(drawEmojiText(emojiText(), effect));
    });
    for (qsizetype i = 0; i < series.size(); ++i) {
        SCOPED_TRACE(rawValue(effects[i % effects.size()]).toStdString());
        EXPECT_EQ(series[i], alone[i % effects.size()]) << "slide " << i + 1;
    }
}

TEST(TextEffectRenderer, ColourGlyphsSitWhereThePlainTextPutsThem)
{
    // Only the emoji's picture changes with its skin tone; its shape, and so every outline,
    // shadow and glow made from it, stays. What differs is where the effect shows the picture.
    const auto pictureBounds = [](TextEffect effect) {
        const QImage toned = drawEmojiText(emojiText(), effect);
        const QImage yellow = drawEmojiText(emojiText(QStringLiteral("\U0001F44D")), effect);
        QRect bounds;
        for (int y = 0; y < toned.height(); ++y)
            for (int x = 0; x < toned.width(); ++x) {
                const QRgb a = toned.pixel(x, y);
                const QRgb b = yellow.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                        std::abs(qBlue(a) - qBlue(b)) >
                    90)
                    bounds |= QRect(x, y, 1, 1);
            }
        return bounds;
    };
    const QRect plain = pictureBounds(TextEffect::none);
    ASSERT_GT(plain.width(), 30);
    for (const TextEffect effect : allTextEffects()) {
        SCOPED_TRACE(rawValue(effect).toStdString());
        const QRect shown = pictureBounds(effect);
        EXPECT_NEAR(shown.left(), plain.left(), 2);
        EXPECT_NEAR(shown.right(), plain.right(), 2);
        EXPECT_NEAR(shown.top(), plain.top(), 2);
        EXPECT_NEAR(shown.bottom(), plain.bottom(), 2);
    }
}

TEST(TextEffectRenderer, StrokesRingTheEdgeOfColourGlyphs)
{
    // The sticker's white border, 12 % of the size, half of it outside the picture.
    const AttributedString emoji = text(QStringLiteral("\U0001F44D\U0001F3FD"), Qt::black, 100);
    const auto inkOf = [&](TextEffect effect) {
        const QImage image = render(QSize(240, 200), [&](QPainter& p) {
            TextEffectRenderer::draw(p, emoji, effect, QRectF(60, 20, 160, 160), 100, 1);
        });
        return std::make_pair(image, boundsWhere(image, [](QRgb p) { return qAlpha(p) > 128; }));
    };
    const auto [plainImage, plain] = inkOf(TextEffect::none);
    const auto [stickerImage, sticker] = inkOf(TextEffect::sticker);
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NEAR(plain.left() - sticker.left(), 6, 1.5);
    EXPECT_NEAR(sticker.right() - plain.right(), 6, 1.5);
    EXPECT_NEAR(plain.top() - sticker.top(), 6, 1.5);
    // Where only the border covers, it is white.
    int borderPixels = 0;
    double brightness = 0;
    for (int y = 0; y < stickerImage.height(); ++y)
        for (int x = 0; x < stickerImage.width(); ++x) {
            const QRgb p = qUnpremultiply(stickerImage.pixel(x, y));
            if (qAlpha(plainImage.pixel(x, y)) == 0 && qAlpha(p) > 200) {
                ++borderPixels;
                brightness += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
            }
        }
    ASSERT_GT(borderPixels, 200);
    EXPECT_GT(brightness / borderPixels, 235);
}

// The mean colour of the effect's opaque ink in a band across the first of three lines of "I"
// and one across the last, away from the glyphs' edges where the offset copies show.
std::pair<QColor, QColor> topAndBottomInk(TextEffect effect, const QColor& fill, double yDirection)
{
    const AttributedString string = text(QStringLiteral("I\nI\nI"), fill, 100);
    const AttributedTextLayout layout(string, 1000);
    const QRectF rect(40, 20, layout.naturalWidth(), layout.height());
    const QSize size(int(rect.right()) + 40, int(rect.bottom()) + 20);
    const auto drawn = [&](TextEffect e) {
        return render(size, [&](QPainter& p) {
            TextEffectRenderer::draw(p, string, e, rect, 100, yDirection);
        });
    };
    const QRect ink = boundsWhere(drawn(TextEffect::none), [](QRgb p) { return qAlpha(p) > 250; });
    const QImage image = drawn(effect);
    const auto meanOver = [&](double from, double to) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = ink.top() + int(from * ink.height()); y <= ink.top() + int(to * ink.height());
             ++y)
            for (int x = ink.left() + ink.width() / 3; x <= ink.right() - ink.width() / 3; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) < 250)
                    continue;
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
                ++n;
            }
        return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
    };
    return {meanOver(0.05, 0.2), meanOver(0.8, 0.95)};
}

TEST(TextEffectRenderer, GradientsRiseFromTheBottomOfTheTextAsInTheExport)
{
    // The gradients are set out in y-up terms, from the bottom edge of the text on the slide:
    // the slide's top is the image's top where y grows downwards and its bottom where y grows
    // upwards.
    const struct
    {
        TextEffect effect;
        std::function<bool(const QColor& top, const QColor& bottom)> holds;
    } cases[] = {
        // Magenta and violet at the bottom, electric blue and gold at the top.
        {TextEffect::gradientGlow,
         [](const QColor& top, const QColor& bottom) { return top.green() > bottom.green() + 80; }},
        // The specular sheen lies over the lower part of the chrome.
        {TextEffect::chromeLiquid,
         [](const QColor& top, const QColor& bottom) { return bottom.red() > top.red() + 12; }},
        // Pink and lavender at the upper left, mint towards the lower right.
        {TextEffect::holographic,
         [](const QColor& top, const QColor& bottom) {
             return top.blue() - top.green() > bottom.blue() - bottom.green() + 60;
         }},
    };
    for (const auto& c : cases)
        for (const double yDirection : {1.0, -1.0}) {
            SCOPED_TRACE(rawValue(c.effect).toStdString() + " y " + std::to_string(yDirection));
            const auto [imageTop, imageBottom] = topAndBottomInk(c.effect, Qt::white, yDirection);
            ASSERT_TRUE(imageTop.isValid() && imageBottom.isValid());
            if (yDirection > 0)
                EXPECT_TRUE(c.holds(imageTop, imageBottom));
            else
                EXPECT_TRUE(c.holds(imageBottom, imageTop));
        }
}

TEST(TextEffectRenderer, InkDistressStripesRiseFromTheBottomEdge)
{
    // At size 100 the pitch is 10.5 and a stripe 1.8 tall: in a rectangle 50 tall the first
    // lies 6.825 above its bottom edge, the fifth and last 48.825 above it.
    const double pitch = 10.5;
    const QRectF rect(10, 10, 200, 50);
    const QImage image = render(
        QSize(220, 80), [&](QPainter& p) { TextEffectRenderer::drawInkDistress(p, rect, 100); });
    QList<int> stripeRows;
    for (int y = 0; y < image.height(); ++y) {
        int covered = 0;
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0;
        if (covered > 120) // a stripe spans two thirds of the width at least; specks are small
            stripeRows.append(y);
    }
    ASSERT_FALSE(stripeRows.isEmpty());
    EXPECT_NEAR(stripeRows.last() + 1, rect.bottom() - 0.65 * pitch, 1);
    EXPECT_NEAR(stripeRows.first(), rect.bottom() - 4.65 * pitch - 1.8, 1);
}

TEST(TextEffectRenderer, BrokenSizesDrawWithoutCrashing)
{
    const AttributedString string = text(QStringLiteral("Hi"), QColor(0, 0, 0));
    for (const TextEffect effect : allTextEffects()) {
        SCOPED_TRACE(rawValue(effect).toStdString());
        render(QSize(60, 40), [&](QPainter& p) {
            TextEffectRenderer::draw(p, string, effect, QRectF(0, 0, 50, 30), qQNaN(), 1);
            TextEffectRenderer::draw(p, string, effect, QRectF(0, qInf(), 50, 30), 20, 1);
            TextEffectRenderer::draw(p, AttributedString(), effect, QRectF(0, 0, 50, 30), 20, 1);
        });
    }
    // Huge sizes: strokes, stripes and layers far beyond the device (the glows are merely slow).
    for (const TextEffect effect : {TextEffect::outline, TextEffect::softShadow,
                                    TextEffect::inkStamp, TextEffect::editorialMarker}) {
        SCOPED_TRACE(rawValue(effect).toStdString());
        render(QSize(60, 40), [&](QPainter& p) {
            TextEffectRenderer::draw(p, string, effect, QRectF(0, 0, 50, 30), 1e9, qInf());
            TextEffectRenderer::draw(p, string, effect, QRectF(-1e12, 0, 2e12, 1e12), 20, 1);
        });
    }
}

} // namespace
