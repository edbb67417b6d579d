#pragma once

#include <QFrame>
#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"
#include "BrelvoMac/WorkspaceAlert.h"
#include "model/ProjectDocumentEditor.h"
#include "model/Slide.h"

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// One group of the groups list: select button, name field, member summary and actions menu.
class ObjectGroupRow final : public QFrame
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const ObjectGroupRowModel&)> select;
        std::function<void(const ObjectGroupRowModel&, const QString&)> rename;
        std::function<void(const ObjectGroupRowModel&)> duplicate;
        std::function<void(const ObjectGroupRowModel&)> createComponent;
        std::function<void(const ObjectGroupRowModel&, bool)> setMembersLocked;
        std::function<void(const ObjectGroupRowModel&)> remove;
        std::function<void(const ObjectGroupRowModel&)> removeAndDeleteObjects;
    };

    ObjectGroupRow(const ObjectGroupRowModel& model, Actions actions, QWidget* parent = nullptr);
    void setModel(const ObjectGroupRowModel& model);
    const ObjectGroupRowModel& model() const { return m_model; }
    QLineEdit* nameField() const { return m_name; }
    QToolButton* actionsButton() const { return m_menuButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void commitName();
    void rebuildMenu();

    ObjectGroupRowModel m_model;
    Actions m_actions;
    bool m_editing = false;
    QToolButton* m_select = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_summary = nullptr;
    QToolButton* m_menuButton = nullptr;
};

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
    ObjectGroupRow* row(const QString& groupId) const { return m_rows.value(groupId); }
    bool isShowingEmptyState() const;

    // The confirmation of "Delete Group and Objects".
    static WorkspaceAlert memberDeletionAlert();

private:
    void deleteGroupAndMembers(const ObjectGroupRowModel& model);
    void duplicateGroup(const ObjectGroupRowModel& model);

    Context m_context;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    QHash<QString, ObjectGroupRow*> m_rows;
};
