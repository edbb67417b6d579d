#include "model/CanvasComponentPackage.h"

#include <QCollator>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>

#include "model/ProjectValidator.h"
#include "model/TextUtilities.h"

namespace {

using Reason = CanvasComponentPackageError::Reason;

CanvasComponentPackageError withReason(Reason reason)
{
    CanvasComponentPackageError error;
    error.reason = reason;
    return error;
}

// Each repeated value once, in the order in which it first repeats.
template <class T> QList<T> repeatedValues(const QList<T>& values)
{
    QSet<T> seen;
    QList<T> repeated;
    for (const T& value : values) {
        if (seen.contains(value)) {
            if (!repeated.contains(value))
                repeated.append(value);
        } else {
            seen.insert(value);
        }
    }
    return repeated;
}

QCollator caseInsensitiveCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void addFontName(const std::optional<QString>& name, QStringList& fonts)
{
    if (!name)
        return;
    const QString trimmed = trimmedWhitespaceAndNewlines(*name);
    if (!trimmed.isEmpty() && !fonts.contains(trimmed))
        fonts.append(trimmed);
}

} // namespace

CanvasComponentPackageError CanvasComponentPackageError::unsupportedApp(QString appIdentifier)
{
    CanvasComponentPackageError error = withReason(Reason::unsupportedApp);
    error.appIdentifier = std::move(appIdentifier);
    return error;
}

CanvasComponentPackageError CanvasComponentPackageError::unsupportedSchemaVersion(qint64 version)
{
    CanvasComponentPackageError error = withReason(Reason::unsupportedSchemaVersion);
    error.schemaVersion = version;
    return error;
}

CanvasComponentPackageError CanvasComponentPackageError::mediaDependentComponents(QStringList names)
{
    CanvasComponentPackageError error = withReason(Reason::mediaDependentComponents);
    error.names = std::move(names);
    return error;
}

CanvasComponentPackageError CanvasComponentPackageError::duplicateComponentIds(QStringList ids)
{
    CanvasComponentPackageError error = withReason(Reason::duplicateComponentIds);
    error.ids = std::move(ids);
    return error;
}

CanvasComponentPackageError CanvasComponentPackageError::invalidComponent(QString path,
                                                                          QString reason)
{
    CanvasComponentPackageError error = withReason(Reason::invalidComponent);
    error.path = std::move(path);
    error.detail = std::move(reason);
    return error;
}

CanvasComponentPackageError CanvasComponentPackageError::emptyPackage()
{
    return withReason(Reason::emptyPackage);
}

QString CanvasComponentPackageError::description() const
{
    // Multi-argument arg() substitutes in one pass, so a "%1" inside a name stays text.
    const QString separator = QStringLiteral(", ");
    switch (reason) {
    case Reason::unsupportedApp:
        return QCoreApplication::translate("CanvasComponentPackageError",
                                           "This file is not a Brelvo component package.");
    case Reason::unsupportedSchemaVersion:
        return QCoreApplication::translate("CanvasComponentPackageError",
                                           "Unsupported component package schema version: %1.")
            .arg(QString::number(schemaVersion));
    case Reason::mediaDependentComponents:
        return QCoreApplication::translate("CanvasComponentPackageError",
                                           "Some components use project media and cannot be "
                                           "saved as portable components: %1.")
            .arg(names.join(separator));
    case Reason::duplicateComponentIds:
        return QCoreApplication::translate("CanvasComponentPackageError",
                                           "Component package contains duplicate component ids: "
                                           "%1.")
            .arg(ids.join(separator));
    case Reason::invalidComponent:
        return QCoreApplication::translate("CanvasComponentPackageError",
                                           "Invalid component package value at %1: %2.")
            .arg(path, detail);
    case Reason::emptyPackage:
        break;
    }
    return QCoreApplication::translate("CanvasComponentPackageError",
                                       "Component packages must contain at least one component.");
}

std::optional<QString> CanvasComponentPackageError::failureReason() const
{
    if (reason != Reason::mediaDependentComponents)
        return std::nullopt;
    return QCoreApplication::translate(
        "CanvasComponentPackageError",
        "Global components and .brelvokit packages are designed to travel without hidden "
        "project media assets. Media overlays and image-filled shapes still depend on assets "
        "stored in the current project.");
}

std::optional<QString> CanvasComponentPackageError::recoverySuggestion() const
{
    if (reason != Reason::mediaDependentComponents)
        return std::nullopt;
    return QCoreApplication::translate(
        "CanvasComponentPackageError",
        "Keep this as a project component, export/import it inside a .brelvo project, or "
        "rebuild the reusable component with portable text, shapes, gradients, and bundled "
        "icons.");
}

QString CanvasComponentPackageFileError::description() const
{
    switch (reason) {
    case Reason::notFound:
        return QCoreApplication::translate("CanvasComponentPackageFileError",
                                           "The component package %1 could not be found.")
            .arg(path);
    case Reason::notRegularFile:
        return QCoreApplication::translate("CanvasComponentPackageFileError",
                                           "The component package %1 is not a regular file.")
            .arg(path);
    case Reason::fileTooLarge:
        return QCoreApplication::translate("CanvasComponentPackageFileError",
                                           "The file %1 is too large to be a component package.")
            .arg(path);
    case Reason::readFailed:
        return QCoreApplication::translate("CanvasComponentPackageFileError",
                                           "The component package %1 could not be read.")
            .arg(path);
    case Reason::writeFailed:
        break;
    }
    return QCoreApplication::translate("CanvasComponentPackageFileError",
                                       "The component package %1 could not be written.")
        .arg(path);
}

CanvasComponentTransferError CanvasComponentTransferError::damaged(JsonDecodingError error)
{
    return {std::move(error), true};
}

std::optional<CanvasComponentTransferError>
CanvasComponentTransferError::foreign(const QJsonValue& root)
{
    if (root.isObject() && (root.toObject().contains(QStringLiteral("appIdentifier")) ||
                            root.toObject().contains(QStringLiteral("components"))))
        return std::nullopt;
    return CanvasComponentTransferError{CanvasComponentPackageError::unsupportedApp(QString())};
}

QString CanvasComponentTransferError::description() const
{
    if (isDamagedPackage)
        return QCoreApplication::translate("CanvasComponentTransferError",
                                           "This component package is damaged and cannot be "
                                           "read.");
    return std::visit([](const auto& error) { return error.description(); }, cause);
}

std::optional<QString> CanvasComponentTransferError::failureReason() const
{
    if (isDamagedPackage)
        return std::nullopt;
    if (const CanvasComponentPackageError* error = packageError())
        return error->failureReason();
    return std::nullopt;
}

std::optional<QString> CanvasComponentTransferError::recoverySuggestion() const
{
    if (isDamagedPackage)
        return QCoreApplication::translate("CanvasComponentTransferError",
                                           "Export the components again from the library they "
                                           "came from, then import the new package.");
    if (const CanvasComponentPackageError* error = packageError())
        return error->recoverySuggestion();
    return std::nullopt;
}

void addRequiredFonts(const CanvasComponentObject& object, QStringList& fonts)
{
    if (const TextBlock* text = object.textBlock()) {
        addFontName(text->style.fontName, fonts);
    } else if (const RichTextBlock* rich = object.richTextBlock()) {
        addFontName(rich->baseStyle.fontName, fonts);
        for (const RichTextRun& run : rich->runs)
            addFontName(run.style.fontName, fonts);
    }
}

CanvasComponentPackageManifest
CanvasComponentPackageManifest::make(const QList<CanvasComponent>& components)
{
    CanvasComponentPackageManifest manifest;
    manifest.componentCount = components.size();

    QList<CanvasComponentPackageIconReference> icons;
    QSet<CanvasComponentPackageIconReference> seenIcons;
    for (const CanvasComponent& component : components) {
        manifest.containsMediaDependentComponents =
            manifest.containsMediaDependentComponents || component.containsProjectMediaReference();
        for (const CanvasComponentObject& object : component.objects) {
            addRequiredFonts(object, manifest.requiredFonts);
            if (const IconOverlay* icon = object.iconOverlay()) {
                const CanvasComponentPackageIconReference reference{icon->provider,
                                                                    icon->symbolName};
                if (!reference.symbolName.isEmpty() && !seenIcons.contains(reference)) {
                    seenIcons.insert(reference);
                    icons.append(reference);
                }
            }
        }
    }

    const QCollator collator = caseInsensitiveCollator();
    std::stable_sort(
        manifest.requiredFonts.begin(), manifest.requiredFonts.end(),
        [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    std::stable_sort(icons.begin(), icons.end(),
                     [&](const CanvasComponentPackageIconReference& a,
                         const CanvasComponentPackageIconReference& b) {
                         const int byProvider =
                             collator.compare(displayName(a.provider), displayName(b.provider));
                         if (byProvider != 0)
                             return byProvider < 0;
                         return collator.compare(a.symbolName, b.symbolName) < 0;
                     });
    for (const CanvasComponentPackageIconReference& reference : icons) {
        if (!manifest.iconProviders.contains(reference.provider))
            manifest.iconProviders.append(reference.provider);
    }
    manifest.iconReferences = std::move(icons);
    return manifest;
}

Expected<CanvasComponentPackage, CanvasComponentTransferError>
CanvasComponentPackage::make(QList<CanvasComponent> components)
{
    CanvasComponentPackage package;
    package.manifest = CanvasComponentPackageManifest::make(components);
    package.components = std::move(components);
    const auto verdict = package.validateForPortableTransfer();
    if (!verdict.hasValue())
        return Unexpected(verdict.error());
    return package;
}

Expected<void, CanvasComponentTransferError>
CanvasComponentPackage::validateForPortableTransfer() const
{
    const auto failed = [](CanvasComponentPackageError error) {
        return Unexpected(CanvasComponentTransferError{std::move(error)});
    };
    if (appIdentifier != currentAppIdentifier)
        return failed(CanvasComponentPackageError::unsupportedApp(appIdentifier));
    if (schemaVersion != currentSchemaVersion)
        return failed(CanvasComponentPackageError::unsupportedSchemaVersion(schemaVersion));
    if (components.isEmpty())
        return failed(CanvasComponentPackageError::emptyPackage());

    QList<QString> ids;
    ids.reserve(components.size());
    for (const CanvasComponent& component : components)
        ids.append(component.id);
    if (const QList<QString> repeated = repeatedValues(ids); !repeated.isEmpty())
        return failed(CanvasComponentPackageError::duplicateComponentIds(repeated));

    QStringList mediaDependent;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const CanvasComponent& component = components[i];
        const QString path = QStringLiteral("components[%1]").arg(i);
        const QString name = trimmedWhitespaceAndNewlines(component.name);
        if (name.isEmpty())
            return failed(CanvasComponentPackageError::invalidComponent(
                path + QLatin1String(".name"), QStringLiteral("component name must not be empty")));
        if (component.objects.isEmpty())
            return failed(CanvasComponentPackageError::invalidComponent(
                path + QLatin1String(".objects"),
                QStringLiteral("components require at least one object")));
        QList<CanvasObjectReference> references;
        references.reserve(component.objects.size());
        for (const CanvasComponentObject& object : component.objects)
            references.append(object.reference());
        if (!repeatedValues(references).isEmpty())
            return failed(CanvasComponentPackageError::invalidComponent(
                path + QLatin1String(".objects"),
                QStringLiteral("component object ids must be unique")));
        if (component.containsProjectMediaReference())
            mediaDependent.append(name);
    }
    if (!mediaDependent.isEmpty())
        return failed(CanvasComponentPackageError::mediaDependentComponents(mediaDependent));

    const auto objects = ProjectValidator().validateComponentLibrary(
        CanvasComponentLibrary{components}, {}, QStringLiteral("components"));
    if (!objects.hasValue())
        return Unexpected(CanvasComponentTransferError{objects.error()});
    return {};
}

CanvasComponentPackageIconReference
JsonCodec<CanvasComponentPackageIconReference>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return {reader.required<IconOverlayProvider>("provider"),
            reader.required<QString>("symbolName")};
}

QJsonValue JsonCodec<CanvasComponentPackageIconReference>::encode(
    const CanvasComponentPackageIconReference& reference)
{
    JsonObjectWriter writer;
    writer.set("provider", reference.provider);
    writer.set("symbolName", reference.symbolName);
    return writer.object();
}

CanvasComponentPackageManifest
JsonCodec<CanvasComponentPackageManifest>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    CanvasComponentPackageManifest manifest;
    manifest.manifestVersion = reader.required<qint64>("manifestVersion");
    manifest.componentCount = reader.required<qint64>("componentCount");
    manifest.requiredFonts = reader.required<QList<QString>>("requiredFonts");
    manifest.iconProviders = reader.required<QList<IconOverlayProvider>>("iconProviders");
    manifest.iconReferences =
        reader.required<QList<CanvasComponentPackageIconReference>>("iconReferences");
    manifest.containsMediaDependentComponents =
        reader.required<bool>("containsMediaDependentComponents");
    return manifest;
}

QJsonValue
JsonCodec<CanvasComponentPackageManifest>::encode(const CanvasComponentPackageManifest& manifest)
{
    JsonObjectWriter writer;
    writer.set("manifestVersion", manifest.manifestVersion);
    writer.set("componentCount", manifest.componentCount);
    writer.set("requiredFonts", QList<QString>(manifest.requiredFonts));
    writer.set("iconProviders", manifest.iconProviders);
    writer.set("iconReferences", manifest.iconReferences);
    writer.set("containsMediaDependentComponents", manifest.containsMediaDependentComponents);
    return writer.object();
}
