#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

// The titled card every inspector section sits in: the heading, then the owner's controls in a
// column, on a rounded control-background card with a faint outline.
class InspectorSection : public QFrame
{
    Q_OBJECT

public:
    explicit InspectorSection(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // The owner adds its controls here, 8 points apart, aligned to the leading edge.
    QVBoxLayout* contentLayout() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QVBoxLayout* m_content = nullptr;
};
