#pragma once

#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorContext.h"
#include "BrelvoMac/Inspector/InspectorRows.h"
#include "BrelvoMac/Inspector/InspectorSection.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "model/ProjectDocumentEditor.h"

// A section card built from rows. Each refresh keeps the context, lets the section show what its
// bound rows cannot (visibility, ranges, lists), then pulls the bound rows.
class InspectorRowSection : public InspectorSectionWidget, protected InspectorRows
{
public:
    InspectorRowSection(const QString& title, QWidget* parent)
        : InspectorSectionWidget(parent)
        , InspectorRows(this)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_card = new InspectorSection(title, this);
        layout->addWidget(m_card);
        setColumn(m_card, m_card->contentLayout());
    }

    void refresh(const InspectorContext& context) final
    {
        m_context = context;
        update(context);
        refreshRows(context.undoManager);
    }

protected:
    virtual void update(const InspectorContext& context) = 0;

    QVBoxLayout* content() const { return m_card->contentLayout(); }
    const Project& project() const { return m_context.project; }
    ProjectDocumentEditor editor() const { return m_context.editor(); }
    const Slide* shownSlide() const { return m_context.slide ? &*m_context.slide : nullptr; }

    // Rows of the project, written through `store`.
    template <typename Record>
    InspectorRecordRows<Record> projectRecord(const Record Project::*member,
                                              std::function<void(const Record&)> store)
    {
        return record<Record>([this, member] { return &(m_context.project.*member); },
                              std::move(store));
    }

    using InspectorRows::slider;
    // The unbound form the common object rows (Opacity, Rotation) still use.
    InspectorSlider* slider(const QString& title, double lo, double hi, double step, double reset,
                            std::function<void(double)> write)
    {
        return InspectorRows::slider(title, {lo, hi, step, reset}, std::move(write));
    }

    InspectorContext m_context;
    InspectorSection* m_card = nullptr;
};
