#pragma once

#include <variant>

#include "model/JsonCoding.h"
#include "model/ProjectValidationError.h"

// Why project JSON, native or from the web edition, could not be read or written: it did not
// decode, it holds a number JSON cannot carry, or the validator refused it.
struct ProjectJsonError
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
    bool operator==(const ProjectJsonError&) const = default;
};
