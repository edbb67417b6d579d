#include "model/TextUtilities.h"

#include <QLocale>
#include <QUuid>

#include <cmath>

QString trimmedWhitespaceAndNewlines(QStringView text)
{
    // QChar::isSpace covers the Unicode separators, tab, the line breaks and U+0085.
    return text.trimmed().toString();
}

bool isBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

QString defaultNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Plain decimals between 1e-4 and 2^53, as the platform writes them ("100000.0", not
    // "1e+05"); exponent form outside.
    const double magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 0x1p53);
    QString text = QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

QString newLowercaseUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QString newUppercaseUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString normalizedMatchText(QStringView text)
{
    const QString lower = text.toString().toLower();
    QString result;
    result.reserve(lower.size());
    bool pendingBlank = false;
    for (const char32_t codePoint : QStringView(lower).toUcs4()) {
        const QChar::Category category = QChar::category(codePoint);
        const bool kept = (category >= QChar::Mark_NonSpacing && category <= QChar::Number_Other) ||
                          (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
        if (!kept) {
            pendingBlank = !result.isEmpty();
            continue;
        }
        if (pendingBlank)
            result += QLatin1Char(' ');
        pendingBlank = false;
        result += QString::fromUcs4(&codePoint, 1);
    }
    return result;
}
