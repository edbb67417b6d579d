/*
 * Builds the rows of an inspector section and wires their edits to the section's functions.
 * Builders of editable rows connect the control's edit signal with m_owner as the context, and
 * finished rows go into the layout that target(into) returns. Sliders and colour fields are also
 * kept in lists, because refreshRows hands them the undo manager before it runs the pulls.
 * labelled and wideRow both start from titledRow, and picker and valueRow choose between those two
 * by style.
 */
#include "BrelvoMac/Inspector/InspectorRows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorComboBox.h"

namespace {

// The row's title labels a control that takes focus, so readers announce the control by it.
void labelFor(QLabel* label, QWidget* control)
{
    if (control->focusPolicy() != Qt::NoFocus)
        label->setBuddy(control);
}

// The label is handed back along with the row so that labelled can still set its text format.
struct TitledRow
{
    QWidget* row;
    QHBoxLayout* layout;
    QLabel* label;
};

// A row starting with its title, which labels `control`; the caller places the control.
TitledRow titledRow(const QString& title, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, row);
    layout->addWidget(label);
    // This moves the control into the row, which owns it from here on, so callers may pass one
    // created without a parent.
    control->setParent(row);
    labelFor(label, control);
    return {row, layout, label};
}

} // namespace

// The owner is the context of the signal connections, which end when it is destroyed.
// InspectorRowSection passes only the owner here and supplies the column through setColumn
// afterwards, before it adds rows.
InspectorRows::InspectorRows(QObject* owner, QWidget* parent, QVBoxLayout* column)
    : m_owner(owner)
    , m_parent(parent)
    , m_column(column)
{}

void InspectorRows::refreshRows(UndoManager* undoManager) const
{
    // The undo managers go in before the pulls, so a pull that reaches a slider or colour field
    // finds it already holding the manager of this refresh.
    for (InspectorSlider* slider : m_sliders)
        slider->setUndoManager(undoManager);
    for (LegacyTextColorField* field : m_colorFields)
        field->setUndoManager(undoManager);
    for (const std::function<void()>& pull : m_pulls)
        pull();
}

InspectorSlider* InspectorRows::slider(const QString& title, InspectorRange range,
                                       std::function<void(double)> write, QVBoxLayout* into)
{
    auto* row = new InspectorSlider(title, range.lo, range.hi, range.step, range.reset, m_parent);
    QObject::connect(row, &InspectorSlider::valueEdited, m_owner, std::move(write));
    target(into)->addWidget(row);
    // refreshRows calls each listed slider without a null check, so a slider must not be deleted
    // on its own while the section still refreshes.
    m_sliders.append(row);
    return row;
}

QCheckBox* InspectorRows::toggle(const QString& title, std::function<void(bool)> write,
                                 QVBoxLayout* into)
{
    auto* box = new QCheckBox(title, m_parent);
    // setChecked does not emit clicked, as it would toggled, so setting the box from code does not
    // write the value back to the document.
    QObject::connect(box, &QCheckBox::clicked, m_owner, std::move(write));
    target(into)->addWidget(box);
    return box;
}

QWidget* InspectorRows::labelled(const QString& title, QWidget* control, QVBoxLayout* into)
{
    const auto [row, layout, label] = titledRow(title, control, m_parent);
    // A title that happens to contain markup is shown literally instead of being drawn as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    layout->addStretch();
    layout->addWidget(control);
    target(into)->addWidget(row);
    return row;
}

QWidget* InspectorRows::wideRow(const QString& title, QWidget* control, QVBoxLayout* into)
{
    const auto [row, layout, label] = titledRow(title, control, m_parent);
    // A menu fills the row; a value text sits at its end.
    if (qobject_cast<QComboBox*>(control)) {
        layout->addWidget(control, 1);
    } else {
        layout->addStretch(1);
        layout->addWidget(control);
    }
    target(into)->addWidget(row);
    return row;
}

// If given, row receives the widget holding both title and menu, not the menu itself, so a caller
// can hide the two together.
QComboBox* InspectorRows::picker(const QString& title, std::function<void(int)> chosen,
                                 QWidget** row, QVBoxLayout* into, InspectorRowStyle style)
{
    QComboBox* combo = nullptr;
    QWidget* holder = nullptr;
    if (style == InspectorRowStyle::wide) {
        combo = new QComboBox();
        combo->setAccessibleName(title);
        holder = wideRow(title, combo, into);
    } else {
        combo = new InspectorComboBox();
        combo->setAccessibleName(title);
        // Long transition names must not widen the column: the menu takes the room the row
        // has, up to a limit, and elides the rest.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // With the policy above, the preferred width comes from 10 characters plus an icon,
        // however long the titles are; the expanding policy lets the menu grow from there up to
        // 180.
        combo->setMinimumContentsLength(10);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        combo->setMaximumWidth(180);
        holder = labelled(title, combo, into);
    }
    if (row)
        *row = holder;
    // activated reports the user's choice, even of the entry already current, and stays silent
    // when code sets the index. An empty function is left unconnected, since calling it would
    // throw.
    if (chosen)
        QObject::connect(combo, &QComboBox::activated, m_owner, std::move(chosen));
    return combo;
}

QLabel* InspectorRows::valueRow(const QString& title, QWidget** row, QVBoxLayout* into,
                                InspectorRowStyle style)
{
    auto* value = new QLabel();
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QWidget* holder = nullptr;
    if (style == InspectorRowStyle::wide) {
        holder = wideRow(title, value, into);
    } else {
        value->setTextFormat(Qt::PlainText);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A long value wraps onto further lines instead of asking for a wider column.
        value->setWordWrap(true);
        holder = labelled(title, value, into);
    }
    if (row)
        *row = holder;
    return value;
}

QLabel* InspectorRows::caption(const QString& text, QVBoxLayout* into)
{
    auto* label = new QLabel(text, m_parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A palette role instead of a fixed colour lets the caption follow a switch between light and
    // dark.
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    // The size is scaled from the label's own font, so 13 points gives 11.7.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    target(into)->addWidget(label);
    return label;
}

void InspectorRows::divider(QVBoxLayout* into)
{
    auto* line = new QFrame(m_parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    target(into)->addWidget(line);
}

LegacyTextColorField* InspectorRows::colorField(const QString& title,
                                                std::function<void(QString)> write,
                                                QVBoxLayout* into)
{
    auto* field = new LegacyTextColorField(title, m_parent);
    QObject::connect(field, &LegacyTextColorField::colorHexEdited, m_owner, std::move(write));
    target(into)->addWidget(field);
    // Listed for the undo manager, like the sliders; the font picker below is in no such list and
    // gets none from refreshRows.
    m_colorFields.append(field);
    return field;
}

FontFamilyPicker*
InspectorRows::fontPicker(const QString& title,
                          std::function<void(const std::optional<QString>&)> write,
                          QVBoxLayout* into)
{
    auto* picker = new FontFamilyPicker(title, m_parent);
    QObject::connect(picker, &FontFamilyPicker::fontNameEdited, m_owner, std::move(write));
    target(into)->addWidget(picker);
    return picker;
}
