/*
 * Checks that arbitrary file names turn into single path components, that new paths under a folder
 * avoid those already taken, and that a strict test accepts only clean paths below Assets. The
 * parts build on each other: a generated path uses the cleaned name and must itself pass the
 * strict test.
 */
#include "model/ManagedPath.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

bool isUppercaseUuid(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

TEST(ManagedPath, SanitizedFilenameGivesOneSafeComponent)
{
    // Outer spaces are trimmed, then the slash and colon each become a hyphen.
    EXPECT_EQ(ManagedPath::sanitizedFilename(u" a/b:c "), u"a-b-c");
    EXPECT_EQ(ManagedPath::sanitizedFilename(u"photo.jpg"), u"photo.jpg");
    // The explicit length of 6 carries the embedded zero byte into the string. Zero, tab and 0x7f
    // each become a hyphen.
    EXPECT_EQ(ManagedPath::sanitizedFilename(QString::fromUtf8("a\0b\tc\x7f", 6)), u"a-b-c-");
    EXPECT_EQ(ManagedPath::sanitizedFilename(u"../x"), u"..-x");
    // Trimming leaves these names empty or as a dot entry, so a fresh UUID replaces them. The
    // newline is trimmed away, not turned into a hyphen.
    for (const char16_t* unsafe : {u"   ", u"", u".", u"..", u" .. ", u"\n"}) {
        SCOPED_TRACE(QString::fromUtf16(unsafe).toStdString());
        EXPECT_TRUE(isUppercaseUuid(ManagedPath::sanitizedFilename(unsafe)));
    }
}

TEST(ManagedPath, SanitizedFilenameShortensLongNamesAndKeepsTheExtension)
{
    // Each é takes two bytes in UTF-8, so the name is 604 bytes. The limit counts bytes, and the
    // cut must fall between characters and before ".png".
    const QString name = QString(300, u'é') + QStringLiteral(".png");
    const QString safe = ManagedPath::sanitizedFilename(name);
    EXPECT_LE(safe.toUtf8().size(), 200);
    EXPECT_TRUE(safe.endsWith(u"é.png"));
}

TEST(ManagedPath, UniqueManagedPathCountsUpPastTakenNames)
{
    EXPECT_EQ(ManagedPath::uniqueManagedPath(u"scan", u"Assets/originals", {}),
              u"Assets/originals/scan");
    // The first name is tried without a number and counting starts at 2, so with photo.jpg and
    // photo-2.jpg taken the result is photo-3.jpg.
    EXPECT_EQ(ManagedPath::uniqueManagedPath(u"photo.jpg", u"Assets/originals",
                                             {QStringLiteral("Assets/originals/photo.jpg"),
                                              QStringLiteral("Assets/originals/photo-2.jpg")}),
              u"Assets/originals/photo-3.jpg");
    EXPECT_EQ(ManagedPath::uniqueManagedPath(u"a:b.gif", u"Assets/giphy", {}),
              u"Assets/giphy/a-b.gif");
    // A taken folder is taken as a file name too.
    EXPECT_EQ(ManagedPath::uniqueManagedPath(u"shots", u"Assets/originals",
                                             {QStringLiteral("Assets/originals/shots/1.png")}),
              u"Assets/originals/shots-2");
    // Leading and trailing dots start no extension.
    EXPECT_EQ(ManagedPath::uniqueManagedPath(u".hidden", u"Assets/originals",
                                             {QStringLiteral("Assets/originals/.hidden")}),
              u"Assets/originals/.hidden-2");
}

TEST(ManagedPath, UniqueManagedPathIsAlwaysCanonical)
{
    for (const char16_t* name : {u"..", u"/", u"a/../../b", u"\u0001", u"x.", u"."}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        EXPECT_TRUE(ManagedPath::isCanonical(
            ManagedPath::uniqueManagedPath(name, u"Assets/originals", {})));
    }
}

TEST(ManagedPath, IsCanonicalAcceptsOnlyCleanPathsInsideAssets)
{
    struct Case
    {
        const char16_t* path;
        bool canonical;
    };
    const Case cases[] = {
        {u"Assets/originals/a.png", true},
        {u"Assets/a.png", true},
        {u"Assets", false},
        {u"Assets/", false},
        {u"assets/a.png", false},
        {u"/Assets/a.png", false},
        {u"Assets//a.png", false},
        {u"Assets/./a.png", false},
        {u"Assets/../project.json", false},
        {u"Assets/originals/..", false},
        {u"RenderCache/a.png", false},
        {u"Assets/a\n.png", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf16(c.path, std::char_traits<char16_t>::length(c.path));
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(ManagedPath::isCanonical(path), c.canonical);
    }
    // The zero character is tested apart from the table because the length count in the loop would
    // stop at it.
    EXPECT_FALSE(
        ManagedPath::isCanonical(QStringLiteral("Assets/a") + QChar(0) + QStringLiteral(".png")));
    EXPECT_FALSE(ManagedPath::isCanonical(QStringLiteral("Assets/") + QString(256, u'a')));
}
