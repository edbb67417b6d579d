/*
 * Builds the photo look editor and carries looks into and out of it. Calling setLook pushes one
 * look into the controls and shows the groups for its kind. A click, a pick or a slider edit goes
 * the other way: the model functions make a changed copy of m_look, and edit() stores it and emits
 * lookEdited. An edit does not itself swap the visible groups or rewrite the value texts; that
 * takes a setLook call with the new look. Both slider columns are built once, in the constructor,
 * and are then only shown or hidden.
 */
#include "BrelvoMac/Inspector/ImageLookControls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorComboBox.h"
#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSegmentButton.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/SymbolIcons.h"

using namespace ImageLookControlsModel;

namespace {

// QLabel guesses the format of its text by default. Forcing plain text shows a title or catalog
// name that contains markup characters exactly as written.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Hands back two things: the widget, which the caller shows or hides as a unit, and through the
// out parameter its layout, which the widget owns and the caller fills.
QWidget* column(QWidget* parent, int spacing, QVBoxLayout** layout)
{
    auto* widget = new QWidget(parent);
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

// Compares the stored ids, not the translated labels. An id that is not listed gives -1, which
// setCurrentIndex takes as "nothing selected", so an unknown id leaves the picker blank instead of
// showing a wrong entry.
int indexOfData(const QComboBox* combo, const QString& data)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString() == data)
            return i;
    }
    return -1;
}

QString modeTitle(ImageLookMode mode)
{
    switch (mode) {
    case ImageLookMode::none:
        return ImageLookControls::tr("None");
    case ImageLookMode::colorPreset:
        return ImageLookControls::tr("Color Preset");
    case ImageLookMode::creativeEffect:
        return ImageLookControls::tr("Creative Effect");
    }
    return {};
}

} // namespace

ImageLookControlGroup::ImageLookControlGroup(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* heading = plainLabel(title.toUpper(), this);
    heading->setObjectName(QStringLiteral("imageLookGroupTitle"));
    QFont font = InspectorControlPalette::captionFont(heading->font());
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    // A palette role, not a fixed colour, lets the heading follow a change of appearance with no
    // work in changeEvent.
    heading->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(heading);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    layout->addLayout(m_content);
}

ImageLookControls::ImageLookControls(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imageLookControls"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* presets = new ImageLookControlGroup(tr("Presets"), this);
    // The segments form one picker, named as its hidden title reads.
    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("imageLookTypePicker"));
    picker->setAccessibleName(tr("Look Type"));
    picker->setToolTip(tr("Look Type"));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(true);
    for (ImageLookMode mode : allImageLookModes()) {
        auto* button = new InspectorSegmentButton(modeTitle(mode), picker);
        button->setAccessibleDescription(tr("Look Type"));
        button->setObjectName(QStringLiteral("imageLookMode-") + rawValue(mode));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The enum value is the button id, so none is 0, colorPreset 1 and creativeEffect 2. The
        // click handler, setLook, shownMode and modeButton cast between the two and rely on this.
        m_modes->addButton(button, int(mode));
        segments->addWidget(button);
    }
    presets->contentLayout()->addWidget(picker);
    connect(m_modes, &QButtonGroup::idClicked, this,
            [this](int id) { edit(choosingMode(m_look, ImageLookMode(id))); });
    // Toggling, unlike clicking, is also reported when setLook checks a segment from code, so the
    // tint follows both ways of changing the mode.
    connect(m_modes, &QButtonGroup::buttonToggled, this, [this] {
        InspectorControlPalette::tintCheckedSegments(m_modes->buttons(), palette());
    });

    m_presetPicker = new InspectorComboBox(this);
    m_presetPicker->setObjectName(QStringLiteral("colorPresetPicker"));
    m_presetPicker->setAccessibleName(tr("Color Preset"));
    for (const ImageLookPresetOption& option : colorPresetOptions())
        m_presetPicker->addItem(option.label, option.id);
    presets->contentLayout()->addWidget(m_presetPicker);
    // Sent only for a choice by the user, so setCurrentIndex in setLook does not come back here as
    // an edit.
    connect(m_presetPicker, &QComboBox::activated, this, [this](int index) {
        edit(choosingColorPreset(m_look, m_presetPicker->itemData(index).toString()));
    });

    m_effectPicker = new InspectorComboBox(this);
    m_effectPicker->setObjectName(QStringLiteral("creativeEffectPicker"));
    m_effectPicker->setAccessibleName(tr("Creative Effect"));
    for (const CreativeEffectDefinition& definition : CreativeEffectCatalog::allDefinitions())
        m_effectPicker->addItem(definition.name, definition.id);
    presets->contentLayout()->addWidget(m_effectPicker);
    connect(m_effectPicker, &QComboBox::activated, this, [this](int index) {
        edit(choosingEffect(m_look, m_effectPicker->itemData(index).toString()));
    });

    m_summary = new QWidget(this);
    m_summary->setObjectName(QStringLiteral("creativeEffectSummary"));
    auto* summary = new QHBoxLayout(m_summary);
    summary->setContentsMargins(0, 2, 0, 2);
    summary->setSpacing(8);
    m_summarySymbol = plainLabel({}, m_summary);
    m_summarySymbol->setFixedWidth(18);
    auto* summaryTexts = new QVBoxLayout;
    summaryTexts->setSpacing(2);
    m_summaryName = plainLabel({}, m_summary);
    QFont nameFont = m_summaryName->font();
    nameFont.setWeight(QFont::DemiBold);
    m_summaryName->setFont(nameFont);
    m_summaryCategory = plainLabel({}, m_summary);
    m_summaryCategory->setFont(InspectorControlPalette::captionFont(font()));
    m_summaryCategory->setForegroundRole(QPalette::PlaceholderText);
    summaryTexts->addWidget(m_summaryName);
    summaryTexts->addWidget(m_summaryCategory);
    summary->addWidget(m_summarySymbol);
    summary->addLayout(summaryTexts, 1);
    presets->contentLayout()->addWidget(m_summary);
    layout->addWidget(presets);

    QVBoxLayout* classicLayout = nullptr;
    // Both columns hold sliders for saturation, temperature, fade, vignette and blur, bound to the
    // same look fields. Hiding a whole column leaves one of each on screen.
    m_classic = column(this, 12, &classicLayout);
    classicLayout->addWidget(sliderGroup(tr("Adjustments"), classicAdjustmentSliders()));
    classicLayout->addWidget(sliderGroup(tr("Texture"), textureSliders()));
    layout->addWidget(m_classic);

    QVBoxLayout* creativeLayout = nullptr;
    m_creative = column(this, 12, &creativeLayout);
    creativeLayout->addWidget(sliderGroup(tr("Adjustments"), effectAdjustmentSliders()));
    creativeLayout->addWidget(sliderGroup(tr("Analog"), analogSliders()));
    creativeLayout->addWidget(sliderGroup(tr("Fine Tune"), fineTuneSliders()));
    layout->addWidget(m_creative);

    // Must come last: it reaches into the segments, pickers, summary, columns and sliders, and it
    // checks the first segment, so shownMode has an answer from the start.
    setLook(ImageLook::neutral());
}

// Makes one slider per spec and records the pair in m_sliders, which setLook later walks to
// refresh the values.
ImageLookControlGroup* ImageLookControls::sliderGroup(const QString& title,
                                                      const QList<ImageLookSliderSpec>& specs)
{
    auto* group = new ImageLookControlGroup(title, this);
    for (const ImageLookSliderSpec& spec : specs) {
        auto* slider =
            new InspectorSlider(spec.title, spec.lo, spec.hi, spec.step, spec.resetValue, group);
        group->contentLayout()->addWidget(slider);
        const qsizetype index = m_sliders.size();
        m_sliders.append({spec, slider});
        // Captures the index, not a reference to the entry, because later appends can move the
        // list's storage. The look is read when the edit happens, so each edit builds on the
        // latest m_look.
        connect(slider, &InspectorSlider::valueEdited, this, [this, index](double value) {
            edit(settingValue(m_look, m_sliders[index].spec, value));
        });
    }
    return group;
}

void ImageLookControls::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A live switch of appearance: the chosen segment's fill follows the new palette.
    if (event->type() == QEvent::PaletteChange)
        InspectorControlPalette::tintCheckedSegments(m_modes->buttons(), palette());
}

// Shows a look without reporting it as an edit by the segments or pickers: setChecked does not
// emit idClicked, and setCurrentIndex does not emit activated.
void ImageLookControls::setLook(const ImageLook& look)
{
    m_look = look;
    // The qualified name is needed because the local variable hides the function inside its own
    // initializer.
    const ImageLookMode mode = ImageLookControlsModel::mode(look);
    m_modes->button(int(mode))->setChecked(true);
    m_presetPicker->setCurrentIndex(indexOfData(m_presetPicker, colorPresetSelection(look)));
    m_effectPicker->setCurrentIndex(indexOfData(m_effectPicker, effectSelection(look)));
    m_presetPicker->setVisible(mode == ImageLookMode::colorPreset);
    m_effectPicker->setVisible(mode == ImageLookMode::creativeEffect);
    const auto summary = effectSummary(look);
    // An effect whose id the catalog does not know has no summary. The row is then hidden while
    // the effect sliders stay usable.
    m_summary->setVisible(mode == ImageLookMode::creativeEffect && summary.has_value());
    if (summary) {
        m_summarySymbol->setPixmap(symbolIcon(summary->symbolName).pixmap(16, 16));
        m_summaryName->setText(summary->name);
        m_summaryCategory->setText(summary->categoryLabel);
    }
    m_classic->setVisible(mode == ImageLookMode::colorPreset);
    m_creative->setVisible(mode == ImageLookMode::creativeEffect);
    // Hidden sliders are refreshed too, so a column already holds this look's values when it
    // appears.
    for (const BoundSlider& bound : m_sliders) {
        const double v = value(look, bound.spec);
        bound.slider->setValue(v, valueText(bound.spec.valueText, v));
    }
}

// Reaches the sliders that exist now and does not keep the pointer. That is enough because sliders
// are created only in the constructor.
void ImageLookControls::setUndoManager(UndoManager* undoManager)
{
    for (const BoundSlider& bound : m_sliders)
        bound.slider->setUndoManager(undoManager);
}

ImageLookMode ImageLookControls::shownMode() const
{
    return ImageLookMode(m_modes->checkedId());
}

QAbstractButton* ImageLookControls::modeButton(ImageLookMode mode) const
{
    return m_modes->button(int(mode));
}

// Titles repeat across the columns: "Contrast" is a look field in one and an effect field in the
// other. Testing visibility relative to this widget picks the one in the shown column, even before
// the editor itself is on screen. Returns null if no shown slider has the title.
InspectorSlider* ImageLookControls::visibleSlider(const QString& title) const
{
    for (const BoundSlider& bound : m_sliders) {
        if (bound.slider->title() == title && bound.slider->isVisibleTo(this))
            return bound.slider;
    }
    return nullptr;
}

void ImageLookControls::edit(const ImageLook& look)
{
    // Shown at once, so a drag reads the look it just made even before the owner refreshes.
    m_look = look;
    emit lookEdited(look);
}
