#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

#include "model/CanvasComponent.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

class ComponentThumbnailView;
class ElidedLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// One component of a library list: thumbnail, name, contents, origin and dependencies, a
// primary button and a menu. The project row renames in place and drags onto the canvas; the
// global row adds to the project. Every action selects the component first, then calls its
// owner.
class ComponentLibraryRow : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { project, global };

    struct Inputs
    {
        CanvasComponent component;
        Project project;
        ManagedFileMap managedFiles;
        bool hasSelectedSlide = false;
        bool hasSelectedObjectGroup = false;
        bool isSelected = false;
        bool isHighlighted = false;
        bool isShowingDetails = false;
    };

    struct Actions
    {
        std::function<void()> select;
        std::function<void()> toggleDetails;
        std::function<void()> deleteComponent;
        std::function<void()> exportComponent; // optional in the project row
        // Project row
        std::function<void(const QString&)> rename;
        std::function<void()> insert;
        std::function<void()> insertCentered;
        std::function<void()> replaceTemplate;
        std::function<void()> duplicate;
        std::function<void()> saveToGlobal; // optional
        // Global row
        std::function<void()> addToProject;
    };

    ComponentLibraryRow(Kind kind, bool isCompact, Actions actions, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    const Inputs& inputs() const { return m_inputs; }

    // For tests and the menu button.
    QLineEdit* nameField() const { return m_nameField; }
    QToolButton* primaryButton() const { return m_primary; }
    QToolButton* detailsButton() const { return m_details; }
    QMenu* buildMenu(QWidget* parent) const;
    QString dependencyToolTip() const;

    // Trim, refuse blanks, skip the unchanged name.
    void commitName();
    // Selects the component and puts the keys in its name, all of it selected (project rows).
    void startRename() const;
    // Selects the component and opens the row's menu there.
    void showMenu(const QPoint& globalPosition);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void call(const std::function<void()>& action) const;

    Kind m_kind;
    bool m_isCompact;
    Actions m_actions;
    Inputs m_inputs;
    bool m_hasInputs = false;
    QPoint m_pressPosition;
    bool m_pressed = false;

    ComponentThumbnailView* m_thumbnail = nullptr;
    QLineEdit* m_nameField = nullptr;
    ElidedLabel* m_name = nullptr;
    ElidedLabel* m_contents = nullptr;
    ElidedLabel* m_origin = nullptr;
    ElidedLabel* m_dependencies = nullptr;
    QToolButton* m_details = nullptr;
    QToolButton* m_primary = nullptr;
    QToolButton* m_menu = nullptr;
};
