/*
 * Takes the wording of a project JSON error from whichever cause it holds.
 */
#include "model/ProjectJsonError.h"

QString ProjectJsonError::description() const
{
    if (const JsonDecodingError* decoding = decodingError())
        return decoding->description();
    return validationError()->description();
}
