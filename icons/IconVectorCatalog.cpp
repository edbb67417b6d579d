#include "icons/IconVectorCatalog.h"

#include "icons/IconVectorResources.h"
#include "icons/IconVectorTable.h"

namespace {

const IconVectorTableSet& embeddedTables()
{
    using namespace IconVectorResources;
    static const IconVectorTableSet tables({
        {IconOverlayProvider::lucide,
         QByteArrayView(lucideNodesBase64, qsizetype(lucideNodesBase64Length)),
         qsizetype(IconVectorCatalog::lucideNodeResourceBytes), 24},
        {IconOverlayProvider::heroicons,
         QByteArrayView(heroiconsNodesBase64, qsizetype(heroiconsNodesBase64Length)),
         qsizetype(IconVectorCatalog::heroiconsNodeResourceBytes), 24},
        {IconOverlayProvider::phosphorIcons,
         QByteArrayView(phosphorNodesBase64, qsizetype(phosphorNodesBase64Length)),
         qsizetype(IconVectorCatalog::phosphorNodeResourceBytes), 256},
        // Declared, never shipped: its table is created empty without loading.
        {IconOverlayProvider::materialSymbols, {}, 0, 24},
    });
    return tables;
}

} // namespace

namespace IconVectorCatalog {

QStringList iconNames(IconOverlayProvider provider)
{
    const IconVectorTable* table = embeddedTables().table(provider);
    return table ? table->sortedNames : QStringList();
}

QList<IconVectorDefinition> definitions(IconOverlayProvider provider)
{
    const IconVectorTable* table = embeddedTables().table(provider);
    if (!table)
        return {};
    QList<IconVectorDefinition> result;
    result.reserve(table->sortedNames.size());
    for (const QString& name : table->sortedNames)
        result.append(table->definitionsByName.value(name));
    return result;
}

std::optional<IconVectorDefinition> definition(IconOverlayProvider provider, QStringView name)
{
    const IconVectorTable* table = embeddedTables().table(provider);
    if (!table)
        return std::nullopt;
    const auto found = table->definitionsByName.constFind(name.toString());
    if (found == table->definitionsByName.constEnd())
        return std::nullopt;
    return found.value();
}

QString licenseText(IconOverlayProvider provider)
{
    using namespace IconVectorResources;
    switch (provider) {
    case IconOverlayProvider::lucide:
        return QString::fromUtf8(lucideLicense, qsizetype(lucideLicenseLength));
    case IconOverlayProvider::heroicons:
        return QString::fromUtf8(heroiconsLicense, qsizetype(heroiconsLicenseLength));
    case IconOverlayProvider::phosphorIcons:
        return QString::fromUtf8(phosphorLicense, qsizetype(phosphorLicenseLength));
    case IconOverlayProvider::sfSymbols:
    case IconOverlayProvider::emoji:
    case IconOverlayProvider::materialSymbols:
        break;
    }
    return {};
}

} // namespace IconVectorCatalog
