/*
 * Searches a JSON tree depth first for a NaN or infinity and stops at the first, building the path
 * on the way down in the same form the decoder uses. The second function wraps that path in an
 * error.
 */
#include "model/JsonFiniteNumbers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

std::optional<QString> firstNonFiniteJsonNumber(const QJsonValue& value, const QString& path)
{
    // A bare non-finite number at the root gives an empty path, which is still a result and
    // differs from nullopt.
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? std::nullopt : std::optional<QString>(path);
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (auto found = firstNonFiniteJsonNumber(
                    array.at(i), path + QLatin1Char('[') + QString::number(i) + QLatin1Char(']')))
                return found;
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString childPath =
                path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key();
            if (auto found = firstNonFiniteJsonNumber(it.value(), childPath))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<JsonDecodingError> nonFiniteJsonNumberError(const QJsonValue& value)
{
    const std::optional<QString> path = firstNonFiniteJsonNumber(value);
    // Tests the optional, not the string, because an empty path is a valid find.
    if (!path)
        return std::nullopt;
    return JsonDecodingError{JsonDecodingError::Reason::dataCorrupted, *path,
                             QStringLiteral("a number that is not finite cannot be written")};
}
