#pragma once

#include <QWidget>

#include "BrelvoMac/ExportProgressModel.h"

class QLabel;
class QProgressBar;

// The small floating window of a long export. It has no close button: the export closes it.
class ExportProgressWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ExportProgressWindow(ExportProgressModel model, QWidget* parent = nullptr);
    const ExportProgressModel& model() const { return m_model; }
    void apply(const ExportProgressModel& model);
    void finish(); // closes the window for good

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ExportProgressModel m_model;
    QLabel* m_message = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_closable = false;
};
