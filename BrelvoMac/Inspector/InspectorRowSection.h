#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

#include "BrelvoMac/Inspector/InspectorComboBox.h"
#include "BrelvoMac/Inspector/InspectorContext.h"
#include "BrelvoMac/Inspector/InspectorSection.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LegacyTextColorField.h"
#include "model/ProjectDocumentEditor.h"

// A section card with the row builders the inspector sections share. Controls fire only on
// user actions (activated, clicked, textEdited, valueEdited), so a refresh never writes back.
class InspectorRowSection : public InspectorSectionWidget
{
public:
    InspectorRowSection(const QString& title, QWidget* parent)
        : InspectorSectionWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_card = new InspectorSection(title, this);
        layout->addWidget(m_card);
    }

    void refresh(const InspectorContext& context) final
    {
        m_context = context;
        for (InspectorSlider* slider : m_sliders)
            slider->setUndoManager(context.undoManager);
        for (LegacyTextColorField* field : m_colorFields)
            field->setUndoManager(context.undoManager);
        update(context);
    }

protected:
    virtual void update(const InspectorContext& context) = 0;

    QVBoxLayout* content() const { return m_card->contentLayout(); }
    const Project& project() const { return m_context.project; }
    ProjectDocumentEditor editor() const { return m_context.editor(); }

    InspectorSlider* slider(const QString& title, double lo, double hi, double step, double reset,
                            std::function<void(double)> write)
    {
        auto* row = new InspectorSlider(title, lo, hi, step, reset, m_card);
        connect(row, &InspectorSlider::valueEdited, this, std::move(write));
        content()->addWidget(row);
        m_sliders.append(row);
        return row;
    }

    // A titled row holding `control`; the row is what shows and hides.
    QWidget* labelled(const QString& title, QWidget* control)
    {
        auto* row = new QWidget(m_card);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(title, row);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        layout->addStretch();
        control->setParent(row);
        layout->addWidget(control);
        content()->addWidget(row);
        return row;
    }

    QComboBox* picker(const QString& title, std::function<void(int)> chosen,
                      QWidget** row = nullptr)
    {
        auto* combo = new InspectorComboBox();
        combo->setAccessibleName(title);
        // Long transition names must not widen the column: the menu takes the room the row
        // has, up to a limit, and elides the rest.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(10);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        combo->setMaximumWidth(180);
        QWidget* holder = labelled(title, combo);
        if (row)
            *row = holder;
        connect(combo, &QComboBox::activated, this, std::move(chosen));
        return combo;
    }

    QCheckBox* toggle(const QString& title, std::function<void(bool)> write)
    {
        auto* box = new QCheckBox(title, m_card);
        connect(box, &QCheckBox::clicked, this, std::move(write));
        content()->addWidget(box);
        return box;
    }

    // A read-only "label  value" row; returns the value label.
    QLabel* valueRow(const QString& title, QWidget** row = nullptr)
    {
        auto* value = new QLabel();
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setWordWrap(true);
        QWidget* holder = labelled(title, value);
        if (row)
            *row = holder;
        return value;
    }

    QLabel* caption(const QString& text = {})
    {
        auto* label = new QLabel(text, m_card);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setForegroundRole(QPalette::PlaceholderText);
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.9);
        label->setFont(font);
        content()->addWidget(label);
        return label;
    }

    void divider()
    {
        auto* line = new QFrame(m_card);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        content()->addWidget(line);
    }

    LegacyTextColorField* colorField(const QString& title, std::function<void(QString)> write)
    {
        auto* field = new LegacyTextColorField(title, m_card);
        connect(field, &LegacyTextColorField::colorHexEdited, this, std::move(write));
        content()->addWidget(field);
        m_colorFields.append(field);
        return field;
    }

    InspectorContext m_context;
    InspectorSection* m_card = nullptr;

private:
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
