#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <type_traits>

#include "BrelvoMac/Inspector/FontFamilyPicker.h"
#include "BrelvoMac/Inspector/InspectorFieldBinding.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LegacyTextColorField.h"

class QLabel;
class QObject;
class QVBoxLayout;
class QWidget;
class UndoManager;
template <typename Record> class InspectorRecordRows;

// How a picker or value row lays out: the column's compact form (a bounded menu, a wrapping
// value, both after a stretch), or the slide cards' form (a plain menu that fills the row, a
// value on one line).
enum class InspectorRowStyle { compact, wide };

// The row builder of every inspector section. It adds rows to a column, wires each control's
// user action (activated, clicked, valueEdited, ...) to a write, and keeps the bound rows, which
// `refreshRows` pulls from their records. A refresh only sets what a control shows, so it never
// writes back.
class InspectorRows
{
public:
    // Rows parented to `parent` go into `column`; a section whose card is made later sets both
    // with `setColumn` before its first row.
    explicit InspectorRows(QObject* owner, QWidget* parent = nullptr,
                           QVBoxLayout* column = nullptr);
    InspectorRows(const InspectorRows&) = delete;
    InspectorRows& operator=(const InspectorRows&) = delete;

    // Rows bound to the record `shown` returns (none: the rows keep what they show and write
    // nothing); a write replaces one field of a copy and hands the copy to `store`, unless the
    // field has a setter of its own.
    template <typename Record>
    InspectorRecordRows<Record> record(std::function<const Record*()> shown,
                                       std::function<void(const Record&)> store = {});

    // Pulls every bound row from its record and hands the undo manager to the rows that group
    // a gesture into one step.
    void refreshRows(UndoManager* undoManager) const;

    void setColumn(QWidget* parent, QVBoxLayout* column)
    {
        m_parent = parent;
        m_column = column;
    }
    QObject* owner() const { return m_owner; }
    const QList<InspectorSlider*>& sliders() const { return m_sliders; }
    QVBoxLayout* column() const { return m_column; }
    QWidget* rowParent() const { return m_parent; }

    InspectorSlider* slider(const QString& title, InspectorRange range,
                            std::function<void(double)> write, QVBoxLayout* into = nullptr);
    QCheckBox* toggle(const QString& title, std::function<void(bool)> write,
                      QVBoxLayout* into = nullptr);
    // `chosen` (if set) gets the index of the entry the user picked.
    QComboBox* picker(const QString& title, std::function<void(int)> chosen,
                      QWidget** row = nullptr, QVBoxLayout* into = nullptr,
                      InspectorRowStyle style = InspectorRowStyle::compact);
    LegacyTextColorField* colorField(const QString& title, std::function<void(QString)> write,
                                     QVBoxLayout* into = nullptr);
    FontFamilyPicker* fontPicker(const QString& title,
                                 std::function<void(const std::optional<QString>&)> write,
                                 QVBoxLayout* into = nullptr);

    // A titled row holding `control`; the row is what shows and hides.
    QWidget* labelled(const QString& title, QWidget* control, QVBoxLayout* into = nullptr);
    // A read-only "label  value" row; returns the value label.
    QLabel* valueRow(const QString& title, QWidget** row = nullptr, QVBoxLayout* into = nullptr,
                     InspectorRowStyle style = InspectorRowStyle::compact);
    QLabel* caption(const QString& text = {}, QVBoxLayout* into = nullptr);
    void divider(QVBoxLayout* into = nullptr);

    // Runs `pull` on every refresh.
    void bind(std::function<void()> pull) { m_pulls.append(std::move(pull)); }

private:
    QVBoxLayout* target(QVBoxLayout* into) const { return into ? into : m_column; }
    QWidget* wideRow(const QString& title, QWidget* control, QVBoxLayout* into);

    QObject* m_owner = nullptr;
    QWidget* m_parent = nullptr;
    QVBoxLayout* m_column = nullptr;
    QList<std::function<void()>> m_pulls;
    QList<InspectorSlider*> m_sliders;
    QList<LegacyTextColorField*> m_colorFields;
};

// Fills a combo once with (title, value) rows; refreshes only select.
template <typename Value>
void fillOnce(QComboBox* combo, const QList<std::pair<QString, Value>>& rows)
{
    if (combo->count() > 0)
        return;
    for (const auto& [title, value] : rows)
        combo->addItem(title, QVariant::fromValue(int(value)));
}

template <typename Value> void selectValue(QComboBox* combo, Value value)
{
    combo->setCurrentIndex(combo->findData(QVariant::fromValue(int(value))));
}

template <typename Value> Value chosenValue(QComboBox* combo, int index)
{
    return Value(combo->itemData(index).toInt());
}

// Rows of one record: each is one title, its range or entries, a formatter, and the field.
template <typename Record> class InspectorRecordRows
{
public:
    template <typename Value> using Field = InspectorField<Record, std::type_identity_t<Value>>;

    InspectorRecordRows(InspectorRows& rows, std::function<const Record*()> shown,
                        std::function<void(const Record&)> store)
        : m_rows(&rows)
        , m_shown(std::move(shown))
        , m_store(std::move(store))
    {}

    // The same record, its rows added to `column`.
    InspectorRecordRows in(QVBoxLayout* column) const
    {
        InspectorRecordRows other = *this;
        other.m_into = column;
        return other;
    }
    // The same record, its pickers laid out in `style`.
    InspectorRecordRows styled(InspectorRowStyle style) const
    {
        InspectorRecordRows other = *this;
        other.m_style = style;
        return other;
    }

    // Writes one field of the shown record.
    template <typename Value> void write(const Field<Value>& field, const Value& value) const
    {
        const Record* shown = m_shown();
        if (!shown)
            return;
        if (field.set) {
            field.set(value);
            return;
        }
        Record edited = *shown;
        field.write(edited, value);
        m_store(edited);
    }

    InspectorSlider* slider(const QString& title, InspectorRange range, InspectorFormatter format,
                            Field<double> field) const;
    QCheckBox* toggle(const QString& title, Field<bool> field) const;
    template <typename Value>
    QComboBox* picker(const QString& title, const QList<std::pair<QString, Value>>& entries,
                      Field<Value> field, QWidget** row = nullptr) const;
    LegacyTextColorField* colorField(const QString& title, const QString& fallback,
                                     Field<QString> field) const;
    FontFamilyPicker* fontPicker(const QString& title, Field<std::optional<QString>> field) const;

private:
    // Runs `show` with the shown record on every refresh.
    template <typename Show> void pull(Show show) const
    {
        m_rows->bind([shown = m_shown, show = std::move(show)] {
            if (const Record* record = shown())
                show(*record);
        });
    }

    InspectorRows* m_rows;
    std::function<const Record*()> m_shown;
    std::function<void(const Record&)> m_store;
    QVBoxLayout* m_into = nullptr;
    InspectorRowStyle m_style = InspectorRowStyle::compact;
};

template <typename Record>
InspectorRecordRows<Record> InspectorRows::record(std::function<const Record*()> shown,
                                                  std::function<void(const Record&)> store)
{
    return InspectorRecordRows<Record>(*this, std::move(shown), std::move(store));
}

template <typename Record>
InspectorSlider* InspectorRecordRows<Record>::slider(const QString& title, InspectorRange range,
                                                     InspectorFormatter format,
                                                     Field<double> field) const
{
    InspectorSlider* row = m_rows->slider(
        title, range, [*this, field](double value) { write(field, value); }, m_into);
    pull([row, format = std::move(format), read = field.read](const Record& record) {
        const double value = read(record);
        row->setValue(value, format(value));
    });
    return row;
}

template <typename Record>
QCheckBox* InspectorRecordRows<Record>::toggle(const QString& title, Field<bool> field) const
{
    QCheckBox* box = m_rows->toggle(
        title, [*this, field](bool on) { write(field, on); }, m_into);
    pull([box, read = field.read](const Record& record) { box->setChecked(read(record)); });
    return box;
}

template <typename Record>
template <typename Value>
QComboBox* InspectorRecordRows<Record>::picker(const QString& title,
                                               const QList<std::pair<QString, Value>>& entries,
                                               Field<Value> field, QWidget** row) const
{
    QComboBox* combo = m_rows->picker(title, {}, row, m_into, m_style);
    fillOnce(combo, entries);
    QObject::connect(
        combo, &QComboBox::activated, m_rows->owner(),
        [*this, field, combo](int index) { write(field, chosenValue<Value>(combo, index)); });
    pull([combo, read = field.read](const Record& record) { selectValue(combo, read(record)); });
    return combo;
}

template <typename Record>
LegacyTextColorField* InspectorRecordRows<Record>::colorField(const QString& title,
                                                              const QString& fallback,
                                                              Field<QString> field) const
{
    LegacyTextColorField* well = m_rows->colorField(
        title, [*this, field](const QString& hex) { write(field, hex); }, m_into);
    pull([well, fallback, read = field.read](const Record& record) {
        well->setColorHex(read(record), fallback);
    });
    return well;
}

template <typename Record>
FontFamilyPicker* InspectorRecordRows<Record>::fontPicker(const QString& title,
                                                          Field<std::optional<QString>> field) const
{
    FontFamilyPicker* font = m_rows->fontPicker(
        title, [*this, field](const std::optional<QString>& name) { write(field, name); }, m_into);
    pull([font, read = field.read](const Record& record) { font->setFontName(read(record)); });
    return font;
}
