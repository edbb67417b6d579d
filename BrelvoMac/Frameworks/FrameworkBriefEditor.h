#pragma once

#include <QGroupBox>

#include "model/CarouselFramework.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The optional brief of the framework sheet: six fields that show the selected framework's
// example as placeholders, and "Use Example", which copies that example over all six.
class FrameworkBriefEditor : public QGroupBox
{
    Q_OBJECT

public:
    explicit FrameworkBriefEditor(QWidget* parent = nullptr);

    void setExample(const CarouselFrameworkBriefExample& example);
    // Shows the brief without emitting `briefEdited`.
    void setBrief(const CarouselFrameworkBrief& brief);
    CarouselFrameworkBrief brief() const;

    QLineEdit* field(int index) const { return m_fields[index]; } // grid order
    QPushButton* useExampleButton() const { return m_useExample; }
    QString exampleLine() const;

signals:
    void briefEdited(const CarouselFrameworkBrief& brief);

private:
    CarouselFrameworkBriefExample m_example;
    QLineEdit* m_fields[6] = {};
    QLabel* m_exampleLine = nullptr;
    QPushButton* m_useExample = nullptr;
};
