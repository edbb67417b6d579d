#include "icons/SVGPathParser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<double> numbersOf(const char* text)
{
    std::vector<double> numbers;
    for (const SVGPathToken& token : SVGPathTokenizer(QString::fromUtf8(text)).tokens()) {
        if (token.kind == SVGPathToken::Kind::number)
            numbers.push_back(token.number);
        else
            numbers.push_back(-1000 - token.command.unicode()); // commands marked apart
    }
    return numbers;
}

double command(char letter)
{
    return -1000 - letter;
}

struct Element
{
    QPainterPath::ElementType type;
    double x, y;
};

std::vector<Element> elementsOf(const char* pathData)
{
    const QPainterPath path = SVGPathParser::parse(QString::fromUtf8(pathData));
    std::vector<Element> elements;
    for (int i = 0; i < path.elementCount(); ++i)
        elements.push_back({path.elementAt(i).type, path.elementAt(i).x, path.elementAt(i).y});
    return elements;
}

void expectPoint(const Element& element, QPainterPath::ElementType type, double x, double y)
{
    EXPECT_EQ(element.type, type);
    EXPECT_NEAR(element.x, x, 1e-9);
    EXPECT_NEAR(element.y, y, 1e-9);
}

constexpr auto kMove = QPainterPath::MoveToElement;
constexpr auto kLine = QPainterPath::LineToElement;
constexpr auto kCurve = QPainterPath::CurveToElement;
constexpr auto kCurveData = QPainterPath::CurveToDataElement;

} // namespace

TEST(SVGPathTokenizer, ReadsTheOddNumberForms)
{
    struct Case
    {
        const char* text;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"1.5.5", {1.5, 0.5}},
        {"3-2", {3, -2}},
        {".5", {0.5}},
        {"-.5e1", {-5}},
        {"+2,,\t4\n", {2, 4}},
        {"1e2 1E-2", {100, 0.01}},
        // Arc flags written together read as one number.
        {"011", {11}},
        {"M10-20L5", {command('M'), 10, -20, command('L'), 5}},
        // Text that reads as no number is skipped with the character after it.
        {"- 5", {5}},
        {"1e 5 6", {5, 6}},
        {"#7 8", {7, 8}},
        {"1e999 3", {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numbersOf(c.text), c.expected);
    }
}

TEST(SVGPathParser, MovesFollowedByPairsAreImplicitLines)
{
    auto absolute = elementsOf("M10 10 20 20");
    ASSERT_EQ(absolute.size(), 2u);
    expectPoint(absolute[0], kMove, 10, 10);
    expectPoint(absolute[1], kLine, 20, 20);

    auto relative = elementsOf("m10 10 5 5");
    ASSERT_EQ(relative.size(), 2u);
    expectPoint(relative[1], kLine, 15, 15);

    auto hv = elementsOf("M1 1 h4 v4 H0 V-1 l1 1");
    ASSERT_EQ(hv.size(), 6u);
    expectPoint(hv[1], kLine, 5, 1);
    expectPoint(hv[2], kLine, 5, 5);
    expectPoint(hv[3], kLine, 0, 5);
    expectPoint(hv[4], kLine, 0, -1);
    expectPoint(hv[5], kLine, 1, 0);
}

TEST(SVGPathParser, SmoothCurvesReflectOnlyTheirOwnKindOfControlPoint)
{
    // S after C reflects the previous second control point about the current point.
    auto afterCubic = elementsOf("M0 0 C 0 10 10 10 10 0 S 20 -10 20 0");
    ASSERT_EQ(afterCubic.size(), 7u);
    expectPoint(afterCubic[4], kCurve, 10, -10);
    expectPoint(afterCubic[5], kCurveData, 20, -10);
    expectPoint(afterCubic[6], kCurveData, 20, 0);

    // A line in between: the first control point is the current point.
    auto afterLine = elementsOf("M0 0 C 0 10 10 10 10 0 L 20 0 S 30 10 30 0");
    ASSERT_EQ(afterLine.size(), 8u);
    expectPoint(afterLine[5], kCurve, 20, 0);

    // Relative smooth cubic: "s" offsets from the point before the group.
    auto relative = elementsOf("M0 0 c 0 10 10 10 10 0 s 10 -10 10 0");
    ASSERT_EQ(relative.size(), 7u);
    expectPoint(relative[4], kCurve, 10, -10);
    expectPoint(relative[6], kCurveData, 20, 0);

    // T reflects the quadratic control (15, -10); as a cubic its first control lies two
    // thirds of the way from (10, 0) towards it.
    auto quadratic = elementsOf("M0 0 Q 5 10 10 0 T 20 0");
    ASSERT_EQ(quadratic.size(), 7u);
    expectPoint(quadratic[4], kCurve, 10 + 2.0 / 3 * 5, 2.0 / 3 * -10);
    expectPoint(quadratic[6], kCurveData, 20, 0);

    // S after a quadratic does not reflect it.
    auto mixed = elementsOf("M0 0 Q 5 10 10 0 S 20 10 20 0");
    ASSERT_EQ(mixed.size(), 7u);
    expectPoint(mixed[4], kCurve, 10, 0);
}

TEST(SVGPathParser, StopsAtNumbersWithoutACommand)
{
    EXPECT_EQ(elementsOf("M0 0 Z 5 5").size(), 1u);
    EXPECT_EQ(elementsOf("5 5 L 1 1").size(), 0u);
    EXPECT_EQ(elementsOf("M0 0 X 5 5").size(), 1u); // unknown letters leave no command

    // A group cut short by the end consumes what it read and draws nothing.
    EXPECT_EQ(elementsOf("M0 0 L 5").size(), 1u);
    EXPECT_EQ(elementsOf("M0 0 A 5 5 0 011 10 0").size(), 1u);

    // After a close the next command starts from the subpath start.
    auto afterClose = elementsOf("M1 1 L 10 1 Z l 0 5");
    expectPoint(afterClose.back(), kLine, 1, 6);
}

TEST(SVGPathParser, ArcsBecomeCubicSegmentsOnTheEllipse)
{
    // Degenerate arcs: zero radius, no movement, or radii so huge that the centre overflows
    // draw straight lines.
    for (const char* degenerate :
         {"M0 0 A 0 5 0 0 1 10 0", "M0 0 A 5 0 0 0 1 10 0", "M0 0 A8 1e308 0 1 0 10 0",
          "M0 0 A1e308 1e308 45 0 1 10 0", "M0 0 A1e-300 1e308 0 1 1 10 0"}) {
        SCOPED_TRACE(degenerate);
        auto line = elementsOf(degenerate);
        ASSERT_EQ(line.size(), 2u);
        expectPoint(line[1], kLine, 10, 0);
    }
    // An arc back to its start adds no curve (the path drops a line to the same point).
    for (const Element& element : elementsOf("M5 5 A 5 5 0 0 1 5 5"))
        EXPECT_NE(element.type, kCurve);

    // Radii of 1 cannot reach (10, 0): they grow to 5, a half circle about (5, 0) in two
    // quarter-turn segments. Sweep 1 goes through positive angles, here y = -5.
    auto half = elementsOf("M0 0 A 1 1 0 0 1 10 0");
    ASSERT_EQ(half.size(), 7u);
    expectPoint(half[3], kCurveData, 5, -5);
    expectPoint(half[6], kCurveData, 10, 0);
    auto otherSide = elementsOf("M0 0 A 1 1 0 0 0 10 0");
    expectPoint(otherSide[3], kCurveData, 5, 5);

    // Three quarters of a circle of radius 5 about (5, 5): three segments, each end on it.
    auto large = elementsOf("M5 0 A 5 5 0 1 1 0 5");
    ASSERT_EQ(large.size(), 10u);
    for (std::size_t i = 3; i < large.size(); i += 3)
        EXPECT_NEAR(std::hypot(large[i].x - 5, large[i].y - 5), 5, 1e-9);
    expectPoint(large.back(), kCurveData, 0, 5);

    // Relative arcs offset only the end point; flags other than 0 count as 1.
    auto relative = elementsOf("M10 0 a 5 5 0 0 2 10 0");
    expectPoint(relative.back(), kCurveData, 20, 0);
    expectPoint(relative[3], kCurveData, 15, -5);
}

TEST(SVGNumber, AcceptsOnlyAWholeFiniteDecimal)
{
    EXPECT_EQ(SVGNumber::parse(u"1.5"), 1.5);
    EXPECT_EQ(SVGNumber::parse(u"-2e1"), -20);
    EXPECT_EQ(SVGNumber::parse(u"+.5"), 0.5);
    for (const char16_t* bad : {u"", u" 1", u"1 ", u"1px", u"inf", u"nan", u"0x10", u"1e999", u"."})
        EXPECT_FALSE(SVGNumber::parse(bad)) << QString::fromUtf16(bad).toStdString();
}
