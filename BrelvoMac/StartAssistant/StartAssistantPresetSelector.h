#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>

#include <functional>

#include "model/ProjectPreset.h"

class QLabel;
class StartAssistantPresetRatioGlyph;

// One preset of the size popover.
class StartAssistantPresetTile : public QAbstractButton
{
    Q_OBJECT

public:
    StartAssistantPresetTile(ProjectPreset preset, bool isSelected, QWidget* parent = nullptr);
    ProjectPreset preset() const { return m_preset; }
    bool isSelectedPreset() const { return m_isSelected; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Choosing a tile never clears it.
    void nextCheckState() override { setChecked(true); }

private:
    ProjectPreset m_preset;
    bool m_isSelected;
};

// The popover of preset tiles, two to a row.
class StartAssistantPresetPopover : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kWidth = 396;

    StartAssistantPresetPopover(ProjectPreset selected, std::function<void(ProjectPreset)> choose,
                                QWidget* parent = nullptr);
    QList<StartAssistantPresetTile*> tiles() const { return m_tiles; }
    // The keyboard starts on the chosen size, as a menu starts on its checked item. Once shown.
    void focusChosenTile();

signals:
    void dismissed();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<StartAssistantPresetTile*> m_tiles;
};

// The control that shows the chosen project size and opens the popover.
class StartAssistantPresetSelector : public QAbstractButton
{
    Q_OBJECT

public:
    explicit StartAssistantPresetSelector(ProjectPreset selected, QWidget* parent = nullptr);

    ProjectPreset selectedPreset() const { return m_selected; }
    void setSelectedPreset(ProjectPreset preset);
    bool isShowingPicker() const { return m_popover != nullptr; }
    void setShowingPicker(bool showing);
    StartAssistantPresetPopover* popover() const { return m_popover; }

signals:
    void selectedPresetChanged(ProjectPreset preset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ProjectPreset m_selected;
    StartAssistantPresetRatioGlyph* m_glyph = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_detail = nullptr;
    QPointer<StartAssistantPresetPopover> m_popover;
};
