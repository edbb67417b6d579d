#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

#include "model/JsonCoding.h"

// The helpers the snapshot records share for their JSON form.
namespace SanitizedJson {

inline bool presentAndNotEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// An absent optional leaves its key out; null is never written.
template <class T>
void insertOptional(QJsonObject& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

template <class T> QJsonArray jsonArray(const QList<T>& items)
{
    QJsonArray array;
    for (const T& item : items)
        array.append(item.toJson());
    return array;
}

template <class T> QList<T> listFrom(const JsonObjectReader& json, const char* key)
{
    const JsonNode node = json.node(key);
    const QJsonArray array = node.array();
    QList<T> items;
    items.reserve(array.size());
    for (int i = 0; i < array.size(); ++i)
        items.append(T::fromJson(node.child(i).object()));
    return items;
}

} // namespace SanitizedJson
