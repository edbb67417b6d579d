/*
 * Paints the rows of a slide's object groups and turns mouse input on them into calls to the
 * callbacks given at construction; the view itself changes no group. The same rectangle helpers
 * serve painting, tool tips, the name editor and hit testing, so what is drawn and what answers
 * stay aligned. Whether a row is selected comes from its row model, and showSelection copies that
 * into the view whenever the model resets or changes. A click is acted on at release, using the
 * row noted at the press.
 */
#include "BrelvoMac/ObjectsPanel/ObjectGroupListView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "BrelvoMac/ObjectsPanel/IdKeyedRowDelegate.h"
#include "BrelvoMac/ScaledFont.h"

namespace {

constexpr int kRowSpacing = 7;
constexpr int kVerticalInset = 5;
constexpr int kHorizontalInset = 6;
constexpr int kSpacing = 8;
constexpr int kSelectWidth = 16;
constexpr int kActionsWidth = 20;

QRect selectRect(const QRect& row)
{
    return QRect(row.left() + kHorizontalInset, row.top(), kSelectWidth, row.height());
}

QRect actionsRect(const QRect& row)
{
    // QRect::right() is the last column inside the row, hence the + 1 to reach its outer edge.
    return QRect(row.right() + 1 - kHorizontalInset - kActionsWidth, row.top(), kActionsWidth,
                 row.height());
}

QRect textRect(const QRect& row)
{
    // In a row 300 wide starting at 0, the select mark covers 6 to 21, so the text starts at 30;
    // the actions button starts at 274, so the text ends before 258 and is 228 wide. A row too
    // narrow for both gets width 0, never a negative one.
    const int left = selectRect(row).right() + 1 + kSpacing;
    const int right = actionsRect(row).left() - 2 * kSpacing;
    return QRect(left, row.top() + kVerticalInset, std::max(0, right - left),
                 row.height() - 2 * kVerticalInset);
}

QFont nameFont(const QFont& base)
{
    return scaledFont(base, 0.95, QFont::Medium);
}

QFont summaryFont(const QFont& base)
{
    return scaledFont(base, 0.85, QFont::Normal);
}

const ObjectGroupRowModel* rowOf(const QModelIndex& index)
{
    // Null for an invalid index or one of another model, so callers must check before use.
    return IdKeyedRowDelegate::rowIn<ObjectGroupListModel>(index);
}

class ObjectGroupRowDelegate final : public IdKeyedRowDelegate
{
public:
    using IdKeyedRowDelegate::IdKeyedRowDelegate;

    // Set by the view after construction; commitName does nothing while it is empty.
    std::function<void(const ObjectGroupRowModel&, const QString&)> rename;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const ObjectGroupRowModel* row = rowOf(index);
        if (!row)
            return;
        const QPalette& palette = option.palette;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A pen 1 wide is centred on its path, so the half-unit inset keeps the whole outline
        // inside the row.
        path.addRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        const QColor accent = palette.color(QPalette::Highlight);
        // Taken from the Active group, so the text keeps its colour whichever group the option's
        // palette is currently set to.
        const QColor text = palette.color(QPalette::Active, QPalette::Text);
        if (row->isSelected) {
            painter->fillPath(path, withAlpha(accent, 0.14));
            painter->setPen(QPen(withAlpha(accent, 0.35), 1));
        } else {
            painter->setPen(QPen(withAlpha(text, 0.22), 1));
        }
        painter->drawPath(path);
        drawFocusRing(painter, option, path);
        drawSymbol(painter,
                   row->isSelected ? QStringLiteral("checkmark.circle.fill")
                                   : QStringLiteral("scope"),
                   selectRect(option.rect), row->isSelected ? accent : text, 13);
        drawSymbol(painter, QStringLiteral("ellipsis.circle"), actionsRect(option.rect), text, 15);

        const QRect texts = textRect(option.rect);
        const QFontMetrics nameMetrics(nameFont(option.font));
        const QFontMetrics summaryMetrics(summaryFont(option.font));
        const int height = nameMetrics.height() + 2 + summaryMetrics.height();
        // Centres the two lines and the gap of 2 as one block: heights 15 and 13 make 30, which in
        // an area of 32 starts 1 down. Text taller than the area starts at its top.
        const int top = texts.top() + std::max(0, (texts.height() - height) / 2);
        // An unnamed group shows the placeholder at half strength, which tells it apart from a
        // group that really has that name.
        const QString name = row->group.name.isEmpty() ? tr("Group Name") : row->group.name;
        const int nameHeight =
            drawElidedLine(painter, texts, top, name, nameFont(option.font),
                           row->group.name.isEmpty() ? withAlpha(text, 0.5) : text);
        drawElidedLine(painter, texts, top + nameHeight + 2, row->memberSummary(),
                       summaryFont(option.font), withAlpha(text, 0.68));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const int text = QFontMetrics(nameFont(option.font)).height() + 2 +
                         QFontMetrics(summaryFont(option.font)).height();
        // The width is the text's 80 plus what textRect takes away: 12 + 16 + 20 + 24 + 80 = 152.
        // The height is at least 42 and grows with the font: a text block of 34 needs 44. Keep
        // both in step with textRect and paint.
        return QSize(2 * kHorizontalInset + kSelectWidth + kActionsWidth + 3 * kSpacing + 80,
                     std::max(42, text + 2 * kVerticalInset));
    }

protected:
    NameEditor nameEditor() const override
    {
        return {QStringLiteral("groupName"), tr("Group Name")};
    }

    QFont nameEditorFont(const QFont& base) const override { return nameFont(base); }

    QRect nameEditorArea(const QRect& row) const override { return textRect(row); }

    void commitName(const QModelIndex& index, const QString& text) const override
    {
        const ObjectGroupRowModel* row = rowOf(index);
        if (!row)
            return;
        const ObjectGroupNameCommit commit = commitObjectGroupName(row->group, text);
        if (commit.rename && rename) {
            // The callback gets a copy because renaming may refresh the model and replace the row
            // that the pointer refers to.
            const ObjectGroupRowModel copy = *row;
            rename(copy, *commit.rename);
        }
    }

    ToolTip toolTipAt(const QModelIndex&, const QRect& rect, const QPoint& point) const override
    {
        if (selectRect(rect).contains(point))
            return {tr("Select Group")};
        if (actionsRect(rect).contains(point))
            return {tr("Group Actions")};
        return {};
    }
};

} // namespace

QVariant ObjectGroupListModel::data(const QModelIndex& index, int role) const
{
    const ObjectGroupRowModel* model = row(index);
    if (!model)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return model->group.name.isEmpty() ? tr("Group Name") : model->group.name;
    case Qt::EditRole:
        // The stored name without the placeholder, so editing an unnamed group does not start from
        // text that could be committed as its name.
        return model->group.name;
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
        // Also the description that ListRowAccessible hands to screen readers and compares when it
        // announces changes.
        return model->memberSummary();
    default:
        return {};
    }
}

ObjectGroupListView::ObjectGroupListView(ObjectGroupListModel* model, Actions actions,
                                         QWidget* parent)
    : IdKeyedListView(model, {kRowSpacing, MultiSelection, false, false}, parent)
    , m_model(model)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("objectGroupList"));
    setAccessibleName(tr("Slide Groups"));
    auto* delegate = new ObjectGroupRowDelegate(this);
    // Read from m_actions, since the parameter has already been moved from.
    delegate->rename = m_actions.rename;
    setItemDelegate(delegate);
    // Both signals are needed: the marks live in the row models, so replaced rows and rows changed
    // in place can each alter them.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ObjectGroupListView::showSelection);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ObjectGroupListView::showSelection);
}

QRect ObjectGroupListView::actionsButtonRect(const QString& groupId) const
{
    const QRect row = rowRect(groupId);
    // Passes a null row on as a null rectangle, instead of working out a button position from it.
    return row.isNull() ? QRect() : actionsRect(row);
}

void ObjectGroupListView::showSelection()
{
    showMarkedRows([this](int row) { return m_model->rows()[row].isSelected; });
}

void ObjectGroupListView::showActionsMenu(const QString& groupId)
{
    const int row = m_model->rowOf(groupId);
    if (row < 0 || !m_actions.makeMenu)
        return;
    // A copy, so the menu is built from a row that a refresh cannot replace meanwhile.
    const ObjectGroupRowModel model = m_model->rows()[row];
    QMenu* menu = m_actions.makeMenu(model, this);
    popUpRowMenu(menu, actionsRect(visualRect(m_model->index(row))));
}

void ObjectGroupListView::selectRowById(const QString& groupId)
{
    const int row = m_model->rowOf(groupId);
    if (row >= 0 && m_actions.select) {
        const ObjectGroupRowModel copy = m_model->rows()[row];
        // Only the callback runs here; the row's mark changes once the model's rows say it is
        // selected.
        m_actions.select(copy);
    }
}

void ObjectGroupListView::deleteRow(const QString& groupId)
{
    const int row = m_model->rowOf(groupId);
    if (row >= 0 && m_actions.remove) {
        const ObjectGroupRowModel copy = m_model->rows()[row];
        m_actions.remove(copy);
    }
}

void ObjectGroupListView::mousePressEvent(QMouseEvent* event)
{
    takePress(event);
    // A persistent index follows its row if rows move and turns invalid if the model resets, so
    // the release cannot act on a different row that took its place.
    m_pressIndex = indexAt(event->position().toPoint());
    if (m_pressIndex.isValid())
        selectionModel()->setCurrentIndex(m_pressIndex, QItemSelectionModel::NoUpdate);
    event->accept();
}

void ObjectGroupListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    const ObjectGroupRowModel* row = m_model->row(index);
    // Pressing on one row and releasing on another does nothing, nor does any button but the left.
    if (row && index == m_pressIndex && event->button() == Qt::LeftButton) {
        if (actionsRect(visualRect(index)).contains(point))
            showActionsMenu(row->group.id);
        else
            selectRowById(row->group.id); // the select mark and the rest of the row alike
    }
    // Cleared whatever happened, so the second release of a double click finds no pressed row and
    // does not select again or open the menu.
    m_pressIndex = QPersistentModelIndex();
    event->accept();
}

void ObjectGroupListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only the text area starts a rename; by then the first click has already selected the group.
    if (const ObjectGroupRowModel* row = m_model->row(index);
        row && textRect(visualRect(index)).contains(event->position().toPoint()))
        renameRow(row->group.id);
    event->accept();
}
