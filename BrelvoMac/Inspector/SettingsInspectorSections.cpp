#include "BrelvoMac/Inspector/SettingsInspectorSections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorContext.h"
#include "BrelvoMac/Inspector/InspectorRowSection.h"
#include "BrelvoMac/Inspector/InspectorSection.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LayoutPresetSelector.h"
#include "BrelvoMac/Inspector/LegacyTextColorField.h"
#include "BrelvoMac/Inspector/SafeZoneMetrics.h"
#include "BrelvoMac/Inspector/SettingsInspectorValues.h"
#include "BrelvoMac/Inspector/SlideVideoTimingValues.h"
#include "BrelvoMac/Inspector/TypingLineEdit.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/WorkspaceWindowState.h"
#include "canvas/CanvasSnapping.h"
#include "export/VideoEncoderSettings.h"
#include "model/ProjectDocumentEditor.h"

using namespace SettingsInspectorValues;

namespace {

QList<std::pair<QString, SlideTransition>> transitionRows()
{
    QList<std::pair<QString, SlideTransition>> rows;
    for (SlideTransition transition : slideTransitionVideoOptions())
        rows.append({displayName(transition), transition});
    return rows;
}

QList<std::pair<QString, VideoPanDirection>> panRows()
{
    QList<std::pair<QString, VideoPanDirection>> rows;
    for (VideoPanDirection direction : allVideoPanDirections())
        rows.append({panDirectionTitle(direction), direction});
    return rows;
}

QList<std::pair<QString, KenBurnsMotion>> kenBurnsRows()
{
    QList<std::pair<QString, KenBurnsMotion>> rows;
    for (KenBurnsMotion motion : allKenBurnsMotions())
        rows.append({kenBurnsMotionTitle(motion), motion});
    return rows;
}

// -- Project --------------------------------------------------------------------------------

class ProjectSettingsSection final : public InspectorRowSection
{
public:
    explicit ProjectSettingsSection(QWidget* parent)
        : InspectorRowSection(tr("Project"), parent)
    {
        m_title = new TypingLineEdit();
        m_title->setAccessibleName(tr("Title"));
        labelled(tr("Title"), m_title);
        // Written as typed (also empty); a burst of typing is one undo step.
        connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_title->typingEditor(editor(), QStringLiteral("projectTitle")).setProjectTitle(text);
        });
        m_preset = picker(tr("Preset"), [this](int index) {
            const QVariant data = m_preset->itemData(index);
            if (data.isValid())
                editor().setProjectPreset(ProjectPreset(data.toInt()));
        });
    }

private:
    void update(const InspectorContext&) override
    {
        if (m_title->text() != project().title)
            m_title->setText(project().title);
        const QList<PresetRow> rows = projectPresetRows(project());
        if (rows != m_rows) {
            m_rows = rows;
            m_preset->clear();
            for (const PresetRow& row : rows) {
                if (row.preset)
                    m_preset->addItem(row.title, int(*row.preset));
                else
                    m_preset->insertSeparator(m_preset->count());
            }
        }
        selectValue(m_preset, project().preset);
    }

    TypingLineEdit* m_title = nullptr;
    QComboBox* m_preset = nullptr;
    QList<PresetRow> m_rows;
};

class ResolutionSection final : public InspectorRowSection
{
public:
    explicit ResolutionSection(QWidget* parent)
        : InspectorRowSection(tr("Resolution"), parent)
    {
        m_width = valueRow(tr("Width"));
        m_height = valueRow(tr("Height"));
    }

private:
    void update(const InspectorContext&) override
    {
        m_width->setText(QString::number(project().resolution.width) + QLatin1String(" px"));
        m_height->setText(QString::number(project().resolution.height) + QLatin1String(" px"));
    }

    QLabel* m_width = nullptr;
    QLabel* m_height = nullptr;
};

class ImageExportSection final : public InspectorRowSection
{
public:
    explicit ImageExportSection(QWidget* parent)
        : InspectorRowSection(tr("Image Export"), parent)
    {
        m_format = picker(tr("Export"), [this](int index) {
            editor().setExportFormat(chosenValue<ImageExportFormat>(m_format, index));
        });
        QList<std::pair<QString, ImageExportFormat>> rows;
        for (ImageExportFormat format : allImageExportFormats())
            rows.append({imageExportFormatTitle(format), format});
        fillOnce(m_format, rows);
        m_quality = slider(tr("JPEG Quality"), 0.8, 1, 0.01, 0.95,
                           [this](double value) { editor().setJPEGQuality(value); });
        m_sharpness = slider(tr("Image Sharpness"), 0, 1, 0.01, 0.28,
                             [this](double value) { editor().setSharpening(value); });
    }

private:
    void update(const InspectorContext&) override
    {
        selectValue(m_format, project().exportFormat);
        m_quality->setVisible(project().exportFormat == ImageExportFormat::jpeg);
        m_quality->setValue(project().jpegQuality, roundedPercent(project().jpegQuality));
        m_sharpness->setValue(project().sharpening, roundedPercent(project().sharpening));
    }

    QComboBox* m_format = nullptr;
    InspectorSlider* m_quality = nullptr;
    InspectorSlider* m_sharpness = nullptr;
};

class ProjectBorderSection final : public InspectorRowSection
{
public:
    explicit ProjectBorderSection(QWidget* parent)
        : InspectorRowSection(tr("Project Border"), parent)
    {
        m_size = slider(tr("Size"), 0, 120, 1, 0, [this](double value) {
            BorderSettings border = project().border;
            border.width = value;
            editor().setProjectBorder(border);
        });
        m_radius = slider(tr("Radius"), 0, 240, 1, 0, [this](double value) {
            BorderSettings border = project().border;
            border.cornerRadius = value;
            editor().setProjectBorder(border);
        });
        m_color = colorField(tr("Color"), [this](const QString& hex) {
            BorderSettings border = project().border;
            border.colorHex = hex;
            editor().setProjectBorder(border);
        });
    }

private:
    void update(const InspectorContext&) override
    {
        const BorderSettings& border = project().border;
        m_size->setValue(border.width, pixelsText(border.width));
        m_radius->setValue(border.cornerRadius, pixelsText(border.cornerRadius));
        m_color->setColorHex(border.colorHex, QStringLiteral("#FFFFFF"));
    }

    InspectorSlider* m_size = nullptr;
    InspectorSlider* m_radius = nullptr;
    LegacyTextColorField* m_color = nullptr;
};

class GuidesSection final : public InspectorRowSection
{
public:
    explicit GuidesSection(QWidget* parent)
        : InspectorRowSection(tr("Guides"), parent)
    {
        m_snapping = toggle(tr("Snapping"), [](bool on) {
            QSettings settings;
            CanvasSnappingPreferences::setEnabled(settings, on);
        });
        m_snapping->setToolTip(tr("Enable object snapping during move and resize. Hold Alt during "
                                  "a drag to temporarily bypass snapping."));
        m_mode = picker(tr("Mode"), [this](int index) {
            editor().setGuideMode(chosenValue<GuideMode>(m_mode, index));
        });
        QList<std::pair<QString, GuideMode>> modes;
        for (GuideMode mode : allGuideModes())
            modes.append({guideModeTitle(mode), mode});
        fillOnce(m_mode, modes);
        m_zone = picker(
            tr("Safe Zone"),
            [this](int index) {
                editor().setSafeZonePreset(chosenValue<SafeZonePreset>(m_zone, index));
            },
            &m_zoneRow);
        QList<std::pair<QString, SafeZonePreset>> zones;
        for (SafeZonePreset preset : allSafeZonePresets())
            zones.append({displayName(preset), preset});
        fillOnce(m_zone, zones);
        for (const QString& title :
             {tr("Top"), tr("Right"), tr("Bottom"), tr("Left"), tr("Safe Area")}) {
            QWidget* row = nullptr;
            m_metrics.append(valueRow(title, &row));
            m_metricRows.append(row);
        }
    }

private:
    void update(const InspectorContext&) override
    {
        QSettings settings;
        m_snapping->setChecked(CanvasSnappingPreferences::isEnabled(settings));
        selectValue(m_mode, project().guideMode);
        const bool safe = project().guideMode == GuideMode::safe;
        m_zoneRow->setVisible(safe);
        for (QWidget* row : m_metricRows)
            row->setVisible(safe);
        if (!safe)
            return;
        selectValue(m_zone, project().safeZonePreset);
        const SafeZoneMetrics metrics{project().safeZonePreset, project().format,
                                      project().resolution};
        const QStringList texts = {metrics.top(), metrics.right(), metrics.bottom(), metrics.left(),
                                   metrics.safeArea()};
        for (qsizetype i = 0; i < m_metrics.size(); ++i)
            m_metrics[i]->setText(texts[i]);
    }

    QCheckBox* m_snapping = nullptr;
    QComboBox* m_mode = nullptr;
    QComboBox* m_zone = nullptr;
    QWidget* m_zoneRow = nullptr;
    QList<QLabel*> m_metrics;
    QList<QWidget*> m_metricRows;
};

// -- Motion and MP4 ----------------------------------------------------------------------------

class VideoSettingsSection final : public InspectorRowSection
{
public:
    explicit VideoSettingsSection(QWidget* parent)
        : InspectorRowSection(tr("Motion"), parent)
    {
        m_duration = slider(tr("Slide Duration"), 0.25, 12, 0.25, 4, [this](double value) {
            write([value](VideoSettings& v) { v.slideDuration = value; });
        });
        m_entry = picker(tr("Opening Transition"), [this](int index) {
            store(withEntryTransition(video(), chosenValue<SlideTransition>(m_entry, index)));
        });
        fillOnce(m_entry, transitionRows());
        m_entryDuration = slider(tr("Opening Duration"), 0.05, 3, 0.05, 0.8, [this](double value) {
            write([value](VideoSettings& v) { v.entryTransitionDuration = value; });
        });
        m_exit = picker(tr("Default Exit Transition"), [this](int index) {
            store(withExitTransition(video(), chosenValue<SlideTransition>(m_exit, index)));
        });
        fillOnce(m_exit, transitionRows());
        m_exitDuration = slider(tr("Exit Duration"), 0.05, 3, 0.05, 0.8, [this](double value) {
            store(withExitTransitionDuration(video(), value));
        });
        m_pan = picker(tr("Pan Direction"), [this](int index) {
            const VideoPanDirection direction = chosenValue<VideoPanDirection>(m_pan, index);
            write([direction](VideoSettings& v) { v.panDirection = direction; });
        });
        fillOnce(m_pan, panRows());
        m_panDuration = slider(tr("Pan Duration"), 1, 20, 0.25, 6, [this](double value) {
            write([value](VideoSettings& v) { v.panDuration = value; });
        });
        m_kenBurns = toggle(tr("Ken Burns"), [this](bool on) {
            write([on](VideoSettings& v) { v.kenBurns.isEnabled = on; });
        });
        m_motion = picker(tr("Ken Burns Motion"), [this](int index) {
            const KenBurnsMotion motion = chosenValue<KenBurnsMotion>(m_motion, index);
            write([motion](VideoSettings& v) { v.kenBurns.motion = motion; });
        });
        fillOnce(m_motion, kenBurnsRows());
        m_scale = slider(tr("Ken Burns Scale"), 1.01, 1.25, 0.01, 1.08, [this](double value) {
            write([value](VideoSettings& v) { v.kenBurns.scale = value; });
        });
        m_overrides = toggle(tr("Use Slide Overrides"), [this](bool on) {
            write([on](VideoSettings& v) { v.usesSlideTransitions = on; });
        });
        divider();
        // The file name and its two buttons share the "Audio" row.
        auto* audio = new QWidget();
        auto* audioLayout = new QHBoxLayout(audio);
        audioLayout->setContentsMargins(0, 0, 0, 0);
        // The name gives way in a narrow column; the buttons stay whole.
        m_fileName = new ElidedLabel({}, audio, Qt::ElideMiddle);
        m_fileName->setMaximumWidth(110);
        auto* choose = new QPushButton(tr("Choose MP3"), audio);
        m_remove = new QPushButton(tr("Remove"), audio);
        audioLayout->addWidget(m_fileName, 1, Qt::AlignVCenter);
        audioLayout->addWidget(choose, 0, Qt::AlignVCenter);
        audioLayout->addWidget(m_remove, 0, Qt::AlignVCenter);
        labelled(tr("Audio"), audio);
        connect(choose, &QPushButton::clicked, this, [this] {
            if (m_context.chooseSoundtrack)
                m_context.chooseSoundtrack();
        });
        connect(m_remove, &QPushButton::clicked, this,
                [this] { store(withoutSoundtrack(video())); });
        m_audioEnabled = toggle(tr("Enable Audio"), [this](bool on) {
            write([on](VideoSettings& v) { v.audio.isEnabled = on; });
        });
        m_fadeIn = slider(tr("Audio Fade In"), 0, 10, 0.1, 0, [this](double value) {
            write([value](VideoSettings& v) { v.audio.fadeInDuration = value; });
        });
        m_fadeOut = slider(tr("Audio Fade Out"), 0, 10, 0.1, 0, [this](double value) {
            write([value](VideoSettings& v) { v.audio.fadeOutDuration = value; });
        });
    }

private:
    const VideoSettings& video() const { return project().video; }
    void store(const VideoSettings& settings) { editor().setVideoSettings(settings); }
    void write(const std::function<void(VideoSettings&)>& change)
    {
        VideoSettings settings = video();
        change(settings);
        store(settings);
    }

    void update(const InspectorContext&) override
    {
        const VideoSettings& v = video();
        const QList<SlideTransition> options = slideTransitionVideoOptions();
        m_duration->setValue(v.slideDuration, secondsText(v.slideDuration));
        selectValue(m_entry, shownTransition(v.entryTransition, options));
        m_entryDuration->setValue(v.entryTransitionDuration,
                                  secondsText(v.entryTransitionDuration));
        m_entryDuration->setResetValue(defaultDuration(v.entryTransition));
        selectValue(m_exit, shownTransition(v.exitTransition, options));
        m_exitDuration->setValue(v.exitTransitionDuration, secondsText(v.exitTransitionDuration));
        m_exitDuration->setResetValue(defaultDuration(v.exitTransition));
        selectValue(m_pan, v.panDirection);
        m_panDuration->setValue(v.panDuration, secondsText(v.panDuration));
        m_kenBurns->setChecked(v.kenBurns.isEnabled);
        selectValue(m_motion, v.kenBurns.motion);
        m_motion->setEnabled(v.kenBurns.isEnabled);
        m_scale->setValue(v.kenBurns.scale, kenBurnsScaleText(v.kenBurns.scale));
        m_scale->setEnabled(v.kenBurns.isEnabled);
        m_overrides->setChecked(v.usesSlideTransitions);

        const bool playable = v.audio.hasPlayableFile();
        const QString name = soundtrackFileName(v.audio).value_or(tr("No MP3 selected"));
        m_fileName->setFullText(name);
        // A project from elsewhere can name any file: show where it points.
        m_fileName->setToolTip(v.audio.filePath.value_or(QString()));
        m_fileName->setForegroundRole(playable ? QPalette::WindowText : QPalette::PlaceholderText);
        m_remove->setVisible(v.audio.filePath.has_value());
        m_audioEnabled->setChecked(v.audio.isEnabled);
        m_audioEnabled->setEnabled(v.audio.filePath.has_value());
        m_fadeIn->setValue(v.audio.fadeInDuration, secondsText(v.audio.fadeInDuration));
        m_fadeOut->setValue(v.audio.fadeOutDuration, secondsText(v.audio.fadeOutDuration));
        m_fadeIn->setEnabled(playable);
        m_fadeOut->setEnabled(playable);
    }

    InspectorSlider* m_duration = nullptr;
    QComboBox* m_entry = nullptr;
    InspectorSlider* m_entryDuration = nullptr;
    QComboBox* m_exit = nullptr;
    InspectorSlider* m_exitDuration = nullptr;
    QComboBox* m_pan = nullptr;
    InspectorSlider* m_panDuration = nullptr;
    QCheckBox* m_kenBurns = nullptr;
    QComboBox* m_motion = nullptr;
    InspectorSlider* m_scale = nullptr;
    QCheckBox* m_overrides = nullptr;
    ElidedLabel* m_fileName = nullptr;
    QPushButton* m_remove = nullptr;
    QCheckBox* m_audioEnabled = nullptr;
    InspectorSlider* m_fadeIn = nullptr;
    InspectorSlider* m_fadeOut = nullptr;
};

class VideoExportSection final : public InspectorRowSection
{
public:
    explicit VideoExportSection(QWidget* parent)
        : InspectorRowSection(tr("MP4 Export"), parent)
    {
        m_preset = picker(tr("Export Preset"), [this](int index) {
            editor().setVideoSettings(
                withExportPreset(project().video, chosenValue<MP4ExportPreset>(m_preset, index)));
        });
        QList<std::pair<QString, MP4ExportPreset>> rows;
        for (MP4ExportPreset preset : mp4ExportPresetExportOptions())
            rows.append({displayName(preset), preset});
        fillOnce(m_preset, rows);
        m_description = caption();
        m_fps = slider(tr("FPS"), 1, 60, 1, 30, [this](double value) {
            editor().setVideoSettings(withFrameRate(project().video, value));
        });
        divider();
        for (const QString& title :
             {tr("Slide Duration"), tr("Opening Transition"), tr("Default Exit Transition"),
              tr("Pan"), tr("Ken Burns"), tr("Slide Overrides"), tr("Export Preset"), tr("Audio")})
            m_summary.append(valueRow(title));
        divider();
        auto* heading = new QLabel(tr("Encoding Details"), m_card);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        content()->addWidget(heading);
        for (const QString& title :
             {tr("Container"), tr("Video Codec"), tr("Compression"), tr("Profile"),
              tr("Resolution"), tr("Frame Rate"), tr("Average Bitrate"), tr("Keyframes"),
              tr("Color"), tr("Scan / Chroma"), tr("MP4 Optimization"), tr("Audio Encoding"),
              tr("Reference")})
            m_details.append(valueRow(title));
        m_platformNote = caption();
        auto* editMotion = new QPushButton(tr("Edit Motion Settings"), m_card);
        content()->addWidget(editMotion);
        connect(editMotion, &QPushButton::clicked, this, [this] {
            if (m_context.setScope)
                m_context.setScope(InspectorScope::motion);
        });
    }

private:
    void update(const InspectorContext&) override
    {
        const VideoSettings& v = project().video;
        selectValue(m_preset, v.exportPreset);
        m_description->setText(userSummary(v.exportPreset));
        m_fps->setValue(double(v.frameRate), QString::number(v.frameRate));
        const VideoExportTechnicalSummary summary =
            VideoEncoderSettings::technicalSummary(project());
        const QList<LabelledValue> rows = motionSummaryRows(project(), summary);
        for (qsizetype i = 0; i < rows.size() && i < m_summary.size(); ++i)
            m_summary[i]->setText(rows[i].value);
        const QList<LabelledValue> details = encodingDetailRows(summary);
        for (qsizetype i = 0; i < details.size() && i < m_details.size(); ++i)
            m_details[i]->setText(details[i].value);
        m_platformNote->setText(summary.platformNote);
    }

    QComboBox* m_preset = nullptr;
    QLabel* m_description = nullptr;
    InspectorSlider* m_fps = nullptr;
    QList<QLabel*> m_summary;
    QList<QLabel*> m_details;
    QLabel* m_platformNote = nullptr;
};

// -- Slide ------------------------------------------------------------------------------------

class SlideVideoSection final : public InspectorRowSection
{
public:
    explicit SlideVideoSection(QWidget* parent)
        : InspectorRowSection(tr("Slide Video"), parent)
    {
        m_customDuration = toggle(tr("Custom Duration"),
                                  [this](bool on) { store(values().settingCustomDuration(on)); });
        m_duration = slider(tr("Duration"), 0.25, 12, 0.25, 4,
                            [this](double value) { store(values().settingDuration(value)); });
        m_overridesNote =
            caption(tr("Enable global slide overrides to use per-slide transitions."));
        m_customEntry = toggle(tr("Custom Opening Transition"), [this](bool on) {
            store(values().settingCustomEntryTransition(on));
        });
        m_entry = picker(
            tr("Opening Transition"),
            [this](int index) {
                store(
                    values().settingEntryTransition(chosenValue<SlideTransition>(m_entry, index)));
            },
            &m_entryRow);
        fillOnce(m_entry, transitionRows());
        m_customEntryDuration = toggle(tr("Custom Opening Duration"), [this](bool on) {
            store(values().settingCustomEntryDuration(on));
        });
        m_entryDuration = slider(tr("Opening Duration"), 0.05, 3, 0.05, 0.8, [this](double value) {
            store(values().settingEntryDuration(value));
        });
        m_customExit = toggle(tr("Custom Exit To Next"),
                              [this](bool on) { store(values().settingCustomExitTransition(on)); });
        m_exit = picker(
            tr("Exit To Next"),
            [this](int index) {
                store(values().settingExitTransition(chosenValue<SlideTransition>(m_exit, index)));
            },
            &m_exitRow);
        fillOnce(m_exit, transitionRows());
        m_customExitDuration = toggle(tr("Custom Exit Duration"), [this](bool on) {
            store(values().settingCustomExitDuration(on));
        });
        m_exitDuration = slider(tr("Exit Duration"), 0.05, 3, 0.05, 0.8, [this](double value) {
            store(values().settingExitDuration(value));
        });
        m_customPan =
            toggle(tr("Custom Pan"), [this](bool on) { store(values().settingCustomPan(on)); });
        m_pan = picker(
            tr("Pan Direction"),
            [this](int index) {
                store(values().settingPanDirection(chosenValue<VideoPanDirection>(m_pan, index)));
            },
            &m_panRow);
        fillOnce(m_pan, panRows());
        m_panDuration = slider(tr("Pan Duration"), 1, 20, 0.25, 6,
                               [this](double value) { store(values().settingPanDuration(value)); });
        m_customKenBurns = toggle(tr("Custom Ken Burns"),
                                  [this](bool on) { store(values().settingCustomKenBurns(on)); });
        m_kenBurns = toggle(tr("Ken Burns"),
                            [this](bool on) { store(values().settingKenBurnsEnabled(on)); });
        m_motion = picker(
            tr("Ken Burns Motion"),
            [this](int index) {
                store(values().settingKenBurnsMotion(chosenValue<KenBurnsMotion>(m_motion, index)));
            },
            &m_motionRow);
        fillOnce(m_motion, kenBurnsRows());
        m_scale = slider(tr("Ken Burns Scale"), 1.01, 1.25, 0.01, 1.08,
                         [this](double value) { store(values().settingKenBurnsScale(value)); });
        m_panoramaNote = caption(tr("Ken Burns is skipped for panorama slides."));
    }

private:
    SlideVideoTimingValues values() const { return {project(), *m_context.slide}; }
    void store(const SlideTiming& timing)
    {
        if (m_context.slide)
            editor().setSlideTiming(timing, m_context.slide->id);
    }

    void update(const InspectorContext& context) override
    {
        if (!context.slide)
            return;
        const SlideVideoTimingValues v = values();
        const SlideTiming& timing = context.slide->timing;
        const VideoSettings& video = project().video;
        const bool overrides = v.overridesEnabled();
        const bool last = v.isLastSlide();

        m_customDuration->setChecked(v.hasCustomDuration());
        m_duration->setVisible(v.hasCustomDuration());
        m_duration->setValue(v.duration(), secondsText(v.duration()));
        m_duration->setResetValue(video.slideDuration);
        m_overridesNote->setVisible(!overrides);

        const bool first = v.isFirstSlide();
        m_customEntry->setVisible(first);
        m_customEntry->setChecked(v.hasCustomEntryTransition());
        m_entryRow->setVisible(first && v.hasCustomEntryTransition());
        selectValue(m_entry, v.entryTransition());
        m_customEntryDuration->setVisible(first && v.hasCustomEntryTransition());
        m_customEntryDuration->setChecked(v.hasCustomEntryDuration());
        m_entryDuration->setVisible(first && v.hasCustomEntryTransition() &&
                                    v.hasCustomEntryDuration());
        m_entryDuration->setValue(v.entryDuration(), secondsText(v.entryDuration()));
        m_entryDuration->setResetValue(v.entryDurationReset());
        for (QWidget* control :
             {static_cast<QWidget*>(m_customEntry), m_entryRow,
              static_cast<QWidget*>(m_customEntryDuration), static_cast<QWidget*>(m_entryDuration)})
            control->setEnabled(overrides);

        m_customExit->setText(last ? tr("Custom Final Exit") : tr("Custom Exit To Next"));
        m_customExit->setChecked(v.hasCustomExitTransition());
        m_exitRow->findChild<QLabel*>()->setText(last ? tr("Final Exit") : tr("Exit To Next"));
        m_exitRow->setVisible(v.hasCustomExitTransition());
        selectValue(m_exit, v.exitTransition());
        m_customExitDuration->setText(last ? tr("Custom Final Exit Duration")
                                           : tr("Custom Exit Duration"));
        m_customExitDuration->setVisible(v.hasCustomExitTransition());
        m_customExitDuration->setChecked(v.hasCustomExitDuration());
        m_exitDuration->setTitle(last ? tr("Final Exit Duration") : tr("Exit Duration"));
        m_exitDuration->setVisible(v.hasCustomExitTransition() && v.hasCustomExitDuration());
        m_exitDuration->setValue(v.exitDuration(), secondsText(v.exitDuration()));
        m_exitDuration->setResetValue(v.exitDurationReset());
        for (QWidget* control :
             {static_cast<QWidget*>(m_customExit), m_exitRow,
              static_cast<QWidget*>(m_customExitDuration), static_cast<QWidget*>(m_exitDuration)})
            control->setEnabled(overrides);

        const bool panorama = !v.supportsKenBurnsOverride();
        m_customPan->setVisible(panorama);
        m_customPan->setChecked(v.hasCustomPan());
        m_panRow->setVisible(panorama && v.hasCustomPan());
        selectValue(m_pan, v.panDirection());
        m_panDuration->setVisible(panorama && v.hasCustomPan());
        m_panDuration->setValue(v.panDuration(), secondsText(v.panDuration()));
        m_panDuration->setResetValue(video.panDuration);

        const KenBurnsSettings kenBurns = v.kenBurns();
        const bool custom = timing.kenBurns.has_value();
        m_customKenBurns->setVisible(!panorama);
        m_customKenBurns->setChecked(custom);
        m_kenBurns->setVisible(!panorama && custom);
        m_kenBurns->setChecked(kenBurns.isEnabled);
        m_motionRow->setVisible(!panorama && custom);
        selectValue(m_motion, kenBurns.motion);
        m_motion->setEnabled(kenBurns.isEnabled);
        m_scale->setVisible(!panorama && custom);
        m_scale->setValue(kenBurns.scale, kenBurnsScaleText(kenBurns.scale));
        m_scale->setResetValue(video.kenBurns.scale);
        m_scale->setEnabled(kenBurns.isEnabled);
        m_panoramaNote->setVisible(v.showsPanoramaKenBurnsNote());
    }

    QCheckBox* m_customDuration = nullptr;
    InspectorSlider* m_duration = nullptr;
    QLabel* m_overridesNote = nullptr;
    QCheckBox* m_customEntry = nullptr;
    QComboBox* m_entry = nullptr;
    QWidget* m_entryRow = nullptr;
    QCheckBox* m_customEntryDuration = nullptr;
    InspectorSlider* m_entryDuration = nullptr;
    QCheckBox* m_customExit = nullptr;
    QComboBox* m_exit = nullptr;
    QWidget* m_exitRow = nullptr;
    QCheckBox* m_customExitDuration = nullptr;
    InspectorSlider* m_exitDuration = nullptr;
    QCheckBox* m_customPan = nullptr;
    QComboBox* m_pan = nullptr;
    QWidget* m_panRow = nullptr;
    InspectorSlider* m_panDuration = nullptr;
    QCheckBox* m_customKenBurns = nullptr;
    QCheckBox* m_kenBurns = nullptr;
    QComboBox* m_motion = nullptr;
    QWidget* m_motionRow = nullptr;
    InspectorSlider* m_scale = nullptr;
    QLabel* m_panoramaNote = nullptr;
};

class SlideBorderSection final : public InspectorRowSection
{
public:
    explicit SlideBorderSection(QWidget* parent)
        : InspectorRowSection(tr("Slide Border"), parent)
    {
        m_override = toggle(tr("Override Project Border"), [this](bool on) {
            store(on ? std::optional(project().border) : std::nullopt);
        });
        for (const QString& title :
             {tr("Inherited Size"), tr("Inherited Radius"), tr("Inherited Color")}) {
            QWidget* row = nullptr;
            m_inherited.append(valueRow(title, &row));
            m_inheritedRows.append(row);
        }
        m_size = slider(tr("Size"), 0, 120, 1, 0, [this](double value) {
            edit([value](BorderSettings& b) { b.width = value; });
        });
        m_radius = slider(tr("Radius"), 0, 240, 1, 0, [this](double value) {
            edit([value](BorderSettings& b) { b.cornerRadius = value; });
        });
        m_color = colorField(tr("Color"), [this](const QString& hex) {
            edit([hex](BorderSettings& b) { b.colorHex = hex; });
        });
    }

private:
    void store(const std::optional<BorderSettings>& border)
    {
        if (m_context.slide)
            editor().setSlideBorder(border, m_context.slide->id);
    }
    void edit(const std::function<void(BorderSettings&)>& change)
    {
        if (!m_context.slide || !m_context.slide->border)
            return;
        BorderSettings border = *m_context.slide->border;
        change(border);
        store(border);
    }

    void update(const InspectorContext& context) override
    {
        if (!context.slide)
            return;
        const std::optional<BorderSettings>& own = context.slide->border;
        m_override->setChecked(own.has_value());
        const QList<LabelledValue> rows = inheritedBorderRows(project().border);
        for (qsizetype i = 0; i < m_inherited.size(); ++i) {
            m_inherited[i]->setText(rows[i].value);
            m_inheritedRows[i]->setVisible(!own);
        }
        for (QWidget* control : {static_cast<QWidget*>(m_size), static_cast<QWidget*>(m_radius),
                                 static_cast<QWidget*>(m_color)})
            control->setVisible(own.has_value());
        if (!own)
            return;
        m_size->setValue(own->width, pixelsText(own->width));
        m_radius->setValue(own->cornerRadius, pixelsText(own->cornerRadius));
        m_color->setColorHex(own->colorHex, QStringLiteral("#FFFFFF"));
    }

    QCheckBox* m_override = nullptr;
    QList<QLabel*> m_inherited;
    QList<QWidget*> m_inheritedRows;
    InspectorSlider* m_size = nullptr;
    InspectorSlider* m_radius = nullptr;
    LegacyTextColorField* m_color = nullptr;
};

class SelectionSection final : public InspectorRowSection
{
public:
    explicit SelectionSection(QWidget* parent)
        : InspectorRowSection(tr("Selection"), parent)
    {
        m_empty = caption(tr("No slide selected"));
        m_title = valueRow(tr("Slide"), &m_titleRow);
        m_role = picker(
            tr("Role"),
            [this](int index) {
                if (!m_context.slide)
                    return;
                const QVariant data = m_role->itemData(index);
                const std::optional<SlideRole> role =
                    data.toInt() < 0 ? std::nullopt : std::optional(SlideRole(data.toInt()));
                editor().setSlideRole(role, m_context.slide->id);
            },
            &m_roleRow);
        m_role->setAccessibleName(tr("Slide Role"));
        m_role->addItem(tr("None"), -1);
        m_role->insertSeparator(1);
        for (SlideRole role : allSlideRoles())
            m_role->addItem(displayName(role), int(role));
        m_layout = new LayoutPresetSelector(m_card);
        content()->addWidget(m_layout);
        connect(m_layout, &LayoutPresetSelector::presetChosen, this,
                [this](SlideLayoutPreset preset) { chooseLayout(preset); });
        m_source = valueRow(tr("Source"), &m_sourceRow);
        m_positions = valueRow(tr("Positions"), &m_positionsRow);
    }

private:
    void chooseLayout(SlideLayoutPreset preset)
    {
        if (!m_context.slide)
            return;
        const QString slideId = m_context.slide->id;
        // The old layout's objects and cells are no longer what the user picks from.
        if (m_context.editSelection)
            m_context.editSelection([](WorkspaceWindowState& state) {
                state.setSelectedCellId(std::nullopt);
                state.setSelectedTextBlockId(std::nullopt);
                state.setSelectedRichTextBlockId(std::nullopt);
                state.setSelectedShapeOverlayId(std::nullopt);
                state.setSelectedMediaOverlayId(std::nullopt);
                state.setSelectedIconOverlayId(std::nullopt);
            });
        editor().setSlideLayoutPreset(preset, slideId);
    }

    void update(const InspectorContext& context) override
    {
        const bool hasSlide = context.slide.has_value();
        m_empty->setVisible(!hasSlide);
        for (QWidget* row : {m_titleRow, m_roleRow, static_cast<QWidget*>(m_layout), m_sourceRow})
            row->setVisible(hasSlide);
        m_positionsRow->setVisible(false);
        if (!hasSlide)
            return;
        const Slide& slide = *context.slide;
        m_title->setText(slide.title);
        m_role->setCurrentIndex(m_role->findData(slide.role ? int(*slide.role) : -1));
        m_layout->setSelection(slideLayoutPresetFor(slide));
        m_source->setText(rawValue(slide.sourceType));
        if (const std::optional<QString> positions = panelPositionsText(project(), slide.id)) {
            m_positions->setText(*positions);
            m_positionsRow->setVisible(true);
        }
    }

    QLabel* m_empty = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_titleRow = nullptr;
    QComboBox* m_role = nullptr;
    QWidget* m_roleRow = nullptr;
    LayoutPresetSelector* m_layout = nullptr;
    QLabel* m_source = nullptr;
    QWidget* m_sourceRow = nullptr;
    QLabel* m_positions = nullptr;
    QWidget* m_positionsRow = nullptr;
};

} // namespace

InspectorSectionWidget* makeSettingsInspectorSection(InspectorSectionKind kind, QWidget* parent)
{
    using Kind = InspectorSectionKind;
    switch (kind) {
    case Kind::projectSettings:
        return new ProjectSettingsSection(parent);
    case Kind::resolution:
        return new ResolutionSection(parent);
    case Kind::projectBorder:
        return new ProjectBorderSection(parent);
    case Kind::guides:
        return new GuidesSection(parent);
    case Kind::selection:
        return new SelectionSection(parent);
    case Kind::slideBorder:
        return new SlideBorderSection(parent);
    case Kind::videoSettings:
        return new VideoSettingsSection(parent);
    case Kind::slideVideo:
        return new SlideVideoSection(parent);
    case Kind::imageExportSettings:
        return new ImageExportSection(parent);
    case Kind::videoExportSettings:
        return new VideoExportSection(parent);
    default:
        return nullptr;
    }
}
