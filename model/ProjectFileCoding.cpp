#include "model/ProjectFileCoding.h"

#include <QJsonDocument>

Expected<ProjectEnvelope, ProjectCodingError> ProjectFileCoding::decode(const QByteArray& bytes)
{
    const auto json = parseJsonDocument(bytes);
    if (!json)
        return Unexpected(json.error());
    return decodeJson<ProjectEnvelope>(*json);
}

Expected<QByteArray, ProjectCodingError> ProjectFileCoding::encode(const ProjectEnvelope& envelope)
{
    // QJsonObject keeps its keys sorted, so the output is sorted in every object.
    return QJsonDocument(encodeJson(envelope).toObject()).toJson(QJsonDocument::Indented);
}
