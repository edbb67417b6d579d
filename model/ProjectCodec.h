#pragma once

#include <QByteArray>

#include "model/Expected.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectJsonError.h"
#include "model/ProjectValidator.h"

using ProjectCodecError = ProjectJsonError;

// The only reader and writer of native project JSON. Whatever it reads or writes has passed
// the validator; bytes that are no native envelope are tried as a web-edition export.
struct ProjectCodec
{
    ProjectValidator validator;

    Expected<ProjectEnvelope, ProjectCodecError> decode(const QByteArray& bytes) const;
    // Indented, with the keys of every object sorted.
    Expected<QByteArray, ProjectCodecError> encode(const ProjectEnvelope& envelope) const;
};
