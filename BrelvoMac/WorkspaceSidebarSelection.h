#pragma once

#include <QString>

#include <optional>

#include "model/Project.h"

// What a document window's content column shows: one slide, the project overview or a library.
class WorkspaceSidebarSelection
{
public:
    enum class Kind { projectOverview, slide, assets, components, icons, credits, giphy };

    static WorkspaceSidebarSelection projectOverview()
    {
        return WorkspaceSidebarSelection(Kind::projectOverview);
    }
    static WorkspaceSidebarSelection slide(QString id)
    {
        return WorkspaceSidebarSelection(Kind::slide, std::move(id));
    }
    static WorkspaceSidebarSelection assets() { return WorkspaceSidebarSelection(Kind::assets); }
    static WorkspaceSidebarSelection components()
    {
        return WorkspaceSidebarSelection(Kind::components);
    }
    static WorkspaceSidebarSelection icons() { return WorkspaceSidebarSelection(Kind::icons); }
    static WorkspaceSidebarSelection credits() { return WorkspaceSidebarSelection(Kind::credits); }
    static WorkspaceSidebarSelection giphy() { return WorkspaceSidebarSelection(Kind::giphy); }

    // Exact, case-sensitive; "slide:" needs a non-empty id after it.
    static std::optional<WorkspaceSidebarSelection> fromStorageValue(const QString& storageValue);

    Kind kind() const { return m_kind; }
    // The slide's id for `slide`, empty otherwise.
    const QString& slideId() const { return m_slideId; }

    // "project:overview", "slide:<id>", "library:assets", ...; also the identity.
    QString storageValue() const;
    QString id() const { return storageValue(); }

    // A slide destination only while its slide exists; every other one always.
    bool isValid(const Project& project) const;

    bool operator==(const WorkspaceSidebarSelection&) const = default;

private:
    explicit WorkspaceSidebarSelection(Kind kind, QString slideId = {})
        : m_kind(kind)
        , m_slideId(std::move(slideId))
    {}

    Kind m_kind;
    QString m_slideId;
};

size_t qHash(const WorkspaceSidebarSelection& selection, size_t seed = 0);
