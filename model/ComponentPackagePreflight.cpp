/*
 * Reads a component package from bytes and reports, before anything is imported, what it needs,
 * what is missing and what blocks it. make() and read() both decode into a raw package and pass it
 * to preflightOf(), which ends with a trial import on a copy of the project. read() also frees
 * memory as it goes, can be stopped, and hands over the components if the package validates. The
 * sorting and listing helpers are shared with other texts, and components() applies a choice of
 * replacement fonts.
 */
#include "model/ComponentPackagePreflight.h"

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>

#include "model/ProjectMutationsComponents.h"
#include "model/TextUtilities.h"

namespace {

// Uses the default locale, so the order of names can differ between locales.
QCollator nameCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// A package as decoded, before validation. A wrong app identifier or schema version is kept here
// so that the preflight can report it instead of failing the read.
struct RawComponentPackage
{
    QString appIdentifier;
    qint64 schemaVersion = 1;
    CanvasComponentPackageManifest manifest;
    QList<CanvasComponent> components;
};

// The components array taken out of the package's object and decoded in order, each
// component's JSON let go of once it is decoded, so the document and the records of a large
// package are never held whole at once. Fails as decoding "components" with the reader would.
// Stopped: the components decoded so far, and `stopped` set.
QList<CanvasComponent> takeComponents(QJsonObject& object, const std::stop_token& stop,
                                      bool& stopped)
{
    // Each element's path is this one with its index appended, such as "[2]" for the third, so a
    // decoding error points at the component it came from.
    const QString path = jsonChildPath(QString(), "components");
    QJsonArray array = JsonObjectReader(object, QString()).node("components").array();
    // Qt's JSON containers share their data until written to. If the object still held the array,
    // clearing an element below would copy the array and free nothing.
    object.remove(QLatin1String("components")); // the array is now held here alone
    QList<CanvasComponent> components;
    components.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Asked once before each component; a component whose decoding has begun is finished
        // first.
        if (stop.stop_requested()) {
            stopped = true;
            return components;
        }
        const QString childPath = path + u'[' + QString::number(i) + u']';
        components.append(JsonCodec<CanvasComponent>::decode(JsonNode(array.at(i), childPath)));
        // Overwritten with null, not removed, so the size and the remaining indexes stay valid.
        array[i] = QJsonValue();
    }
    return components;
}

// The fields beside the components, read once the components are; a package without a
// manifest gets the one its components make.
void readPackageFields(const JsonObjectReader& reader, RawComponentPackage& raw)
{
    // A package without these fields counts as one of this app with schema version 1.
    raw.appIdentifier =
        reader.valueOr<QString>("appIdentifier", CanvasComponentPackage::currentAppIdentifier);
    raw.schemaVersion = reader.valueOr<qint64>("schemaVersion", 1);
    if (auto manifest = reader.optional<CanvasComponentPackageManifest>("manifest"))
        raw.manifest = std::move(*manifest);
    else
        raw.manifest = CanvasComponentPackageManifest::make(raw.components);
}

// readRaw of bytes the caller gives up: they go as soon as they are parsed.
Expected<RawComponentPackage, CanvasComponentTransferError>
readRawReleasing(QByteArray bytes, const std::stop_token& stop)
{
    auto parsed = parseJsonDocument(bytes);
    // This frees the memory only if the caller moved its array in; a copy kept elsewhere shares
    // the data and holds it.
    bytes = QByteArray();
    if (!parsed.hasValue())
        return Unexpected(CanvasComponentTransferError::damaged(parsed.error()));
    // The parse takes no stop token, so a stop requested during it is first noticed here.
    if (stop.stop_requested())
        return Unexpected(ComponentPackagePreflight::cancelledRead());
    // Comes before any field is read, so a document that foreign() recognises gets its own error
    // and is not reported as a damaged package.
    if (auto foreign = CanvasComponentTransferError::foreign(parsed.value()))
        return Unexpected(std::move(*foreign));
    QJsonValue root = std::move(parsed).value();
    try {
        QJsonObject object = JsonNode(root, QString()).object().object();
        // With the root let go, the object no longer shares the document with it, and removing the
        // components from it can release them.
        root = QJsonValue();
        RawComponentPackage raw;
        bool stopped = false;
        // Must run before the reader below takes the object over, and before readPackageFields(),
        // which may build a manifest from these components.
        raw.components = takeComponents(object, stop, stopped);
        if (stopped)
            return Unexpected(ComponentPackagePreflight::cancelledRead());
        const JsonObjectReader reader(std::move(object), QString());
        readPackageFields(reader, raw);
        return raw;
    } catch (const JsonDecodingError& error) {
        // The decoders report errors by throwing; from here on they are ordinary error values, so
        // callers need no try block.
        return Unexpected(CanvasComponentTransferError::damaged(error));
    }
}

// The plain counterpart of readRawReleasing(): the caller's bytes and the parsed document stay
// whole while the components are decoded, and it cannot be stopped.
Expected<RawComponentPackage, CanvasComponentTransferError> readRaw(const QByteArray& bytes)
{
    const auto parsed = parseJsonDocument(bytes);
    if (!parsed.hasValue())
        return Unexpected(CanvasComponentTransferError::damaged(parsed.error()));
    if (auto foreign = CanvasComponentTransferError::foreign(parsed.value()))
        return Unexpected(std::move(*foreign));
    try {
        const JsonObjectReader reader = JsonNode(parsed.value(), QString()).object();
        RawComponentPackage raw;
        raw.components = reader.required<QList<CanvasComponent>>("components");
        readPackageFields(reader, raw);
        return raw;
    } catch (const JsonDecodingError& error) {
        return Unexpected(CanvasComponentTransferError::damaged(error));
    }
}

// For display only; the component itself keeps its blank or padded name.
QString displayNameOf(const CanvasComponent& component)
{
    const QString trimmed = trimmedWhitespaceAndNewlines(component.name);
    return trimmed.isEmpty()
               ? QCoreApplication::translate("ComponentPackagePreflight", "Untitled Component")
               : trimmed;
}

// Looks the trimmed name up, minding case, and returns the original untouched when it is blank,
// has no mapping, or maps to a blank name. With "Foo" mapped to "Bar", " Foo " becomes "Bar" and
// "foo" stays. Mapping keys must therefore be trimmed themselves.
std::optional<QString> mappedFont(const std::optional<QString>& name,
                                  const QHash<QString, QString>& mappings)
{
    if (!name)
        return name;
    const QString key = trimmedWhitespaceAndNewlines(*name);
    const auto found = mappings.constFind(key);
    if (key.isEmpty() || found == mappings.cend() ||
        trimmedWhitespaceAndNewlines(found.value()).isEmpty())
        return name;
    return found.value();
}

} // namespace

namespace ComponentNameOrder {

bool less(const QString& a, const QString& b)
{
    // Built once for each thread, since a QCollator is costly to set up and not meant to be shared
    // between threads. A thread that already has one does not notice a later change of the default
    // locale.
    static thread_local const QCollator collator = nameCollator();
    return collator.compare(a, b) < 0;
}

void sort(QStringList& names)
{
    // Names that differ only in case compare as equal, so the stable sort keeps them in the order
    // they came.
    std::stable_sort(names.begin(), names.end(), less);
}

void sortProviders(QList<IconOverlayProvider>& providers)
{
    std::stable_sort(providers.begin(), providers.end(),
                     [](IconOverlayProvider a, IconOverlayProvider b) {
                         // Sorted by the name shown, not by the order of the enumerators.
                         return less(displayName(a), displayName(b));
                     });
}

} // namespace ComponentNameOrder

QStringList ComponentPackagePreflight::sortedFonts(const QList<CanvasComponent>& components)
{
    QStringList fonts;
    for (const CanvasComponent& component : components) {
        for (const CanvasComponentObject& object : component.objects)
            addRequiredFonts(object, fonts);
    }
    ComponentNameOrder::sort(fonts);
    return fonts;
}

QList<IconOverlayProvider>
ComponentPackagePreflight::sortedIconProviders(const QList<CanvasComponent>& components)
{
    QList<IconOverlayProvider> providers;
    for (const CanvasComponent& component : components) {
        for (const CanvasComponentObject& object : component.objects) {
            if (const IconOverlay* icon = object.iconOverlay();
                icon && !providers.contains(icon->provider))
                providers.append(icon->provider);
        }
    }
    ComponentNameOrder::sortProviders(providers);
    return providers;
}

// Lists each provider and symbol pair once. Icons of unavailable providers are left out, since the
// provider is reported instead, and so are icons without a symbol name. With no iconExists
// callback, every other icon counts as missing.
QList<ComponentPackagePreflight::IconReference> ComponentPackagePreflight::sortedMissingIcons(
    const QList<CanvasComponent>& components,
    const QSet<IconOverlayProvider>& availableIconProviders,
    const std::function<bool(IconOverlayProvider, const QString&)>& iconExists)
{
    QList<IconReference> missing;
    for (const CanvasComponent& component : components) {
        for (const CanvasComponentObject& object : component.objects) {
            const IconOverlay* icon = object.iconOverlay();
            if (!icon || icon->symbolName.isEmpty() ||
                !availableIconProviders.contains(icon->provider) ||
                (iconExists && iconExists(icon->provider, icon->symbolName)))
                continue;
            const IconReference reference{icon->provider, icon->symbolName};
            if (!missing.contains(reference))
                missing.append(reference);
        }
    }
    // Groups the icons by provider name, then orders the symbols within each provider.
    std::stable_sort(
        missing.begin(), missing.end(), [](const IconReference& a, const IconReference& b) {
            if (a.provider != b.provider)
                return ComponentNameOrder::less(displayName(a.provider), displayName(b.provider));
            return ComponentNameOrder::less(a.symbolName, b.symbolName);
        });
    return missing;
}

// Names match when trimmed and lowercased, so an imported "Hero" conflicts with " hero " in the
// library and is listed as "Hero". Repeats are dropped by exact spelling: importing both "Hero"
// and "hero" lists both. A blank name conflicts with a blank one and appears as "Untitled
// Component".
QStringList
ComponentPackagePreflight::sortedSameNameConflicts(const QList<CanvasComponent>& importedComponents,
                                                   const CanvasComponentLibrary& currentLibrary)
{
    QSet<QString> libraryNames;
    for (const CanvasComponent& component : currentLibrary.components)
        libraryNames.insert(trimmedWhitespaceAndNewlines(component.name).toLower());
    QStringList names;
    QSet<QString> listed;
    for (const CanvasComponent& component : importedComponents) {
        if (!libraryNames.contains(trimmedWhitespaceAndNewlines(component.name).toLower()))
            continue;
        QString name = displayNameOf(component);
        if (!listed.contains(name)) {
            // The set takes its copy before the name is moved into the list.
            listed.insert(name);
            names.append(std::move(name));
        }
    }
    ComponentNameOrder::sort(names);
    return names;
}

namespace {

// Stopped before the trial import, it leaves the import result empty; the caller drops it.
ComponentPackagePreflight preflightOf(const RawComponentPackage& raw,
                                      const ProjectEnvelope& currentEnvelope,
                                      const ComponentDependencyEnvironment& environment,
                                      const std::stop_token& stop = {})
{
    using P = ComponentPackagePreflight;
    ComponentPackagePreflight preflight;
    preflight.requiredFonts = P::sortedFonts(raw.components);
    QSet<QString> installed;
    for (const QString& name : environment.availableFontNames)
        installed.insert(name.toLower());
    for (const QString& font : std::as_const(preflight.requiredFonts)) {
        // Compared in lower case, as in ComponentInspectionSummary, so both give the same verdict
        // on a font.
        if (!installed.contains(font.toLower()))
            preflight.missingFonts.append(font);
    }

    const QSet<IconOverlayProvider> available(environment.availableIconProviders.cbegin(),
                                              environment.availableIconProviders.cend());
    preflight.requiredIconProviders = P::sortedIconProviders(raw.components);
    for (IconOverlayProvider provider : std::as_const(preflight.requiredIconProviders)) {
        if (!available.contains(provider))
            preflight.unavailableIconProviders.append(provider);
    }
    // Once stopped, no more icons are looked up: the caller drops what this finds.
    const auto iconExists = [&](IconOverlayProvider provider, const QString& name) {
        return stop.stop_requested() ||
               (environment.iconExists && environment.iconExists(provider, name));
    };
    preflight.missingIcons = P::sortedMissingIcons(
        raw.components, available,
        environment.iconExists
            ? std::function<bool(IconOverlayProvider, const QString&)>(iconExists)
            : std::function<bool(IconOverlayProvider, const QString&)>());

    for (const CanvasComponent& component : raw.components) {
        if (component.containsProjectMediaReference())
            preflight.mediaDependentComponents.append(displayNameOf(component));
    }
    // Plain string order, unlike the collated lists: "Zoo" comes before "apple".
    std::stable_sort(preflight.mediaDependentComponents.begin(),
                     preflight.mediaDependentComponents.end());
    preflight.conflictingComponentNames =
        P::sortedSameNameConflicts(raw.components, currentEnvelope.state.project.componentLibrary);

    const auto tr = [](const char* text) {
        return QCoreApplication::translate("ComponentPackagePreflight", text);
    };
    // These checks do not end the preflight; each adds its message, so one package can show
    // several reasons at once.
    if (raw.appIdentifier != CanvasComponentPackage::currentAppIdentifier)
        preflight.blockingMessages.append(
            CanvasComponentPackageError::unsupportedApp(raw.appIdentifier).description());
    // Only the current version passes; older and newer ones are blocked alike.
    if (raw.schemaVersion != CanvasComponentPackage::currentSchemaVersion)
        preflight.blockingMessages.append(
            tr("Unsupported component package schema version: %1.").arg(raw.schemaVersion));
    if (raw.components.isEmpty())
        preflight.blockingMessages.append(
            tr("Component packages must contain at least one component."));

    // Skipped when a component refers to project media, which mediaDependentComponents already
    // reports; importResult then keeps its initial value.
    if (preflight.mediaDependentComponents.isEmpty() && !stop.stop_requested()) {
        // The import changes the envelope it is given, so it works on a copy and the current
        // project stays as it is.
        ProjectEnvelope trial = currentEnvelope;
        const auto result = ProjectMutations::importComponents(
            raw.components, CanvasComponentImportConflictPolicy::skip, trial, stop);
        // A refusal becomes a blocking message, but not when a stop was requested, because the
        // error may then come from the stop itself.
        if (result.hasValue())
            preflight.importResult = result.value();
        else if (!stop.stop_requested())
            preflight.blockingMessages.append(result.error().description());
    }

    preflight.packageComponentCount = raw.components.size();
    preflight.manifest = raw.manifest;
    return preflight;
}

} // namespace

// Runs to the end without a stop token and returns the report alone; read() is the variant that
// also returns the components.
Expected<ComponentPackagePreflight, CanvasComponentTransferError>
ComponentPackagePreflight::make(const QByteArray& bytes, const ProjectEnvelope& currentEnvelope,
                                const ComponentDependencyEnvironment& environment)
{
    const auto read = readRaw(bytes);
    if (!read.hasValue())
        return Unexpected(read.error());
    return preflightOf(read.value(), currentEnvelope, environment);
}

// A stop takes the form of a failed read with the code ECANCELED, by which it can be told from a
// real read error.
CanvasComponentTransferError ComponentPackagePreflight::cancelledRead()
{
    return {CanvasComponentPackageFileError{
        CanvasComponentPackageFileError::Reason::readFailed, {}, ECANCELED}};
}

Expected<ComponentPackageRead, CanvasComponentTransferError>
ComponentPackagePreflight::read(QByteArray bytes, const ProjectEnvelope& currentEnvelope,
                                const ComponentDependencyEnvironment& environment,
                                std::stop_token stop)
{
    // The bytes are moved on so that no copy is left here to keep them in memory.
    auto raw = readRawReleasing(std::move(bytes), stop);
    if (!raw.hasValue())
        return Unexpected(raw.error());
    ComponentPackageRead read;
    // Has to come before raw's members are moved into the package below, since it reads all of
    // them.
    read.preflight = preflightOf(raw.value(), currentEnvelope, environment, stop);
    // A stopped preflight looks like a finished one with fewer findings, so it must be dropped
    // here.
    if (stop.stop_requested())
        return Unexpected(cancelledRead());
    // What decode() would make of the same bytes: it reads them as leniently, then validates.
    CanvasComponentPackage package;
    package.appIdentifier = std::move(raw.value().appIdentifier);
    package.schemaVersion = raw.value().schemaVersion;
    package.manifest = std::move(raw.value().manifest);
    package.components = std::move(raw.value().components);
    // A package that fails validation does not fail the read: the preflight is still returned to
    // explain the problem, with packageError set and the components left out.
    if (const auto verdict = package.validateForPortableTransfer(); !verdict.hasValue())
        read.packageError = verdict.error();
    else
        read.components = std::move(package.components);
    return read;
}

// Leaves the package unchanged; the work is done on a copy of its components.
QList<CanvasComponent>
ComponentPackagePreflight::components(const CanvasComponentPackage& package,
                                      const QHash<QString, QString>& fontMappings)
{
    return components(package.components, fontMappings);
}

// Replaces fonts in text and rich text blocks; other objects pass through as they are.
QList<CanvasComponent>
ComponentPackagePreflight::components(QList<CanvasComponent> components,
                                      const QHash<QString, QString>& fontMappings)
{
    if (fontMappings.isEmpty())
        return components;
    for (CanvasComponent& component : components) {
        for (CanvasComponentObject& object : component.objects) {
            if (const TextBlock* text = object.textBlock()) {
                // The block is copied, edited and wrapped in a new object. The assignment replaces
                // what the pointer refers to, so the pointer must not be used afterwards.
                TextBlock copy = *text;
                copy.style.fontName = mappedFont(copy.style.fontName, fontMappings);
                object = CanvasComponentObject(std::move(copy));
            } else if (const RichTextBlock* rich = object.richTextBlock()) {
                RichTextBlock copy = *rich;
                copy.baseStyle.fontName = mappedFont(copy.baseStyle.fontName, fontMappings);
                // Runs carry font names of their own beside the base style; without this step, a
                // run that names a replaced font would go on asking for it.
                for (RichTextRun& run : copy.runs)
                    run.style.fontName = mappedFont(run.style.fontName, fontMappings);
                object = CanvasComponentObject(std::move(copy));
            }
        }
    }
    return components;
}
