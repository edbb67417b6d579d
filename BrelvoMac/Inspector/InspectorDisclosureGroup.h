#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A titled group whose rows show only while it is open; the arrow button opens and closes it.
// The open state belongs to the widget, so it survives the section's refreshes.
class InspectorDisclosureGroup : public QWidget
{
    Q_OBJECT

public:
    InspectorDisclosureGroup(const QString& title, bool expanded, QWidget* parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);
    QVBoxLayout* contentLayout() const { return m_layout; }
    QToolButton* toggleButton() const { return m_toggle; }

signals:
    void expandedChanged(bool expanded);

private:
    QToolButton* m_toggle = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    bool m_expanded = false;
};
