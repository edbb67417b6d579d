#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"

// The icon set an icon overlay draws from; emoji keep their own colours.
enum class IconOverlayProvider {
    sfSymbols,
    lucide,
    heroicons,
    phosphorIcons,
    emoji,
    materialSymbols
};

QString rawValue(IconOverlayProvider provider);
std::optional<IconOverlayProvider> iconOverlayProviderFromRawValue(QStringView raw);
QList<IconOverlayProvider> allIconOverlayProviders();

QString displayName(IconOverlayProvider provider);
// A symbol in the set's own naming form ("outline/arrow-right" for a style folder and a name).
QString defaultSymbolName(IconOverlayProvider provider);

template <>
struct JsonCodec<IconOverlayProvider>
    : EnumJsonCodec<IconOverlayProvider, iconOverlayProviderFromRawValue>
{
};
