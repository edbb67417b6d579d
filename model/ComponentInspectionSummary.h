#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/CanvasComponent.h"
#include "model/ComponentPackagePreflight.h"

struct ComponentInspectionDetailRow
{
    QString id;
    QString systemImage;
    QString title;
    std::optional<QString> subtitle;

    bool operator==(const ComponentInspectionDetailRow&) const = default;
};

// What a component holds, where it came from and what it needs, in words. Every text is
// computed when read.
struct ComponentInspectionSummary
{
    CanvasComponent component;
    ComponentDependencyEnvironment environment;

    QString contentsText() const;
    QString sourceText() const;
    QString dependencyText() const;
    QList<ComponentInspectionDetailRow> objectDetailRows() const;

    QStringList sortedFontDependencies() const;
    QStringList missingFontDependencies() const;
    QList<IconOverlayProvider> sortedIconProviderDependencies() const;
    QList<IconOverlayProvider> unavailableIconProviderDependencies() const;
    QStringList missingIconIdentifiers() const;

    static std::optional<QString> countLabel(qint64 count, const QString& singular,
                                             const QString& plural);
};

// The shorter texts of the library rows.
namespace ComponentLibraryRowTexts {

// "Imported library component", "Created from Hero", "Created locally", "Created from slide 3".
QString sourceText(const CanvasComponent& component);
// Fonts and icon sets as named, unchecked; "Dependencies: none" when there are none.
QString projectDependencyText(const CanvasComponent& component);
// The summary's checked dependencies, with "None" worded for the row.
QString globalDependencyText(const ComponentInspectionSummary& summary);
QString globalSourceText();

} // namespace ComponentLibraryRowTexts
