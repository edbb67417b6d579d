#include "model/BoundedFileRead.h"

#include <QTemporaryFile>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct ReadCase
{
    const char* name;
    qint64 fileBytes;
    qint64 readLimit;
    qint64 sizeHint; // what fstat saw; the file may have changed since
    qint64 expectedBytes;
};

// Sizes around the reserved buffer and the 64 KiB step of the reads past it.
const ReadCase kCases[] = {
    {"as hinted", 300'000, 1'000'000, 300'000, 300'000},
    {"grown since the hint", 300'000, 1'000'000, 1'000, 300'000},
    {"shrunk since the hint", 1'000, 1'000'000, 300'000, 1'000},
    {"no hint", 200'000, 1'000'000, 0, 200'000},
    {"cut at the limit", 300'000, 100'001, 300'000, 100'001},
    {"empty", 0, 1'000, 0, 0},
};

TEST(BoundedFileRead, ReadsEveryByteUpToTheLimitWhateverTheHint)
{
    for (const ReadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        QByteArray bytes(c.fileBytes, Qt::Uninitialized);
        for (qint64 i = 0; i < c.fileBytes; ++i)
            bytes[i] = char(i * 7 + i / 251);
        ASSERT_EQ(file.write(bytes), c.fileBytes);
        file.flush();
        const int descriptor = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
        ASSERT_GE(descriptor, 0);
        const auto read = readAtMost(descriptor, c.readLimit, c.sizeHint);
        ::close(descriptor);
        ASSERT_TRUE(read.hasValue());
        EXPECT_EQ(read.value(), bytes.left(c.expectedBytes));
    }
}

} // namespace
