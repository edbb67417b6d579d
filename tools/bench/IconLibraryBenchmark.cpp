// The icon library's search beside a bare case-insensitive containment test over the same
// items' joined texts, building every catalog list beside inflating the embedded icon sets, and
// shaping the emoji table with the colour font beside reading its character map.

#include <QGuiApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include "icons/EmojiFontCoverage.h"
#include "icons/EmojiLibraryCatalog.h"
#include "icons/IconLibraryCatalog.h"
#include "icons/IconVectorCatalog.h"
#include "icons/IconVectorEmbeddedData.h"
#include "icons/IconVectorResources.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr auto kPhosphor = IconOverlayProvider::phosphorIcons;

const QStringList& phosphorTexts()
{
    static const QStringList texts = [] {
        QStringList result;
        for (const IconLibraryItem& item : IconLibraryCatalog::items(kPhosphor))
            result.append(item.searchText());
        return result;
    }();
    return texts;
}

void filterCatalog(benchmark::State& state, const QString& query)
{
    IconLibraryCatalog::items(kPhosphor); // built outside the timing
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<IconLibraryItem> items =
            IconLibraryCatalog::items(query, kPhosphor, IconLibraryScope::all, {}, {});
        found = items.size();
        benchmark::DoNotOptimize(items.constData());
    }
    state.counters["matches"] = double(found);
}

void containmentReference(benchmark::State& state, const QString& query)
{
    const QStringList& texts = phosphorTexts();
    qsizetype found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString& text : texts)
            found += text.contains(query, Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = double(found);
}

void BM_FilterPhosphorOneLetter(benchmark::State& state)
{
    filterCatalog(state, QStringLiteral("a"));
}
void BM_ReferenceContainsOneLetter(benchmark::State& state)
{
    containmentReference(state, QStringLiteral("a"));
}
void BM_FilterPhosphorThreeWords(benchmark::State& state)
{
    filterCatalog(state, QStringLiteral("bold arrow right"));
}
void BM_ReferenceContainsThreeWords(benchmark::State& state)
{
    containmentReference(state, QStringLiteral("bold arrow right"));
}

// Every offered list built afresh: the name rules over every symbol and vector icon name, the
// emoji table parsed, search texts and indexes prepared. The vector sets' names are loaded once
// before timing; that load belongs to the icon sets, not to the catalog.
void BM_BuildAllCatalogLists(benchmark::State& state)
{
    for (IconOverlayProvider provider : IconLibraryCatalog::availableProviders())
        IconVectorCatalog::iconNames(provider);
    for (auto _ : state)
        benchmark::DoNotOptimize(IconLibraryCatalog::buildAllListsUncached());
}

// The reference: Base64 decoding and inflating the three embedded icon sets.
void BM_ReferenceInflateIconSets(benchmark::State& state)
{
    const struct
    {
        const char* base64;
        std::size_t length;
        qint64 bytes;
    } sets[] = {
        {IconVectorResources::lucideNodesBase64, IconVectorResources::lucideNodesBase64Length,
         IconVectorCatalog::lucideNodeResourceBytes},
        {IconVectorResources::heroiconsNodesBase64, IconVectorResources::heroiconsNodesBase64Length,
         IconVectorCatalog::heroiconsNodeResourceBytes},
        {IconVectorResources::phosphorNodesBase64, IconVectorResources::phosphorNodesBase64Length,
         IconVectorCatalog::phosphorNodeResourceBytes},
    };
    for (auto _ : state)
        for (const auto& set : sets)
            benchmark::DoNotOptimize(IconVectorEmbeddedData::inflatedData(
                QByteArrayView(set.base64, qsizetype(set.length)), qsizetype(set.bytes)));
}

// Which emoji the colour font draws whole: the font opened and every sequence of the table
// shaped (the worker's whole job), beside asking the character map for each code point alone.
void BM_OfferedEmojiByShaping(benchmark::State& state)
{
    EmojiLibraryCatalog::parsedEntries();
    qsizetype offered = 0;
    for (auto _ : state) {
        const QList<EmojiLibraryEntry> entries = EmojiLibraryCatalog::drawableEntries();
        offered = entries.size();
        benchmark::DoNotOptimize(entries.constData());
    }
    state.counters["offered"] = double(offered);
}

void BM_ReferenceOfferedEmojiByCharacterMap(benchmark::State& state)
{
    EmojiLibraryCatalog::parsedEntries();
    qsizetype offered = 0;
    for (auto _ : state) {
        const auto covers = EmojiFontCoverage::installedFontCoverage();
        const QList<EmojiLibraryEntry> entries =
            covers
                ? EmojiFontCoverage::drawableEntries(EmojiLibraryCatalog::parsedEntries(), *covers)
                : EmojiLibraryCatalog::parsedEntries();
        offered = entries.size();
        benchmark::DoNotOptimize(entries.constData());
    }
    state.counters["offered"] = double(offered);
}

} // namespace

BENCHMARK(BM_FilterPhosphorOneLetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceContainsOneLetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterPhosphorThreeWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceContainsThreeWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAllCatalogLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceInflateIconSets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfferedEmojiByShaping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceOfferedEmojiByCharacterMap)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
