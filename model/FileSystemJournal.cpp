#include "model/FileSystemJournal.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "model/FileDescriptor.h"

namespace {

// A small text of sysfs or procfs; missing where it cannot be read.
std::optional<QByteArray> readSmallFile(const QByteArray& path)
{
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::nullopt;
    QByteArray text(4096, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(file.get(), text.data() + size, size_t(text.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        size += got;
    }
    text.truncate(size);
    return text;
}

// The kernel's name of the block device holding the folder ("sda1", "dm-0"), under which ext4
// lists the mount; empty when sysfs does not say.
QByteArray deviceName(int folder)
{
    struct stat info = {};
    if (::fstat(folder, &info) != 0)
        return {};
    const QByteArray link = "/sys/dev/block/" + QByteArray::number(major(info.st_dev)) + ':' +
                            QByteArray::number(minor(info.st_dev));
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t size = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (size <= 0 || size >= target.size())
        return {};
    target.truncate(size);
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    return name == "." || name == ".." ? QByteArray() : name;
}

enum class Journal { present, absent, unknown };

// A thread id (0 when the thread lies outside our view of processes), or "<none>".
Journal fromJournalTask(const std::optional<QByteArray>& text)
{
    if (!text)
        return Journal::unknown;
    const QByteArray value = text->trimmed();
    if (value == "<none>")
        return Journal::absent;
    bool number = false;
    value.toLongLong(&number);
    return number ? Journal::present : Journal::unknown;
}

// One option a line; ext4 shows "data=ordered", "data=journal" or "data=writeback" only for a
// mount with a journal.
Journal fromMountOptions(const std::optional<QByteArray>& text)
{
    if (!text || text->trimmed().isEmpty())
        return Journal::unknown;
    for (const QByteArray& option : text->split('\n')) {
        if (option.trimmed().startsWith("data="))
            return Journal::present;
    }
    return Journal::absent;
}

// "data=writeback" journals the names but not the order of the data behind them.
bool writesBackOutOfOrder(const std::optional<QByteArray>& options)
{
    if (!options)
        return false;
    for (const QByteArray& option : options->split('\n')) {
        if (option.trimmed() == "data=writeback")
            return true;
    }
    return false;
}

} // namespace

FileSystemJournal::Evidence FileSystemJournal::evidenceFor(int folder)
{
    Evidence evidence;
    struct statfs info = {};
    if (::fstatfs(folder, &info) != 0)
        return evidence;
    evidence.type = qint64(info.f_type);
    if (evidence.type != EXT4_SUPER_MAGIC)
        return evidence;
    const QByteArray device = deviceName(folder);
    if (device.isEmpty())
        return evidence;
    evidence.journalTask = readSmallFile("/sys/fs/ext4/" + device + "/journal_task");
    evidence.mountOptions = readSmallFile("/proc/fs/ext4/" + device + "/options");
    return evidence;
}

bool FileSystemJournal::commitsInOrder(const Evidence& evidence)
{
    if (evidence.type == XFS_SUPER_MAGIC)
        return true;
    if (evidence.type != EXT4_SUPER_MAGIC || writesBackOutOfOrder(evidence.mountOptions))
        return false;
    // The journal's thread says so directly; the options only through the data mode they show.
    if (const Journal fromTask = fromJournalTask(evidence.journalTask);
        fromTask != Journal::unknown)
        return fromTask == Journal::present;
    return fromMountOptions(evidence.mountOptions) == Journal::present;
}
