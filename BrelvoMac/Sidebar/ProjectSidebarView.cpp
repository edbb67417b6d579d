/*
 * Shows the project, its slides and the libraries as three lists that act as one, with a single
 * chosen row between them. refresh() brings in the project and the selection, and rebuild() turns
 * them into rows, refills the lists when a row changed and sets the current rows. User choices go
 * through choose() to setSelection(), which emits selectionChosen. Edits go to the document editor
 * and then choose the slide to show. `m_refreshing` separates the two directions: while rebuild()
 * sets rows, choose() ignores the signals this causes.
 */
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"

#include <QAbstractItemModel>
#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "BrelvoMac/AccessibleCurrentRow.h"
#include "BrelvoMac/ItemActivationKeys.h"
#include "BrelvoMac/ObjectsPanel/ListRowKeys.h"
#include "BrelvoMac/Sidebar/RowDeleteKeys.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"
#include "model/ProjectDocumentEditor.h"
#include "rendering/EmojiTextLine.h"
#include "rendering/TextDirection.h"

namespace {

// Holds the row's destination in its stored text form. Choosing, deleting, the row menu and
// finding rows again in rebuild() all read it back from here.
constexpr int kSelectionRole = Qt::UserRole + 1;
constexpr int kDetailRole = Qt::UserRole + 2;

// Two lines: the title and a secondary caption, with the row's icon in a 16-point column.
class SidebarRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // The style draws just the row's background and highlight, as the text and icon are
        // painted below in their own places.
        background.text.clear();
        background.icon = QIcon();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter,
                                            option.widget);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = option.palette;
        const QRect rect = option.rect.adjusted(8, 4, -8, -4);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, QRect(rect.left(), rect.center().y() - 8, 16, 16));
        // The texts start 26 in: 16 for the icon and 10 of gap. With the inset of 8, a row 200
        // wide has text from 34 to 192.
        const QRect texts = rect.adjusted(26, 0, 0, 0);
        QFont titleFont = option.font;
        const QFontMetrics titleMetrics(titleFont);
        QFont captionFont = option.font;
        captionFont.setPointSizeF(captionFont.pointSizeF() * 0.85);
        const QFontMetrics captionMetrics(captionFont);
        // Centers title, gap of 2 and caption as one block: heights of 17 and 14 make 33, so the
        // title starts 16 above the center.
        const int top =
            rect.center().y() - (titleMetrics.height() + 2 + captionMetrics.height()) / 2;
        painter->save();
        painter->setFont(titleFont);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QString title = index.data(Qt::DisplayRole).toString();
        // Each text gets one line, so a line break in a slide title becomes a space.
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A Hebrew or Arabic title reads in its own direction, as the canvas shows it.
        EmojiTextLine::draw(*painter,
                            QRect(texts.left(), top, texts.width(), titleMetrics.height()),
                            Qt::AlignLeft | Qt::AlignVCenter,
                            titleMetrics.elidedText(title, Qt::ElideRight, texts.width()));
        painter->setFont(captionFont);
        QColor secondary =
            palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText);
        painter->setPen(secondary);
        QString detail = index.data(kDetailRole).toString();
        detail.replace(QLatin1Char('\n'), QLatin1Char(' '));
        EmojiTextLine::draw(*painter,
                            QRect(texts.left(), top + titleMetrics.height() + 2, texts.width(),
                                  captionMetrics.height()),
                            Qt::AlignLeft | Qt::AlignVCenter,
                            captionMetrics.elidedText(detail, Qt::ElideRight, texts.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Two lines of the title font plus 12 cover the inset of 4 above and below and the gap,
        // with some to spare as the caption font is smaller. The size does not depend on the row,
        // which uniform item sizes and rowHeight() require.
        return QSize(200, QFontMetrics(option.font).height() * 2 + 12);
    }
};

// A right press opens the row's menu without selecting the row: the highlight stays on the
// slide being shown, and the menu acts on the row by its id.
class RightPressKeepsSelection : public QObject
{
public:
    using QObject::QObject;

protected:
    // Must be installed on the viewport, where the list's mouse events arrive. The menu request
    // comes as an event of its own, so swallowing the button events does not stop it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick ||
            event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Shift+F10 opens the current row's menu, as the Menu key does.
class ShiftF10OpensRowMenu : public QObject
{
public:
    // The list becomes the parent and so the owner, which is why the caller can create the filter
    // without keeping a pointer.
    ShiftF10OpensRowMenu(QListWidget* list, std::function<void(const QPoint&)> showMenu)
        : QObject(list)
        , m_list(list)
        , m_showMenu(std::move(showMenu))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            ListRowKeys::matches(static_cast<QKeyEvent*>(event),
                                 QKeyCombination(Qt::ShiftModifier, Qt::Key_F10))) {
            // The point is in viewport coordinates, as with customContextMenuRequested, so both
            // ways of opening the menu can share one handler. With no current row the key is still
            // consumed.
            if (QListWidgetItem* current = m_list->currentItem())
                m_showMenu(m_list->visualItemRect(current).center());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget* m_list;
    std::function<void(const QPoint&)> m_showMenu;
};

QListWidget* makeList(QWidget* parent)
{
    auto* list = new AccessibleCurrentRowView<QListWidget>(parent);
    list->setItemDelegate(new SidebarRowDelegate(list));
    list->setFrameShape(QFrame::NoFrame);
    // Rows elide their text to the width, so there is nothing to scroll to sideways.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    return list;
}

int rowHeight(const QListWidget* list)
{
    // All rows are equally high, so the first stands for the rest. An empty list has no row to
    // measure and gives 0.
    return list->count() > 0 ? list->sizeHintForRow(0) : 0;
}

int listFrame(const QListWidget* list)
{
    // The lists from makeList() have no frame, which leaves the 2 spare pixels that keep the last
    // row from needing a scroll bar.
    return 2 * list->frameWidth() + 2;
}

void fitHeight(QListWidget* list)
{
    // Needs the rows in place, as their height is read from the first. Five rows of 46 and a frame
    // of 2 give 232.
    list->setFixedHeight(list->count() * rowHeight(list) + listFrame(list));
}

QListWidgetItem* addRow(QListWidget* list, const QString& title, const QString& detail,
                        const QString& spokenDetail, const QString& image,
                        const WorkspaceSidebarSelection& selection, const QString& place)
{
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(symbolIcon(image), title, list);
    item->setData(kDetailRole, detail);
    item->setData(kSelectionRole, selection.storageValue());
    item->setToolTip(TextDirection::isolatedName(title));
    // A screen reader hears where a slide stands, which the drawn row shows only by its order.
    item->setData(Qt::AccessibleTextRole,
                  place.isEmpty() ? title : title + QStringLiteral(", ") + place);
    item->setData(Qt::AccessibleDescriptionRole, spokenDetail);
    return item;
}

QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    auto* label = SidebarTextStyles::label(text, SidebarTextStyles::Style::caption, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

ProjectSidebarView::ProjectSidebarView(EditorSource editor, EnvelopeSource envelope,
                                       QWidget* parent)
    : QWidget(parent)
    , m_editor(std::move(editor))
    , m_envelope(std::move(envelope))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search Slides"));
    m_search->setAccessibleName(tr("Search Slides"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    // setSlideSearchText() also arrives here through the field, so typed and set text take the
    // same path.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        rebuild();
    });

    layout->addWidget(sectionLabel(tr("Project"), this));
    m_project = makeList(this);
    m_project->setAccessibleName(tr("Project"));
    layout->addWidget(m_project);

    auto* header = new QHBoxLayout;
    header->addWidget(sectionLabel(tr("Slides"), this));
    header->addStretch();
    m_filterButton = new QToolButton(this);
    m_filterButton->setAutoRaise(true);
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filterButton->setIconSize(QSize(14, 14));
    m_filterButton->setToolTip(tr("Filter Slides"));
    m_filterButton->setAccessibleName(tr("Filter Slides"));
    m_filterButton->setAccessibleDescription(tr("Filters the slide list by layout type"));
    auto* menu = new QMenu(m_filterButton);
    menu->addSection(tr("Slide Filter"));
    auto* group = new QActionGroup(menu);
    // Each action carries its raw value, by which rebuild() finds the one to tick.
    for (SidebarSlideFilter filter : allSidebarSlideFilters()) {
        QAction* action = menu->addAction(symbolIcon(symbolName(filter)), menuTitle(filter));
        action->setCheckable(true);
        action->setData(rawValue(filter));
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, filter] { setSlideFilterRawValue(rawValue(filter)); });
    }
    m_filterButton->setMenu(menu);
    header->addWidget(m_filterButton);
    layout->addLayout(header);

    m_slides = makeList(this);
    m_slides->setAccessibleName(tr("Slides"));
    m_slides->setContextMenuPolicy(Qt::CustomContextMenu);
    m_slides->viewport()->installEventFilter(new RightPressKeepsSelection(m_slides));
    connect(m_slides, &QListWidget::customContextMenuRequested, this,
            &ProjectSidebarView::showSlideMenu);
    new ShiftF10OpensRowMenu(m_slides, [this](const QPoint& at) { showSlideMenu(at); });
    // As the toolbar's Delete Slide: no question, one undo step.
    new RowDeleteKeys(m_slides, [this] {
        // Acts on the current row, which may be the edited slide's unselected row while a library
        // page is shown.
        const QListWidgetItem* item = m_slides->currentItem();
        const auto selection =
            item
                ? WorkspaceSidebarSelection::fromStorageValue(item->data(kSelectionRole).toString())
                : std::nullopt;
        if (selection && selection->kind() == WorkspaceSidebarSelection::Kind::slide)
            deleteSlide(selection->slideId());
    });
    // `row` is the target counted before the dragged row is taken out: the first row dropped below
    // the third gives start 0 and row 3. Both numbers are passed on to moveSlides() as they are.
    connect(m_slides->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                // The list is rebuilt after the edit, so leave the drop handler first.
                m_shownRows.clear(); // the drop reordered the items themselves
                if (!m_refreshing)
                    QMetaObject::invokeMethod(
                        this, [this, start, row] { moveSlide(start, row); }, Qt::QueuedConnection);
            });
    layout->addWidget(m_slides, 1);
    m_noSlides = SidebarTextStyles::label({}, SidebarTextStyles::Style::caption, this);
    m_noSlides->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_noSlides);
    // Takes the free height while the slide list is hidden, which keeps the Library at the bottom.
    // With the list shown, its stretch of 1 wins.
    layout->addStretch(0);

    layout->addWidget(sectionLabel(tr("Library"), this));
    m_libraries = makeList(this);
    m_libraries->setAccessibleName(tr("Library"));
    layout->addWidget(m_libraries);

    // A click on a row that is current but unselected changes no current item, so itemClicked is
    // needed too. When both signals come from one click, the second finds the selection already
    // set and does nothing.
    for (QListWidget* list : {m_project, m_slides, m_libraries}) {
        connect(list, &QListWidget::currentItemChanged, this,
                [this, list](QListWidgetItem* item) { choose(list, item); });
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem* item) { choose(list, item); });
        // The Overview row is alone in its list: focus makes it current without choosing it,
        // and no arrow key can change that, so the keys choose the current row themselves.
        ItemActivationKeys::install(list, [this, list](const QModelIndex& index) {
            QListWidgetItem* item = list->item(index.row());
            if (!item)
                return;
            list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
            choose(list, item);
        });
    }
    // Comes last because rebuild() uses the lists, the filter button and the empty-list label.
    rebuild();
}

// Replaces all three inputs before rebuilding, so the rows and the selection come from the same
// state. It does not emit selectionChosen.
void ProjectSidebarView::refresh(const Project& project,
                                 const std::optional<WorkspaceSidebarSelection>& selection,
                                 const std::optional<QString>& editedSlideId)
{
    m_projectValue = project;
    m_selection = selection;
    m_editedSlideId = editedSlideId;
    rebuild();
}

void ProjectSidebarView::setSlideSearchText(const QString& text)
{
    m_search->setText(text);
}

void ProjectSidebarView::setSlideFilterRawValue(const QString& raw)
{
    // Kept as given, even when unknown; filterFromStorage() maps it to a filter wherever it is
    // read.
    m_filterRawValue = raw;
    rebuild();
}

bool ProjectSidebarView::canReorder() const
{
    return !ProjectSidebar::isFiltering(ProjectSidebar::filterFromStorage(m_filterRawValue),
                                        m_searchText);
}

// Works in three steps: collect the rows as plain data, refill the lists if that data differs from
// what is shown, then set the current row in each list. The last step always runs, since the
// selection can change while the rows stay the same.
void ProjectSidebarView::rebuild()
{
    struct Row
    {
        QString title;
        QString detail;
        QString image;
        WorkspaceSidebarSelection selection;
        QString place; // "Slide 2 of 6"
        // Rows that give no spoken text of their own are read out with the drawn detail.
        QString spokenDetail = detail;
    };
    const SidebarSlideFilter filter = ProjectSidebar::filterFromStorage(m_filterRawValue);
    const bool filtering = ProjectSidebar::isFiltering(filter, m_searchText);

    const SidebarDestinationRowModel overview = ProjectSidebar::overviewRow(m_projectValue);
    const QList<Row> projectRows = {
        {overview.title, overview.detail, overview.systemImage, overview.selection, {}}};
    QList<Row> slideRows;
    const QList<Slide> visible =
        ProjectSidebar::visibleSlides(m_projectValue, filter, m_searchText);
    const CarouselPanelLayout layout;
    const QList<CarouselPanelPosition> positions = layout.positions(m_projectValue);
    QHash<QString, CarouselPanelPosition> byId;
    for (const CarouselPanelPosition& position : positions)
        byId.insert(position.slideId, position);
    // Panels, not slides, are counted here: slides on panels 1, 2 to 3 and 4 give a total of 4.
    const qint64 total = positions.isEmpty() ? 0 : positions.last().end;
    QHash<QString, qsizetype> slideNumbers;
    // Numbers follow the whole project, not the visible rows, so under a filter the first row may
    // be read as "Slide 4 of 6".
    for (qsizetype i = 0; i < m_projectValue.slides.size(); ++i)
        slideNumbers.insert(m_projectValue.slides[i].id, i + 1);
    for (const Slide& slide : visible) {
        std::optional<CarouselPanelPosition> position;
        if (const auto found = byId.constFind(slide.id); found != byId.constEnd())
            position = *found;
        slideRows.append({slide.title, ProjectSidebar::detailText(slide, position, total),
                          ProjectSidebar::iconName(slide),
                          WorkspaceSidebarSelection::slide(slide.id),
                          tr("Slide %1 of %2")
                              .arg(slideNumbers.value(slide.id))
                              .arg(m_projectValue.slides.size()),
                          ProjectSidebar::spokenDetailText(slide, position, total)});
    }
    QList<Row> libraryRows;
    for (const SidebarDestinationRowModel& row : ProjectSidebar::libraryRows(m_projectValue))
        libraryRows.append({row.title, row.detail, row.systemImage, row.selection, {}});

    // Most edits (a keystroke in a text) change no row: the lists then keep their items.
    QStringList shown = {m_filterRawValue, QString::number(int(filtering))};
    for (const QList<Row>* rows :
         std::initializer_list<const QList<Row>*>{&projectRows, &slideRows, &libraryRows}) {
        // The row counts mark where one list ends in the flat text, so a row cannot pass unnoticed
        // from one list to the next.
        shown.append(QString::number(rows->size()));
        for (const Row& row : *rows)
            shown << row.title << row.detail << row.image << row.selection.storageValue()
                  << row.place;
    }
    const QString current = m_selection ? m_selection->storageValue() : QString();
    const QListWidgetItem* keptSlide = m_slides->currentItem();
    // Copied as text before the refill, because clear() deletes the items and `keptSlide` with
    // them.
    const QString kept = keptSlide ? keptSlide->data(kSelectionRole).toString() : QString();
    const QString editedSlide =
        m_editedSlideId ? WorkspaceSidebarSelection::slide(*m_editedSlideId).storageValue()
                        : QString();
    // Clearing and filling the lists and setting current rows emit currentItemChanged. The flag
    // must stay set until the last list is done, or choose() would take these for user choices.
    m_refreshing = true;
    if (shown != m_shownRows) {
        m_shownRows = shown;
        m_filterButton->setIcon(symbolIcon(symbolName(filter)));
        m_filterButton->setAccessibleDescription(menuTitle(filter));
        // Ticking an action does not emit triggered, so this does not lead back into
        // setSlideFilterRawValue(). The section heading carries no raw value and stays unticked.
        for (QAction* action : m_filterButton->menu()->actions())
            action->setChecked(action->data().toString() == rawValue(filter));
        const auto fill = [](QListWidget* list, const QList<Row>& rows) {
            list->clear();
            for (const Row& row : rows)
                addRow(list, row.title, row.detail, row.spokenDetail, row.image, row.selection,
                       row.place);
        };
        fill(m_project, projectRows);
        fitHeight(m_project);
        fill(m_slides, slideRows);
        // One row at the least, so the sidebar keeps to a low screen and the list scrolls.
        if (m_slides->count() > 0)
            m_slides->setMinimumHeight(rowHeight(m_slides) + listFrame(m_slides));
        // Under a filter, row numbers are not slide indexes and a drop would move the wrong slide,
        // so dragging is off.
        m_slides->setDragDropMode(filtering ? QAbstractItemView::NoDragDrop
                                            : QAbstractItemView::InternalMove);
        m_slides->setDefaultDropAction(Qt::MoveAction);
        // Has to come before fitLists(), which checks whether the slide list is hidden.
        m_slides->setVisible(!visible.isEmpty());
        m_noSlides->setVisible(visible.isEmpty());
        m_noSlides->setText(filtering ? tr("No matching slides") : tr("No slides"));
        fill(m_libraries, libraryRows);
        fitLists();
    }

    for (QListWidget* list : {m_project, m_slides, m_libraries}) {
        const auto find = [list](const QString& value) -> QListWidgetItem* {
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i)->data(kSelectionRole).toString() == value)
                    return list->item(i);
            }
            return nullptr;
        };
        QListWidgetItem* chosen = find(current);
        QListWidgetItem* edited = nullptr;
        // When the selection is not a visible slide, the edited slide's row is kept current, and
        // failing that the row that was current before the refill. The second choice helps when
        // the edited slide is unknown or filtered out.
        if (list == m_slides && !chosen) {
            edited = editedSlide.isEmpty() ? nullptr : find(editedSlide);
            if (!edited && !kept.isEmpty())
                edited = find(kept);
        }
        if (chosen) {
            // A row can be current without being selected, so both are checked. If both hold, the
            // call is skipped and the list is left as it is.
            if (list->currentItem() != chosen || !chosen->isSelected())
                list->setCurrentItem(chosen);
        } else if (edited) {
            // A sidebar page keeps the edited slide's row current, unselected: Tab back into
            // the list lands there, where Qt would make the first slide current.
            list->clearSelection();
            list->selectionModel()->setCurrentIndex(list->model()->index(list->row(edited), 0),
                                                    QItemSelectionModel::NoUpdate);
        } else {
            // Nothing in this list belongs to the selection, so it must not keep a highlight
            // beside the one in another list.
            list->setCurrentItem(nullptr);
            list->clearSelection();
        }
    }
    m_refreshing = false;
}

void ProjectSidebarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The Library's share depends on the view's height, so it is worked out again on each resize.
    fitLists();
    // A list made shorter keeps its current row in view, once the layout has set its height.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (QListWidget* list : {m_slides, m_libraries}) {
                if (QListWidgetItem* current = list->currentItem())
                    list->scrollToItem(current);
            }
        },
        Qt::QueuedConnection);
}

void ProjectSidebarView::fitLists()
{
    // isHidden() asks whether the list itself was hidden. isVisible() would also be false before
    // the sidebar is first shown, when the constructor already gets here. Without slides to share
    // with, the Library takes its full height.
    if (m_slides->isHidden() || m_slides->count() == 0) {
        fitHeight(m_libraries);
        return;
    }
    // The room is what the view's height leaves once every other shown row has its height.
    const QLayout* column = layout();
    const QMargins margins = column->contentsMargins();
    int room = height() - margins.top() - margins.bottom();
    int shown = 0;
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        // Hidden widgets and the stretch count as empty and take neither height nor spacing.
        if (item->isEmpty())
            continue;
        ++shown;
        if (item->widget() != m_slides && item->widget() != m_libraries)
            room -= item->sizeHint().height();
    }
    // Spacing lies between the shown items: seven of them have six gaps, which at a spacing of 6
    // take 36.
    room -= column->spacing() * std::max(shown - 1, 0);
    const int row = std::max(rowHeight(m_slides), rowHeight(m_libraries));
    const ProjectSidebar::ListHeights heights = ProjectSidebar::listHeights(
        room, row, listFrame(m_libraries), m_slides->count(), m_libraries->count());
    // The height is already fixed at this value, so there is no need to set it again.
    if (m_libraries->minimumHeight() == heights.library &&
        m_libraries->maximumHeight() == heights.library)
        return;
    m_libraries->setFixedHeight(heights.library);
}

void ProjectSidebarView::choose(QListWidget* list, QListWidgetItem* item)
{
    // A list that gains focus without a current row makes its first row current without
    // selecting it; only a row the user selected chooses a destination.
    if (m_refreshing || !item || !item->isSelected())
        return;
    const auto selection =
        WorkspaceSidebarSelection::fromStorageValue(item->data(kSelectionRole).toString());
    if (!selection)
        return;
    // Takes the highlight from the other two lists, so that one row is chosen across all three.
    for (QListWidget* other : {m_project, m_slides, m_libraries}) {
        if (other != list) {
            // Keeps the other list's currentItemChanged from reaching choose(). Its selection
            // model is a separate object and still tells the view to repaint.
            const QSignalBlocker blocker(other);
            // The slide list keeps the edited slide's row current (see rebuild()).
            if (other != m_slides)
                other->setCurrentItem(nullptr);
            other->clearSelection();
        }
    }
    // Choosing the row already shown is not reported again.
    if (m_selection != selection)
        setSelection(*selection);
}

void ProjectSidebarView::setSelection(const WorkspaceSidebarSelection& selection)
{
    // Stored before the signal, so a rebuild started by a listener already marks the new row.
    // Unlike choose(), this emits even when the selection is unchanged, which the edits below rely
    // on to report their result.
    m_selection = selection;
    emit selectionChosen(selection);
}

void ProjectSidebarView::showSlideMenu(const QPoint& position)
{
    // `position` is in viewport coordinates. A point below the last row has no item and opens no
    // menu.
    QListWidgetItem* item = m_slides->itemAt(position);
    if (!item)
        return;
    const auto selection =
        WorkspaceSidebarSelection::fromStorageValue(item->data(kSelectionRole).toString());
    if (!selection)
        return;
    // The actions capture this copy of the id, not the item, since an edit can rebuild the list
    // and delete its items.
    const QString id = selection->slideId();
    QMenu menu(this);
    menu.addAction(tr("&Rename..."), this, [this, id] { requestRename(id); });
    menu.addAction(tr("D&uplicate"), this, [this, id] { duplicateSlide(id); });
    menu.addSeparator();
    // The same limit as in deleteSlide(): the last slide cannot be deleted.
    menu.addAction(symbolIcon(QStringLiteral("trash")), tr("&Delete"), this,
                   [this, id] { deleteSlide(id); })
        ->setEnabled(m_projectValue.slides.size() >= 2);
    // Runs until the menu closes, so the menu can live on the stack while its actions are carried
    // out.
    menu.exec(m_slides->viewport()->mapToGlobal(position));
}

void ProjectSidebarView::requestRename(const QString& slideId)
{
    // Looks the title up in the project, as the row's text could belong to an older fill.
    for (const Slide& slide : m_projectValue.slides) {
        if (slide.id == slideId)
            m_renameTitle = slide.title;
    }
    // Without interaction the current title is stored and no dialog opens.
    if (!m_interactive)
        return;
    QDialog alert(window());
    alert.setWindowTitle(tr("Rename Slide"));
    alert.setWindowModality(Qt::WindowModal);
    auto* form = new QFormLayout(&alert);
    auto* field = new QLineEdit(m_renameTitle, &alert);
    form->addRow(tr("Name"), field);
    auto* buttons = new QDialogButtonBox(&alert);
    buttons->addButton(tr("Rename"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &alert, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &alert, &QDialog::reject);
    form->addRow(buttons);
    // The whole title is selected, so typing replaces it.
    field->selectAll();
    const bool accepted = alert.exec() == QDialog::Accepted;
    // The typed text is kept after Cancel as well, but just an accepted dialog renames the slide.
    m_renameTitle = field->text();
    if (accepted)
        renameSlide(slideId, m_renameTitle);
}

void ProjectSidebarView::renameSlide(const QString& slideId, const QString& title)
{
    m_editor().setSlideTitle(title, slideId);
    // The renamed slide becomes the shown one, even if the menu was opened on another row.
    setSelection(WorkspaceSidebarSelection::slide(slideId));
}

void ProjectSidebarView::duplicateSlide(const QString& slideId)
{
    // The copy is chosen when one was made; otherwise the selection stays where it is.
    if (const auto copy = m_editor().duplicateSlide(slideId))
        setSelection(WorkspaceSidebarSelection::slide(*copy));
}

void ProjectSidebarView::deleteSlide(const QString& slideId)
{
    // Checked here too because the delete keys do not go through the menu and its disabled entry.
    if (m_projectValue.slides.size() < 2)
        return;
    // The slide shown here, not the document's older choice, is the one that stays selected
    // or passes to the slide taking its place.
    if (m_selection && m_selection->kind() == WorkspaceSidebarSelection::Kind::slide)
        m_editor().deleteSlide(slideId, m_selection->slideId());
    else
        m_editor().deleteSlide(slideId);
    // The envelope is read after the edit, when its selected slide is the one that remains.
    setSelection(ProjectSidebar::selectionAfterDelete(m_envelope().state));
}

void ProjectSidebarView::moveSlide(qint64 from, qint64 to)
{
    // Taken before the edit, because a refresh() during it would replace `m_selection`.
    const std::optional<WorkspaceSidebarSelection> before = m_selection;
    // Row numbers serve as slide indexes here, which holds because dragging is off under a filter.
    // Lists allow a single selection, so one slide moves at a time.
    m_editor().moveSlides({from}, to);
    const auto after = ProjectSidebar::selectionAfterReorder(before, m_envelope().state);
    if (after)
        setSelection(*after);
}
