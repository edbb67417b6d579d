#pragma once

#include <QChar>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <optional>

// Reading the "d" attribute of an SVG path: the whole path grammar (moves, lines, horizontal and
// vertical lines, cubic and quadratic curves with their smooth forms, elliptical arcs as cubic
// curves, close), in the path's own coordinates (y down).
struct SVGPathToken
{
    enum class Kind { command, number };
    Kind kind = Kind::number;
    QChar command;
    double number = 0;

    static SVGPathToken commandToken(QChar letter) { return {Kind::command, letter, 0}; }
    static SVGPathToken numberToken(double value) { return {Kind::number, QChar(), value}; }
    bool operator==(const SVGPathToken&) const = default;
};

class SVGPathTokenizer
{
public:
    explicit SVGPathTokenizer(QStringView text)
        : m_text(text)
    {}

    // White space and "," separate; a letter is a command; anything else starts a number (sign,
    // digits, fraction, exponent), so "1.5.5" reads 1.5 and 0.5 and "3-2" reads 3 and -2. Text
    // that reads as no number is skipped together with the character after it.
    QList<SVGPathToken> tokens() const;

private:
    QStringView m_text;
};

class SVGPathParser
{
public:
    explicit SVGPathParser(QList<SVGPathToken> tokens)
        : m_tokens(std::move(tokens))
    {}

    // Parsing stops at the first number with no command to belong to; what was read until then
    // is the path.
    QPainterPath parse();

    static QPainterPath parse(QStringView pathData)
    {
        return SVGPathParser(SVGPathTokenizer(pathData).tokens()).parse();
    }

private:
    // Reads up to `count` numbers; false (with the numbers consumed) when fewer follow.
    bool readGroup(int count, double* values);
    void lineTo(QPainterPath& path, QPointF point);
    void cubicTo(QPainterPath& path, QPointF control1, QPointF control2, QPointF end);
    void quadTo(QPainterPath& path, QPointF control, QPointF end);
    void arcTo(QPainterPath& path, double rx, double ry, double rotationDegrees, bool largeArc,
               bool sweep, QPointF end);
    void runCommand(QChar command, QPainterPath& path);

    QList<SVGPathToken> m_tokens;
    qsizetype m_index = 0;
    QPointF m_currentPoint;
    QPointF m_subpathStart;
    std::optional<QPointF> m_lastCubicControl;
    std::optional<QPointF> m_lastQuadraticControl;
    std::optional<QChar> m_command;
};

namespace SVGNumber {
// A whole text in plain decimal notation (optional sign, digits, fraction, exponent), finite.
std::optional<double> parse(QStringView text);
} // namespace SVGNumber
