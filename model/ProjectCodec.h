#pragma once

#include <QByteArray>

#include <variant>

#include "model/Expected.h"
#include "model/JsonCoding.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectValidationError.h"
#include "model/ProjectValidator.h"

// Why project.json could not be read or written: it did not decode, the validator refused it,
// or it holds a number JSON cannot carry.
struct ProjectCodecError
{
    std::variant<JsonDecodingError, ProjectValidationError> cause;

    const JsonDecodingError* decodingError() const
    {
        return std::get_if<JsonDecodingError>(&cause);
    }
    const ProjectValidationError* validationError() const
    {
        return std::get_if<ProjectValidationError>(&cause);
    }
    QString description() const;
    bool operator==(const ProjectCodecError&) const = default;
};

// The only reader and writer of native project JSON. Whatever it reads or writes has passed
// the validator; bytes that are no native envelope are tried as a web-edition export.
struct ProjectCodec
{
    ProjectValidator validator;

    Expected<ProjectEnvelope, ProjectCodecError> decode(const QByteArray& bytes) const;
    // Indented, with the keys of every object sorted.
    Expected<QByteArray, ProjectCodecError> encode(const ProjectEnvelope& envelope) const;
};
