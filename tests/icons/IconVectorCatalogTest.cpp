#include "icons/IconVectorCatalog.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "icons/IconVectorEmbeddedData.h"
#include "icons/IconVectorResources.h"
#include "icons/IconVectorTable.h"

namespace {

// A raw DEFLATE stream of one stored block: enough to wrap any small JSON document.
QByteArray storedDeflate(const QByteArray& data)
{
    QByteArray stream;
    stream.append(char(0x01)); // final block, stored
    const quint16 length = quint16(data.size());
    stream.append(char(length & 0xFF)).append(char(length >> 8));
    stream.append(char(~length & 0xFF)).append(char((~length >> 8) & 0xFF));
    return stream + data;
}

QByteArray lucideBase64()
{
    return QByteArray(IconVectorResources::lucideNodesBase64,
                      qsizetype(IconVectorResources::lucideNodesBase64Length));
}

QByteArray heroiconsBase64()
{
    return QByteArray(IconVectorResources::heroiconsNodesBase64,
                      qsizetype(IconVectorResources::heroiconsNodesBase64Length));
}

QStringList prefixesOf(const QStringList& names)
{
    QStringList prefixes;
    for (const QString& name : names) {
        const QString prefix = name.section(u'/', 0, 0);
        if (prefixes.isEmpty() || prefixes.last() != prefix)
            prefixes.append(prefix);
    }
    return prefixes;
}

} // namespace

TEST(IconVectorCatalog, NamesPerProviderAreCompleteSortedAndGrouped)
{
    const QStringList lucide = IconVectorCatalog::iconNames(IconOverlayProvider::lucide);
    EXPECT_EQ(lucide.size(), IconVectorCatalog::lucideIconCount);
    EXPECT_TRUE(std::is_sorted(lucide.begin(), lucide.end()));
    EXPECT_TRUE(lucide.contains(u"arrow-right"));
    EXPECT_FALSE(lucide.first().contains(u'/'));

    const QStringList heroicons = IconVectorCatalog::iconNames(IconOverlayProvider::heroicons);
    EXPECT_EQ(heroicons.size(), 648);
    EXPECT_TRUE(std::is_sorted(heroicons.begin(), heroicons.end()));
    EXPECT_EQ(prefixesOf(heroicons), (QStringList{"outline", "solid"}));
    EXPECT_EQ(heroicons.count(u"outline/arrow-right") + heroicons.count(u"solid/arrow-right"), 2);

    const QStringList phosphor = IconVectorCatalog::iconNames(IconOverlayProvider::phosphorIcons);
    EXPECT_EQ(phosphor.size(), 9072);
    EXPECT_EQ(prefixesOf(phosphor),
              (QStringList{"bold", "duotone", "fill", "light", "regular", "thin"}));
    // The weight is the folder; the file name's weight suffix is gone.
    EXPECT_TRUE(phosphor.contains(u"bold/acorn"));
    EXPECT_FALSE(phosphor.contains(u"bold/acorn-bold"));

    for (IconOverlayProvider provider : {IconOverlayProvider::sfSymbols, IconOverlayProvider::emoji,
                                         IconOverlayProvider::materialSymbols}) {
        EXPECT_TRUE(IconVectorCatalog::iconNames(provider).isEmpty());
        EXPECT_TRUE(IconVectorCatalog::definitions(provider).isEmpty());
        EXPECT_FALSE(IconVectorCatalog::definition(provider, u"arrow-right"));
    }
}

TEST(IconVectorCatalog, DefinitionsFollowTheNamesAndCarryTheSetsViewBox)
{
    const QList<IconVectorDefinition> all =
        IconVectorCatalog::definitions(IconOverlayProvider::heroicons);
    const QStringList names = IconVectorCatalog::iconNames(IconOverlayProvider::heroicons);
    ASSERT_EQ(all.size(), names.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i].name, names[i]);

    EXPECT_FALSE(IconVectorCatalog::definition(IconOverlayProvider::heroicons, u"arrow-right"));
    EXPECT_FALSE(IconVectorCatalog::definition(IconOverlayProvider::lucide, u"Arrow-Right"));
    EXPECT_FALSE(IconVectorCatalog::definition(IconOverlayProvider::lucide, u" arrow-right"));

    const auto outline =
        IconVectorCatalog::definition(IconOverlayProvider::heroicons, u"outline/arrow-right");
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->viewBoxWidth, 24);
    EXPECT_EQ(outline->viewBoxSize(), 24);
    // The root element's painting attributes were copied onto the path.
    ASSERT_EQ(outline->nodes.size(), 1);
    EXPECT_EQ(outline->nodes[0].tag, u"path");
    EXPECT_EQ(outline->nodes[0].attributes.value("fill"), u"none");
    EXPECT_EQ(outline->nodes[0].attributes.value("stroke-width"), u"1.5");
    EXPECT_FALSE(outline->nodes[0].attributes.contains("viewBox"));

    const auto regular =
        IconVectorCatalog::definition(IconOverlayProvider::phosphorIcons, u"regular/arrow-right");
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->viewBoxSize(), 256);
    const auto duotone =
        IconVectorCatalog::definition(IconOverlayProvider::phosphorIcons, u"duotone/acorn");
    ASSERT_TRUE(duotone);
    ASSERT_EQ(duotone->nodes.size(), 2);
    EXPECT_EQ(duotone->nodes[0].attributes.value("opacity"), u"0.2");
    EXPECT_EQ(duotone->nodes[0].attributes.value("fill"), u"currentColor");

    const auto lucide = IconVectorCatalog::definition(IconOverlayProvider::lucide, u"arrow-right");
    ASSERT_TRUE(lucide);
    EXPECT_EQ(lucide->viewBoxSize(), 24);
    EXPECT_EQ(lucide->provider, IconOverlayProvider::lucide);
}

TEST(IconVectorCatalog, DefinitionsCompareEveryField)
{
    const IconVectorDefinition base{IconOverlayProvider::lucide,    "x", 0, 0, 24, 24,
                                    {{"path", {{"d", "M0 0L1 1"}}}}};
    const auto changed = [&](auto change) {
        IconVectorDefinition copy = base;
        change(copy);
        return copy;
    };
    EXPECT_EQ(base, changed([](IconVectorDefinition&) {}));
    EXPECT_NE(base, changed([](auto& d) { d.provider = IconOverlayProvider::heroicons; }));
    EXPECT_NE(base, changed([](auto& d) { d.name = "y"; }));
    EXPECT_NE(base, changed([](auto& d) { d.viewBoxMinY = 1; }));
    EXPECT_NE(base, changed([](auto& d) { d.viewBoxHeight = 25; }));
    EXPECT_NE(base, changed([](auto& d) { d.nodes[0].tag = "line"; }));
    EXPECT_NE(base, changed([](auto& d) { d.nodes[0].attributes.insert("fill", "none"); }));
}

TEST(IconVectorCatalog, LicenceTextsAreEmbedded)
{
    EXPECT_EQ(IconVectorCatalog::licenseText(IconOverlayProvider::lucide).toUtf8().size(),
              IconVectorCatalog::lucideLicenseResourceBytes);
    EXPECT_EQ(IconVectorCatalog::licenseText(IconOverlayProvider::heroicons).toUtf8().size(),
              IconVectorCatalog::heroiconsLicenseResourceBytes);
    EXPECT_EQ(IconVectorCatalog::licenseText(IconOverlayProvider::phosphorIcons).toUtf8().size(),
              IconVectorCatalog::phosphorLicenseResourceBytes);
    EXPECT_TRUE(IconVectorCatalog::licenseText(IconOverlayProvider::materialSymbols).isEmpty());
}

TEST(IconVectorEmbeddedData, InflatesOnlyToExactlyTheDeclaredSize)
{
    const QByteArray json = R"({"a":[["path",{"d":"M0 0"}]]})";
    const QByteArray base64 = storedDeflate(json).toBase64();
    QByteArray wrapped;
    for (qsizetype i = 0; i < base64.size(); i += 8)
        wrapped += base64.mid(i, 8) + "\r\n";

    EXPECT_EQ(IconVectorEmbeddedData::inflatedData(wrapped, json.size()), json);
    EXPECT_FALSE(IconVectorEmbeddedData::inflatedData(wrapped, json.size() + 1));
    EXPECT_FALSE(IconVectorEmbeddedData::inflatedData(wrapped, json.size() - 1));
    EXPECT_FALSE(IconVectorEmbeddedData::inflatedData("A===", 1));
    EXPECT_FALSE(IconVectorEmbeddedData::inflatedData(QByteArray("not deflate").toBase64(), 4));
}

TEST(IconVectorTable, AnyShapeErrorEmptiesTheWholeTable)
{
    struct Case
    {
        const char* name;
        const char* json;
        qsizetype icons;
    };
    const Case cases[] = {
        {"valid, extra node elements ignored", R"({"b":[["path",{"d":"M0 0"},"extra"]],"a":[]})",
         2},
        {"not an object", R"([["path",{}]])", 0},
        {"icon not a list", R"({"a":{"d":"x"},"b":[]})", 0},
        {"node with one element", R"({"a":[["path"]],"b":[]})", 0},
        {"tag not a string", R"({"a":[[1,{}]],"b":[]})", 0},
        {"attribute not a string", R"({"a":[["circle",{"r":2}]],"b":[]})", 0},
        {"broken JSON", R"({"a":[["path",{}]])", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IconVectorTable table =
            IconVectorTable::decoded(c.json, IconOverlayProvider::phosphorIcons, 256);
        EXPECT_EQ(table.definitionsByName.size(), c.icons);
        EXPECT_EQ(table.sortedNames.size(), c.icons);
    }
    const IconVectorTable table = IconVectorTable::decoded(
        R"({"b":[["path",{"d":"M0 0"}]],"a":[]})", IconOverlayProvider::phosphorIcons, 256);
    EXPECT_EQ(table.sortedNames, (QStringList{"a", "b"}));
    EXPECT_EQ(
        table.definitionsByName.value("b"),
        (IconVectorDefinition{
            IconOverlayProvider::phosphorIcons, "b", 0, 0, 256, 256, {{"path", {{"d", "M0 0"}}}}}));
}

TEST(IconVectorTableSet, ABrokenResourceEmptiesOnlyItsOwnProvider)
{
    // Zero bytes where the first block header is: a stored block whose length check fails.
    QByteArray corrupted = lucideBase64();
    corrupted.replace(0, 64, QByteArray(64, 'A'));
    const QByteArray truncated = lucideBase64().left(lucideBase64().size() / 2);
    // A valid document with trailing blanks: cut at the declared size it would still parse.
    const QByteArray padded = R"({"a":[]})";
    const QByteArray paddedBase64 = storedDeflate(padded + "   ").toBase64();

    struct Case
    {
        const char* name;
        QByteArray base64;
        qsizetype declaredBytes;
    };
    const Case cases[] = {
        {"corrupted stream", corrupted, qsizetype(IconVectorCatalog::lucideNodeResourceBytes)},
        {"truncated stream", truncated, qsizetype(IconVectorCatalog::lucideNodeResourceBytes)},
        {"one byte short of the declared size", lucideBase64(),
         qsizetype(IconVectorCatalog::lucideNodeResourceBytes) + 1},
        {"longer than the declared size", lucideBase64(),
         qsizetype(IconVectorCatalog::lucideNodeResourceBytes) - 1},
        {"longer, with a valid prefix", paddedBase64, padded.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray heroicons = heroiconsBase64();
        const IconVectorTableSet tables({
            {IconOverlayProvider::lucide, c.base64, c.declaredBytes, 24},
            {IconOverlayProvider::heroicons, heroicons,
             qsizetype(IconVectorCatalog::heroiconsNodeResourceBytes), 24},
        });
        ASSERT_TRUE(tables.table(IconOverlayProvider::lucide));
        EXPECT_TRUE(tables.table(IconOverlayProvider::lucide)->sortedNames.isEmpty());
        EXPECT_EQ(tables.table(IconOverlayProvider::heroicons)->sortedNames.size(), 648);
        EXPECT_FALSE(tables.table(IconOverlayProvider::phosphorIcons));
    }
}

TEST(IconVectorTableSet, ConcurrentFirstCallersShareOneLoad)
{
    const QByteArray base64 = heroiconsBase64();
    const IconVectorTableSet tables(
        {{IconOverlayProvider::heroicons, base64,
          qsizetype(IconVectorCatalog::heroiconsNodeResourceBytes), 24}});
    std::vector<const IconVectorTable*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = tables.table(IconOverlayProvider::heroicons); });
    for (std::thread& thread : threads)
        thread.join();
    for (const IconVectorTable* table : seen) {
        EXPECT_EQ(table, seen.front());
        EXPECT_EQ(table->definitionsByName.size(), 648);
    }
}
