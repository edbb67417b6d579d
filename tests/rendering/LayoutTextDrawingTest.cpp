#include "rendering/LayoutTextDrawing.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "SlideRendererFixtures.h"

using namespace SlideRendererFixtures;

namespace {

constexpr double kWidth = 540;
constexpr double kMargin = kWidth * 0.14;

// Where a layout's title and caption must stay.
QRectF marginsOf(SlideLayout layout, double height)
{
    const double m = layout == SlideLayout::title ? kWidth * 0.11 : kMargin;
    return QRectF(m, m, kWidth - 2 * m, height - 2 * m);
}

struct Ratio
{
    const char* name;
    double height;
};

const Ratio kRatios[] = {{"4:5", 675}, {"9:16", 960}, {"16:9", 303.75}};

// One to four lines at the title's own size.
const char* const kTitles[] = {
    "Calm mornings",
    "Six ideas for a calmer morning",
    "Six small ideas for a calmer, slower and brighter morning",
    "Six small ideas for a calmer, slower and brighter morning at home with coffee and light",
};

Slide coverSlide(SlideLayout layout, const char* title)
{
    Slide slide = plainSlide("s", layout);
    slide.title = QString::fromUtf8(title);
    slide.titleColor = QStringLiteral("#FF0000");
    slide.caption = QStringLiteral("A short routine for slow starts, tried for a month by six "
                                   "people who wake early");
    slide.captionColor = QStringLiteral("#0000FF");
    return slide;
}

std::string text(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

bool inside(const QRectF& box, const QRectF& margins)
{
    return margins.adjusted(-0.01, -0.01, 0.01, 0.01).contains(box);
}

} // namespace

TEST(LayoutTextDrawing, TitleAndCaptionStayApartInsideTheMargins)
{
    for (SlideLayout layout : {SlideLayout::cover, SlideLayout::credits, SlideLayout::title}) {
        for (const Ratio& ratio : kRatios) {
            for (const char* title : kTitles) {
                SCOPED_TRACE(testing::Message()
                             << int(layout) << " " << ratio.name << " " << title);
                const Slide slide = coverSlide(layout, title);
                const LayoutTextDrawing::LayoutTextFrames frames =
                    LayoutTextDrawing::layoutTextFrames(slide, kWidth, kWidth, ratio.height);
                ASSERT_FALSE(frames.title.isEmpty());
                ASSERT_FALSE(frames.caption.isEmpty());
                const QRectF margins = marginsOf(layout, ratio.height);
                EXPECT_TRUE(inside(frames.title, margins)) << text(frames.title);
                EXPECT_TRUE(inside(frames.caption, margins)) << text(frames.caption);
                EXPECT_LT(frames.title.bottom(), frames.caption.top());

                // What is drawn stays in those boxes.
                const QImage image = RenderTestSupport::render(
                    QSize(int(kWidth), int(ratio.height)), [&](QPainter& p) {
                        LayoutTextDrawing::drawLayoutTextOverlay(p, slide, kWidth, kWidth,
                                                                 ratio.height);
                    });
                const QRect red =
                    RenderTestSupport::boundsWhere(image, RenderTestSupport::isReddish);
                const QRect blue =
                    RenderTestSupport::boundsWhere(image, RenderTestSupport::isBluish);
                ASSERT_FALSE(red.isEmpty());
                ASSERT_FALSE(blue.isEmpty());
                EXPECT_TRUE(frames.title.adjusted(-1, -1, 1, 1).contains(QRectF(red))) << text(red);
                EXPECT_TRUE(frames.caption.adjusted(-1, -1, 1, 1).contains(QRectF(blue)))
                    << text(blue);
                EXPECT_LT(red.bottom(), blue.top());

                // Where there is room, no word of the title is left out.
                if (ratio.height >= kWidth && layout != SlideLayout::title) {
                    EXPECT_EQ(frames.titleLines.join(u' '), slide.title);
                }
            }
        }
    }
}

TEST(LayoutTextDrawing, ATitleStepsDownOnlyWhereItCannotFit)
{
    const double fullSize = kWidth * 0.072;
    const auto sizeOf = [](const char* title, double height) {
        return LayoutTextDrawing::layoutTextFrames(coverSlide(SlideLayout::cover, title), kWidth,
                                                   kWidth, height)
            .titleFontSize;
    };
    EXPECT_DOUBLE_EQ(sizeOf(kTitles[0], 675), fullSize);
    EXPECT_DOUBLE_EQ(sizeOf(kTitles[2], 675), fullSize);
    // Four lines at its size are more than a title may have.
    EXPECT_LT(sizeOf(kTitles[3], 960), fullSize);
    // A wide slide has room for fewer lines.
    EXPECT_LT(sizeOf(kTitles[2], 303.75), fullSize);
    EXPECT_GE(sizeOf(kTitles[3], 303.75), fullSize / 2);
}

TEST(LayoutTextDrawing, WithoutACaptionTheTitleStandsOnTheBottomMargin)
{
    Slide slide = coverSlide(SlideLayout::cover, kTitles[1]);
    slide.caption = QString();
    const LayoutTextDrawing::LayoutTextFrames frames =
        LayoutTextDrawing::layoutTextFrames(slide, kWidth, kWidth, 675);
    EXPECT_TRUE(frames.caption.isEmpty());
    EXPECT_TRUE(frames.captionLines.isEmpty());
    EXPECT_NEAR(frames.title.bottom(), 675 - kMargin, 1e-9);
    EXPECT_EQ(frames.titleLines.size(), 2);

    slide.title = QString();
    EXPECT_EQ(LayoutTextDrawing::layoutTextFrames(slide, kWidth, kWidth, 675).titleLines,
              QStringList{QStringLiteral("Untitled")});
}
