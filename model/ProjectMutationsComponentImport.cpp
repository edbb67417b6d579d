/*
 * Merges a list of components into the project's component library, all or nothing. Each
 * component's objects are reduced to a text signature, and an incoming component is matched
 * against the library by signature first and by name second; the policy then decides what a match
 * does. The work is done on a copy of the library that goes back into the envelope as the last
 * step, so a failed check or a stop request leaves the project as it was.
 */
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cerrno>

#include "model/JsonFiniteNumbers.h"
#include "model/ProjectMutationsComponents.h"
#include "model/ProjectMutationsSupport.h"
#include "model/TextUtilities.h"

namespace ProjectMutations {

namespace {

// Everything that only identifies the object is blanked out; the rest is compared as stored.
CanvasComponentObject normalizedComponentObjectForDuplicateSignature(CanvasComponentObject object,
                                                                     qsizetype index)
{
    // The id comes from the object's position, so components match only when their objects agree
    // in the same order: the third object is "object-2" in both, whatever its stored id.
    const QString id = QStringLiteral("object-") + QString::number(index);
    if (const TextBlock* text = object.textBlock()) {
        TextBlock copy = *text;
        copy.id = id;
        copy.groupId = std::nullopt;
        return CanvasComponentObject(std::move(copy));
    }
    if (const RichTextBlock* rich = object.richTextBlock()) {
        RichTextBlock copy = *rich;
        copy.id = id;
        copy.groupId = std::nullopt;
        // Run lists that are stored differently but normalize alike for the text must give one
        // signature.
        copy.runs = RichTextBlock::normalizedRuns(copy.text, copy.runs);
        return CanvasComponentObject(std::move(copy));
    }
    return std::visit(
        [&](auto payload) {
            payload.id = id;
            return CanvasComponentObject(std::move(payload));
        },
        object.payload());
}

QString nameKey(const QString& name)
{
    // Case and outer blanks do not count here: " Logo " and "logo" share a key. ComponentNames, in
    // contrast, tells upper from lower case.
    return trimmedWhitespaceAndNewlines(name).toLower();
}

// How many components go between two looks at the stop token.
constexpr qsizetype kStopBatch = 64;

CanvasComponentTransferError stoppedImport()
{
    // ECANCELED is what lets a caller tell a stop from other failed reads.
    return {CanvasComponentPackageFileError{
        CanvasComponentPackageFileError::Reason::readFailed, {}, ECANCELED}};
}

Expected<QList<QString>, CanvasComponentTransferError>
signaturesOf(const QList<CanvasComponent>& components, const std::stop_token& stop)
{
    QList<QString> signatures;
    signatures.reserve(components.size());
    for (const CanvasComponent& component : components) {
        if (signatures.size() % kStopBatch == 0 && stop.stop_requested())
            return Unexpected(stoppedImport());
        auto signature = componentDuplicateSignature(component);
        if (!signature.hasValue())
            return Unexpected(signature.error());
        signatures.append(std::move(signature).value());
    }
    return signatures;
}

} // namespace

// Name, id and source stay out of the signature, so a renamed copy still matches; frames are part
// of it, so the same objects moved a little do not.
Expected<QString, CanvasComponentTransferError>
componentDuplicateSignature(const CanvasComponent& component)
{
    QList<CanvasComponentObject> objects;
    objects.reserve(component.objects.size());
    for (qsizetype i = 0; i < component.objects.size(); ++i)
        objects.append(normalizedComponentObjectForDuplicateSignature(component.objects[i], i));
    QJsonObject payload;
    payload.insert(QStringLiteral("objects"), encodeJson(objects));
    // JSON has no NaN or infinity; Qt would write null for them, and different objects could then
    // share a signature.
    if (std::optional<JsonDecodingError> error = nonFiniteJsonNumberError(payload))
        return Unexpected(CanvasComponentTransferError{*error});
    // QJsonObject keeps its keys sorted, so equal objects always give the same text.
    return QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

Expected<CanvasComponentImportResult, CanvasComponentTransferError>
importComponents(const QList<CanvasComponent>& components,
                 CanvasComponentImportConflictPolicy policy, ProjectEnvelope& envelope,
                 std::stop_token stop)
{
    CanvasComponentPackage package;
    package.manifest = CanvasComponentPackageManifest::make(components);
    package.components = components;
    if (const auto verdict = package.validateForPortableTransfer(); !verdict.hasValue())
        return Unexpected(verdict.error());

    // Every signature first: a failure must not leave half an import behind.
    CanvasComponentLibrary library = envelope.state.project.componentLibrary;
    const auto librarySignatures = signaturesOf(library.components, stop);
    if (!librarySignatures.hasValue())
        return Unexpected(librarySignatures.error());
    const auto incomingSignatures = signaturesOf(components, stop);
    if (!incomingSignatures.hasValue())
        return Unexpected(incomingSignatures.error());

    // Matches are looked up in the library as it was before the import: the components of one
    // package never match each other, so two of equal content both count as new.
    QHash<QString, qsizetype> bySignature;
    QHash<QString, qsizetype> byName;
    for (qsizetype i = 0; i < library.components.size(); ++i) {
        // insert overwrites, so among library components with the same content or name key the
        // last one is the match.
        bySignature.insert(librarySignatures.value().at(i), i);
        byName.insert(nameKey(library.components.at(i).name), i);
    }

    // Kept as the import adds to the library, so each new component is numbered and named
    // without going over the library again.
    QSet<QString> ids = idsOf(library.components);
    ComponentNames names(library);
    CanvasComponentImportResult result;
    for (qsizetype i = 0; i < components.size(); ++i) {
        if (i % kStopBatch == 0 && stop.stop_requested())
            return Unexpected(stoppedImport());
        const CanvasComponent& incoming = components.at(i);
        const QString& signature = incomingSignatures.value().at(i);
        std::optional<qsizetype> match;
        if (const auto found = bySignature.constFind(signature); found != bySignature.cend())
            match = found.value();
        else if (const auto named = byName.constFind(nameKey(incoming.name));
                 named != byName.cend())
            match = named.value();

        if (match) {
            if (policy == CanvasComponentImportConflictPolicy::skip) {
                ++result.skippedDuplicateCount;
                continue;
            }
            if (policy == CanvasComponentImportConflictPolicy::replace) {
                CanvasComponent& existing = library.components[*match];
                // The entry keeps its place, id and name but loses its source. New components are
                // only appended, so indexes taken before the loop still point at the right
                // entries.
                existing =
                    CanvasComponent{existing.id, existing.name, incoming.objects, std::nullopt};
                ++result.replacedDuplicateCount;
                continue;
            }
            ++result.keptDuplicateCount;
        }

        const QString id = nextComponentId(ids);
        ids.insert(id);
        // Equal content forces a " Copy" name. A match by name alone does not: with "Logo" in the
        // library, a different component "Logo" becomes "Logo Copy" because the name is taken,
        // while "logo" keeps its name.
        const QString name = names.take(incoming.name, bySignature.contains(signature));
        library.components.append(CanvasComponent{id, name, incoming.objects, std::nullopt});
        result.importedIds.append(id);
    }

    // When nothing changed, for example because every component was skipped, the envelope is not
    // written to.
    if (library != envelope.state.project.componentLibrary)
        envelope.state.project.componentLibrary = std::move(library);
    return result;
}

} // namespace ProjectMutations
