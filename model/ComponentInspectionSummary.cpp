/*
 * Turns a component and the environment it would be used in into texts and rows for display. The
 * dependency lists come sorted from ComponentPackagePreflight; the missing and unavailable lists
 * filter them against the environment, and dependencyText() joins the outcome into one line. The
 * library row texts at the end reuse the same helpers and translation context. Nothing is cached,
 * so each call walks the component again.
 */
#include "model/ComponentInspectionSummary.h"

#include <QCoreApplication>

#include "model/TextUtilities.h"

namespace {

// There is no QObject here to supply a context, so it is fixed; changing the string would detach
// the existing translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("ComponentInspectionSummary", text);
}

const QString kJoin = QStringLiteral(" \u00B7 ");

// Keeps the order it is given, so callers pass lists that are already sorted.
QString providerNames(const QList<IconOverlayProvider>& providers)
{
    QStringList names;
    for (IconOverlayProvider provider : providers)
        names.append(displayName(provider));
    return names.join(QStringLiteral(", "));
}

// The switch has no default, which lets a compiler warn when a new kind lacks a name. The empty
// string after it is for values outside the enumerators.
QString shapeName(ShapeOverlayKind kind)
{
    switch (kind) {
    case ShapeOverlayKind::rectangle:
        return tr("Rectangle");
    case ShapeOverlayKind::roundedRectangle:
        return tr("Rounded Rectangle");
    case ShapeOverlayKind::circle:
        return tr("Circle");
    case ShapeOverlayKind::ellipse:
        return tr("Ellipse");
    case ShapeOverlayKind::triangle:
        return tr("Triangle");
    case ShapeOverlayKind::star:
        return tr("Star");
    case ShapeOverlayKind::heart:
        return tr("Heart");
    }
    return {};
}

// A name of nothing but whitespace counts as no font, so a row then speaks of the system font
// instead of showing a blank name.
std::optional<QString> trimmedFont(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    const QString trimmed = trimmedWhitespaceAndNewlines(*name);
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

// Zero and negative counts give nullopt, which lets the caller leave the label out: 0 gives
// nothing, 1 gives "1 shape", 3 gives "3 shapes".
std::optional<QString> ComponentInspectionSummary::countLabel(qint64 count, const QString& singular,
                                                              const QString& plural)
{
    if (count < 1)
        return std::nullopt;
    if (count == 1)
        return QStringLiteral("1 ") + singular;
    return QString::number(count) + QLatin1Char(' ') + plural;
}

QString ComponentInspectionSummary::contentsText() const
{
    // The positions match the rows of the words table below; a new kind needs a slot in both, and
    // a larger bound in the loop. An object of no listed kind is not counted.
    qint64 counts[5] = {0, 0, 0, 0, 0};
    for (const CanvasComponentObject& object : component.objects) {
        if (object.textBlock())
            ++counts[0];
        else if (object.richTextBlock())
            ++counts[1];
        else if (object.shapeOverlay())
            ++counts[2];
        else if (object.mediaOverlay())
            ++counts[3];
        else if (object.iconOverlay())
            ++counts[4];
    }
    // Two text blocks and one icon make the counts 2, 0, 0, 0, 1 and read "2 texts · 1 icon".
    const QString words[5][2] = {{tr("text"), tr("texts")},
                                 {tr("rich text"), tr("rich texts")},
                                 {tr("shape"), tr("shapes")},
                                 {tr("media"), tr("media")},
                                 {tr("icon"), tr("icons")}};
    QStringList labels;
    for (int i = 0; i < 5; ++i) {
        if (const auto label = countLabel(counts[i], words[i][0], words[i][1]))
            labels.append(*label);
    }
    return labels.isEmpty() ? tr("Empty component") : labels.join(kJoin);
}

// Picks the most telling origin there is: the group's name, then the slide's id, then a plain
// "Created locally." An empty group name is passed over like an absent one. No source at all means
// the component was not made from objects of this project's slides as far as its record shows.
QString ComponentInspectionSummary::sourceText() const
{
    if (!component.source)
        return tr("Imported from a component library or copied from another template.");
    const CanvasComponentSource& source = *component.source;
    if (source.objectGroupName && !source.objectGroupName->isEmpty())
        return tr("Created locally from \"%1\".").arg(*source.objectGroupName);
    if (!source.slideId)
        return tr("Created locally.");
    return tr("Created locally from slide %1.").arg(*source.slideId);
}

QStringList ComponentInspectionSummary::sortedFontDependencies() const
{
    return ComponentPackagePreflight::sortedFonts({component});
}

// Names are compared in lower case, so a required "Inter" is met by an installed "inter". What is
// returned keeps the component's spelling and the sorted order.
QStringList ComponentInspectionSummary::missingFontDependencies() const
{
    QSet<QString> available;
    for (const QString& name : environment.availableFontNames)
        available.insert(name.toLower());
    QStringList missing;
    for (const QString& font : sortedFontDependencies()) {
        if (!available.contains(font.toLower()))
            missing.append(font);
    }
    return missing;
}

QList<IconOverlayProvider> ComponentInspectionSummary::sortedIconProviderDependencies() const
{
    return ComponentPackagePreflight::sortedIconProviders({component});
}

QList<IconOverlayProvider> ComponentInspectionSummary::unavailableIconProviderDependencies() const
{
    QList<IconOverlayProvider> unavailable;
    for (IconOverlayProvider provider : sortedIconProviderDependencies()) {
        if (!environment.availableIconProviders.contains(provider))
            unavailable.append(provider);
    }
    return unavailable;
}

// Covers the icons of available providers; an unavailable provider is reported as a whole by
// unavailableIconProviderDependencies(). Without an iconExists callback no icon can be confirmed,
// so each icon of an available provider is listed.
QStringList ComponentInspectionSummary::missingIconIdentifiers() const
{
    QStringList missing;
    for (const CanvasComponentObject& object : component.objects) {
        const IconOverlay* icon = object.iconOverlay();
        if (!icon || !environment.availableIconProviders.contains(icon->provider))
            continue;
        if (environment.iconExists && environment.iconExists(icon->provider, icon->symbolName))
            continue;
        missing.append(displayName(icon->provider) + QStringLiteral(": ") + icon->symbolName);
    }
    ComponentNameOrder::sort(missing);
    return missing;
}

// For fonts and icon sets a problem replaces the full list: with fonts A and B required and B
// missing, the text says "Missing fonts: B" and does not mention A. The part for missing icon
// identifiers stands beside the icon set part, since an available set can still lack a symbol.
QString ComponentInspectionSummary::dependencyText() const
{
    QStringList parts;
    if (const QStringList missing = missingFontDependencies(); !missing.isEmpty())
        parts.append(tr("Missing fonts: %1").arg(missing.join(QStringLiteral(", "))));
    else if (const QStringList fonts = sortedFontDependencies(); !fonts.isEmpty())
        parts.append(tr("Fonts: %1").arg(fonts.join(QStringLiteral(", "))));
    if (const auto unavailable = unavailableIconProviderDependencies(); !unavailable.isEmpty())
        parts.append(tr("Unavailable icons: %1").arg(providerNames(unavailable)));
    else if (const auto providers = sortedIconProviderDependencies(); !providers.isEmpty())
        parts.append(tr("Icons: %1").arg(providerNames(providers)));
    if (const QStringList icons = missingIconIdentifiers(); !icons.isEmpty())
        parts.append(tr("Missing IDs: %1").arg(icons.join(QStringLiteral(", "))));
    if (component.containsProjectMediaReference())
        parts.append(tr("Media: not portable"));
    return parts.isEmpty() ? tr("None") : parts.join(kJoin);
}

QList<ComponentInspectionDetailRow> ComponentInspectionSummary::objectDetailRows() const
{
    QList<ComponentInspectionDetailRow> rows;
    for (qsizetype i = 0; i < component.objects.size(); ++i) {
        const CanvasComponentObject& object = component.objects.at(i);
        const QString n = QString::number(i + 1);
        // The position, counted from 1, is part of the row id, so rows stay distinct even if two
        // objects share an id. A first object with id "a" gives "text-1-a".
        const QString suffix = n + QLatin1Char('-') + object.reference().id;
        if (const TextBlock* text = object.textBlock()) {
            const QString body = trimmedWhitespaceAndNewlines(text->text);
            const auto font = trimmedFont(text->style.fontName);
            // A block with no visible text is titled by its position, for example "Text 2", so
            // that it can still be told from the others.
            rows.append({QStringLiteral("text-") + suffix, QStringLiteral("textformat"),
                         body.isEmpty() ? tr("Text %1").arg(n) : tr("Text: %1").arg(body),
                         font ? tr("Font: %1").arg(*font) : tr("System font")});
        } else if (const RichTextBlock* rich = object.richTextBlock()) {
            const QString body = trimmedWhitespaceAndNewlines(rich->text);
            const auto font = trimmedFont(rich->baseStyle.fontName);
            rows.append({QStringLiteral("rich-text-") + suffix, QStringLiteral("textformat.alt"),
                         body.isEmpty() ? tr("Rich Text %1").arg(n) : tr("Rich Text: %1").arg(body),
                         font ? tr("Base font: %1").arg(*font) : tr("System base font")});
        } else if (const ShapeOverlay* shape = object.shapeOverlay()) {
            rows.append({QStringLiteral("shape-") + suffix, QStringLiteral("square.on.circle"),
                         shapeName(shape->kind),
                         shape->fillMode == ShapeOverlayFillMode::image
                             ? tr("Image fill")
                             : tr("Color fill %1").arg(shape->fillColorHex)});
        } else if (const MediaOverlay* media = object.mediaOverlay()) {
            const bool isImage = media->kind == MediaOverlayKind::image;
            // Whatever is neither image nor GIF is titled as a sticker.
            const QString title = isImage                                ? tr("Image")
                                  : media->kind == MediaOverlayKind::gif ? tr("GIF")
                                                                         : tr("Sticker");
            rows.append({QStringLiteral("media-") + suffix,
                         isImage ? QStringLiteral("photo") : QStringLiteral("play.rectangle"),
                         title, tr("Asset: %1").arg(media->assetId)});
        } else if (const IconOverlay* icon = object.iconOverlay()) {
            rows.append({QStringLiteral("icon-") + suffix, QStringLiteral("sparkles"),
                         displayName(icon->provider), icon->symbolName});
        }
    }
    // An object of no listed kind gets no row but still uses up its position, so the numbers in
    // the titles match places in the component, not rows.
    return rows;
}

namespace ComponentLibraryRowTexts {

// Follows the same order of choice as ComponentInspectionSummary::sourceText(), in shorter words;
// a change to the order belongs in both.
QString sourceText(const CanvasComponent& component)
{
    if (!component.source)
        return tr("Imported library component");
    const CanvasComponentSource& source = *component.source;
    if (source.objectGroupName && !source.objectGroupName->isEmpty())
        return tr("Created from %1").arg(*source.objectGroupName);
    if (!source.slideId)
        return tr("Created locally");
    return tr("Created from slide %1").arg(*source.slideId);
}

// No environment is at hand here, so unlike dependencyText() it cannot tell missing fonts or icon
// sets from present ones.
QString projectDependencyText(const CanvasComponent& component)
{
    QStringList parts;
    if (const QStringList fonts = ComponentPackagePreflight::sortedFonts({component});
        !fonts.isEmpty())
        parts.append(tr("Fonts: %1").arg(fonts.join(QStringLiteral(", "))));
    if (const auto providers = ComponentPackagePreflight::sortedIconProviders({component});
        !providers.isEmpty())
        parts.append(tr("Icons: %1").arg(providerNames(providers)));
    if (component.containsProjectMediaReference())
        parts.append(tr("Media: not portable"));
    return parts.isEmpty() ? tr("Dependencies: none") : parts.join(kJoin);
}

// Recognises the empty case by comparing translated text. This works in any language because both
// sides translate "None" in the same context; if dependencyText() words its empty case
// differently, this comparison must change with it.
QString globalDependencyText(const ComponentInspectionSummary& summary)
{
    const QString text = summary.dependencyText();
    return text == tr("None") ? tr("Dependencies: none") : text;
}

QString globalSourceText()
{
    return tr("Global library template");
}

} // namespace ComponentLibraryRowTexts
