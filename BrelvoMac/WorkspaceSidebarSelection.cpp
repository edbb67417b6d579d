#include "BrelvoMac/WorkspaceSidebarSelection.h"

#include <QHashFunctions>

#include <utility>

#include "model/ProjectMutationsSlides.h"

namespace {

const QString kSlidePrefix = QStringLiteral("slide:");

struct FixedEntry
{
    WorkspaceSidebarSelection::Kind kind;
    const char* storage;
};

constexpr FixedEntry kFixed[] = {
    {WorkspaceSidebarSelection::Kind::projectOverview, "project:overview"},
    {WorkspaceSidebarSelection::Kind::assets, "library:assets"},
    {WorkspaceSidebarSelection::Kind::components, "library:components"},
    {WorkspaceSidebarSelection::Kind::icons, "library:icons"},
    {WorkspaceSidebarSelection::Kind::credits, "library:credits"},
    {WorkspaceSidebarSelection::Kind::giphy, "library:giphy"},
};

} // namespace

std::optional<WorkspaceSidebarSelection>
WorkspaceSidebarSelection::fromStorageValue(const QString& storageValue)
{
    for (const FixedEntry& entry : kFixed) {
        if (storageValue == QLatin1String(entry.storage))
            return WorkspaceSidebarSelection(entry.kind);
    }
    if (storageValue.startsWith(kSlidePrefix)) {
        QString id = storageValue.mid(kSlidePrefix.size());
        if (!id.isEmpty())
            return slide(std::move(id));
    }
    return std::nullopt;
}

QString WorkspaceSidebarSelection::storageValue() const
{
    if (m_kind == Kind::slide)
        return kSlidePrefix + m_slideId;
    for (const FixedEntry& entry : kFixed) {
        if (entry.kind == m_kind)
            return QString::fromLatin1(entry.storage);
    }
    return {};
}

bool WorkspaceSidebarSelection::isValid(const Project& project) const
{
    if (m_kind != Kind::slide)
        return true;
    return ProjectMutations::slideIndex(project, m_slideId) >= 0;
}

size_t qHash(const WorkspaceSidebarSelection& selection, size_t seed)
{
    return qHashMulti(seed, int(selection.kind()), selection.slideId());
}
