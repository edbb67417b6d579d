/*
 * Turns object kinds into stored words and display names, and references and groups into JSON and
 * back. The word table serves both directions, so a kind is read by the same word it is written
 * with. Display names come from the kinds table instead and are meant for the user, not for
 * storage.
 */
#include "model/CanvasObjectReference.h"

#include <QCoreApplication>

#include "model/CanvasObjectKinds.h"

namespace {

// These words end up in stored data through the codecs. Changing one would leave data written with
// the old word without a matching entry.
const EnumRawEntry<CanvasObjectReferenceKind> kKindTable[] = {
    {CanvasObjectReferenceKind::textBlock, "textBlock"},
    {CanvasObjectReferenceKind::richTextBlock, "richTextBlock"},
    {CanvasObjectReferenceKind::shapeOverlay, "shapeOverlay"},
    {CanvasObjectReferenceKind::mediaOverlay, "mediaOverlay"},
    {CanvasObjectReferenceKind::iconOverlay, "iconOverlay"},
};

} // namespace

QString rawValue(CanvasObjectReferenceKind kind)
{
    return enumToRaw(kKindTable, kind);
}

std::optional<CanvasObjectReferenceKind> canvasObjectReferenceKindFromRawValue(QStringView raw)
{
    return enumFromRaw(kKindTable, raw);
}

QList<CanvasObjectReferenceKind> allCanvasObjectReferenceKinds()
{
    return enumAllCases(kKindTable);
}

QString displayName(CanvasObjectReferenceKind kind)
{
    // The kinds table holds the untranslated source text, so the translation is looked up on each
    // call and follows the translator installed at that time. The context must equal the one in
    // the table's QT_TRANSLATE_NOOP marks.
    return QCoreApplication::translate("CanvasObjectReferenceKind",
                                       canvasObjectKindInfo(kind).displayName);
}

CanvasObjectReference JsonCodec<CanvasObjectReference>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // The keys here must stay the same as those in encode.
    return CanvasObjectReference{reader.required<CanvasObjectReferenceKind>("kind"),
                                 reader.required<QString>("id")};
}

QJsonValue JsonCodec<CanvasObjectReference>::encode(const CanvasObjectReference& reference)
{
    JsonObjectWriter writer;
    writer.set("kind", reference.kind);
    writer.set("id", reference.id);
    return writer.object();
}

CanvasObjectGroup JsonCodec<CanvasObjectGroup>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // Members are taken as read: repeats and references to objects that do not exist are not
    // filtered here.
    return CanvasObjectGroup{reader.required<QString>("id"), reader.required<QString>("name"),
                             reader.required<QList<CanvasObjectReference>>("members")};
}

QJsonValue JsonCodec<CanvasObjectGroup>::encode(const CanvasObjectGroup& group)
{
    JsonObjectWriter writer;
    writer.set("id", group.id);
    writer.set("name", group.name);
    writer.set("members", group.members);
    return writer.object();
}
