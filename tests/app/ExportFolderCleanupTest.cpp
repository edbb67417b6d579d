/*
 * Checks how ExportFolderCleanup::isOnLocalFileSystem sorts folders into local and not local. The
 * test builds a temporary tree with real folders and links, then passes in hand-written mount
 * tables as bytes, so nothing has to be mounted for a network or user-space share to appear in a
 * case.
 */
#include "BrelvoMac/ExportFolderCleanup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The mount table says where a folder lies; links in its path are followed on local disks, so a
// link into a share counts as the share.
TEST(ExportFolderCleanup, OnlyFoldersOnLocalFileSystemsAreCleaned)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    for (const char* folder : {"share/exports", "share2/exports", "disk/exports", "with space"})
        ASSERT_TRUE(dir.mkpath(QLatin1String(folder)));
    ASSERT_TRUE(QFile::link(dir.filePath("share/exports"), dir.filePath("to-share")));
    // A relative target is read from the folder the link lies in, here the root, not from the
    // working directory.
    ASSERT_TRUE(QFile::link("share/exports", dir.filePath("relative-to-share")));
    ASSERT_TRUE(QFile::link(dir.filePath("disk"), dir.filePath("to-disk")));
    // The mount points as the system names them, with any link in the temporary folder's own
    // path resolved.
    const QByteArray base = QFile::encodeName(QFileInfo(root.path()).canonicalFilePath());
    // Builds one line in the layout of Linux's mountinfo: the mount point is the fifth field and
    // the file system type follows the lone dash.
    const auto line = [&](const QByteArray& point, const QByteArray& type) {
        return "41 30 0:52 / " + base + point + " rw,relatime shared:1 - " + type + " src rw\n";
    };
    const QByteArray system = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    // Some cases pin down the matching. "/share" is a text prefix of "/share2" but must not cover
    // it; of two mounts on one point the later line wins; a nested mount beats the one around it;
    // \040 is the table's octal escape for a space; an empty table counts as local.
    const struct
    {
        const char* name;
        QByteArray table;
        const char* folder;
        bool local;
    } cases[] = {
        {"on the system disk", system, "disk/exports", true},
        {"on a user-space share", system + line("/share", "fuse.sshfs"), "share/exports", false},
        {"on a network share", system + line("/share", "nfs4"), "share/exports", false},
        {"on a Windows share", system + line("/share", "cifs"), "share/exports", false},
        {"beside a share of a like name", system + line("/share", "fuse.sshfs"), "share2/exports",
         true},
        {"a link into a share", system + line("/share", "fuse.sshfs"), "to-share", false},
        {"a relative link into a share", system + line("/share", "fuse.sshfs"), "relative-to-share",
         false},
        {"a link to a local disk", system + line("/share", "fuse.sshfs"), "to-disk/exports", true},
        {"a local disk mounted over a share",
         system + line("/share", "nfs") + line("/share", "ext4"), "share/exports", true},
        {"a share inside a local mount",
         system + line("/share", "tmpfs") + line("/share/exports", "fuse.rclone"), "share/exports",
         false},
        {"a share whose mount point has a space", system + line("/with\\040space", "smb3"),
         "with space", false},
        {"an automounted folder", system + line("/share", "autofs"), "share/exports", false},
        {"no mount table", {}, "share/exports", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExportFolderCleanup::isOnLocalFileSystem(dir.filePath(c.folder), c.table),
                  c.local);
    }
}
