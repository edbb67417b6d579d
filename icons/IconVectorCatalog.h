#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "icons/IconVectorDefinition.h"
#include "icons/IconVectorSources.h"
#include "model/IconOverlayProvider.h"

// The built-in vector icon sets, expanded from their embedded resources the first time a set is
// asked for. SF Symbols and emoji are not vector sets: every query for them answers empty
// without loading anything; the Material Symbols table is always empty.
namespace IconVectorCatalog {

inline const QString lucideSourceVersion = QString::fromLatin1(IconVectorSources::lucideVersion);
inline constexpr qint64 lucideIconCount = IconVectorSources::lucideIconCount;
inline constexpr qint64 lucideNodeResourceBytes = IconVectorSources::lucideNodeBytes;
inline constexpr qint64 lucideLicenseResourceBytes = IconVectorSources::lucideLicenseBytes;

inline const QString heroiconsSourceVersion =
    QString::fromLatin1(IconVectorSources::heroiconsVersion);
inline constexpr qint64 heroiconsIconCount = IconVectorSources::heroiconsIconCount;
inline constexpr qint64 heroiconsNodeResourceBytes = IconVectorSources::heroiconsNodeBytes;
inline constexpr qint64 heroiconsLicenseResourceBytes = IconVectorSources::heroiconsLicenseBytes;

inline const QString phosphorSourceVersion =
    QString::fromLatin1(IconVectorSources::phosphorVersion);
inline constexpr qint64 phosphorIconCount = IconVectorSources::phosphorIconCount;
inline constexpr qint64 phosphorNodeResourceBytes = IconVectorSources::phosphorNodeBytes;
inline constexpr qint64 phosphorLicenseResourceBytes = IconVectorSources::phosphorLicenseBytes;

inline const QString materialSymbolsSourceVersion =
    QString::fromLatin1(IconVectorSources::materialSymbolsVersion);
inline constexpr qint64 materialSymbolsIconCount = IconVectorSources::materialSymbolsIconCount;
inline constexpr qint64 materialSymbolsNodeResourceBytes =
    IconVectorSources::materialSymbolsNodeBytes;
inline constexpr qint64 materialSymbolsLicenseResourceBytes =
    IconVectorSources::materialSymbolsLicenseBytes;

// The provider's icon names in ascending order.
QStringList iconNames(IconOverlayProvider provider);
// The definitions in the order of iconNames.
QList<IconVectorDefinition> definitions(IconOverlayProvider provider);
// The definition stored under exactly that name (case-sensitive, untrimmed). Constant time
// once the set is loaded.
std::optional<IconVectorDefinition> definition(IconOverlayProvider provider, QStringView name);

// The licence text shipped with the set; empty for the providers without embedded data.
QString licenseText(IconOverlayProvider provider);

} // namespace IconVectorCatalog
