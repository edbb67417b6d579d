#pragma once

#include <QSplitter>

#include "BrelvoMac/WorkspaceColumns.h"

// The document window's split view of sidebar, content and inspector. It is never narrower
// than the content column beside one side column; below the width of all three it collapses a
// side column as WorkspaceColumns decides, and brings it back when there is room again.
class WorkspaceSplitView : public QSplitter
{
    Q_OBJECT

public:
    WorkspaceSplitView(QWidget* sidebar, QWidget* content, QWidget* inspector,
                       QWidget* parent = nullptr);

    bool isSidebarShown() const;
    bool isInspectorShown() const;
    // The user's choice, as the sidebar and inspector commands make it: a column shown on
    // request takes the other's place where both do not fit.
    void setSidebarShown(bool shown);
    void setInspectorShown(bool shown);

signals:
    // A side column was shown or collapsed.
    void columnsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the columns the choice gives at `width`; the columns start at their ideal widths
    // whenever one comes or goes.
    void apply(int width);

    QWidget* m_sidebar;
    QWidget* m_content;
    QWidget* m_inspector;
    WorkspaceColumns::Choice m_choice;
    WorkspaceColumns::Shown m_shown;
    bool m_applied = false;
};
