#pragma once

#include <functional>

#include "BrelvoMac/Sidebar/LibraryCardFrame.h"
#include "model/CanvasComponent.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

struct ComponentInspectionSummary;
class QToolButton;
class QVBoxLayout;

// The details of one component below its row: thumbnail, contents, status, origin or copy
// note, dependencies, template portability, the first objects (project card) and actions.
class ComponentInspectionCard : public LibraryCardFrame
{
    Q_OBJECT

public:
    enum class Kind { project, global };

    struct Actions
    {
        std::function<void()> close;
        std::function<void()> deleteComponent;
        std::function<void()> exportComponent; // optional on the project card
        // Project card
        std::function<void()> insert;
        std::function<void()> insertCentered;
        std::function<void()> replaceTemplate;
        std::function<void()> duplicate;
        std::function<void()> saveToGlobal; // optional
        // Global card
        std::function<void()> addToProject;
    };

    ComponentInspectionCard(Kind kind, const CanvasComponent& component, const Project& project,
                            const ManagedFileMap& managedFiles, bool hasSelectedSlide,
                            bool hasReplacementGroup, bool isCompact, Actions actions,
                            QWidget* parent = nullptr);

    // The buttons by tooltip, for tests.
    QToolButton* button(const QString& toolTip) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void addHeader(QVBoxLayout* layout, bool isProject, const QString& componentName,
                   bool isCompact, const std::function<void()>& onClose);
    void addSummary(QVBoxLayout* layout, bool isProject, const CanvasComponent& component,
                    const ComponentInspectionSummary& summary, const Project& project,
                    const ManagedFileMap& managedFiles, bool isCompact);
    void addObjects(QVBoxLayout* layout, const ComponentInspectionSummary& summary, bool isCompact);
    void addActions(QVBoxLayout* layout, bool isProject, bool hasSelectedSlide,
                    bool hasReplacementGroup, bool isCompact, const Actions& actions);
};
