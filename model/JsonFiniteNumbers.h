#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

#include "model/JsonCoding.h"

// QJsonDocument writes NaN and infinities as null, which would read back as something else.
// The path of the first such number in a value ("components[0].objects[1].textBlock.frame.x"),
// or none when every number is finite.
std::optional<QString> firstNonFiniteJsonNumber(const QJsonValue& value, const QString& path = {});
// The error a writer reports for the first such number, or none when every number is finite.
std::optional<JsonDecodingError> nonFiniteJsonNumberError(const QJsonValue& value);
