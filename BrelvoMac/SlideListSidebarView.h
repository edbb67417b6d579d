#pragma once

#include <QWidget>

#include <optional>

#include "BrelvoMac/WorkspaceSidebarSelection.h"
#include "model/Project.h"

class QListWidget;
class QListWidgetItem;

// The sidebar column until the project sidebar exists: the project overview, the slides by
// title (dragged to reorder) and the libraries. It shows what it is given and reports choices.
class SlideListSidebarView : public QWidget
{
    Q_OBJECT

public:
    explicit SlideListSidebarView(QWidget* parent = nullptr);

    void refresh(const Project& project, const WorkspaceSidebarSelection& selection);

    QListWidget* slideList() const { return m_slides; }

signals:
    void selectionChosen(const WorkspaceSidebarSelection& selection);
    // A slide dragged from `from` to before the slide at `to` (positions before the move).
    void slideMoved(qint64 from, qint64 to);

private:
    void chooseFrom(QListWidget* list, QListWidgetItem* item);

    QListWidget* m_destinations = nullptr;
    QListWidget* m_slides = nullptr;
    QListWidget* m_libraries = nullptr;
    bool m_refreshing = false;
};

// The text a slide row shows: its number and title, or "Untitled Slide".
QString slideRowTitle(const Slide& slide, qsizetype index);
