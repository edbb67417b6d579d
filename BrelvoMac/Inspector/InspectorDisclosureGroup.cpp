/*
 * Puts a title button above an indented content widget and shows or hides that widget; clicks and
 * callers alike go through setExpanded, which keeps the arrow, the visibility, the stored state
 * and the signal in step.
 */
#include "BrelvoMac/Inspector/InspectorDisclosureGroup.h"

#include <QToolButton>
#include <QVBoxLayout>

InspectorDisclosureGroup::InspectorDisclosureGroup(const QString& title, bool expanded,
                                                   QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("disclosureToggle"));
    m_toggle->setText(title);
    m_toggle->setAccessibleName(title);
    m_toggle->setAutoRaise(true);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_toggle);
    m_content = new QWidget(this);
    m_layout = new QVBoxLayout(m_content);
    // The rows sit under the title, indented by the arrow's width.
    m_layout->setContentsMargins(14, 0, 0, 0);
    m_layout->setSpacing(8);
    layout->addWidget(m_content);
    // Not a checkable button: a checked tool button draws sunken, which reads as pressed.
    connect(m_toggle, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    // setExpanded returns early when the state does not change, so the opposite state is stored
    // first. With expanded true, m_expanded starts as false and the call then sets the arrow and
    // shows the content; without this line the button could start with no arrow set.
    m_expanded = !expanded;
    setExpanded(expanded);
}

bool InspectorDisclosureGroup::isExpanded() const
{
    return m_expanded;
}

void InspectorDisclosureGroup::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_toggle->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_content->setVisible(expanded);
    emit expandedChanged(expanded);
}
