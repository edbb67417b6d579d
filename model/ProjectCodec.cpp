#include "model/ProjectCodec.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "model/JsonFiniteNumbers.h"
#include "model/WebProjectImporter.h"

namespace {

// The web edition stores "ratio" and a numeric "resolution"; a native project has "format" or
// a resolution object. When both readers fail, the native reader's error is the one that
// speaks about the file the user has.
bool looksNative(const QJsonValue& root)
{
    const QJsonValue project =
        root.toObject().value(QLatin1String("state")).toObject().value(QLatin1String("project"));
    if (!project.isObject())
        return false;
    const QJsonObject object = project.toObject();
    return object.contains(QLatin1String("format")) ||
           object.value(QLatin1String("resolution")).isObject();
}

} // namespace

Expected<ProjectEnvelope, ProjectCodecError> ProjectCodec::decode(const QByteArray& bytes) const
{
    const auto parsed = parseJsonDocument(bytes);
    if (!parsed.hasValue())
        return Unexpected(ProjectCodecError{parsed.error()});

    auto envelope = decodeJson<ProjectEnvelope>(parsed.value());
    if (!envelope.hasValue()) {
        auto imported = WebProjectImporter::decode(bytes);
        if (!imported.hasValue()) {
            if (looksNative(parsed.value()))
                return Unexpected(ProjectCodecError{envelope.error()});
            return Unexpected(imported.error());
        }
        envelope = std::move(imported).value();
    }

    const auto verdict = validator.validate(envelope.value());
    if (!verdict.hasValue())
        return Unexpected(ProjectCodecError{verdict.error()});
    return std::move(envelope).value();
}

Expected<QByteArray, ProjectCodecError> ProjectCodec::encode(const ProjectEnvelope& envelope) const
{
    const auto verdict = validator.validate(envelope);
    if (!verdict.hasValue())
        return Unexpected(ProjectCodecError{verdict.error()});

    const QJsonObject object = encodeJson(envelope).toObject();
    if (std::optional<JsonDecodingError> error = nonFiniteJsonNumberError(object))
        return Unexpected(ProjectCodecError{*error});
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}
