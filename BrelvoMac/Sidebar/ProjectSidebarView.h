#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/Sidebar/ProjectSidebar.h"
#include "model/ProjectEnvelope.h"

class ProjectDocumentEditor;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

// The sidebar column of a document window: the overview, the slides with search, kind filter,
// drag to reorder and a rename, duplicate and delete menu, and the five libraries. It reads and
// writes the window's sidebar selection; every document change goes through the editor.
class ProjectSidebarView : public QWidget
{
    Q_OBJECT

public:
    using EditorSource = std::function<ProjectDocumentEditor()>;
    using EnvelopeSource = std::function<ProjectEnvelope()>;

    ProjectSidebarView(EditorSource editor, EnvelopeSource envelope, QWidget* parent = nullptr);

    // `editedSlideId`: the slide the window edits, whose row is current while another page is
    // chosen, so that the keyboard and screen readers land there.
    void refresh(const Project& project, const std::optional<WorkspaceSidebarSelection>& selection,
                 const std::optional<QString>& editedSlideId = std::nullopt);
    // Off in tests: the rename alert is not shown.
    void setInteractive(bool interactive) { m_interactive = interactive; }

    QString slideSearchText() const { return m_searchText; }
    void setSlideSearchText(const QString& text);
    QString slideFilterRawValue() const { return m_filterRawValue; }
    void setSlideFilterRawValue(const QString& raw);

    // The context menu's actions.
    void requestRename(const QString& slideId);
    void renameSlide(const QString& slideId, const QString& title);
    void duplicateSlide(const QString& slideId);
    void deleteSlide(const QString& slideId);
    // A drag of the slide at `from` to before the row at `to` (positions before the move).
    void moveSlide(qint64 from, qint64 to);

    QListWidget* slideList() const { return m_slides; }
    QListWidget* libraryList() const { return m_libraries; }
    QListWidget* projectList() const { return m_project; }
    QLabel* emptySlidesLabel() const { return m_noSlides; }
    bool canReorder() const;

signals:
    void selectionChosen(const WorkspaceSidebarSelection& selection);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // Shares the height left by the other rows between the Slides and Library lists.
    void fitLists();
    void choose(QListWidget* list, QListWidgetItem* item);
    void showSlideMenu(const QPoint& position);
    void setSelection(const WorkspaceSidebarSelection& selection);

    EditorSource m_editor;
    EnvelopeSource m_envelope;
    QLineEdit* m_search = nullptr;
    QListWidget* m_project = nullptr;
    QToolButton* m_filterButton = nullptr;
    QListWidget* m_slides = nullptr;
    QLabel* m_noSlides = nullptr;
    QListWidget* m_libraries = nullptr;

    Project m_projectValue;
    std::optional<WorkspaceSidebarSelection> m_selection;
    std::optional<QString> m_editedSlideId;
    QString m_searchText;
    QString m_filterRawValue = QStringLiteral("all");
    QString m_renameTitle;
    bool m_refreshing = false;
    // What the lists show, as text: a refresh that changes none of it keeps their items.
    QStringList m_shownRows;
    bool m_interactive = true;
};
