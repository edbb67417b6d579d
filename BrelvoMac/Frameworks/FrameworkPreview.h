#pragma once

#include <QGroupBox>

#include "model/CarouselFramework.h"

class QVBoxLayout;

// The selected framework beside the list: name, intent, slide count and summary, use case and
// basis, and its numbered templates. Read-only.
class FrameworkPreview : public QGroupBox
{
    Q_OBJECT

public:
    explicit FrameworkPreview(QWidget* parent = nullptr);

    void setFramework(const CarouselFramework& framework);
    const CarouselFramework& framework() const { return m_framework; }
    // The texts shown, top to bottom, for tests and accessibility checks.
    QStringList visibleTexts() const;

private:
    CarouselFramework m_framework;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
