#include "model/AssetIdentity.h"

#include <QChar>
#include <QCryptographicHash>
#include <QStringList>

#include "model/TextUtilities.h"

namespace {

constexpr int kMaximumBaseNameCharacters = 48;

// The last path component without its extension. Trailing slashes are ignored, and a name that
// is only a leading dot and an extension (".png") keeps it, as hidden files do.
QString baseNameOfPath(const QString& path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    const qsizetype start = path.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
    QString component = path.mid(start, end - start);
    const qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        component.truncate(dot);
    return component;
}

bool isLetterMarkOrDigit(char32_t scalar)
{
    return QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar);
}

// Walks Unicode scalars, so a letter outside the Basic Multilingual Plane stays one letter.
QString hyphenateOtherScalars(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t scalar = QChar::surrogateToUcs4(unit, text.at(i + 1));
            if (isLetterMarkOrDigit(scalar))
                result.append(unit).append(text.at(i + 1));
            else
                result.append(QLatin1Char('-'));
            ++i;
            continue;
        }
        // A lone surrogate is no scalar of its own and never a letter.
        if (isLetterMarkOrDigit(unit.unicode()) && !unit.isSurrogate())
            result.append(unit);
        else
            result.append(QLatin1Char('-'));
    }
    return result;
}

} // namespace

namespace AssetIdentity {

QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString normalizedBaseName(const std::optional<QString>& filename)
{
    const QString working =
        filename && !filename->isEmpty() ? baseNameOfPath(*filename) : QStringLiteral("image");
    const QString hyphenated = hyphenateOtherScalars(working.toLower());
    QString joined = hyphenated.split(QLatin1Char('-'), Qt::SkipEmptyParts).join(QLatin1Char('-'));
    if (joined.isEmpty())
        return QStringLiteral("image");
    return firstGraphemeClusters(joined, kMaximumBaseNameCharacters);
}

QString libraryAssetID(const std::optional<QString>& filename, const QString& contentHash,
                       const QSet<QString>& existingIds)
{
    const QString candidate = QStringLiteral("asset-") + normalizedBaseName(filename) +
                              QLatin1Char('-') + contentHash.left(12);
    if (!existingIds.contains(candidate))
        return candidate;
    // Terminates: the set is finite, so some suffix is free.
    for (qint64 n = 2;; ++n) {
        const QString suffixed = candidate + QLatin1Char('-') + QString::number(n);
        if (!existingIds.contains(suffixed))
            return suffixed;
    }
}

} // namespace AssetIdentity
