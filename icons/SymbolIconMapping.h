#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

#include "icons/IconVectorDefinition.h"
#include "model/IconOverlayProvider.h"

// The other platform's symbol names, as stored in "sf-symbols" icons and used by the interface,
// drawn with icons of the sets we ship. Outline symbols map to Lucide, ".fill" symbols to
// Phosphor's fill weight. A name without an entry draws the question-mark fallback.
struct SymbolIcon
{
    IconOverlayProvider provider = IconOverlayProvider::lucide;
    QString name;

    bool operator==(const SymbolIcon&) const = default;
};

namespace SymbolIconMapping {

inline const QString fallbackSymbolName = QStringLiteral("questionmark.circle.fill");

// Every mapped symbol name with its icon, in table order.
const QList<std::pair<QString, SymbolIcon>>& entries();

// The icon of exactly that symbol name (case-sensitive, untrimmed), or nothing.
std::optional<SymbolIcon> icon(QStringView symbolName);

// The definition to draw for a symbol name (trimmed): its own icon, else the fallback's.
// Nothing only when even the fallback icon is missing from its set.
std::optional<IconVectorDefinition> resolvedDefinition(QStringView symbolName);

// The symbol in one colour, like a template image tinted with the colour: the icon's coverage
// with the colour's alpha applied once, fitted and centred in the size (rounded up to whole
// pixels, at least 1 × 1).
std::optional<QImage> renderedImage(QStringView symbolName, const QColor& color, QSizeF size);

// Expands the icon sets the symbols are drawn from, once; any thread may call it, and a first
// drawing meanwhile waits for the expansion under way instead of starting its own.
void loadIconSets();

} // namespace SymbolIconMapping
