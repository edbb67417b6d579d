/*
 * Edits a row's name in a line edit laid over the row, shows tooltips for parts of a row, and
 * holds drawing helpers for symbols, focus rings and elided text. createEditor() makes the field,
 * setEditorData() fills it, and on commit setModelData() passes the text to commitName() instead
 * of writing to the model itself. The field's look and place come from nameEditor(),
 * nameEditorFont() and nameEditorArea().
 */
#include "BrelvoMac/ObjectsPanel/IdKeyedRowDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "BrelvoMac/SymbolIcons.h"
#include "rendering/EmojiTextLine.h"

QWidget* IdKeyedRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex&) const
{
    const NameEditor editor = nameEditor();
    auto* field = new QLineEdit(parent);
    field->setObjectName(editor.objectName);
    field->setPlaceholderText(editor.placeholder);
    // The placeholder is hidden while the field holds a name, so a screen reader gets the same
    // words as the field's own name.
    field->setAccessibleName(editor.placeholder);
    field->setFont(nameEditorFont(option.font));
    return field;
}

void IdKeyedRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // All of the name selected, so typing replaces it.
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        field->setText(index.data(Qt::EditRole).toString());
        field->selectAll();
    }
}

void IdKeyedRowDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                      const QModelIndex& index) const
{
    if (const auto* field = qobject_cast<QLineEdit*>(editor))
        commitName(index, field->text());
}

void IdKeyedRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const
{
    const QRect area = nameEditorArea(option.rect);
    // The field is never taller than its area. For an area at 10, 20 of 100 by 40 and a hint of
    // 24, the centred top is 20 + 8 = 28; the field starts at 8 and is 102 wide, so its right edge
    // stays at 110.
    const int height = std::min(area.height(), editor->sizeHint().height());
    const int top = nameEditor().centred ? area.top() + (area.height() - height) / 2 : area.top();
    editor->setGeometry(area.left() - 2, top, area.width() + 2, height);
}

bool IdKeyedRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip) {
        const ToolTip tip = toolTipAt(index, option.rect, event->pos());
        if (!tip.text.isEmpty()) {
            // The tip hides once the pointer leaves tip.area, so each part of a row can have its
            // own.
            QToolTip::showText(event->globalPos(), tip.text, view, tip.area);
            return true;
        }
    }
    // Without a text for this spot, Qt's default shows the model's tooltip, if it has one.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QColor IdKeyedRowDelegate::withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

void IdKeyedRowDelegate::drawSymbol(QPainter* painter, const QString& name, const QRect& frame,
                                    const QColor& colour, double side)
{
    const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = symbolPixmap(name, colour, side, dpr);
    // center() is a whole pixel, and the half leads to its middle: in a frame 21 wide from 0 the
    // centre is 10, so a side of 16 runs from 2.5 to 18.5.
    painter->drawPixmap(QRectF(frame.center().x() - side / 2 + 0.5,
                               frame.center().y() - side / 2 + 0.5, side, side),
                        pixmap, QRectF(pixmap.rect()));
}

void IdKeyedRowDelegate::drawFocusRing(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QPainterPath& outline)
{
    if (!option.state.testFlag(QStyle::State_HasFocus))
        return;
    // Only the pen is set here: the path is also filled with whatever brush the painter has.
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1.5));
    painter->drawPath(outline);
}

// Returns the line's height, so a caller can place the next line below it. The painter keeps the
// font and pen set here.
int IdKeyedRowDelegate::drawElidedLine(QPainter* painter, const QRect& texts, int top,
                                       const QString& text, const QFont& font, const QColor& colour)
{
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(colour);
    EmojiTextLine::draw(*painter, QRect(texts.left(), top, texts.width(), metrics.height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        metrics.elidedText(text, Qt::ElideRight, texts.width()));
    return metrics.height();
}
