#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What exports killed in an earlier session left where exports go, removed at start-up. The
// folder may lie on a share that stops answering: the removal runs on a thread of its own that
// nobody waits for, so Quit never waits on it, and a folder that is not on a local file system
// is left alone, since a thread stuck in a call to a share or a user-space file system keeps the
// process from ending even once it is killed. The next export into such a folder removes the
// files as it starts.
namespace ExportFolderCleanup {

using Removal = std::function<void(const QString& folder)>;

// Whether `folder` lies on a local file system by `mountTable` (the text of
// /proc/self/mountinfo): network shares, user-space (FUSE) and automounted file systems are not.
// Links in the folder's path are followed only while they lie on local file systems; nothing on
// any other is asked.
bool isOnLocalFileSystem(const QString& folder, const QByteArray& mountTable);

// Starts `removal` (ExportStaging::removeAbandoned when empty) for the folder, unless the
// process's mount table says it is not on a local file system.
void start(const QString& folder, Removal removal = {});

} // namespace ExportFolderCleanup
