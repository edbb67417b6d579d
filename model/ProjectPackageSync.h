#pragma once

#include <vector>

#include "model/FileDescriptor.h"

// Syncs every folder of a tree, so the entries that name its files survive a power loss; the
// files themselves are synced apart. Links are not followed, and files are not opened to tell
// them from folders. 0, or an errno.
int syncFoldersOf(int folder, int depth = 0);

// Makes the files one save wrote or linked durable, and nothing else of their file system: other
// programs' data waiting to be written back is not waited for. The write-back of each file starts
// as it is added, and the waits come after, a batch at a time.
class PackageFileSync
{
public:
    // For files in the folder's file system.
    explicit PackageFileSync(int folder);
    PackageFileSync(const PackageFileSync&) = delete;
    PackageFileSync& operator=(const PackageFileSync&) = delete;

    // Starts writing the open file back. 0, or the errno of an earlier wait that failed.
    int add(FileDescriptor file);
    // Waits until every file added, and then `last`, a file written after all of them, are on
    // disk. 0, or the errno of the first failure.
    int finish(const FileDescriptor& last);

private:
    int settleStarted();

    // A journal that commits in order (XFS, ext4 with its journal) makes every file whose data
    // has reached the disk durable with one sync of a file changed after them, so each file need
    // only be written back, not synced on its own: one device flush instead of one per file.
    // Without one (ext2, ext4 made without a journal, or not known) each file is synced.
    bool m_orderedJournal = false;
    std::vector<FileDescriptor> m_started;
    int m_error = 0;
};
