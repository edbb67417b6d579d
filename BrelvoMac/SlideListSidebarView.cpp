#include "BrelvoMac/SlideListSidebarView.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/TextUtilities.h"

namespace {

constexpr int kSelectionRole = Qt::UserRole + 1;

QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QListWidgetItem* addEntry(QListWidget* list, const QString& title,
                          const WorkspaceSidebarSelection& selection)
{
    auto* item = new QListWidgetItem(title, list);
    item->setData(kSelectionRole, selection.storageValue());
    return item;
}

void fitHeightToRows(QListWidget* list)
{
    const int rows = list->count();
    const int rowHeight = rows > 0 ? list->sizeHintForRow(0) : 20;
    list->setFixedHeight(rows * rowHeight + 2 * list->frameWidth() + 4);
}

} // namespace

QString slideRowTitle(const Slide& slide, qsizetype index)
{
    const QString title = trimmedWhitespaceAndNewlines(slide.title);
    return QStringLiteral("%1. %2").arg(index + 1).arg(
        title.isEmpty() ? QObject::tr("Untitled Slide") : title);
}

SlideListSidebarView::SlideListSidebarView(QWidget* parent)
    : QWidget(parent)
    , m_destinations(new QListWidget(this))
    , m_slides(new QListWidget(this))
    , m_libraries(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(sectionLabel(tr("Project"), this));
    layout->addWidget(m_destinations);
    layout->addWidget(sectionLabel(tr("Slides"), this));
    layout->addWidget(m_slides, 1);
    layout->addWidget(sectionLabel(tr("Libraries"), this));
    layout->addWidget(m_libraries);

    addEntry(m_destinations, tr("Overview"), WorkspaceSidebarSelection::projectOverview());
    addEntry(m_libraries, tr("Assets"), WorkspaceSidebarSelection::assets());
    addEntry(m_libraries, tr("Components"), WorkspaceSidebarSelection::components());
    addEntry(m_libraries, tr("Icons"), WorkspaceSidebarSelection::icons());
    addEntry(m_libraries, tr("Credits"), WorkspaceSidebarSelection::credits());
    addEntry(m_libraries, tr("GIPHY"), WorkspaceSidebarSelection::giphy());
    fitHeightToRows(m_destinations);
    fitHeightToRows(m_libraries);

    m_slides->setDragDropMode(QAbstractItemView::InternalMove);
    m_slides->setDefaultDropAction(Qt::MoveAction);
    m_slides->setSelectionMode(QAbstractItemView::SingleSelection);

    for (QListWidget* list : {m_destinations, m_slides, m_libraries}) {
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem* item) { chooseFrom(list, item); });
        connect(list, &QListWidget::currentItemChanged, this,
                [this, list](QListWidgetItem* item) { chooseFrom(list, item); });
    }
    connect(m_slides->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                if (!m_refreshing)
                    emit slideMoved(start, row);
            });
}

void SlideListSidebarView::chooseFrom(QListWidget* list, QListWidgetItem* item)
{
    // A list that gains focus without a current row makes its first row current without
    // selecting it; only a row the user selected chooses a destination.
    if (m_refreshing || !item || !item->isSelected())
        return;
    const auto selection =
        WorkspaceSidebarSelection::fromStorageValue(item->data(kSelectionRole).toString());
    if (!selection)
        return;
    for (QListWidget* other : {m_destinations, m_slides, m_libraries}) {
        if (other != list) {
            const QSignalBlocker blocker(other);
            other->clearSelection();
            other->setCurrentItem(nullptr);
        }
    }
    emit selectionChosen(*selection);
}

void SlideListSidebarView::refresh(const Project& project,
                                   const WorkspaceSidebarSelection& selection)
{
    m_refreshing = true;
    const QSignalBlocker blockSlides(m_slides);
    const QSignalBlocker blockDestinations(m_destinations);
    const QSignalBlocker blockLibraries(m_libraries);

    m_slides->clear();
    for (qsizetype index = 0; index < project.slides.size(); ++index) {
        const Slide& slide = project.slides.at(index);
        QListWidgetItem* item = addEntry(m_slides, slideRowTitle(slide, index),
                                         WorkspaceSidebarSelection::slide(slide.id));
        item->setToolTip(slide.title);
    }

    const QString wanted = selection.storageValue();
    for (QListWidget* list : {m_destinations, m_slides, m_libraries}) {
        list->clearSelection();
        list->setCurrentItem(nullptr);
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            if (item->data(kSelectionRole).toString() == wanted) {
                list->setCurrentItem(item);
                item->setSelected(true);
            }
        }
    }
    m_refreshing = false;
}
