#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <mutex>
#include <optional>

#include "icons/IconVectorDefinition.h"
#include "model/IconOverlayProvider.h"

// The definitions of one vector set, keyed by icon name, with the names sorted once.
struct IconVectorTable
{
    QHash<QString, IconVectorDefinition> definitionsByName;
    QStringList sortedNames; // ascending, plain comparison of UTF-16 code units

    // The set's JSON document: one member per icon, whose value is a list of nodes, each a
    // list of the tag and an object of string attributes (further elements ignored). Any other
    // shape gives an empty table. Every definition gets the provider and the square view box
    // (0, 0, viewBoxSide, viewBoxSide).
    static IconVectorTable decoded(const QByteArray& json, IconOverlayProvider provider,
                                   double viewBoxSide);
};

// Where one provider's table comes from: the embedded Base64 text and the declared size of the
// inflated JSON. A provider without a source has an empty table.
struct IconVectorTableSource
{
    IconOverlayProvider provider = IconOverlayProvider::lucide;
    QByteArrayView deflatedBase64;
    qsizetype nodeResourceBytes = 0;
    double viewBoxSide = 24;
};

// Tables for a fixed list of sources, each loaded once, on first use, thread-safely (concurrent
// first callers wait for the one load). A resource that fails to load leaves only its own table
// empty, for good: loading is not retried. The catalog keeps one set of the embedded resources;
// tests build their own from altered resources.
class IconVectorTableSet
{
public:
    explicit IconVectorTableSet(QList<IconVectorTableSource> sources);
    IconVectorTableSet(const IconVectorTableSet&) = delete;
    IconVectorTableSet& operator=(const IconVectorTableSet&) = delete;
    ~IconVectorTableSet();

    // Nothing for a provider without a source, without touching any table.
    const IconVectorTable* table(IconOverlayProvider provider) const;

private:
    struct Slot
    {
        IconVectorTableSource source;
        std::once_flag loaded;
        IconVectorTable table;
    };
    QList<std::shared_ptr<Slot>> m_slots;
};
