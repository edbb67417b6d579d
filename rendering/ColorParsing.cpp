#include "rendering/ColorParsing.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/TextUtilities.h"

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

float unitComponent(double value)
{
    return float(std::clamp(value, 0.0, 1.0));
}

// The whole piece must be one finite number in plain decimal notation: an optional sign,
// digits with an optional fraction, and an optional exponent. No units, no "inf" or "nan".
std::optional<double> plainDecimal(QStringView piece)
{
    const QByteArray latin = piece.toLatin1();
    const char* begin = latin.constData();
    const char* end = begin + latin.size();
    if (begin == end)
        return std::nullopt;
    if (*begin == '+' || *begin == '-') {
        if (end - begin < 2 || begin[1] == '+' || begin[1] == '-')
            return std::nullopt;
    }
    for (const char* p = begin; p != end; ++p) {
        const char c = *p;
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!allowed)
            return std::nullopt;
    }
    const bool negative = *begin == '-';
    const char* digits = (*begin == '+' || *begin == '-') ? begin + 1 : begin;
    double value = 0;
    const auto [last, error] = std::from_chars(digits, end, value, std::chars_format::general);
    if (error != std::errc() || last != end || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

namespace ColorParsing {

std::optional<QColor> fromHex(QStringView text, double alpha)
{
    QString trimmed = trimmedWhitespaceAndNewlines(text);
    QStringView digits(trimmed);
    if (digits.startsWith(u'#'))
        digits = digits.sliced(1);
    if (digits.size() != 6)
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + quint32(digit);
    }
    const double alphaValue = std::isnan(alpha) ? 0 : alpha;
    return QColor::fromRgbF(float(((value >> 16) & 0xFF) / 255.0),
                            float(((value >> 8) & 0xFF) / 255.0), float((value & 0xFF) / 255.0),
                            unitComponent(alphaValue));
}

std::optional<QColor> fromCSS(QStringView text)
{
    const QString trimmed = trimmedWhitespaceAndNewlines(text);
    if (!(trimmed.startsWith(u"rgba(") && trimmed.endsWith(u')')))
        return fromHex(trimmed, 1);

    const QStringView inner = QStringView(trimmed).sliced(5, trimmed.size() - 6);
    const QList<QStringView> pieces = inner.split(u',', Qt::SkipEmptyParts);
    if (pieces.size() != 4)
        return std::nullopt;
    double numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> number = plainDecimal(pieces[i].trimmed());
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    return QColor::fromRgbF(unitComponent(numbers[0] / 255), unitComponent(numbers[1] / 255),
                            unitComponent(numbers[2] / 255), unitComponent(numbers[3]));
}

} // namespace ColorParsing
