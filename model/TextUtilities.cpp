/*
 * Stateless helpers for trimming, number text, UUIDs, text matching and cutting text by perceived
 * characters. Both match functions share one path: normalizedMatchText starts from an empty result
 * and hands it to appendNormalizedMatchText. That one takes a short route for pure ASCII and a
 * surrogate-aware one for other text.
 */
#include "model/TextUtilities.h"

#include <QLocale>
#include <QTextBoundaryFinder>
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

// Takes off one stop at most: "Wait..." becomes "Wait..".
QString withoutFinalFullStop(const QString& sentence)
{
    return sentence.endsWith(u'.') ? sentence.chopped(1) : sentence;
}

QString defaultNumberText(double value)
{
    // NaN and the infinities must leave before the suffix step below, which would turn "inf" into
    // "inf.0".
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Plain decimals between 1e-4 and 2^53, as the platform writes them ("100000.0", not
    // "1e+05"); exponent form outside.
    const double magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 0x1p53);
    QString text = QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    // 12 comes out as "12" and gets ".0"; 0.5 has its point already, and 1e16 is "1e+16", which
    // must stay as it is.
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

namespace {

bool isMatchCharacter(char32_t codePoint)
{
    // The two ranges rely on the order of QChar::Category: marks and numbers are adjacent, and so
    // are the letters, with separators and the Other group between them.
    const QChar::Category category = QChar::category(codePoint);
    return (category >= QChar::Mark_NonSpacing && category <= QChar::Number_Other) ||
           (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void appendNormalizedMatchText(QStringView text, QString& result)
{
    // A separator only sets this flag; the blank is written when the next piece arrives. So
    // "Hello, World!" gives "hello world", with one blank for the comma and space and none at the
    // end.
    bool pendingBlank = !result.isEmpty();
    const auto append = [&](auto&& piece) {
        if (pendingBlank && !result.isEmpty())
            result += QLatin1Char(' ');
        pendingBlank = false;
        result += piece;
    };
    if (isAscii(text)) {
        // Most texts are ASCII: lower-case and classify without the Unicode tables.
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
                append(QChar(u));
            else if (u >= 'A' && u <= 'Z')
                append(QChar(u + ('a' - 'A')));
            else
                pendingBlank = true;
        }
        return;
    }
    const QString lower = text.toString().toLower();
    const QChar* it = lower.constData();
    const QChar* end = it + lower.size();
    while (it != end) {
        char32_t codePoint = it->unicode();
        qsizetype units = 1;
        // An unpaired surrogate stays a single unit; its category is not a match character, so it
        // separates words.
        if (it->isHighSurrogate() && it + 1 != end && (it + 1)->isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(*it, *(it + 1));
            units = 2;
        }
        if (isMatchCharacter(codePoint))
            append(QStringView(it, units));
        else
            pendingBlank = true;
        it += units;
    }
}

QString normalizedMatchText(QStringView text)
{
    QString result;
    result.reserve(text.size());
    appendNormalizedMatchText(text, result);
    return result;
}

QString firstGraphemeClusters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        // The text ran out before `count` clusters. A count of 0 or less skips the loop and gives
        // an empty string.
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}
