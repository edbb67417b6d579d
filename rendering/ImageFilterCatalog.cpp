#include "rendering/ImageFilterCatalog.h"

#include <iterator>

namespace {

struct PresetEntry
{
    const char* id;
    ImageFilterDefinition definition;
};

// brightness, contrast, saturation, sepia, grayscale, temperature, fade, vignette
const PresetEntry kPresets[] = {
    {"original", {1.0, 1.0, 1.0, 0, 0, 0, 0, 0}},
    {"aden", {1.08, 0.92, 0.85, 0.08, 0, 0, 0, 0}},
    {"amaro", {1.12, 0.94, 1.06, 0.1, 0, 8, 8, 12}},
    {"atelier", {1.06, 0.9, 0.88, 0.08, 0, 10, 12, 6}},
    {"chrome-note", {1.03, 1.12, 0.82, 0, 0.12, -8, 4, 12}},
    {"citrine", {1.07, 0.94, 0.96, 0.12, 0, 18, 10, 4}},
    {"clarendon", {1.05, 1.18, 1.22, 0, 0, 0, 0, 0}},
    {"crema", {1.06, 0.96, 0.9, 0.12, 0, 0, 0, 0}},
    {"gingham", {1.05, 0.9, 0.82, 0.08, 0, 0, 0, 0}},
    {"juno", {1.0, 1.08, 1.25, 0.04, 0, 0, 0, 0}},
    {"lark", {1.08, 0.95, 1.16, 0, 0, 0, 0, 0}},
    {"lo-fi", {0.98, 1.26, 1.34, 0, 0, 0, 0, 8}},
    {"ludwig", {1.04, 1.08, 0.92, 0, 0, 0, 0, 0}},
    {"moon", {1.05, 1.08, 0, 0, 1.0, 0, 0, 0}},
    {"perpetua", {1.08, 1.04, 1.08, 0.08, 0, 0, 0, 0}},
    {"reyes", {1.08, 0.88, 0.78, 0.18, 0, 0, 0, 0}},
    {"sierra", {1.12, 0.86, 0.92, 0.06, 0, 0, 10, 10}},
    {"slumber", {1.02, 0.88, 0.86, 0.22, 0, 0, 0, 0}},
    {"valencia", {1.08, 0.92, 0.9, 0.16, 0, 14, 6, 0}},
    {"x-pro-ii", {0.96, 1.34, 1.18, 0.18, 0, 8, 0, 24}},
};

} // namespace

namespace ImageFilterCatalog {

const QHash<QString, ImageFilterDefinition>& definitions()
{
    static const QHash<QString, ImageFilterDefinition> table = [] {
        QHash<QString, ImageFilterDefinition> byId;
        byId.reserve(qsizetype(std::size(kPresets)));
        for (const PresetEntry& entry : kPresets)
            byId.insert(QString::fromLatin1(entry.id), entry.definition);
        return byId;
    }();
    return table;
}

ImageFilterDefinition definition(const QString& presetId)
{
    const auto& table = definitions();
    const auto found = table.constFind(presetId);
    if (found != table.constEnd())
        return found.value();
    return table.value(QStringLiteral("original"));
}

} // namespace ImageFilterCatalog
