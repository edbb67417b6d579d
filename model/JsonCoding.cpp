/*
 * Turns QJsonValue trees into checked values and carries each value's path along, so that an error
 * can say where it arose. parseJsonDocument yields the root. A JsonNode wraps one value, and its
 * object() hands over to a JsonObjectReader, whose node() and present() give child nodes with
 * longer paths. The typed reads never coerce: a wrong type throws a JsonDecodingError through
 * fail(), which decodeJson in the header catches and returns as a value, while parseJsonDocument
 * returns its own error directly.
 */
#include "model/JsonCoding.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

// Has to stay noreturn: callers go straight on after a failed check, and JsonObjectReader::node()
// dereferences its optional right behind the call.
[[noreturn]] void fail(JsonDecodingError::Reason reason, const QString& path,
                       const QString& description)
{
    throw JsonDecodingError{reason, path, description};
}

const char* typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a boolean";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a string";
    case QJsonValue::Array:
        return "an array";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        // Undefined is what a lookup past the end of an array yields, so such a read reports
        // "found nothing".
        break;
    }
    return "nothing";
}

} // namespace

QString JsonDecodingError::description() const
{
    // The root has an empty path, which would leave a gap in the sentence.
    const QString where = codingPath.isEmpty()
                              ? QCoreApplication::translate("JsonDecoding", "the top level")
                              : codingPath;
    switch (reason) {
    // debugDescription is left out here, as the path already ends with the missing key.
    case Reason::keyNotFound:
        return QCoreApplication::translate("JsonDecoding", "The value at %1 is missing.")
            .arg(where);
    case Reason::typeMismatch:
        return QCoreApplication::translate("JsonDecoding",
                                           "The value at %1 has the wrong type: %2.")
            .arg(where, debugDescription);
    case Reason::dataCorrupted:
        // Takes the general text after the switch, which also gives the function a return value on
        // every route.
        break;
    }
    return QCoreApplication::translate("JsonDecoding", "The value at %1 is not valid: %2.")
        .arg(where, debugDescription);
}

JsonNode::JsonNode(QJsonValue value, QString path)
    : m_value(std::move(value))
    , m_path(std::move(path))
{}

void JsonNode::failTypeMismatch(const char* expected) const
{
    fail(JsonDecodingError::Reason::typeMismatch, m_path,
         QStringLiteral("expected %1, found %2")
             .arg(QLatin1String(expected), QLatin1String(typeName(m_value))));
}

void JsonNode::failDataCorrupted(const QString& description) const
{
    fail(JsonDecodingError::Reason::dataCorrupted, m_path, description);
}

JsonObjectReader JsonNode::object() const
{
    if (!m_value.isObject())
        failTypeMismatch("an object");
    return JsonObjectReader(m_value.toObject(), m_path);
}

QJsonArray JsonNode::array() const
{
    if (!m_value.isArray())
        failTypeMismatch("an array");
    return m_value.toArray();
}

QString JsonNode::string() const
{
    if (!m_value.isString())
        failTypeMismatch("a string");
    return m_value.toString();
}

bool JsonNode::boolean() const
{
    if (!m_value.isBool())
        failTypeMismatch("a boolean");
    return m_value.toBool();
}

qint64 JsonNode::integer() const
{
    // QJsonValue has one numeric type, so isDouble() is true for integers as well; whether the
    // number is integral is settled below.
    if (!m_value.isDouble())
        failTypeMismatch("an integer");
    // toInteger answers its fallback for anything not integral or outside 64 bits, so two
    // different fallbacks agree only for a real integer.
    const qint64 first = m_value.toInteger(0);
    // For 2.5 the two calls give 0 and 1 and the read fails; for 7 both give 7, and a stored 0
    // gives 0 twice.
    const qint64 second = m_value.toInteger(1);
    if (first != second)
        failDataCorrupted(QStringLiteral("expected an integer that fits 64 bits"));
    return first;
}

double JsonNode::number() const
{
    if (!m_value.isDouble())
        failTypeMismatch("a number");
    const double value = m_value.toDouble();
    // A QJsonValue built in code can hold NaN or an infinity, and both count as numbers for
    // isDouble().
    if (!std::isfinite(value))
        failDataCorrupted(QStringLiteral("expected a finite number"));
    return value;
}

// Checks neither type nor index: a value that is no array reads as an empty one, and an index out
// of range gives an Undefined value, so the failure comes only when the returned node is read.
// Index 3 under "slides" gets the path "slides[3]".
JsonNode JsonNode::child(int index) const
{
    QString path;
    // Room for two brackets and the ten digits of the largest int.
    path.reserve(m_path.size() + 12);
    path.append(m_path)
        .append(QLatin1Char('['))
        .append(QString::number(index))
        .append(QLatin1Char(']'));
    return JsonNode(m_value.toArray().at(index), std::move(path));
}

// At the root the key stands alone, so paths start without a dot: "project" first, then
// "project.slides".
QString jsonChildPath(const QString& path, const char* key)
{
    const QLatin1String name(key);
    if (path.isEmpty())
        return name;
    // One allocation: every node read builds a path, so this shows in bulk decoding.
    QString child;
    child.reserve(path.size() + 1 + name.size());
    child.append(path).append(QLatin1Char('.')).append(name);
    return child;
}

JsonObjectReader::JsonObjectReader(QJsonObject object, QString path)
    : m_object(std::move(object))
    , m_path(std::move(path))
{}

bool JsonObjectReader::contains(const char* key) const
{
    const QJsonValue value = m_object.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}

JsonNode JsonObjectReader::node(const char* key) const
{
    std::optional<JsonNode> found = present(key);
    if (!found)
        fail(JsonDecodingError::Reason::keyNotFound, jsonChildPath(m_path, key),
             QStringLiteral("no value for key '%1'").arg(QLatin1String(key)));
    // fail() does not return, so a node is present here; it is a local, and moving it out spares a
    // copy.
    return std::move(*found);
}

std::optional<JsonNode> JsonObjectReader::present(const char* key) const
{
    QJsonValue value = m_object.value(QLatin1String(key));
    // value() answers Undefined for an absent key, so this one lookup covers both absent and null.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return JsonNode(std::move(value), jsonChildPath(m_path, key));
}

Expected<QJsonValue, JsonDecodingError> parseJsonDocument(const QByteArray& bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // A syntax error belongs to no node, so the path stays empty and the offset goes into the
    // text.
    if (parseError.error != QJsonParseError::NoError)
        return Unexpected(
            JsonDecodingError{JsonDecodingError::Reason::dataCorrupted, QString(),
                              QStringLiteral("the data is not valid JSON (%1 at offset %2)")
                                  .arg(parseError.errorString())
                                  .arg(parseError.offset)});
    // Arrays must be told apart first, since object() gives an empty object for an array document.
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}
