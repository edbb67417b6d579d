#include "icons/SVGPathParser.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.141592653589793;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The end of the longest number pattern starting at `from`: optional sign, digits, optional
// fraction, optional exponent with its own sign and digits.
qsizetype numberPatternEnd(QStringView text, qsizetype from)
{
    qsizetype i = from;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < n && isAsciiDigit(text[i]))
        ++i;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isAsciiDigit(text[i]))
            ++i;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        while (i < n && isAsciiDigit(text[i]))
            ++i;
    }
    return i;
}

// The collected characters are all ASCII by construction of the pattern.
std::optional<double> parsedNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::string ascii = text.toLatin1().toStdString();
    if (ascii.front() == '+') {
        ascii.erase(0, 1);
        if (!ascii.empty() && ascii.front() == '-')
            return std::nullopt;
    }
    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, error] = std::from_chars(ascii.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isKnownCommand(QChar c)
{
    switch (c.toLatin1()) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'T':
    case 't':
    case 'A':
    case 'a':
        return true;
    default:
        return false;
    }
}

void ensureStarted(QPainterPath& path, QPointF point)
{
    if (path.elementCount() == 0)
        path.moveTo(point);
}

} // namespace

namespace SVGNumber {

std::optional<double> parse(QStringView text)
{
    if (numberPatternEnd(text, 0) != text.size())
        return std::nullopt;
    return parsedNumber(text);
}

} // namespace SVGNumber

QList<SVGPathToken> SVGPathTokenizer::tokens() const
{
    QList<SVGPathToken> result;
    const qsizetype n = m_text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = m_text[i];
        if (c.isSpace() || c == u',') {
            ++i;
            continue;
        }
        if (c.isLetter()) {
            result.append(SVGPathToken::commandToken(c));
            ++i;
            continue;
        }
        const qsizetype end = numberPatternEnd(m_text, i);
        if (const std::optional<double> value = parsedNumber(m_text.sliced(i, end - i))) {
            result.append(SVGPathToken::numberToken(*value));
            i = end;
            continue;
        }
        // Skip what was collected and one more character (a whole surrogate pair).
        i = end;
        if (i < n)
            i += (m_text[i].isHighSurrogate() && i + 1 < n && m_text[i + 1].isLowSurrogate()) ? 2
                                                                                              : 1;
    }
    return result;
}

bool SVGPathParser::readGroup(int count, double* values)
{
    for (int k = 0; k < count; ++k) {
        if (m_index >= m_tokens.size() || m_tokens[m_index].kind != SVGPathToken::Kind::number)
            return false;
        values[k] = m_tokens[m_index++].number;
    }
    return true;
}

void SVGPathParser::lineTo(QPainterPath& path, QPointF point)
{
    ensureStarted(path, m_currentPoint);
    path.lineTo(point);
    m_currentPoint = point;
    m_lastCubicControl.reset();
    m_lastQuadraticControl.reset();
}

void SVGPathParser::cubicTo(QPainterPath& path, QPointF control1, QPointF control2, QPointF end)
{
    ensureStarted(path, m_currentPoint);
    path.cubicTo(control1, control2, end);
    m_currentPoint = end;
    m_lastCubicControl = control2;
    m_lastQuadraticControl.reset();
}

void SVGPathParser::quadTo(QPainterPath& path, QPointF control, QPointF end)
{
    ensureStarted(path, m_currentPoint);
    path.quadTo(control, end);
    m_currentPoint = end;
    m_lastQuadraticControl = control;
    m_lastCubicControl.reset();
}

void SVGPathParser::arcTo(QPainterPath& path, double rx, double ry, double rotationDegrees,
                          bool largeArc, bool sweep, QPointF end)
{
    const QPointF start = m_currentPoint;
    if (!(rx != 0) || !(ry != 0) || std::isnan(rx) || std::isnan(ry) || end == start) {
        lineTo(path, end);
        return;
    }
    double rxAbs = std::abs(rx);
    double ryAbs = std::abs(ry);
    const double phi = rotationDegrees * kPi / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);

    const double dx = (start.x() - end.x()) / 2;
    const double dy = (start.y() - end.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = cosPhi * dy - sinPhi * dx;

    const double lambda = (x1 * x1) / (rxAbs * rxAbs) + (y1 * y1) / (ryAbs * ryAbs);
    if (lambda > 1) {
        // Radii too small to reach the end point grow just enough to reach it.
        const double grow = std::sqrt(lambda);
        rxAbs *= grow;
        ryAbs *= grow;
    }
    const double rx2 = rxAbs * rxAbs;
    const double ry2 = ryAbs * ryAbs;
    const double d = y1 * y1 * rx2 + x1 * x1 * ry2;
    if (!(d > 0)) {
        lineTo(path, end);
        return;
    }
    double c = std::sqrt(std::max((rx2 * ry2 - y1 * y1 * rx2 - x1 * x1 * ry2) / d, 0.0));
    if (largeArc == sweep)
        c = -c;
    const double cx1 = c * rxAbs * y1 / ryAbs;
    const double cy1 = -c * ryAbs * x1 / rxAbs;
    const double cx = (start.x() + end.x()) / 2 + cosPhi * cx1 - sinPhi * cy1;
    const double cy = (start.y() + end.y()) / 2 + sinPhi * cx1 + cosPhi * cy1;

    const double ux = (x1 - cx1) / rxAbs;
    const double uy = (y1 - cy1) / ryAbs;
    const double vx = (-x1 - cx1) / rxAbs;
    const double vy = (-y1 - cy1) / ryAbs;
    const double theta = std::atan2(uy, ux);
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    // Huge radii overflow the centre computation; such an arc is drawn as its chord.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta) ||
        !std::isfinite(delta)) {
        lineTo(path, end);
        return;
    }
    if (!sweep && delta > 0)
        delta -= 2 * kPi;
    else if (sweep && delta < 0)
        delta += 2 * kPi;

    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (kPi / 2))));
    const double step = delta / segments;
    const auto mapped = [&](double ex, double ey) {
        return QPointF(cx + cosPhi * ex - sinPhi * ey, cy + sinPhi * ex + cosPhi * ey);
    };
    double a = theta;
    for (int s = 0; s < segments; ++s) {
        const double b = a + step;
        const double k = 4.0 / 3.0 * std::tan((b - a) / 4);
        const QPointF control1 = mapped(rxAbs * (std::cos(a) - k * std::sin(a)),
                                        ryAbs * (std::sin(a) + k * std::cos(a)));
        const QPointF control2 = mapped(rxAbs * (std::cos(b) + k * std::sin(b)),
                                        ryAbs * (std::sin(b) - k * std::cos(b)));
        const QPointF segmentEnd = mapped(rxAbs * std::cos(b), ryAbs * std::sin(b));
        if (path.elementCount() == 0)
            path.moveTo(mapped(rxAbs * std::cos(a), ryAbs * std::sin(a)));
        path.cubicTo(control1, control2, segmentEnd);
        a = b;
    }
    m_currentPoint = end;
    m_lastCubicControl.reset();
    m_lastQuadraticControl.reset();
}

void SVGPathParser::runCommand(QChar command, QPainterPath& path)
{
    const char letter = command.toLatin1();
    const bool relative = letter >= 'a' && letter <= 'z';
    const auto point = [&](double x, double y) {
        return relative ? QPointF(m_currentPoint.x() + x, m_currentPoint.y() + y) : QPointF(x, y);
    };
    std::array<double, 7> v{};

    switch (letter) {
    case 'M':
    case 'm':
        if (!readGroup(2, v.data()))
            return;
        m_currentPoint = point(v[0], v[1]);
        m_subpathStart = m_currentPoint;
        path.moveTo(m_currentPoint);
        m_lastCubicControl.reset();
        m_lastQuadraticControl.reset();
        m_command = relative ? QChar(u'l') : QChar(u'L');
        while (readGroup(2, v.data()))
            lineTo(path, point(v[0], v[1]));
        return;
    case 'L':
    case 'l':
        while (readGroup(2, v.data()))
            lineTo(path, point(v[0], v[1]));
        return;
    case 'H':
    case 'h':
        while (readGroup(1, v.data()))
            lineTo(path, QPointF(relative ? m_currentPoint.x() + v[0] : v[0], m_currentPoint.y()));
        return;
    case 'V':
    case 'v':
        while (readGroup(1, v.data()))
            lineTo(path, QPointF(m_currentPoint.x(), relative ? m_currentPoint.y() + v[0] : v[0]));
        return;
    case 'C':
    case 'c':
        while (readGroup(6, v.data())) {
            const QPointF control1 = point(v[0], v[1]);
            const QPointF control2 = point(v[2], v[3]);
            const QPointF end = point(v[4], v[5]);
            cubicTo(path, control1, control2, end);
        }
        return;
    case 'S':
    case 's':
        while (readGroup(4, v.data())) {
            const QPointF control1 =
                m_lastCubicControl ? 2 * m_currentPoint - *m_lastCubicControl : m_currentPoint;
            const QPointF control2 = point(v[0], v[1]);
            const QPointF end = point(v[2], v[3]);
            cubicTo(path, control1, control2, end);
        }
        return;
    case 'Q':
    case 'q':
        while (readGroup(4, v.data())) {
            const QPointF control = point(v[0], v[1]);
            const QPointF end = point(v[2], v[3]);
            quadTo(path, control, end);
        }
        return;
    case 'T':
    case 't':
        while (readGroup(2, v.data())) {
            const QPointF control = m_lastQuadraticControl
                                        ? 2 * m_currentPoint - *m_lastQuadraticControl
                                        : m_currentPoint;
            const QPointF end = point(v[0], v[1]);
            quadTo(path, control, end);
        }
        return;
    case 'A':
    case 'a':
        while (readGroup(7, v.data())) {
            const QPointF end = relative
                                    ? QPointF(m_currentPoint.x() + v[5], m_currentPoint.y() + v[6])
                                    : QPointF(v[5], v[6]);
            arcTo(path, v[0], v[1], v[2], v[3] != 0, v[4] != 0, end);
        }
        return;
    default:
        return;
    }
}

QPainterPath SVGPathParser::parse()
{
    QPainterPath path;
    while (m_index < m_tokens.size()) {
        const SVGPathToken& token = m_tokens[m_index];
        if (token.kind == SVGPathToken::Kind::command) {
            ++m_index;
            const QChar letter = token.command;
            if (letter == u'Z' || letter == u'z') {
                path.closeSubpath();
                m_currentPoint = m_subpathStart;
                m_lastCubicControl.reset();
                m_lastQuadraticControl.reset();
                m_command.reset();
                continue;
            }
            if (!isKnownCommand(letter)) {
                m_command.reset();
                continue;
            }
            m_command = letter;
        } else if (!m_command) {
            break;
        }
        runCommand(*m_command, path);
    }
    return path;
}
