/*
 * Draws a row straight onto the view's painter and works out which button a point hits, without a
 * widget for each row. The static rectangle functions compute everything from the row's rectangle,
 * and painting, hit testing, tooltips and the name editor share them, so what is drawn and what
 * reacts stay in the same place. The item is fetched from the model through itemOf() whenever it
 * is needed; a null result makes the callers do nothing. Names and states of the buttons come
 * mostly from objectRowActionPlan().
 */
#include "BrelvoMac/ObjectsPanel/SlideObjectRowDelegate.h"

#include <QPainter>
#include <QPainterPath>

#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListModel.h"
#include "BrelvoMac/ScaledFont.h"
#include "rendering/EmojiTextLine.h"

namespace {

constexpr int kHorizontalPadding = 8;
constexpr int kVerticalPadding = 6;
constexpr int kSpacing = 8;
constexpr int kIconWidth = 18;

int buttonWidth(SlideObjectRowDelegate::Button button)
{
    using Button = SlideObjectRowDelegate::Button;
    return button == Button::moveForward || button == Button::moveBackward ? 16 : 18;
}

// Width of the whole button group. The loop adds a gap after every button and the return takes the
// last one off: 16 + 16 + 18 + 18 + 18 plus five gaps of 8 is 126, less 8 gives 118.
int buttonsWidth()
{
    int width = 0;
    for (SlideObjectRowDelegate::Button button : SlideObjectRowDelegate::kButtons)
        width += buttonWidth(button) + kSpacing;
    return width - kSpacing;
}

// Null when the index is invalid or belongs to another model class, a proxy model included, so
// callers must test it. The item stays with the model and must not be kept across a change of the
// model.
const SlideObjectPanelItem* itemOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const SlideObjectListModel*>(index.model());
    return model ? model->item(index) : nullptr;
}

} // namespace

SlideObjectRowDelegate::SlideObjectRowDelegate(QObject* parent)
    : IdKeyedRowDelegate(parent)
{}

// Used for painting, for the row height and for the name editor, so the text keeps its size when
// editing starts.
QFont SlideObjectRowDelegate::nameFont(const QFont& base)
{
    return scaledFont(base, 0.92, QFont::DemiBold);
}

QFont SlideObjectRowDelegate::detailFont(const QFont& base)
{
    return scaledFont(base, 0.82, QFont::Normal);
}

// Counts from the right edge, adding 1 because QRect::right() is the last pixel inside. In a row
// from 0 with width 300 the group starts at 300 - 8 - 118 = 174, and the buttons start at 174,
// 198, 222, 248 and 274; the last ends at 292, which leaves the padding of 8.
QRect SlideObjectRowDelegate::buttonRect(const QRect& row, Button button)
{
    int x = row.right() + 1 - kHorizontalPadding - buttonsWidth();
    for (Button each : kButtons) {
        if (each == button)
            return QRect(x, row.top() + kVerticalPadding, buttonWidth(each),
                         row.height() - 2 * kVerticalPadding);
        x += buttonWidth(each) + kSpacing;
    }
    return {};
}

// The widened areas meet without overlapping: for a row of width 300 the first covers x 170 to 193
// and the second starts at 194. The vertical padding is not widened, so a point in the top or
// bottom 6 pixels hits no button.
std::optional<SlideObjectRowDelegate::Button> SlideObjectRowDelegate::buttonAt(const QRect& row,
                                                                               const QPoint& point)
{
    for (Button button : kButtons) {
        // Half the spacing on each side counts, so a click between two buttons hits one.
        if (buttonRect(row, button).adjusted(-kSpacing / 2, 0, kSpacing / 2, 0).contains(point))
            return button;
    }
    return std::nullopt;
}

// The space between icon and buttons, with 6 pixels left free before the buttons. A row of width
// 300 gives 34 to 168, so 134 pixels. In a row too narrow for both, the width becomes 0 instead of
// negative.
QRect SlideObjectRowDelegate::nameRect(const QRect& row)
{
    const int left = row.left() + kHorizontalPadding + kIconWidth + kSpacing;
    const int right = row.right() + 1 - kHorizontalPadding - buttonsWidth() - 6;
    return QRect(left, row.top() + kVerticalPadding, std::max(0, right - left),
                 row.height() - 2 * kVerticalPadding);
}

// The eye and the lock show the state the object is in now, not what a click would do.
QString SlideObjectRowDelegate::symbol(const SlideObjectPanelItem& item, Button button)
{
    switch (button) {
    case Button::moveForward:
        return QStringLiteral("chevron.up");
    case Button::moveBackward:
        return QStringLiteral("chevron.down");
    case Button::visibility:
        return item.isVisible ? QStringLiteral("eye") : QStringLiteral("eye.slash");
    case Button::lock:
        return item.isLocked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
    case Button::deleteObject:
        return QStringLiteral("trash");
    }
    return {};
}

// Asks for the plan as if this row were the whole list.
QString SlideObjectRowDelegate::text(const SlideObjectPanelItem& item, Button button)
{
    return objectRowActionPlan(button, {item}, {item}).text;
}

bool SlideObjectRowDelegate::isEnabled(const SlideObjectPanelItem& item, Button button)
{
    // The row alone does not know its neighbours; it carries where it may move.
    switch (button) {
    case Button::moveForward:
        return item.canMoveForward;
    case Button::moveBackward:
        return item.canMoveBackward;
    default:
        return objectRowActionPlan(button, {item}, {item}).isEnabled();
    }
}

// A reason for being disabled takes precedence over the action's name.
QString SlideObjectRowDelegate::toolTip(const SlideObjectPanelItem& item, Button button)
{
    const ObjectRowActionPlan plan = objectRowActionPlan(button, {item}, {item});
    return plan.disabledReason.value_or(plan.text);
}

void SlideObjectRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const SlideObjectPanelItem* item = itemOf(index);
    if (!item)
        return;
    const QPalette& palette = option.palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect row = option.rect;
    // The view uses the same painter for other rows, so the pen, font and render hint set here are
    // undone by restore().
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter->fillPath(background, selected ? withAlpha(palette.color(QPalette::Highlight), 0.22)
                                           : withAlpha(palette.color(QPalette::Text), 0.08));
    drawFocusRing(painter, option, background);

    // Taken from the active colour group, so the text does not change colour when the window loses
    // focus.
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor secondary = withAlpha(text, 0.68);

    const QRect iconFrame(row.left() + kHorizontalPadding, row.top(), kIconWidth, row.height());
    drawSymbol(painter, item->systemImage, iconFrame, secondary, 14);

    const QRect names = nameRect(row);
    const QFont name = nameFont(option.font);
    const QFont detail = detailFont(option.font);
    const QFontMetrics nameMetrics(name);
    const QFontMetrics detailMetrics(detail);
    const int textHeight = nameMetrics.height() + 1 + detailMetrics.height();
    // Centres the two lines and the 1 pixel between them. With 32 pixels of room and lines of 16
    // and 13, the text takes 30 and starts 1 pixel down; text taller than the room starts at the
    // top instead of above it.
    const int top = names.top() + std::max(0, (names.height() - textHeight) / 2);
    painter->setFont(name);
    painter->setPen(text);
    EmojiTextLine::draw(*painter, QRect(names.left(), top, names.width(), nameMetrics.height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        nameMetrics.elidedText(item->title, Qt::ElideRight, names.width()));
    drawElidedLine(painter, names, top + nameMetrics.height() + 1,
                   SlideObjectListModel::detailText(*item), detail, secondary);

    const QColor disabled = withAlpha(text, 0.3);
    for (Button button : kButtons)
        drawSymbol(painter, symbol(*item, button), buttonRect(row, button),
                   isEnabled(*item, button) ? text : disabled, 13);
    painter->restore();
}

// The minimum width leaves exactly 80 pixels for the name: 16 + 18 + 8 + 80 + 6 + 118 = 246. The
// row grows beyond its standard height when a large font needs more.
QSize SlideObjectRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int text = QFontMetrics(nameFont(option.font)).height() + 1 +
                     QFontMetrics(detailFont(option.font)).height();
    const int minimumWidth =
        2 * kHorizontalPadding + kIconWidth + kSpacing + 80 + 6 + buttonsWidth();
    return QSize(minimumWidth, std::max(int(kObjectPanelRowHeight), text + 2 * kVerticalPadding));
}

IdKeyedRowDelegate::NameEditor SlideObjectRowDelegate::nameEditor() const
{
    return {QStringLiteral("objectRowName"), tr("Object name"), true};
}

// Calls rename when the commit yields a name to store. The cleaned draft is not needed here, since
// paint() takes the title from the model.
void SlideObjectRowDelegate::commitName(const QModelIndex& index, const QString& text) const
{
    const SlideObjectPanelItem* item = itemOf(index);
    if (!item)
        return;
    const ObjectRowNameCommit commit = commitObjectRowName(*item, text);
    if (commit.rename && rename) {
        const SlideObjectPanelItem copy = *item; // the rename refreshes the model
        rename(copy, *commit.rename);
    }
}

// Just the buttons have tooltips. The area returned is the button itself, although the tip already
// appears in the half gap beside it.
IdKeyedRowDelegate::ToolTip SlideObjectRowDelegate::toolTipAt(const QModelIndex& index,
                                                              const QRect& row,
                                                              const QPoint& point) const
{
    const SlideObjectPanelItem* item = itemOf(index);
    if (!item)
        return {};
    if (const auto button = buttonAt(row, point))
        return {toolTip(*item, *button), buttonRect(row, *button)};
    return {};
}
