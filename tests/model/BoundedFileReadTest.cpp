#include "model/BoundedFileRead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "model/FileDescriptor.h"

namespace {

using Reason = BoundedFileReadFailure::Reason;
using Policy = FinalLinkPolicy;

// A folder with one of each kind of entry the reader meets.
class BoundedFileReadFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        write("four", "1234");
        write("five", "12345");
        write("empty", "");
        QDir().mkdir(m_dir.filePath("folder"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(m_dir.filePath("fifo")).constData(), 0600), 0);
        link("four", "link-to-four");
        link("fifo", "link-to-fifo");
        link("/dev/zero", "link-to-device");
        link("nowhere", "dangling");
        m_folder = FileDescriptor(
            ::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY));
        ASSERT_TRUE(m_folder.isValid());
    }

    void write(const char* name, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void link(const char* target, const char* name)
    {
        ASSERT_TRUE(QFile::link(target, m_dir.filePath(name)));
    }

    QTemporaryDir m_dir;
    FileDescriptor m_folder;
};

struct ReadCase
{
    const char* name;
    Policy policy;
    qint64 maxBytes;
    std::optional<QByteArray> bytes; // the content read, or nullopt for a failure
    Reason reason = Reason::failed;
};

const ReadCase kCases[] = {
    {"four", Policy::refused, 4, QByteArray("1234")},
    {"four", Policy::followedToRegularFile, 4, QByteArray("1234")},
    {"empty", Policy::refused, 0, QByteArray()},
    {"five", Policy::refused, 4, std::nullopt, Reason::tooLarge},
    {"four", Policy::refused, -1, std::nullopt, Reason::tooLarge},
    {"absent", Policy::refused, 4, std::nullopt, Reason::missing},
    {"absent", Policy::followedToRegularFile, 4, std::nullopt, Reason::missing},
    {"four/below", Policy::refused, 4, std::nullopt, Reason::missing},
    {"folder", Policy::refused, 4, std::nullopt, Reason::notRegularFile},
    {"fifo", Policy::refused, 4, std::nullopt, Reason::notRegularFile},
    {"link-to-four", Policy::refused, 4, std::nullopt, Reason::symbolicLink},
    {"link-to-four", Policy::followedToRegularFile, 4, QByteArray("1234")},
    {"link-to-four", Policy::followedToRegularFile, 3, std::nullopt, Reason::tooLarge},
    {"link-to-fifo", Policy::followedToRegularFile, 4, std::nullopt, Reason::notRegularFile},
    {"link-to-device", Policy::followedToRegularFile, 4, std::nullopt, Reason::notRegularFile},
    {"link-to-device", Policy::refused, 4, std::nullopt, Reason::symbolicLink},
    {"dangling", Policy::followedToRegularFile, 4, std::nullopt, Reason::missing},
    {"dangling", Policy::refused, 4, std::nullopt, Reason::symbolicLink},
};

TEST_F(BoundedFileReadFixture, ReadsRegularFilesWithinTheLimitAndRefusesTheRest)
{
    for (const ReadCase& c : kCases) {
        SCOPED_TRACE(std::string(c.name) +
                     (c.policy == Policy::refused ? " refused" : " followed") + " limit " +
                     std::to_string(c.maxBytes));
        const auto read = readBoundedFile(m_folder.get(), c.name, c.maxBytes, c.policy);
        if (c.bytes) {
            ASSERT_TRUE(read.hasValue()) << int(read.error().reason);
            EXPECT_EQ(read.value(), *c.bytes);
        } else {
            ASSERT_FALSE(read.hasValue());
            EXPECT_EQ(read.error().reason, c.reason);
        }
    }
}

TEST_F(BoundedFileReadFixture, ReportsTheSizeSeenAndTheSystemError)
{
    const auto large = readBoundedFile(m_folder.get(), "five", 4, Policy::refused);
    ASSERT_FALSE(large.hasValue());
    EXPECT_EQ(large.error().size, 5);

    const auto link = readBoundedFile(m_folder.get(), "link-to-four", 4, Policy::refused);
    ASSERT_FALSE(link.hasValue());
    EXPECT_EQ(link.error().systemError, ELOOP);

    // A name with a NUL byte would be cut short by the system; it names nothing.
    const auto cut =
        readBoundedFile(m_folder.get(), QByteArray("four\0x", 6), 4, Policy::followedToRegularFile);
    ASSERT_FALSE(cut.hasValue());
    EXPECT_EQ(cut.error().reason, Reason::missing);

    const QByteArray absolute = QFile::encodeName(m_dir.filePath("four"));
    EXPECT_EQ(readBoundedFile(AT_FDCWD, absolute, 4, Policy::refused).value(), "1234");
}

} // namespace

// A read asked to stop ends as a failure with ECANCELED; one that may be stopped but is not
// reads the whole file, piece by piece.
TEST_F(BoundedFileReadFixture, AStopEndsTheRead)
{
    const QByteArray large(9 << 20, 'x');
    write("large", large);
    std::stop_source stop;
    const auto whole = readBoundedFile(m_folder.get(), "large", large.size(), Policy::refused,
                                       nullptr, stop.get_token());
    ASSERT_TRUE(whole.hasValue());
    EXPECT_EQ(whole.value(), large);
    stop.request_stop();
    const auto stopped = readBoundedFile(m_folder.get(), "large", large.size(), Policy::refused,
                                         nullptr, stop.get_token());
    ASSERT_FALSE(stopped.hasValue());
    EXPECT_EQ(stopped.error().reason, Reason::failed);
    EXPECT_EQ(stopped.error().systemError, ECANCELED);
}
