#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "BrelvoMac/Inspector/LayoutPresetCards.h"

class QLabel;

// One preset's card: symbol, title, structure label and description; the whole card clicks.
class LayoutPresetRow : public QAbstractButton
{
    Q_OBJECT

public:
    LayoutPresetRow(const LayoutPresetCardContent& content, QWidget* parent = nullptr);

    SlideLayoutPreset preset() const { return m_preset; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateColors();

    SlideLayoutPreset m_preset;
    QString m_symbolName;
    bool m_selected = false;
    QLabel* m_symbol = nullptr;
    QLabel* m_structure = nullptr;
    QLabel* m_description = nullptr;
};

// The column of layout cards of the slide's Selection section. Choosing a card, also the
// current one, emits it; the owner applies it to the slide. Like a group of radio buttons, the
// column is one Tab stop, the chosen card, and the arrow keys move the focus from card to card.
class LayoutPresetSelector : public QWidget
{
    Q_OBJECT

public:
    explicit LayoutPresetSelector(QWidget* parent = nullptr);

    // Refresh: highlights exactly the card of this preset.
    void setSelection(SlideLayoutPreset preset);
    SlideLayoutPreset selection() const { return m_selection; }
    LayoutPresetRow* row(SlideLayoutPreset preset) const;

signals:
    void presetChosen(SlideLayoutPreset preset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateTabStop();
    void updateHeadingColor();

    QLabel* m_heading = nullptr;
    QList<LayoutPresetRow*> m_rows;
    SlideLayoutPreset m_selection = SlideLayoutPreset::cover;
};
