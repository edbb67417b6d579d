#pragma once

#include <QList>
#include <QString>

#include "model/SlideRole.h"

// What the card of a layout preset says. Fixed texts: a card never looks at the slide.
struct LayoutPresetCardContent
{
    SlideLayoutPreset preset = SlideLayoutPreset::cover;
    QString symbolName;
    QString title;
    QString structureLabel;
    QString description;
};

namespace LayoutPresetCards {

// "1 panel", "4 cells", "8 cells · 4 panels", "3 panels".
QString structureLabel(SlideLayoutPreset preset);
LayoutPresetCardContent content(SlideLayoutPreset preset);
// One card per preset, in declaration order.
QList<LayoutPresetCardContent> allCards();

} // namespace LayoutPresetCards

// An entry of the collage-preset picker: a preset id and the label shown for it.
struct CollagePresetOption
{
    QString id;
    QString label;
    bool operator==(const CollagePresetOption&) const = default;
};
