#include "model/StableHash.h"

#include <gtest/gtest.h>

TEST(StableHash, MatchesPublishedFnv1aVectors)
{
    EXPECT_EQ(StableHash::stableHash(QString()), QStringLiteral("cbf29ce484222325"));
    EXPECT_EQ(StableHash::stableHash(QStringLiteral("a")), QStringLiteral("af63dc4c8601ec8c"));
    EXPECT_EQ(StableHash::stableHash(QStringLiteral("foobar")), QStringLiteral("85944171f73967e8"));
    // No leading zeros, lower case.
    EXPECT_EQ(StableHash::hex(0x0abcULL), QStringLiteral("abc"));
    // UTF-8 bytes, not UTF-16 units.
    EXPECT_EQ(StableHash::stableHash(QStringLiteral("é")),
              StableHash::stableHash(QByteArrayView("\xc3\xa9", 2)));
}
