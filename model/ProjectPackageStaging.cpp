/*
 * Creates the hidden sibling folder that a save fills, exchanges it with the package at the
 * destination and clears away siblings left by earlier saves. Such folders are recognised by their
 * name pattern, and an advisory lock on the open folder tells a live save from an abandoned one. A
 * save therefore has to hold the lock from makeStagingFolder until swapIn has returned. The swap
 * prefers one atomic exchange and falls back to two renames where the system has none.
 */
#include "model/ProjectPackageStaging.h"

#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "model/ProjectPackageFiles.h"
#include "model/StorageLogging.h"

using namespace PackageFiles;

namespace {

// Used both to make and to recognise names: with another value, siblings left under the old length
// would no longer be found.
constexpr qsizetype kSiblingSuffixLength = 12;

// An exclusive advisory lock on an open folder, given up when the descriptor closes.
bool tryLock(const FileDescriptor& folder)
{
    // Fails at once instead of waiting, since a held lock means that a save is at work.
    return folder.isValid() && ::flock(folder.get(), LOCK_EX | LOCK_NB) == 0;
}

// Keeps the sibling's name within the usual 255-byte limit.
QByteArray siblingStem(const QByteArray& name)
{
    return '.' + name.left(200) + '.';
}

QByteArray uniqueSiblingName(const QByteArray& name, const char* purpose)
{
    // Id128 gives 32 lowercase hex digits without braces or dashes, the form isSiblingOf checks
    // for.
    const QByteArray suffix =
        QUuid::createUuid().toByteArray(QUuid::Id128).left(kSiblingSuffixLength);
    // The longest result is 223 bytes: 202 for the stem, 8 for "replaced", 1 for the dash and 12
    // for the suffix.
    return siblingStem(name) + purpose + '-' + suffix;
}

bool isSiblingOf(const QByteArray& candidate, const QByteArray& stem, const char* purpose)
{
    const QByteArray prefix = stem + purpose + '-';
    // For a.brelvo, .a.brelvo.saving-0123456789ab matches; a longer or shorter suffix does not, so
    // a file that merely starts alike is not removed.
    if (!candidate.startsWith(prefix) || candidate.size() != prefix.size() + kSiblingSuffixLength)
        return false;
    const QByteArray suffix = candidate.mid(prefix.size());
    return std::all_of(suffix.cbegin(), suffix.cend(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

void PackageStaging::removeAbandonedSiblings(int parent, const QByteArray& name)
{
    const QByteArray stem = siblingStem(name);
    const bool packageInPlace = entryExistsAt(parent, name);
    for (const QByteArray& child : folderEntries(parent).value_or(QList<QByteArray>())) {
        const bool staging = isSiblingOf(child, stem, "saving");
        if (!staging && !(packageInPlace && isSiblingOf(child, stem, "replaced")))
            continue;
        struct stat info = {};
        if (::fstatat(parent, child.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        FileDescriptor held;
        if (S_ISDIR(info.st_mode)) {
            held = openFolderAt(parent, child);
            // A folder that can't be opened is skipped too. Once taken, the lock lasts through the
            // removal below.
            if (!tryLock(held))
                continue; // a save in progress
        }
        qCInfo(lcStorage) << "Removing abandoned save sibling" << QString::fromLocal8Bit(child);
        removeTreeAt(parent, child);
    }
}

QByteArray PackageStaging::makeStagingFolder(int parent, const QByteArray& name,
                                             FileDescriptor& lock, int& error)
{
    // Only a name already taken or a lock not obtained leads to another try, each with a new name;
    // other mkdirat errors end the loop at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray staging = uniqueSiblingName(name, "saving");
        if (::mkdirat(parent, staging.constData(), 0755) != 0) {
            if (errno != EEXIST) {
                error = errno;
                return {};
            }
            continue;
        }
        // Another save may have taken the new folder for abandoned before it was locked.
        lock = openFolderAt(parent, staging);
        if (tryLock(lock))
            return staging;
        lock.reset();
    }
    error = EEXIST;
    return {};
}

int PackageStaging::swapIn(int parent, const QByteArray& staging, const QByteArray& name)
{
    struct stat existing = {};
    const bool replacing = ::fstatat(parent, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!replacing) {
        if (::renameat2(parent, staging.constData(), parent, name.constData(), RENAME_NOREPLACE) !=
            0) {
            // These errors mean that the flag isn't supported here. The plain rename that follows
            // can still not replace a folder with entries in it.
            if (errno != EINVAL && errno != ENOSYS)
                return errno;
            if (::renameat(parent, staging.constData(), parent, name.constData()) != 0)
                return errno;
        }
    } else if (::renameat2(parent, staging.constData(), parent, name.constData(),
                           RENAME_EXCHANGE) == 0) {
        // The staging name now holds the old package.
        removeTreeAt(parent, staging);
    } else {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        const QByteArray aside = uniqueSiblingName(name, "replaced");
        // Locked, the old package set aside is not taken for abandoned by another save.
        const FileDescriptor oldPackage = openFolderAt(parent, name);
        // The result is ignored: a plain file at the name can't be locked this way, yet it is
        // replaced all the same. The lock belongs to the open folder and follows it through the
        // rename.
        tryLock(oldPackage);
        if (::renameat(parent, name.constData(), parent, aside.constData()) != 0)
            return errno;
        // Between the two renames nothing stands at the name. If the process dies here,
        // removeAbandonedSiblings keeps the folder set aside.
        if (::renameat(parent, staging.constData(), parent, name.constData()) != 0) {
            // Saved first, because the rename back may overwrite errno.
            const int error = errno;
            ::renameat(parent, aside.constData(), parent, name.constData());
            return error;
        }
        removeTreeAt(parent, aside);
    }
    return 0;
}
