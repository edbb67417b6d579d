#pragma once

#include <QDialog>

#include <functional>

#include "BrelvoMac/Frameworks/FrameworkPickerState.h"

class FrameworkBriefEditor;
class FrameworkPreview;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

// The sheet that creates slides from a framework: filter and search the catalog, pick one, write
// an optional brief, and hand both to `onCreate` once, just before closing. Each presentation is
// a new sheet, so it opens in the initial state but for the brief its owner hands it; cancelling
// never calls `onCreate`.
class CarouselFrameworkPickerView : public QDialog
{
    Q_OBJECT

public:
    using CreateAction =
        std::function<void(const CarouselFramework&, const CarouselFrameworkBrief&)>;

    explicit CarouselFrameworkPickerView(CreateAction onCreate, QWidget* parent = nullptr);

    const FrameworkPickerState& state() const { return m_state; }
    // Shows a brief written before, as if typed.
    void setBrief(const CarouselFrameworkBrief& brief);

    QLineEdit* searchField() const { return m_search; }
    QComboBox* intentPicker() const { return m_intent; }
    QListWidget* frameworkList() const { return m_list; }
    FrameworkBriefEditor* briefEditor() const { return m_brief; }
    FrameworkPreview* preview() const { return m_preview; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool showsEmptyState() const;

private:
    QWidget* buildContent();
    QWidget* buildFooter();
    void connectControls();
    void create();
    void refresh();

    FrameworkPickerState m_state;
    CreateAction m_onCreate;
    QLineEdit* m_search = nullptr;
    QComboBox* m_intent = nullptr;
    QListWidget* m_list = nullptr;
    FrameworkBriefEditor* m_brief = nullptr;
    QStackedWidget* m_detail = nullptr;
    FrameworkPreview* m_preview = nullptr;
    QWidget* m_empty = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
};
