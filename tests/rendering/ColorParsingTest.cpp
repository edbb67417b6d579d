#include "rendering/ColorParsing.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase
{
    const char* text;
    std::optional<QRgb> expected; // #AARRGGBB
};

std::optional<QRgb> argb(const std::optional<QColor>& color)
{
    if (!color)
        return std::nullopt;
    return color->rgba();
}

TEST(ColorParsing, ReadsOnlySixHexDigits)
{
    const ColorCase cases[] = {
        {" #1A2b3C\n", qRgba(26, 43, 60, 255)},
        {"1a2b3c", qRgba(26, 43, 60, 255)},
        {"#000000", qRgba(0, 0, 0, 255)},
        {"", std::nullopt},
        {"#FFF", std::nullopt},
        {"#FFFFFFFF", std::nullopt},
        {"##1a2b3c", std::nullopt},
        {"#12345G", std::nullopt},
        // Signed, prefixed and partly numeric text that a lenient integer reader would take.
        {"+12345", std::nullopt},
        {"-12345", std::nullopt},
        {"0x1234", std::nullopt},
        {"#12 345", std::nullopt},
        {"red", std::nullopt},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(argb(ColorParsing::fromHex(QString::fromUtf8(c.text))), c.expected);
    }
}

TEST(ColorParsing, HexPassesTheCallersAlpha)
{
    const std::optional<QColor> color = ColorParsing::fromHex(u"#FF0000", 0.4);
    ASSERT_TRUE(color);
    EXPECT_NEAR(color->alphaF(), 0.4, 1e-4);
    EXPECT_EQ(color->red(), 255);
}

TEST(ColorParsing, ReadsTheCssFormOrFallsBackToHex)
{
    const ColorCase cases[] = {
        {"rgba(255, 0, 0, 0.5)", qRgba(255, 0, 0, 128)},
        {"rgba( 0 ,0,  0 , 0.25 )", qRgba(0, 0, 0, 64)},
        {"rgba(255,,0,0,1)", qRgba(255, 0, 0, 255)},
        {"rgba(1.275e2, -0, +0, 1)", qRgba(128, 0, 0, 255)},
        {"#000000", qRgba(0, 0, 0, 255)},
        {"rgba(255, 0, 0)", std::nullopt},
        {"rgb(255, 0, 0, 1)", std::nullopt},
        {"RGBA(255, 0, 0, 1)", std::nullopt},
        {"rgba(10%, 0, 0, 1)", std::nullopt},
        {"rgba(12abc, 0, 0, 1)", std::nullopt},
        {"rgba(inf, 0, 0, 1)", std::nullopt},
        {"rgba(--1, 0, 0, 1)", std::nullopt},
        {"rgba(255, , 0, 1)", std::nullopt},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(argb(ColorParsing::fromCSS(QString::fromUtf8(c.text))), c.expected);
    }
}

} // namespace
