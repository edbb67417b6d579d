/*
 * Checks that icon providers survive the trip to their stored string and back, and pins the names
 * derived from a provider.
 */
#include "model/IconOverlayProvider.h"

#include <gtest/gtest.h>

TEST(IconOverlayProvider, RawValuesAreExactAndInOrder)
{
    const QList<IconOverlayProvider> all = allIconOverlayProviders();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all.first(), IconOverlayProvider::sfSymbols);
    EXPECT_EQ(all.last(), IconOverlayProvider::materialSymbols);
    for (IconOverlayProvider provider : all)
        EXPECT_EQ(iconOverlayProviderFromRawValue(rawValue(provider)), provider);

    EXPECT_EQ(rawValue(IconOverlayProvider::phosphorIcons), QStringLiteral("phosphor-icons"));
    // The lookup takes the exact string only: a shortened form or another letter case gives no
    // provider, and JSON decoding fails likewise instead of falling back to a default.
    EXPECT_FALSE(iconOverlayProviderFromRawValue(u"phosphor"));
    EXPECT_FALSE(iconOverlayProviderFromRawValue(u"Lucide"));
    EXPECT_FALSE(decodeJson<IconOverlayProvider>(QJsonValue(QStringLiteral("LUCIDE"))).hasValue());
}

TEST(IconOverlayProvider, NamesFollowEachSetsNamingForm)
{
    EXPECT_EQ(displayName(IconOverlayProvider::phosphorIcons), QStringLiteral("Phosphor Icons"));
    EXPECT_EQ(defaultSymbolName(IconOverlayProvider::heroicons),
              QStringLiteral("outline/arrow-right"));
    // For emoji the symbol name is the character itself, written here as its four UTF-8 bytes.
    EXPECT_EQ(defaultSymbolName(IconOverlayProvider::emoji), QString::fromUtf8("\xF0\x9F\x92\xA1"));
}
