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

template <class T> inline constexpr bool isOptional = false;
template <class T> inline constexpr bool isOptional<std::optional<T>> = true;

template <class T> inline constexpr bool isRecordList = false;
template <class T> inline constexpr bool isRecordList<QList<T>> = requires(const T& item)
{
    item.toJson();
};

// A record lists its fields once, in `fields(self, field)`; writing and reading both walk that
// list, so a key is written and read under the same name. Records nest by their own
// toJson/fromJson, lists of records become arrays, every other value goes through JsonCodec.
class FieldWriter
{
public:
    template <class T> void operator()(const char* key, const T& value)
    {
        if constexpr (isOptional<T>) {
            if (value)
                (*this)(key, *value);
        } else if constexpr (requires { value.toJson(); }) {
            object.insert(QLatin1String(key), value.toJson());
        } else if constexpr (isRecordList<T>) {
            object.insert(QLatin1String(key), jsonArray(value));
        } else {
            object.insert(QLatin1String(key), JsonCodec<T>::encode(value));
        }
    }

    QJsonObject object;
};

// Every field that is not optional must be present; throws JsonDecodingError inside the
// decoder.
class FieldReader
{
public:
    explicit FieldReader(const JsonObjectReader& json)
        : m_json(json)
    {}

    template <class T> void operator()(const char* key, T& value) const
    {
        if constexpr (isOptional<T>)
            value = m_json.optional<typename T::value_type>(key);
        else if constexpr (requires { T::fromJson(m_json); })
            value = T::fromJson(m_json.node(key).object());
        else if constexpr (isRecordList<T>)
            value = listFrom<typename T::value_type>(m_json, key);
        else
            value = m_json.required<T>(key);
    }

private:
    const JsonObjectReader& m_json;
};

template <class Record> QJsonObject writtenFields(const Record& record)
{
    FieldWriter writer;
    Record::fields(record, writer);
    return writer.object;
}

template <class Record> Record readFields(const JsonObjectReader& json)
{
    Record record;
    const FieldReader reader(json);
    Record::fields(record, reader);
    return record;
}

// The timing values the project's video settings and a slide's overrides share.
template <class Self, class Field> void transitionFields(Self& self, Field& field)
{
    field("transition", self.transition);
    field("transitionDuration", self.transitionDuration);
    field("entryTransition", self.entryTransition);
    field("entryTransitionDuration", self.entryTransitionDuration);
    field("exitTransition", self.exitTransition);
    field("exitTransitionDuration", self.exitTransitionDuration);
}

template <class Self, class Field> void motionFields(Self& self, Field& field)
{
    field("panDirection", self.panDirection);
    field("panDuration", self.panDuration);
    field("kenBurnsEnabled", self.kenBurnsEnabled);
    field("kenBurnsMotion", self.kenBurnsMotion);
    field("kenBurnsScale", self.kenBurnsScale);
}

} // namespace SanitizedJson
