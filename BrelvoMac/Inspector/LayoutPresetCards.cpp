/*
 * Builds the cards that describe the slide layout presets: a title, a symbol name, a description
 * and a short note on structure. allCards() runs content() for each listed preset, and content()
 * takes the note from structureLabel(). Nothing is stored, so the texts are translated anew on
 * each call.
 */
#include "BrelvoMac/Inspector/LayoutPresetCards.h"

#include <QCoreApplication>

namespace LayoutPresetCards {

namespace {

// These are free functions without a QObject's tr(), so the translation context is given by name;
// translations must be filed under that same name.
QString tr(const char* text)
{
    return QCoreApplication::translate("LayoutPresetCards", text);
}

QString cells(int count)
{
    return QString::number(count) + tr(" cells");
}

QString panels(int count)
{
    return QString::number(count) + tr(" panels");
}

} // namespace

QString structureLabel(SlideLayoutPreset preset)
{
    // There is no default case, so a compiler can warn when a new preset is not handled.
    switch (preset) {
    case SlideLayoutPreset::collage2x2:
        return cells(4);
    case SlideLayoutPreset::editorialRibbon:
        // Gives "8 cells · 4 panels" when untranslated.
        return cells(8) + QStringLiteral(" \u00B7 ") + panels(4);
    case SlideLayoutPreset::splitFocus:
        return panels(3);
    case SlideLayoutPreset::cover:
    case SlideLayoutPreset::noCaption:
    case SlideLayoutPreset::background:
    case SlideLayoutPreset::editorial:
    case SlideLayoutPreset::caption:
        break;
    }
    // A string of its own, since panels(1) would read "1 panels".
    return tr("1 panel");
}

LayoutPresetCardContent content(SlideLayoutPreset preset)
{
    LayoutPresetCardContent card;
    card.preset = preset;
    card.title = displayName(preset);
    card.structureLabel = structureLabel(preset);
    switch (preset) {
    case SlideLayoutPreset::cover:
        // Symbol names are identifiers and stay untranslated, unlike the descriptions.
        card.symbolName = QStringLiteral("rectangle.fill");
        card.description = tr("Full-bleed image with bottom title/caption and contrast scrim.");
        break;
    case SlideLayoutPreset::noCaption:
        card.symbolName = QStringLiteral("photo");
        card.description = tr("Full-bleed image without generated title or caption.");
        break;
    case SlideLayoutPreset::background:
        card.symbolName = QStringLiteral("paintpalette");
        card.description = tr("Color or gradient slide for text-first compositions.");
        break;
    case SlideLayoutPreset::collage2x2:
        card.symbolName = QStringLiteral("square.grid.2x2");
        card.description = tr("Classic grid collage for four images.");
        break;
    case SlideLayoutPreset::editorialRibbon:
        card.symbolName = QStringLiteral("rectangle.split.3x1");
        card.description = tr("Multi-panel editorial collage with panorama-style slicing.");
        break;
    case SlideLayoutPreset::editorial:
        card.symbolName = QStringLiteral("text.alignleft");
        card.description = tr("Full-bleed image with an inset editorial text panel.");
        break;
    case SlideLayoutPreset::splitFocus:
        card.symbolName = QStringLiteral("rectangle.split.2x1");
        card.description = tr("One wide image split across several carousel panels.");
        break;
    case SlideLayoutPreset::caption:
        card.symbolName = QStringLiteral("text.bubble");
        card.description = tr("Credits or caption-focused closing slide.");
        break;
    }
    return card;
}

QList<LayoutPresetCardContent> allCards()
{
    QList<LayoutPresetCardContent> cards;
    // The cards keep the order in which allSlideLayoutPresets() lists the presets.
    for (SlideLayoutPreset preset : allSlideLayoutPresets())
        cards.append(content(preset));
    return cards;
}

} // namespace LayoutPresetCards
