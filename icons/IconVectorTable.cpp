#include "icons/IconVectorTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <utility>

#include "icons/IconVectorEmbeddedData.h"

namespace {

std::optional<IconVectorNode> decodedNode(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray parts = value.toArray();
    if (parts.size() < 2 || !parts.at(0).isString() || !parts.at(1).isObject())
        return std::nullopt;
    IconVectorNode node;
    node.tag = parts.at(0).toString();
    const QJsonObject attributes = parts.at(1).toObject();
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        node.attributes.insert(it.key(), it.value().toString());
    }
    return node;
}

} // namespace

IconVectorTable IconVectorTable::decoded(const QByteArray& json, IconOverlayProvider provider,
                                         double viewBoxSide)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject icons = document.object();

    IconVectorTable table;
    table.definitionsByName.reserve(icons.size());
    for (auto it = icons.begin(); it != icons.end(); ++it) {
        if (!it.value().isArray())
            return {};
        const QJsonArray nodeValues = it.value().toArray();
        IconVectorDefinition definition{provider, it.key(), 0, 0, viewBoxSide, viewBoxSide, {}};
        definition.nodes.reserve(nodeValues.size());
        for (const QJsonValue& nodeValue : nodeValues) {
            std::optional<IconVectorNode> node = decodedNode(nodeValue);
            if (!node)
                return {};
            definition.nodes.append(std::move(*node));
        }
        table.definitionsByName.insert(definition.name, std::move(definition));
    }
    table.sortedNames = table.definitionsByName.keys();
    std::sort(table.sortedNames.begin(), table.sortedNames.end());
    return table;
}

IconVectorTableSet::IconVectorTableSet(QList<IconVectorTableSource> sources)
{
    for (const IconVectorTableSource& source : sources) {
        auto slot = std::make_shared<Slot>();
        slot->source = source;
        m_slots.append(std::move(slot));
    }
}

IconVectorTableSet::~IconVectorTableSet() = default;

const IconVectorTable* IconVectorTableSet::table(IconOverlayProvider provider) const
{
    for (const std::shared_ptr<Slot>& slot : m_slots) {
        if (slot->source.provider != provider)
            continue;
        std::call_once(slot->loaded, [&slot] {
            const IconVectorTableSource& source = slot->source;
            if (source.deflatedBase64.isEmpty())
                return;
            const std::optional<QByteArray> json = IconVectorEmbeddedData::inflatedData(
                source.deflatedBase64, source.nodeResourceBytes);
            if (json)
                slot->table = IconVectorTable::decoded(*json, source.provider, source.viewBoxSide);
        });
        return &slot->table;
    }
    return nullptr;
}
