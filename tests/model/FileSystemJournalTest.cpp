#include "model/FileSystemJournal.h"

#include <gtest/gtest.h>
#include <linux/magic.h>

namespace {

using Evidence = FileSystemJournal::Evidence;

struct JournalCase
{
    const char* name;
    Evidence evidence;
    bool journalled;
};

// As ext4 shows them for a mount with its journal and for one without.
const QByteArray kJournalledOptions = "rw\nbsddf\ndelalloc\nbarrier\ndata=ordered\ncommit=5\n";
const QByteArray kUnjournalledOptions = "rw\nbsddf\nnodelalloc\nbarrier\ncommit=5\n";

const JournalCase kCases[] = {
    {"XFS", {XFS_SUPER_MAGIC, {}, {}}, true},
    {"btrfs", {BTRFS_SUPER_MAGIC, {}, {}}, false},
    {"tmpfs", {TMPFS_MAGIC, {}, {}}, false},
    {"ext4 with its journal thread", {EXT4_SUPER_MAGIC, "15421\n", kJournalledOptions}, true},
    // The thread of a journal outside our view of processes shows as 0.
    {"journal thread out of view", {EXT4_SUPER_MAGIC, "0\n", {}}, true},
    {"ext2, or ext4 made without a journal",
     {EXT4_SUPER_MAGIC, "<none>\n", kUnjournalledOptions},
     false},
    // Older kernels show no thread; the data mode appears only with a journal.
    {"no thread shown, data mode shown", {EXT4_SUPER_MAGIC, {}, kJournalledOptions}, true},
    {"no thread shown, no data mode", {EXT4_SUPER_MAGIC, {}, kUnjournalledOptions}, false},
    {"an unreadable thread answer", {EXT4_SUPER_MAGIC, "?\n", kJournalledOptions}, true},
    // A journal that does not order the data behind the names it commits.
    {"ext4 in writeback mode",
     {EXT4_SUPER_MAGIC, "15421\n", "rw\ndelalloc\nbarrier\ndata=writeback\ncommit=5\n"},
     false},
    {"nothing readable", {EXT4_SUPER_MAGIC, {}, {}}, false},
    {"empty answers", {EXT4_SUPER_MAGIC, "", ""}, false},
};

} // namespace

TEST(FileSystemJournal, TakesTheOneCommitRoadOnlyWhereAJournalIsKnown)
{
    for (const JournalCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileSystemJournal::commitsInOrder(c.evidence), c.journalled);
    }
}
