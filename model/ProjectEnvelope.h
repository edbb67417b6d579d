#pragma once

#include <QString>

#include <optional>

#include "model/JsonCoding.h"
#include "model/Project.h"

// The document state: the project and the slide selected in the editor.
struct ProjectState
{
    qint64 schemaVersion = 2;
    Project project;
    std::optional<QString> selectedSlideId;

    bool operator==(const ProjectState& other) const
    {
        // Cheap fields first; the project comparison is the deep one.
        return schemaVersion == other.schemaVersion && selectedSlideId == other.selectedSlideId &&
               project == other.project;
    }
};

// The whole content of project.json: the unit of saving, validation and undo.
struct ProjectEnvelope
{
    static inline const QString currentAppIdentifier = QStringLiteral("brelvo");
    static constexpr qint64 currentSchemaVersion = 2;

    QString app;
    qint64 schemaVersion = currentSchemaVersion;
    ProjectState state;

    // The envelope of a new document.
    static ProjectEnvelope emptyProject(const QString& title);

    bool operator==(const ProjectEnvelope& other) const
    {
        return schemaVersion == other.schemaVersion && app == other.app && state == other.state;
    }
};

template <> struct JsonCodec<ProjectState>
{
    static ProjectState decode(const JsonNode& node);
    static QJsonValue encode(const ProjectState& state);
};

template <> struct JsonCodec<ProjectEnvelope>
{
    static ProjectEnvelope decode(const JsonNode& node);
    static QJsonValue encode(const ProjectEnvelope& envelope);
};
