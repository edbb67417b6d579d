#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"
#include "BrelvoMac/WorkspaceAlert.h"
#include "model/ProjectDocumentEditor.h"
#include "model/Slide.h"

class ObjectGroupListModel;
class ObjectGroupListView;
class QMenu;

// The named groups of one slide, with every action on an existing group.
class ObjectGroupsControlSurface final : public QWidget
{
    Q_OBJECT

public:
    struct Context
    {
        Slide slide;
        CanvasObjectSelectionSet selection; // the window's
        std::function<void(const CanvasObjectSelectionSet&)> setSelection;
        std::function<ProjectDocumentEditor()> editor;
        std::function<int(const WorkspaceAlert&)> presentAlert;
        std::function<void(const QString&)> onCreateComponent;
    };

    explicit ObjectGroupsControlSurface(QWidget* parent = nullptr);
    void refresh(Context context);
    ObjectGroupListView* list() const { return m_list; }
    bool isShowingEmptyState() const;
    // The actions menu of a group's row, as its button and the menu key open it.
    QMenu* actionsMenu(const ObjectGroupRowModel& model, QWidget* parent);

    // The confirmation of "Delete Group and Objects".
    static WorkspaceAlert memberDeletionAlert();

private:
    void deleteGroupAndMembers(const ObjectGroupRowModel& model);
    void duplicateGroup(const ObjectGroupRowModel& model);

    Context m_context;
    QWidget* m_empty = nullptr;
    ObjectGroupListModel* m_rows = nullptr;
    ObjectGroupListView* m_list = nullptr;
};
