#pragma once

#include <QString>

#include "model/Expected.h"
#include "model/ProjectPackageStorage.h"

namespace SaveThroughLinks {

// Where a save to the absolute path `chosen` goes. A name that is a symbolic link is saved
// through: the package is written where the link leads, and the link stays. A link that leads
// nowhere yet is followed to the name it gives, as writing through it would; a loop is an error.
Expected<QString, ProjectStorageError> destination(const QString& chosen);

} // namespace SaveThroughLinks
