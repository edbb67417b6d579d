/*
 * Builds the envelope of a new document and converts envelopes to and from JSON. The codecs nest:
 * reading an envelope asks for its state, whose codec asks for the project, and writing follows
 * the same path. Only the selected slide may be absent; the other keys are required.
 */
#include "model/ProjectEnvelope.h"

// The version is kept at two levels, envelope and state, and both are set from the same constant
// so that they agree. The identifier has to be set here because the field has no default.
ProjectEnvelope ProjectEnvelope::emptyProject(const QString& title)
{
    ProjectEnvelope envelope;
    envelope.app = currentAppIdentifier;
    envelope.schemaVersion = currentSchemaVersion;
    envelope.state.schemaVersion = currentSchemaVersion;
    envelope.state.project = Project::empty(title, ProjectPreset::instagramPortrait);
    return envelope;
}

ProjectState JsonCodec<ProjectState>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    ProjectState state;
    state.schemaVersion = reader.required<qint64>("schemaVersion");
    state.project = reader.required<Project>("project");
    // A missing key means that no slide is selected and is not an error.
    state.selectedSlideId = reader.optional<QString>("selectedSlideId");
    return state;
}

QJsonValue JsonCodec<ProjectState>::encode(const ProjectState& state)
{
    JsonObjectWriter writer;
    writer.set("schemaVersion", state.schemaVersion);
    writer.set("project", state.project);
    writer.setOptional("selectedSlideId", state.selectedSlideId);
    return writer.object();
}

// The application identifier and versions are taken as they stand; the validator judges them.
ProjectEnvelope JsonCodec<ProjectEnvelope>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    ProjectEnvelope envelope;
    envelope.app = reader.required<QString>("app");
    envelope.schemaVersion = reader.required<qint64>("schemaVersion");
    envelope.state = reader.required<ProjectState>("state");
    return envelope;
}

QJsonValue JsonCodec<ProjectEnvelope>::encode(const ProjectEnvelope& envelope)
{
    JsonObjectWriter writer;
    writer.set("app", envelope.app);
    writer.set("schemaVersion", envelope.schemaVersion);
    writer.set("state", envelope.state);
    return writer.object();
}
