#include "BrelvoMac/Inspector/InspectorSectionFactory.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorSectionWidget.h"

namespace {

// Stands in the column for a section that is not built yet.
class PlaceholderInspectorSection final : public InspectorSectionWidget
{
public:
    PlaceholderInspectorSection(InspectorSectionKind kind, QWidget* parent)
        : InspectorSectionWidget(parent)
    {
        setObjectName(QStringLiteral("placeholderInspectorSection"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* heading = new QLabel(InspectorSectionPlan::title(kind), this);
        heading->setTextFormat(Qt::PlainText);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        auto* detail = new QLabel(tr("These settings will appear here."), this);
        detail->setTextFormat(Qt::PlainText);
        detail->setWordWrap(true);
        detail->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(heading);
        layout->addWidget(detail);
    }

    void refresh(const InspectorContext&) override {}
};

} // namespace

namespace InspectorSectionFactory {

InspectorSectionWidget* make(InspectorSectionKind kind, QWidget* parent)
{
    switch (kind) {
    // Each built section returns its widget here.
    default:
        break;
    }
    return new PlaceholderInspectorSection(kind, parent);
}

} // namespace InspectorSectionFactory
