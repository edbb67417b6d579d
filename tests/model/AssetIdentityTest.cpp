/*
 * Pins down how an asset id is put together: a SHA-256 digest in hex, a base name normalized from
 * the file name, and a library id joining the two. The expected strings are exact, because a
 * changed rule would give the same file a different id. The name rules are covered by a table that
 * mixes scripts, combining marks and surrogates, since the result is cut by what a reader sees as
 * characters and not by code units. The last test adds a set of taken ids and follows the numbered
 * suffixes.
 */
#include "model/AssetIdentity.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(AssetIdentity, Sha256HexIsLowerCaseAnd64Characters)
{
    // Empty input is valid and has its own well-known digest, not an empty string.
    EXPECT_EQ(AssetIdentity::sha256Hex(QByteArray()),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(AssetIdentity::sha256Hex(QByteArray("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    // A digest with leading-zero bytes keeps its zeros.
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE(hex.match(AssetIdentity::sha256Hex(QByteArray(i, char(i)))).hasMatch());
}

TEST(AssetIdentity, NormalizedBaseNameKeepsLettersMarksAndDigitsOfAnyScript)
{
    struct Case
    {
        const char* name;
        // An absent name and an empty one are separate inputs, but both end up as "image".
        std::optional<QString> filename;
        QString expected;
    };
    const QString sixtyLetters = QString(60, QLatin1Char('a'));
    // Each cluster takes two code units, so the string is 100 units long. A cut after 48 clusters
    // leaves 96 units, where a cut by units would leave only 24 letters.
    const QString composedAccents = QStringLiteral("e\u0301").repeated(50); // e + combining acute
    // Hyphens are trimmed before the cut, not after it: 47 letters and " cd" become 47 letters and
    // "-cd", and the first 48 characters end in the hyphen.
    const Case cases[] = {
        {"spaces and brackets", QStringLiteral("Summer Photo (1).JPG"), "summer-photo-1"},
        {"absent", std::nullopt, "image"},
        {"empty", QStringLiteral(""), "image"},
        {"only punctuation", QStringLiteral("---.png"), "image"},
        {"only blanks", QStringLiteral("   "), "image"},
        {"folders dropped, accents kept", QStringLiteral("/tmp/folder.name/Été à Nice.heic"),
         QString::fromUtf8("été-à-nice")},
        {"trailing slash", QStringLiteral("/photos/Beach Day/"), "beach-day"},
        {"only the last extension goes", QStringLiteral("archive.tar.gz"), "archive-tar"},
        {"hidden file keeps its name", QStringLiteral(".png"), "png"},
        {"combining mark stays on its letter", QString::fromUtf8("Cafe\u0301 Noir.jpg"),
         QString::fromUtf8("cafe\u0301-noir")},
        {"emoji becomes a hyphen", QString::fromUtf8("🎉 Party 🎉.gif"), "party"},
        {"letter outside the BMP stays whole", QString::fromUtf8("𠀀𠀁 map.png"),
         QString::fromUtf8("𠀀𠀁-map")},
        {"digits of other scripts", QString::fromUtf8("Фото ٣.png"), QString::fromUtf8("фото-٣")},
        {"full lower-case mapping", QString::fromUtf8("İSTANBUL.png"),
         QString::fromUtf8("i\u0307stanbul")},
        {"lone surrogate is no letter", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"),
         "a-b"},
        {"60 letters cut to 48", sixtyLetters + QStringLiteral(".png"), sixtyLetters.left(48)},
        {"cut counts grapheme clusters", composedAccents, composedAccents.left(96)},
        {"cut may end in a hyphen", QString(47, QLatin1Char('b')) + QStringLiteral(" cd"),
         QString(47, QLatin1Char('b')) + QLatin1Char('-')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AssetIdentity::normalizedBaseName(c.filename), c.expected);
    }
}

TEST(AssetIdentity, LibraryAssetIdAvoidsExistingIds)
{
    // Sixteen characters, of which the id takes the first twelve: 3fa9c2d1e0b4.
    const QString hash = QStringLiteral("3fa9c2d1e0b4aa77");
    EXPECT_EQ(AssetIdentity::libraryAssetID(QStringLiteral("Summer Photo (1).JPG"), hash, {}),
              QStringLiteral("asset-summer-photo-1-3fa9c2d1e0b4"));

    struct Case
    {
        QSet<QString> existing;
        QString expected;
    };
    // The plain id is tried first, then suffixes from -2 upwards until one is free. A taken -2
    // does not matter while the plain id is free, and -2-2 is just another id that blocks no
    // candidate.
    const Case cases[] = {
        {{"asset-image-3fa9c2d1e0b4", "asset-image-3fa9c2d1e0b4-2"}, "asset-image-3fa9c2d1e0b4-3"},
        {{"asset-image-3fa9c2d1e0b4-2"}, "asset-image-3fa9c2d1e0b4"},
        {{"ASSET-IMAGE-3FA9C2D1E0B4"}, "asset-image-3fa9c2d1e0b4"}, // membership is case-sensitive
        {{"asset-image-3fa9c2d1e0b4", "asset-image-3fa9c2d1e0b4-2", "asset-image-3fa9c2d1e0b4-3",
          "asset-image-3fa9c2d1e0b4-2-2"},
         "asset-image-3fa9c2d1e0b4-4"},
    };
    // With no file name the base is "image", which gives the asset-image- prefix in the table.
    for (const Case& c : cases)
        EXPECT_EQ(AssetIdentity::libraryAssetID(std::nullopt, hash, c.existing), c.expected);

    // A hash shorter than twelve characters is used whole, without padding.
    EXPECT_EQ(AssetIdentity::libraryAssetID(QStringLiteral("a.png"), QStringLiteral("3fa9"), {}),
              QStringLiteral("asset-a-3fa9"));
    // An empty hash still leaves the joining hyphen at the end.
    EXPECT_EQ(AssetIdentity::libraryAssetID(QStringLiteral("a.png"), QString(), {}),
              QStringLiteral("asset-a-"));
}
