#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/Expected.h"

// One failure of reading the model from JSON: what went wrong and where.
struct JsonDecodingError
{
    enum class Reason { keyNotFound, typeMismatch, dataCorrupted };
    Reason reason = Reason::dataCorrupted;
    QString codingPath;       // "project.slides[0].frame"; empty at the root
    QString debugDescription; // what was expected or found
    QString description() const;
    bool operator==(const JsonDecodingError&) const = default;
};

class JsonObjectReader;

// A JSON value together with the path it was found at, so that failures can name it.
class JsonNode
{
public:
    JsonNode(QJsonValue value, QString path);

    const QJsonValue& value() const { return m_value; }
    const QString& path() const { return m_path; }

    JsonObjectReader object() const;
    QJsonArray array() const;
    QString string() const;
    bool boolean() const;
    qint64 integer() const; // integral and within 64 bits
    double number() const;  // finite

    template <class T> T as() const;

    JsonNode child(int index) const;
    [[noreturn]] void failTypeMismatch(const char* expected) const;
    [[noreturn]] void failDataCorrupted(const QString& description) const;

private:
    QJsonValue m_value;
    QString m_path;
};

// Primary template: each model type specialises it with
//   static T decode(const JsonNode&);   // throws JsonDecodingError, only inside the model
//   static QJsonValue encode(const T&);
template <class T> struct JsonCodec;

template <class T> T JsonNode::as() const
{
    return JsonCodec<T>::decode(*this);
}

QString jsonChildPath(const QString& path, const char* key);

class JsonObjectReader
{
public:
    JsonObjectReader(QJsonObject object, QString path);

    const QJsonObject& object() const { return m_object; }
    const QString& path() const { return m_path; }

    // Present and not JSON null; null counts as missing everywhere in the model.
    bool contains(const char* key) const;
    JsonNode node(const char* key) const; // fails with keyNotFound when missing

    template <class T> T required(const char* key) const { return JsonCodec<T>::decode(node(key)); }

    template <class T> std::optional<T> optional(const char* key) const
    {
        std::optional<JsonNode> found = present(key);
        if (!found)
            return std::nullopt;
        return JsonCodec<T>::decode(*found);
    }

    template <class T> T valueOr(const char* key, T fallback) const
    {
        std::optional<JsonNode> found = present(key);
        if (!found)
            return fallback;
        return JsonCodec<T>::decode(*found);
    }

    // The node under the key, or none when it is missing or null; one lookup.
    std::optional<JsonNode> present(const char* key) const;

private:
    QJsonObject m_object;
    QString m_path;
};

class JsonObjectWriter
{
public:
    template <class T> void set(const char* key, const T& value)
    {
        m_object.insert(QLatin1String(key), JsonCodec<T>::encode(value));
    }

    // Optional fields are written only when they hold a value.
    template <class T> void setOptional(const char* key, const std::optional<T>& value)
    {
        if (value)
            set(key, *value);
    }

    void setValue(const char* key, const QJsonValue& value)
    {
        m_object.insert(QLatin1String(key), value);
    }

    const QJsonObject& object() const { return m_object; }

private:
    QJsonObject m_object;
};

template <> struct JsonCodec<QString>
{
    static QString decode(const JsonNode& node) { return node.string(); }
    static QJsonValue encode(const QString& value) { return value; }
};

template <> struct JsonCodec<bool>
{
    static bool decode(const JsonNode& node) { return node.boolean(); }
    static QJsonValue encode(bool value) { return value; }
};

template <> struct JsonCodec<qint64>
{
    static qint64 decode(const JsonNode& node) { return node.integer(); }
    static QJsonValue encode(qint64 value) { return value; }
};

template <> struct JsonCodec<double>
{
    static double decode(const JsonNode& node) { return node.number(); }
    static QJsonValue encode(double value) { return value; }
};

template <class T> struct JsonCodec<QList<T>>
{
    static QList<T> decode(const JsonNode& node)
    {
        const QJsonArray array = node.array();
        QList<T> result;
        result.reserve(array.size());
        for (int i = 0; i < array.size(); ++i)
            result.append(JsonCodec<T>::decode(node.child(i)));
        return result;
    }
    static QJsonValue encode(const QList<T>& values)
    {
        QJsonArray array;
        for (const T& value : values)
            array.append(JsonCodec<T>::encode(value));
        return array;
    }
};

// Enumerations are stored by raw string and decode only from an exact, case-sensitive match.
// Usage: template <> struct JsonCodec<GuideMode> : EnumJsonCodec<GuideMode, guideModeFromRawValue>
// {}; with a `QString rawValue(GuideMode)` found by argument-dependent lookup.
template <class E, std::optional<E> (*fromRaw)(QStringView)> struct EnumJsonCodec
{
    static E decode(const JsonNode& node)
    {
        const QString raw = node.string();
        if (const std::optional<E> value = fromRaw(raw))
            return *value;
        node.failDataCorrupted(QStringLiteral("Unknown value '%1'").arg(raw));
    }
    static QJsonValue encode(E value) { return rawValue(value); }
};

// One table per enumeration keeps its raw strings in one place.
template <class E> struct EnumRawEntry
{
    E value;
    const char* raw;
};

template <class E, std::size_t N>
std::optional<E> enumFromRaw(const EnumRawEntry<E> (&table)[N], QStringView raw)
{
    for (const EnumRawEntry<E>& entry : table) {
        if (raw == QLatin1String(entry.raw))
            return entry.value;
    }
    return std::nullopt;
}

template <class E, std::size_t N> QString enumToRaw(const EnumRawEntry<E> (&table)[N], E value)
{
    for (const EnumRawEntry<E>& entry : table) {
        if (entry.value == value)
            return QLatin1String(entry.raw);
    }
    return {};
}

template <class E, std::size_t N> QList<E> enumAllCases(const EnumRawEntry<E> (&table)[N])
{
    QList<E> cases;
    cases.reserve(N);
    for (const EnumRawEntry<E>& entry : table)
        cases.append(entry.value);
    return cases;
}

// The boundary of the model's decoding: failures come back as values, never as exceptions.
template <class T>
Expected<T, JsonDecodingError> decodeJson(const QJsonValue& value, const QString& path = {})
{
    try {
        return JsonCodec<T>::decode(JsonNode(value, path));
    } catch (const JsonDecodingError& error) {
        return Unexpected(error);
    }
}

template <class T> QJsonValue encodeJson(const T& value)
{
    return JsonCodec<T>::encode(value);
}

// Parses a whole document; the top level must be an object or an array.
Expected<QJsonValue, JsonDecodingError> parseJsonDocument(const QByteArray& bytes);
