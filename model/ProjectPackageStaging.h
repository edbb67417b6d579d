#pragma once

#include <QByteArray>

#include "model/FileDescriptor.h"

// The sibling folder a save writes its package into, and the swap that puts it in place.
namespace PackageStaging {

// Staging folders of saves that were killed, and old packages set aside by them, stay behind
// beside the document; those that no live save holds locked are removed. A set-aside package
// is kept while no package stands at the name, since it may be the only copy.
void removeAbandonedSiblings(int parent, const QByteArray& name);

// Makes a locked staging folder beside the destination and returns its name; the lock lasts as
// long as `lock`. Empty, with `error` set, when none can be made.
QByteArray makeStagingFolder(int parent, const QByteArray& name, FileDescriptor& lock, int& error);

// Puts the staging folder at the name, exchanged with whatever stands there (else that is renamed
// aside first), and removes the old package once the new one stands. 0, or an errno; on failure
// the old package is back at its name and the staging folder is left to the caller.
int swapIn(int parent, const QByteArray& staging, const QByteArray& name);

} // namespace PackageStaging
