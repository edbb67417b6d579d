#include "BrelvoMac/ExportFolderCleanup.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "export/ExportLogging.h"
#include "export/ExportStaging.h"

namespace {

struct Mount
{
    QByteArray point;
    bool local = true;
};

// A mount table field with its spaces, tabs, new lines and backslashes written as octal escapes.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size() && field.at(i + 1) >= '0' && field.at(i + 1) <= '3') {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// File systems that another machine or a user-space program answers for, and those mounted on
// first use, which may be either.
bool isLocalType(const QByteArray& type)
{
    static const QByteArray kElsewhere[] = {"nfs",    "nfs4",  "cifs",   "smb3",     "smbfs",
                                            "ncpfs",  "afs",   "9p",     "ceph",     "glusterfs",
                                            "lustre", "davfs", "sshfs",  "fuse",     "fuseblk",
                                            "autofs", "gpfs",  "beegfs", "orangefs", "pvfs2"};
    if (type.startsWith("fuse."))
        return false;
    for (const QByteArray& elsewhere : kElsewhere) {
        if (type == elsewhere)
            return false;
    }
    return true;
}

// "36 35 98:0 /root /mnt/point rw,noatime shared:1 - ext4 /dev/sda1 rw": the mount point is the
// fifth field, the type the first after the " - ".
QList<Mount> mountsOf(const QByteArray& table)
{
    QList<Mount> mounts;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 5 || separator < 5 || separator + 1 >= fields.size())
            continue;
        mounts.append({unescaped(fields.at(4)), isLocalType(fields.at(separator + 1))});
    }
    return mounts;
}

bool isWithin(const QByteArray& path, const QByteArray& point)
{
    return point == "/" || path == point || path.startsWith(point + '/');
}

// Whether the mount holding `path` (absolute, without links or dots) is local: the innermost,
// and of those on one point the last mounted.
bool onLocalMount(const QByteArray& path, const QList<Mount>& mounts)
{
    qsizetype longest = -1;
    bool local = true;
    for (const Mount& mount : mounts) {
        if (isWithin(path, mount.point) && mount.point.size() >= longest) {
            longest = mount.point.size();
            local = mount.local;
        }
    }
    return local;
}

} // namespace

namespace ExportFolderCleanup {

bool isOnLocalFileSystem(const QString& folder, const QByteArray& mountTable)
{
    // As many links as the system follows in one path.
    constexpr int kMaxLinks = 40;
    const QList<Mount> mounts = mountsOf(mountTable);
    QList<QByteArray> rest = QFile::encodeName(QDir(folder).absolutePath()).split('/');
    QByteArray reached; // the path so far, links followed; empty for the root
    int links = 0;
    while (!rest.isEmpty()) {
        const QByteArray part = rest.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            reached.truncate(qMax<qsizetype>(reached.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = reached + '/' + part;
        // Looking at the entry asks the file system mounted there, if one is.
        if (!onLocalMount(next, mounts))
            return false;
        struct stat entry = {};
        if (::lstat(next.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
            reached = next;
            continue;
        }
        QByteArray target(qMax<qsizetype>(entry.st_size, 255) + 1, '\0');
        const ssize_t length = ::readlink(next.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size() || ++links > kMaxLinks)
            return true; // the removal cannot open it either
        target.truncate(length);
        if (target.startsWith('/'))
            reached.clear();
        rest = target.split('/') + rest;
    }
    return onLocalMount(reached.isEmpty() ? QByteArray("/") : reached, mounts);
}

void start(const QString& folder, Removal removal)
{
    if (!removal)
        removal = &ExportStaging::removeAbandoned;
    // Even the look at the folder's path waits on a disk that is slow to wake.
    const auto run = [folder, removal = std::move(removal)] {
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        const QByteArray mounts = table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
        if (!isOnLocalFileSystem(folder, mounts)) {
            qCInfo(lcExport) << "The export folder is not on a local disk; what killed exports "
                                "left there stays until the next export into it:"
                             << folder;
            return;
        }
        removal(folder);
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the next export into the folder removes the files.
    }
}

} // namespace ExportFolderCleanup
