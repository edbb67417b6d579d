#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>

#include "model/CanvasComponent.h"
#include "model/CanvasComponentPackage.h"
#include "model/Expected.h"
#include "model/IconOverlayProvider.h"
#include "model/ProjectEnvelope.h"

inline size_t qHash(IconOverlayProvider provider, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(provider), seed);
}

// What this installation offers components: fonts, icon sets and the icons in them.
struct ComponentDependencyEnvironment
{
    QSet<QString> availableFontNames; // any letter case
    QList<IconOverlayProvider> availableIconProviders;
    std::function<bool(IconOverlayProvider, const QString&)> iconExists;
};

// The order every component list is shown in: case-insensitive in the user's locale, stable,
// equal names keeping the order they came in.
namespace ComponentNameOrder {
void sort(QStringList& names);
void sortProviders(QList<IconOverlayProvider>& providers);
bool less(const QString& a, const QString& b);
} // namespace ComponentNameOrder

struct ComponentPackageRead;

// A package checked against this installation and the open project before it is imported.
struct ComponentPackagePreflight
{
    struct IconReference
    {
        IconOverlayProvider provider = IconOverlayProvider::lucide;
        QString symbolName;
        bool operator==(const IconReference&) const = default;
    };

    qint64 packageComponentCount = 0;
    CanvasComponentPackageManifest manifest;
    CanvasComponentImportResult importResult;
    QStringList requiredFonts;
    QStringList missingFonts;
    QList<IconOverlayProvider> requiredIconProviders;
    QList<IconOverlayProvider> unavailableIconProviders;
    QList<IconReference> missingIcons;
    QStringList conflictingComponentNames;
    QStringList mediaDependentComponents;
    QStringList blockingMessages;

    // Fails only when the bytes do not read as a package, even leniently.
    static Expected<ComponentPackagePreflight, CanvasComponentTransferError>
    make(const QByteArray& bytes, const ProjectEnvelope& currentEnvelope,
         const ComponentDependencyEnvironment& environment);

    // make() and the decoding of the same bytes in one read, for a preflight followed by an
    // import: the bytes go once parsed and each component's JSON once decoded, so a large
    // package is held once as records rather than as bytes, a document and records twice over.
    // A stop request ends it between two components or two steps, as cancelledRead() does.
    static Expected<ComponentPackageRead, CanvasComponentTransferError>
    read(QByteArray bytes, const ProjectEnvelope& currentEnvelope,
         const ComponentDependencyEnvironment& environment, std::stop_token stop = {});
    // What a stopped read or file read ends with: a read failure with ECANCELED.
    static CanvasComponentTransferError cancelledRead();

    // Each text font whose trimmed name the mapping names takes the chosen family.
    static QList<CanvasComponent> components(const CanvasComponentPackage& package,
                                             const QHash<QString, QString>& fontMappings);
    // The same on components given up by the caller, changed where they are.
    static QList<CanvasComponent> components(QList<CanvasComponent> components,
                                             const QHash<QString, QString>& fontMappings);

    static QStringList sortedFonts(const QList<CanvasComponent>& components);
    static QList<IconOverlayProvider> sortedIconProviders(const QList<CanvasComponent>& components);
    static QList<IconReference>
    sortedMissingIcons(const QList<CanvasComponent>& components,
                       const QSet<IconOverlayProvider>& availableIconProviders,
                       const std::function<bool(IconOverlayProvider, const QString&)>& iconExists);
    static QStringList sortedSameNameConflicts(const QList<CanvasComponent>& importedComponents,
                                               const CanvasComponentLibrary& currentLibrary);

    bool operator==(const ComponentPackagePreflight&) const = default;
};

struct ComponentPackageRead
{
    ComponentPackagePreflight preflight;
    // The package's components as CanvasComponentPackageCodec::decode gives them, or the error
    // it fails with.
    QList<CanvasComponent> components;
    std::optional<CanvasComponentTransferError> packageError;
};
