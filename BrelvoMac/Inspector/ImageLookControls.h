#pragma once

#include <QList>
#include <QWidget>

#include "BrelvoMac/Inspector/ImageLookControlsModel.h"

class InspectorSlider;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QVBoxLayout;
class UndoManager;

// A titled group of look controls: the title in small capitals, then the items 8 points apart.
class ImageLookControlGroup : public QWidget
{
    Q_OBJECT

public:
    ImageLookControlGroup(const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const { return m_content; }

private:
    QVBoxLayout* m_content = nullptr;
};

// The editor of one photo look. It keeps no look of its own: `setLook` shows one, and every
// change of any control emits the whole new look once, built from a copy of the shown one.
class ImageLookControls : public QWidget
{
    Q_OBJECT

public:
    explicit ImageLookControls(QWidget* parent = nullptr);

    void setLook(const ImageLook& look);
    ImageLook look() const { return m_look; }
    void setUndoManager(UndoManager* undoManager);

    ImageLookMode shownMode() const;
    QAbstractButton* modeButton(ImageLookMode mode) const;
    QComboBox* colorPresetPicker() const { return m_presetPicker; }
    QComboBox* effectPicker() const { return m_effectPicker; }
    // The visible slider of that title, searching the shown groups in order.
    InspectorSlider* visibleSlider(const QString& title) const;

signals:
    void lookEdited(const ImageLook& look);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct BoundSlider
    {
        ImageLookSliderSpec spec;
        InspectorSlider* slider = nullptr;
    };

    ImageLookControlGroup* sliderGroup(const QString& title,
                                       const QList<ImageLookSliderSpec>& specs);
    void edit(const ImageLook& look);

    ImageLook m_look;
    QButtonGroup* m_modes = nullptr;
    QComboBox* m_presetPicker = nullptr;
    QComboBox* m_effectPicker = nullptr;
    QWidget* m_summary = nullptr;
    QLabel* m_summarySymbol = nullptr;
    QLabel* m_summaryName = nullptr;
    QLabel* m_summaryCategory = nullptr;
    QWidget* m_classic = nullptr;
    QWidget* m_creative = nullptr;
    QList<BoundSlider> m_sliders;
};
