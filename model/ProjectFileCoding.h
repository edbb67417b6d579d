#pragma once

#include <QByteArray>

#include "model/Expected.h"
#include "model/JsonCoding.h"
#include "model/ProjectEnvelope.h"

// The bytes of project.json and the envelope they hold. This is the one place the package
// document turns bytes into envelopes and back, so that the project codec (with its fallback
// to web-edition exports and its validation) can take over here alone.
using ProjectCodingError = JsonDecodingError;

namespace ProjectFileCoding {

Expected<ProjectEnvelope, ProjectCodingError> decode(const QByteArray& bytes);

// Indented, keys sorted in every object.
Expected<QByteArray, ProjectCodingError> encode(const ProjectEnvelope& envelope);

} // namespace ProjectFileCoding
