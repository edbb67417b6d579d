#include "icons/IconVectorRenderer.h"

#include <gtest/gtest.h>

namespace {

IconVectorDefinition iconOf(QList<IconVectorNode> nodes)
{
    return {IconOverlayProvider::lucide, "test", 0, 0, 24, 24, std::move(nodes)};
}

QImage rendered(QList<IconVectorNode> nodes, QSizeF size = {24, 24})
{
    const auto image =
        IconVectorRenderer::renderedImage(iconOf(std::move(nodes)), QColor(Qt::red), size);
    return image ? *image : QImage();
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

int opaqueRunInRow(const QImage& image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += alphaAt(image, x, y) > 127 ? 1 : 0;
    return count;
}

const IconVectorNode kSquare{"rect", {{"x", "4"}, {"y", "4"}, {"width", "16"}, {"height", "16"}}};

IconVectorNode with(IconVectorNode node, QMap<QString, QString> extra)
{
    node.attributes.insert(extra);
    return node;
}

} // namespace

TEST(IconVectorRenderer, ReadsSixAndEightDigitColours)
{
    EXPECT_EQ(IconVectorRenderer::iconColor(u"#FF0000"), QColor(255, 0, 0));
    EXPECT_EQ(IconVectorRenderer::iconColor(u"FF0000"), QColor(255, 0, 0));
    EXPECT_EQ(IconVectorRenderer::iconColor(u" #ff000080\n"), QColor(255, 0, 0, 128));
    for (const char16_t* bad : {u"#F00", u"red", u"#GG0000", u"##FF0000", u"", u"+FFFFF"})
        EXPECT_FALSE(IconVectorRenderer::iconColor(bad)) << QString::fromUtf16(bad).toStdString();
}

TEST(IconVectorRenderer, PaintsStrokeFillAndEvenOddAsTheAttributesSay)
{
    // No painting attributes: stroked only, 2 units wide (the square's edge band is 3...5).
    const QImage stroked = rendered({kSquare});
    EXPECT_EQ(alphaAt(stroked, 12, 12), 0);
    EXPECT_EQ(alphaAt(stroked, 4, 12), 255);
    EXPECT_EQ(alphaAt(stroked, 2, 12), 0);

    // Filled without a stroke attribute: filled only, nothing outside the square.
    const QImage filled = rendered({with(kSquare, {{"fill", "currentColor"}})});
    EXPECT_EQ(alphaAt(filled, 12, 12), 255);
    EXPECT_EQ(alphaAt(filled, 3, 12), 0);
    EXPECT_EQ(QColor(filled.pixel(12, 12)), QColor(Qt::red));

    // Fill and stroke both present: filled and stroked.
    const QImage both = rendered({with(kSquare, {{"fill", "currentColor"}, {"stroke", "x"}})});
    EXPECT_EQ(alphaAt(both, 12, 12), 255);
    EXPECT_EQ(alphaAt(both, 3, 12), 255);

    // fill and stroke "none": still stroked.
    const QImage none = rendered({with(kSquare, {{"fill", "none"}, {"stroke", "none"}})});
    EXPECT_EQ(alphaAt(none, 12, 12), 0);
    EXPECT_EQ(alphaAt(none, 4, 12), 255);

    // Two nested squares of the same direction: even-odd leaves the inner one empty.
    const IconVectorNode rings{"path",
                               {{"d", "M2 2H22V22H2Z M8 8H16V16H8Z"}, {"fill", "currentColor"}}};
    EXPECT_EQ(alphaAt(rendered({rings}), 12, 12), 255);
    EXPECT_EQ(alphaAt(rendered({with(rings, {{"fill-rule", "evenodd"}})}), 12, 12), 0);

    // A translucent layer.
    const QImage faint = rendered({with(kSquare, {{"fill", "currentColor"}, {"opacity", "0.2"}})});
    EXPECT_NEAR(alphaAt(faint, 12, 12), 51, 1);
}

TEST(IconVectorRenderer, StrokeWidthIsInViewBoxUnits)
{
    const IconVectorNode line{"line", {{"x1", "12"}, {"y1", "2"}, {"x2", "12"}, {"y2", "22"}}};
    // At 96 pixels one unit is 4 pixels: 2 units make 8 pixels, 1.5 units 6.
    EXPECT_EQ(opaqueRunInRow(rendered({line}, {96, 96}), 48), 8);
    EXPECT_EQ(opaqueRunInRow(rendered({with(line, {{"stroke-width", "1.5"}})}, {96, 96}), 48), 6);
    // A width that is not a number keeps the default.
    EXPECT_EQ(opaqueRunInRow(rendered({with(line, {{"stroke-width", "wide"}})}, {96, 96}), 48), 8);
}

TEST(IconVectorRenderer, RoundsRectCornersOnlyWithRx)
{
    const IconVectorNode whole{
        "rect", {{"x", "0"}, {"y", "0"}, {"width", "24"}, {"height", "24"}, {"fill", "a"}}};
    EXPECT_EQ(alphaAt(rendered({with(whole, {{"stroke", "none"}})}), 0, 0), 255);
    EXPECT_EQ(alphaAt(rendered({with(whole, {{"ry", "6"}})}), 0, 0), 255);
    EXPECT_EQ(alphaAt(rendered({with(whole, {{"rx", "0"}})}), 0, 0), 255);
    EXPECT_EQ(alphaAt(rendered({with(whole, {{"rx", "6"}})}), 0, 0), 0);
}

TEST(IconVectorRenderer, FitsTheViewBoxAndCentresIt)
{
    const IconVectorNode whole{
        "rect", {{"x", "0"}, {"y", "0"}, {"width", "24"}, {"height", "24"}, {"fill", "a"}}};
    // 24 units at 100 × 50: scale 50/24, 25 pixels of margin left and right.
    const QImage image = rendered({whole}, {100, 50});
    ASSERT_EQ(image.size(), QSize(100, 50));
    EXPECT_EQ(alphaAt(image, 24, 25), 0);
    EXPECT_EQ(alphaAt(image, 25, 25), 255);
    EXPECT_EQ(alphaAt(image, 74, 25), 255);
    EXPECT_EQ(alphaAt(image, 75, 25), 0);

    // Fractional sizes round up; the drawing space is stretched over the whole pixels.
    EXPECT_EQ(rendered({whole}, {10.2, 0}).size(), QSize(11, 1));
}

TEST(IconVectorRenderer, SkipsNodesItCannotDrawAndDrawsTheRest)
{
    const IconVectorNode good{"circle", {{"cx", "12"}, {"cy", "12"}, {"r", "6"}, {"fill", "a"}}};
    const QList<IconVectorNode> broken = {
        {"circle", {{"cx", "12"}, {"cy", "12"}}},
        {"circle", {{"cx", "12"}, {"cy", "12"}, {"r", "six"}}},
        {"g", {{"fill", "a"}}},
        {"polygon", {{"points", "1 2 3"}}},
    };
    for (const IconVectorNode& node : broken) {
        SCOPED_TRACE(node.tag.toStdString());
        EXPECT_FALSE(IconVectorRenderer::nodePath(node));
        EXPECT_EQ(alphaAt(rendered({node, good}), 12, 12), 255);
    }
}

TEST(IconVectorRenderer, PointListsAcceptBlanksAndCommas)
{
    const auto commas = IconVectorRenderer::pointListPath(u"1,2 3,4", false);
    const auto blanks = IconVectorRenderer::pointListPath(u"1 2  3 4", false);
    ASSERT_TRUE(commas && blanks);
    EXPECT_EQ(*commas, *blanks);
    EXPECT_EQ(commas->elementCount(), 2);
    EXPECT_FALSE(IconVectorRenderer::pointListPath(u"1 2 3", false));
    EXPECT_FALSE(IconVectorRenderer::pointListPath(u"1\t2\t3\t4", false));
    const auto closed = IconVectorRenderer::pointListPath(u"0 0 10 0 10 10", true);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->elementAt(closed->elementCount() - 1).x, 0);
}

TEST(IconVectorRenderer, DrawsCatalogIconsAndFallsBackToTheLabelColour)
{
    const auto icon = IconVectorRenderer::renderedImage(IconOverlayProvider::phosphorIcons,
                                                        u"fill/circle", u"nonsense", {48, 48});
    ASSERT_TRUE(icon);
    const QColor centre = icon->pixelColor(24, 24);
    EXPECT_EQ(centre.alpha(), IconVectorRenderer::fallbackColor().alpha());
    EXPECT_FALSE(IconVectorRenderer::renderedImage(IconOverlayProvider::lucide, u"no-such-icon",
                                                   u"#000000", {24, 24}));
    EXPECT_FALSE(IconVectorRenderer::renderedImage(IconOverlayProvider::lucide, u"circle",
                                                   u"#000000", {1e9, 24}));
}
