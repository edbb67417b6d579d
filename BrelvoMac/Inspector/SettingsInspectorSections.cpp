/*
 * Builds the settings sections of the inspector, for the project, its motion and export, and the
 * shown slide, and hands out the one asked for by kind. A section creates its rows in its
 * constructor and ties them to a record, with a way to read a value and a way to store a changed
 * one through the document editor. The rows are made once; update() then sets what depends on
 * other values, such as texts, visibility, enabled state and reset values. Several value rows are
 * filled by position, so titles and texts must keep the same order.
 */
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

// Shared by the project's and the slide's transition pickers, so both offer the same choices in
// the same order.
QList<std::pair<QString, SlideTransition>> transitionRows()
{
    QList<std::pair<QString, SlideTransition>> rows;
    for (SlideTransition transition : slideTransitionVideoOptions())
        rows.append({displayName(transition), transition});
    return rows;
}

// Used for the project's pan and for a slide's own pan, which keeps the two lists alike.
QList<std::pair<QString, VideoPanDirection>> panRows()
{
    QList<std::pair<QString, VideoPanDirection>> rows;
    for (VideoPanDirection direction : allVideoPanDirections())
        rows.append({panDirectionTitle(direction), direction});
    return rows;
}

// Used for the project's Ken Burns motion and for a slide's own.
QList<std::pair<QString, KenBurnsMotion>> kenBurnsRows()
{
    QList<std::pair<QString, KenBurnsMotion>> rows;
    for (KenBurnsMotion motion : allKenBurnsMotions())
        rows.append({kenBurnsMotionTitle(motion), motion});
    return rows;
}

// Size, Radius and Color of a border, the project's or a slide's own.
QList<QWidget*> addBorderRows(const InspectorRecordRows<BorderSettings>& border)
{
    // The rows are returned so that SlideBorderSection can hide them while the slide has no border
    // of its own; ProjectBorderSection ignores the list because its rows stay visible.
    return {border.slider(QObject::tr("Size"), {0, 120, 1, 0}, pixelsText, &BorderSettings::width),
            border.slider(QObject::tr("Radius"), {0, 240, 1, 0}, pixelsText,
                          &BorderSettings::cornerRadius),
            border.colorField(QObject::tr("Color"), QStringLiteral("#FFFFFF"),
                              &BorderSettings::colorHex)};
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
            // A separator carries no item data, and neither does index -1, so both give an invalid
            // QVariant and store nothing.
            const QVariant data = m_preset->itemData(index);
            if (data.isValid())
                editor().setProjectPreset(ProjectPreset(data.toInt()));
        });
    }

private:
    void update(const InspectorContext&) override
    {
        // Set only on a difference, because QLineEdit::setText moves the cursor to the end and
        // clears the field's undo history, which would disturb someone typing in the middle of the
        // title. It does not emit textEdited, so showing a title never writes it back.
        if (m_title->text() != project().title)
            m_title->setText(project().title);
        // The combo box is refilled only when the rows differ from those it already holds. m_rows
        // records what it holds, so it has to change together with the items.
        const QList<PresetRow> rows = projectPresetRows(project());
        if (rows != m_rows) {
            m_rows = rows;
            m_preset->clear();
            for (const PresetRow& row : rows) {
                // A row without a preset stands for a separator. It takes up an index as well, so
                // positions in the combo box match positions in the row list.
                if (row.preset)
                    m_preset->addItem(row.title, int(*row.preset));
                else
                    m_preset->insertSeparator(m_preset->count());
            }
        }
        // Comes after the refill, because clear() drops the current selection.
        selectValue(m_preset, project().preset);
    }

    TypingLineEdit* m_title = nullptr;
    QComboBox* m_preset = nullptr;
    QList<PresetRow> m_rows;
};

// Shows the project's export size as plain text; nothing here writes it.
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

// Edits the still-image export settings, each row storing through its own editor call rather than
// through one shared record setter.
class ImageExportSection final : public InspectorRowSection
{
public:
    explicit ImageExportSection(QWidget* parent)
        : InspectorRowSection(tr("Image Export"), parent)
    {
        // The lambda asks for the project at each call, so no pointer from construction time is
        // kept.
        const auto settings = record<Project>([this] { return &project(); });
        QList<std::pair<QString, ImageExportFormat>> rows;
        for (ImageExportFormat format : allImageExportFormats())
            rows.append({imageExportFormatTitle(format), format});
        // The first part of the pair reads the value from the record, the second stores a picked
        // one.
        settings.picker(tr("Export"), rows,
                        {&Project::exportFormat,
                         [this](ImageExportFormat format) { editor().setExportFormat(format); }});
        m_quality = settings.slider(
            tr("JPEG Quality"), {0.8, 1, 0.01, 0.95}, roundedPercent,
            {&Project::jpegQuality, [this](double v) { editor().setJPEGQuality(v); }});
        settings.slider(tr("Image Sharpness"), {0, 1, 0.01, 0.28}, roundedPercent,
                        {&Project::sharpening, [this](double v) { editor().setSharpening(v); }});
    }

private:
    void update(const InspectorContext&) override
    {
        // Hiding the slider leaves the stored quality as it is, so it is still there when JPEG is
        // chosen again.
        m_quality->setVisible(project().exportFormat == ImageExportFormat::jpeg);
    }

    InspectorSlider* m_quality = nullptr;
};

// Edits the border that slides use unless they have their own. A change to one row hands a whole
// BorderSettings to setProjectBorder().
class ProjectBorderSection final : public InspectorRowSection
{
public:
    explicit ProjectBorderSection(QWidget* parent)
        : InspectorRowSection(tr("Project Border"), parent)
    {
        const auto border = projectRecord<BorderSettings>(
            &Project::border, [this](const BorderSettings& b) { editor().setProjectBorder(b); });
        addBorderRows(border);
    }

private:
    // No row here depends on another value, so there is nothing to hide, enable or retitle.
    void update(const InspectorContext&) override {}
};

// Combines a preference of the application, snapping, with guide settings stored in the project.
// The safe-zone rows show only in safe mode.
class GuidesSection final : public InspectorRowSection
{
public:
    explicit GuidesSection(QWidget* parent)
        : InspectorRowSection(tr("Guides"), parent)
    {
        // Goes to QSettings instead of the document editor, so switching snapping does not change
        // the project.
        m_snapping = toggle(tr("Snapping"), [](bool on) {
            QSettings settings;
            CanvasSnappingPreferences::setEnabled(settings, on);
        });
        m_snapping->setToolTip(tr("Enable object snapping during move and resize. Hold Alt during "
                                  "a drag to temporarily bypass snapping."));
        const auto guides = record<Project>([this] { return &project(); });
        QList<std::pair<QString, GuideMode>> modes;
        for (GuideMode mode : allGuideModes())
            modes.append({guideModeTitle(mode), mode});
        guides.picker(tr("Mode"), modes, {&Project::guideMode, [this](GuideMode mode) {
                                              editor().setGuideMode(mode);
                                          }});
        QList<std::pair<QString, SafeZonePreset>> zones;
        for (SafeZonePreset preset : allSafeZonePresets())
            zones.append({displayName(preset), preset});
        guides.picker(tr("Safe Zone"), zones,
                      {&Project::safeZonePreset,
                       [this](SafeZonePreset preset) { editor().setSafeZonePreset(preset); }},
                      &m_zoneRow);
        // update() fills these rows by index, so this order has to match its list of texts.
        for (const QString& title :
             {tr("Top"), tr("Right"), tr("Bottom"), tr("Left"), tr("Safe Area")}) {
            // The label is kept for its text, and the whole row so that title and value can be
            // hidden together.
            QWidget* row = nullptr;
            m_metrics.append(valueRow(title, &row));
            m_metricRows.append(row);
        }
    }

private:
    void update(const InspectorContext&) override
    {
        QSettings settings;
        // Read again at each update, since the preference is not part of the project the other
        // rows read.
        m_snapping->setChecked(CanvasSnappingPreferences::isEnabled(settings));
        const bool safe = project().guideMode == GuideMode::safe;
        m_zoneRow->setVisible(safe);
        for (QWidget* row : m_metricRows)
            row->setVisible(safe);
        // The metrics are not computed while their rows are hidden; they are filled again when
        // safe mode returns.
        if (!safe)
            return;
        const SafeZoneMetrics metrics{project().safeZonePreset, project().format,
                                      project().resolution};
        // Same order and number as the titles in the constructor. The loop below runs over the
        // labels, so a title added there without a text here would index past the end of this
        // list.
        const QStringList texts = {metrics.top(), metrics.right(), metrics.bottom(), metrics.left(),
                                   metrics.safeArea()};
        for (qsizetype i = 0; i < m_metrics.size(); ++i)
            m_metrics[i]->setText(texts[i]);
    }

    QCheckBox* m_snapping = nullptr;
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
        // All rows made from this record store through setVideoSettings(), with the complete
        // VideoSettings rather than the single field.
        const auto video = projectRecord<VideoSettings>(
            &Project::video, [this](const VideoSettings& v) { editor().setVideoSettings(v); });
        video.slider(tr("Slide Duration"), {0.25, 12, 0.25, 4}, secondsText,
                     &VideoSettings::slideDuration);
        // Captured by value in the pickers' readers, because those lambdas outlive the
        // constructor. shownTransition() gets the options with the stored transition, as the
        // picker can only display one of its own rows.
        const QList<SlideTransition> options = slideTransitionVideoOptions();
        video.picker(tr("Opening Transition"), transitionRows(),
                     {[options](const VideoSettings& v) {
                          return shownTransition(v.entryTransition, options);
                      },
                      [](VideoSettings& v, SlideTransition t) { v = withEntryTransition(v, t); }});
        m_entryDuration = video.slider(tr("Opening Duration"), {0.05, 3, 0.05, 0.8}, secondsText,
                                       &VideoSettings::entryTransitionDuration);
        // The transition setters replace the whole record with the result of a helper, so picking
        // a transition may change more than the one field.
        video.picker(tr("Default Exit Transition"), transitionRows(),
                     {[options](const VideoSettings& v) {
                          return shownTransition(v.exitTransition, options);
                      },
                      [](VideoSettings& v, SlideTransition t) { v = withExitTransition(v, t); }});
        // Reads the field directly but writes through withExitTransitionDuration(), whereas the
        // opening duration above is written straight into its member.
        m_exitDuration =
            video.slider(tr("Exit Duration"), {0.05, 3, 0.05, 0.8}, secondsText,
                         {&VideoSettings::exitTransitionDuration, [](VideoSettings& v, double d) {
                              v = withExitTransitionDuration(v, d);
                          }});
        video.picker(tr("Pan Direction"), panRows(), &VideoSettings::panDirection);
        video.slider(tr("Pan Duration"), {1, 20, 0.25, 6}, secondsText,
                     &VideoSettings::panDuration);
        // Two member pointers form a path into a nested part: first kenBurns within the video
        // settings, then the field within it. The audio rows below reach their fields the same
        // way.
        video.toggle(tr("Ken Burns"), {&VideoSettings::kenBurns, &KenBurnsSettings::isEnabled});
        m_motion = video.picker(tr("Ken Burns Motion"), kenBurnsRows(),
                                {&VideoSettings::kenBurns, &KenBurnsSettings::motion});
        m_scale = video.slider(tr("Ken Burns Scale"), {1.01, 1.25, 0.01, 1.08}, kenBurnsScaleText,
                               {&VideoSettings::kenBurns, &KenBurnsSettings::scale});
        video.toggle(tr("Use Slide Overrides"), &VideoSettings::usesSlideTransitions);
        divider();
        // The buttons share the "Audio" row; the file name has the column's width to itself on
        // the line below, elided in the middle so its start and its extension stay.
        auto* audio = new QWidget();
        auto* audioLayout = new QHBoxLayout(audio);
        audioLayout->setContentsMargins(0, 0, 0, 0);
        auto* choose = new QPushButton(tr("Choose MP3"), audio);
        m_remove = new QPushButton(tr("Remove"), audio);
        choose->setAccessibleName(tr("Choose MP3 Audio Track"));
        m_remove->setAccessibleName(tr("Remove Audio Track"));
        // The leading stretch takes up the spare width and pushes both buttons to the right edge.
        audioLayout->addStretch(1);
        audioLayout->addWidget(choose, 0, Qt::AlignVCenter);
        audioLayout->addWidget(m_remove, 0, Qt::AlignVCenter);
        QWidget* audioRow = labelled(tr("Audio"), audio);
        // The holder has to receive the row's spare width for its inner stretch to have an effect.
        // If the row's layout is not a box layout the cast gives null and the factor is left
        // alone.
        if (auto* rowLayout = qobject_cast<QBoxLayout*>(audioRow->layout()))
            rowLayout->setStretchFactor(audio, 1);
        // Starts empty; update() supplies the name, its tooltip and its colour.
        m_fileName = new ElidedLabel({}, this, Qt::ElideMiddle);
        m_fileName->setObjectName(QStringLiteral("soundtrackFileName"));
        content()->addWidget(m_fileName);
        // The choice itself is left to the context's callback, looked up at the moment of the
        // click. Without a callback the button does nothing.
        connect(choose, &QPushButton::clicked, this, [this] {
            if (m_context.chooseSoundtrack)
                m_context.chooseSoundtrack();
        });
        // Takes the settings at the time of the click, so edits made since construction are kept
        // when the soundtrack is removed.
        connect(m_remove, &QPushButton::clicked, this,
                [this] { store(withoutSoundtrack(project().video)); });
        m_audioEnabled = video.toggle(tr("Enable Audio"),
                                      {&VideoSettings::audio, &VideoAudioSettings::isEnabled});
        m_fadeIn = video.slider(tr("Audio Fade In"), {0, 10, 0.1, 0}, secondsText,
                                {&VideoSettings::audio, &VideoAudioSettings::fadeInDuration});
        m_fadeOut = video.slider(tr("Audio Fade Out"), {0, 10, 0.1, 0}, secondsText,
                                 {&VideoSettings::audio, &VideoAudioSettings::fadeOutDuration});
    }

private:
    // The constructor's local named video hides this accessor there, which is why its lambdas go
    // through project().video.
    const VideoSettings& video() const { return project().video; }
    void store(const VideoSettings& settings) { editor().setVideoSettings(settings); }

    void update(const InspectorContext&) override
    {
        const VideoSettings& v = video();
        // The reset value follows the chosen transition, so after another transition is picked a
        // reset leads to that transition's default duration and not to the one given at
        // construction.
        m_entryDuration->setResetValue(defaultDuration(v.entryTransition));
        m_exitDuration->setResetValue(defaultDuration(v.exitTransition));
        // The motion and scale rows stay visible while Ken Burns is off, but can't be changed.
        m_motion->setEnabled(v.kenBurns.isEnabled);
        m_scale->setEnabled(v.kenBurns.isEnabled);

        // Two separate conditions steer the audio rows: whether a path is stored, and whether it
        // is playable. With a path that is not playable the name appears in the placeholder colour
        // and the fades are disabled, yet Remove and Enable Audio stay available, so the entry can
        // still be cleared.
        const bool playable = v.audio.hasPlayableFile();
        const QString name = soundtrackFileName(v.audio).value_or(tr("No MP3 selected"));
        m_fileName->setFullText(name);
        // A project from elsewhere can name any file: show where it points.
        m_fileName->setToolTip(v.audio.filePath.value_or(QString()));
        m_fileName->setForegroundRole(playable ? QPalette::WindowText : QPalette::PlaceholderText);
        m_remove->setVisible(v.audio.filePath.has_value());
        m_audioEnabled->setEnabled(v.audio.filePath.has_value());
        m_fadeIn->setEnabled(playable);
        m_fadeOut->setEnabled(playable);
    }

    InspectorSlider* m_entryDuration = nullptr;
    InspectorSlider* m_exitDuration = nullptr;
    QComboBox* m_motion = nullptr;
    InspectorSlider* m_scale = nullptr;
    ElidedLabel* m_fileName = nullptr;
    QPushButton* m_remove = nullptr;
    QCheckBox* m_audioEnabled = nullptr;
    InspectorSlider* m_fadeIn = nullptr;
    InspectorSlider* m_fadeOut = nullptr;
};

// Edits the preset and frame rate of the MP4 export and lists, as text, what the current settings
// lead to. The lists are derived from the project at each update and store nothing.
class VideoExportSection final : public InspectorRowSection
{
public:
    explicit VideoExportSection(QWidget* parent)
        : InspectorRowSection(tr("MP4 Export"), parent)
    {
        const auto video = projectRecord<VideoSettings>(
            &Project::video, [this](const VideoSettings& v) { editor().setVideoSettings(v); });
        QList<std::pair<QString, MP4ExportPreset>> rows;
        for (MP4ExportPreset preset : mp4ExportPresetExportOptions())
            rows.append({displayName(preset), preset});
        video.picker(tr("Export Preset"), rows,
                     {&VideoSettings::exportPreset, [](VideoSettings& v, MP4ExportPreset preset) {
                          v = withExportPreset(v, preset);
                      }});
        // Has no text until update() sets the summary of the chosen preset.
        m_description = caption();
        // The slider works in doubles, so the stored frame rate is converted for display and
        // handed back through withFrameRate(). The text drops any fraction: 30.0 reads "30".
        video.slider(tr("FPS"), {1, 60, 1, 30},
                     [](double fps) { return QString::number(qint64(fps)); },
                     {[](const VideoSettings& v) { return double(v.frameRate); },
                      [](VideoSettings& v, double fps) { v = withFrameRate(v, fps); }});
        divider();
        // Only the values of motionSummaryRows() are used, matched by index, so these titles must
        // stay in the order of its rows.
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
        // The same pairing by index applies to encodingDetailRows(); a title moved here alone
        // would stand beside another row's value.
        for (const QString& title :
             {tr("Container"), tr("Video Codec"), tr("Compression"), tr("Profile"),
              tr("Resolution"), tr("Frame Rate"), tr("Average Bitrate"), tr("Keyframes"),
              tr("Color"), tr("Scan / Chroma"), tr("MP4 Optimization"), tr("Audio Encoding"),
              tr("Reference")})
            m_details.append(valueRow(title));
        m_platformNote = caption();
        auto* editMotion = new QPushButton(tr("Edit Motion Settings"), m_card);
        content()->addWidget(editMotion);
        // Switches the inspector to the motion scope when the context offers a way to do so;
        // otherwise the click has no effect.
        connect(editMotion, &QPushButton::clicked, this, [this] {
            if (m_context.setScope)
                m_context.setScope(InspectorScope::motion);
        });
    }

private:
    void update(const InspectorContext&) override
    {
        const VideoSettings& v = project().video;
        m_description->setText(userSummary(v.exportPreset));
        // Computed once and used for both lists and the platform note, so all three describe the
        // same state of the project.
        const VideoExportTechnicalSummary summary =
            VideoEncoderSettings::technicalSummary(project());
        const QList<LabelledValue> rows = motionSummaryRows(project(), summary);
        // Stops at the shorter of the two lists: a value with no label is dropped, and a label
        // with no value keeps its earlier text.
        for (qsizetype i = 0; i < rows.size() && i < m_summary.size(); ++i)
            m_summary[i]->setText(rows[i].value);
        const QList<LabelledValue> details = encodingDetailRows(summary);
        for (qsizetype i = 0; i < details.size() && i < m_details.size(); ++i)
            m_details[i]->setText(details[i].value);
        m_platformNote->setText(summary.platformNote);
    }

    QLabel* m_description = nullptr;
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
        using V = SlideVideoTimingValues;
        // The rows get a pointer, so the values have to live in a member and not in a temporary.
        // Null tells them that there is no slide to show.
        const auto timing = record<V>([this] { return m_values ? &*m_values : nullptr; });
        // Each row reads the timing as shown and writes the whole new timing.
        const auto field = [this](auto read, auto setting) {
            // Pairs a reader, either a member pointer or a lambda, with a member function that
            // returns the slide's complete new timing. The field's value type is deduced from what
            // the reader returns, so one helper serves switches, pickers and sliders. An edit
            // builds values() anew and so starts from the current project and slide, not from the
            // copy in m_values.
            return InspectorField<V, std::invoke_result_t<decltype(read), const V&>>{
                read, [this, setting](const auto& value) { store((values().*setting)(value)); }};
        };
        m_customDuration = timing.toggle(tr("Custom Duration"),
                                         field(&V::hasCustomDuration, &V::settingCustomDuration));
        m_duration = timing.slider(tr("Duration"), {0.25, 12, 0.25, 4}, secondsText,
                                   field(&V::duration, &V::settingDuration));
        m_overridesNote =
            caption(tr("Enable global slide overrides to use per-slide transitions."));
        m_customEntry =
            timing.toggle(tr("Custom Opening Transition"),
                          field(&V::hasCustomEntryTransition, &V::settingCustomEntryTransition));
        // The picker's whole row is handed back through the last argument, because update() must
        // hide the title along with the combo box.
        timing.picker(tr("Opening Transition"), transitionRows(),
                      field(&V::entryTransition, &V::settingEntryTransition), &m_entryRow);
        m_customEntryDuration =
            timing.toggle(tr("Custom Opening Duration"),
                          field(&V::hasCustomEntryDuration, &V::settingCustomEntryDuration));
        m_entryDuration = timing.slider(tr("Opening Duration"), {0.05, 3, 0.05, 0.8}, secondsText,
                                        field(&V::entryDuration, &V::settingEntryDuration));
        m_customExit =
            timing.toggle(tr("Custom Exit To Next"),
                          field(&V::hasCustomExitTransition, &V::settingCustomExitTransition));
        timing.picker(tr("Exit To Next"), transitionRows(),
                      field(&V::exitTransition, &V::settingExitTransition), &m_exitRow);
        m_customExitDuration =
            timing.toggle(tr("Custom Exit Duration"),
                          field(&V::hasCustomExitDuration, &V::settingCustomExitDuration));
        m_exitDuration = timing.slider(tr("Exit Duration"), {0.05, 3, 0.05, 0.8}, secondsText,
                                       field(&V::exitDuration, &V::settingExitDuration));
        m_customPan =
            timing.toggle(tr("Custom Pan"), field(&V::hasCustomPan, &V::settingCustomPan));
        timing.picker(tr("Pan Direction"), panRows(),
                      field(&V::panDirection, &V::settingPanDirection), &m_panRow);
        m_panDuration = timing.slider(tr("Pan Duration"), {1, 20, 0.25, 6}, secondsText,
                                      field(&V::panDuration, &V::settingPanDuration));
        m_customKenBurns = timing.toggle(tr("Custom Ken Burns"),
                                         field(&V::hasCustomKenBurns, &V::settingCustomKenBurns));
        // Turns a KenBurnsSettings member into a reader of the timing values. The lambda's deduced
        // return type makes it return a copy, so nothing refers to the settings after the call
        // ends.
        const auto kenBurns = [](auto member) {
            return [member](const V& v) { return v.kenBurns().*member; };
        };
        m_kenBurns = timing.toggle(tr("Ken Burns"), field(kenBurns(&KenBurnsSettings::isEnabled),
                                                          &V::settingKenBurnsEnabled));
        m_motion = timing.picker(
            tr("Ken Burns Motion"), kenBurnsRows(),
            field(kenBurns(&KenBurnsSettings::motion), &V::settingKenBurnsMotion), &m_motionRow);
        m_scale =
            timing.slider(tr("Ken Burns Scale"), {1.01, 1.25, 0.01, 1.08}, kenBurnsScaleText,
                          field(kenBurns(&KenBurnsSettings::scale), &V::settingKenBurnsScale));
        m_panoramaNote = caption(tr("Ken Burns is skipped for panorama slides."));
    }

private:
    // Precondition: m_context.slide holds a slide. The project is passed along because questions
    // such as whether this is the last slide can't be answered from the slide alone.
    SlideVideoTimingValues values() const { return {project(), *m_context.slide}; }
    // Does nothing without a slide; otherwise the timing replaces that of the slide with this id.
    void store(const SlideTiming& timing)
    {
        if (m_context.slide)
            editor().setSlideTiming(timing, m_context.slide->id);
    }

    void update(const InspectorContext& context) override
    {
        // Cleared before the check, so that without a slide the rows find null and not the timing
        // of the slide shown before.
        m_values.reset();
        if (!context.slide)
            return;
        m_values = values();
        const SlideVideoTimingValues& v = *m_values;
        const SlideTiming& timing = context.slide->timing;
        const VideoSettings& video = project().video;
        const bool overrides = v.overridesEnabled();
        const bool last = v.isLastSlide();

        // A slide's own duration does not depend on the global overrides switch: this row is
        // hidden without a custom duration, but is not among the controls disabled below.
        m_duration->setVisible(v.hasCustomDuration());
        m_duration->setResetValue(video.slideDuration);
        m_overridesNote->setVisible(!overrides);

        // Opening rows appear for the first slide only, as the change between two slides is set by
        // the earlier one's exit. Each row also needs the switch before it: with a custom
        // transition but no custom duration, the transition and the duration switch show while the
        // duration slider stays hidden.
        const bool first = v.isFirstSlide();
        m_customEntry->setVisible(first);
        m_entryRow->setVisible(first && v.hasCustomEntryTransition());
        m_customEntryDuration->setVisible(first && v.hasCustomEntryTransition());
        m_entryDuration->setVisible(first && v.hasCustomEntryTransition() &&
                                    v.hasCustomEntryDuration());
        m_entryDuration->setResetValue(v.entryDurationReset());
        // While overrides are off these controls are disabled, not hidden, so stored choices
        // remain readable beside the note. The casts are needed because a braced list in a range
        // for must have a single element type.
        for (QWidget* control :
             {static_cast<QWidget*>(m_customEntry), m_entryRow,
              static_cast<QWidget*>(m_customEntryDuration), static_cast<QWidget*>(m_entryDuration)})
            control->setEnabled(overrides);

        // The last slide has no next one, so its exit rows are retitled as the final exit. Both
        // wordings are set at each update, as the same widgets serve whichever slide is shown.
        m_customExit->setText(last ? tr("Custom Final Exit") : tr("Custom Exit To Next"));
        // Relies on the row's title being the first QLabel found inside it, since no pointer to
        // that label is kept.
        m_exitRow->findChild<QLabel*>()->setText(last ? tr("Final Exit") : tr("Exit To Next"));
        m_exitRow->setVisible(v.hasCustomExitTransition());
        m_customExitDuration->setText(last ? tr("Custom Final Exit Duration")
                                           : tr("Custom Exit Duration"));
        m_customExitDuration->setVisible(v.hasCustomExitTransition());
        m_exitDuration->setTitle(last ? tr("Final Exit Duration") : tr("Exit Duration"));
        // Needs both switches, like the opening slider, but for any slide and not just the first.
        m_exitDuration->setVisible(v.hasCustomExitTransition() && v.hasCustomExitDuration());
        m_exitDuration->setResetValue(v.exitDurationReset());
        for (QWidget* control :
             {static_cast<QWidget*>(m_customExit), m_exitRow,
              static_cast<QWidget*>(m_customExitDuration), static_cast<QWidget*>(m_exitDuration)})
            control->setEnabled(overrides);

        // Pan and Ken Burns rows exclude each other: a slide that can't override Ken Burns gets
        // the pan rows, the others get the Ken Burns rows.
        const bool panorama = !v.supportsKenBurnsOverride();
        m_customPan->setVisible(panorama);
        m_panRow->setVisible(panorama && v.hasCustomPan());
        m_panDuration->setVisible(panorama && v.hasCustomPan());
        m_panDuration->setResetValue(video.panDuration);

        const KenBurnsSettings kenBurns = v.kenBurns();
        // Whether the slide has settings of its own is read from its stored timing, because
        // v.kenBurns() returns settings in either case.
        const bool custom = timing.kenBurns.has_value();
        m_customKenBurns->setVisible(!panorama);
        m_kenBurns->setVisible(!panorama && custom);
        m_motionRow->setVisible(!panorama && custom);
        // A slide with its own Ken Burns settings switched off still shows motion and scale, but
        // disabled; without its own settings both are hidden.
        m_motion->setEnabled(kenBurns.isEnabled);
        m_scale->setVisible(!panorama && custom);
        // A reset returns to the project's scale instead of a fixed number.
        m_scale->setResetValue(video.kenBurns.scale);
        m_scale->setEnabled(kenBurns.isEnabled);
        m_panoramaNote->setVisible(v.showsPanoramaKenBurnsNote());
    }

    std::optional<SlideVideoTimingValues> m_values; // as shown
    QCheckBox* m_customDuration = nullptr;
    InspectorSlider* m_duration = nullptr;
    QLabel* m_overridesNote = nullptr;
    QCheckBox* m_customEntry = nullptr;
    QWidget* m_entryRow = nullptr;
    QCheckBox* m_customEntryDuration = nullptr;
    InspectorSlider* m_entryDuration = nullptr;
    QCheckBox* m_customExit = nullptr;
    QWidget* m_exitRow = nullptr;
    QCheckBox* m_customExitDuration = nullptr;
    InspectorSlider* m_exitDuration = nullptr;
    QCheckBox* m_customPan = nullptr;
    QWidget* m_panRow = nullptr;
    InspectorSlider* m_panDuration = nullptr;
    QCheckBox* m_customKenBurns = nullptr;
    QCheckBox* m_kenBurns = nullptr;
    QComboBox* m_motion = nullptr;
    QWidget* m_motionRow = nullptr;
    InspectorSlider* m_scale = nullptr;
    QLabel* m_panoramaNote = nullptr;
};

// Shows either the project's border as read-only text or the slide's own border as editable rows,
// depending on whether the slide has one.
class SlideBorderSection final : public InspectorRowSection
{
public:
    explicit SlideBorderSection(QWidget* parent)
        : InspectorRowSection(tr("Slide Border"), parent)
    {
        // Switching on copies the project's border into the slide, so it starts out with the same
        // look and from then on no longer follows the project's. Switching off removes the slide's
        // border, and with it the changes made to it.
        record<Slide>([this] { return shownSlide(); })
            .toggle(
                tr("Override Project Border"),
                {[](const Slide& slide) { return slide.border.has_value(); },
                 [this](bool on) { store(on ? std::optional(project().border) : std::nullopt); }});
        for (const QString& title :
             {tr("Inherited Size"), tr("Inherited Radius"), tr("Inherited Color")}) {
            QWidget* row = nullptr;
            m_inherited.append(valueRow(title, &row));
            m_inheritedRows.append(row);
        }
        const auto own = record<BorderSettings>(
            [this] {
                // Null both without a slide and for a slide that inherits, so the editable rows
                // have no record to read in either case.
                return m_context.slide && m_context.slide->border ? &*m_context.slide->border
                                                                  : nullptr;
            },
            [this](const BorderSettings& border) { store(border); });
        m_ownRows = addBorderRows(own);
    }

private:
    // An empty optional makes the slide inherit the project's border again.
    void store(const std::optional<BorderSettings>& border)
    {
        if (m_context.slide)
            editor().setSlideBorder(border, m_context.slide->id);
    }

    void update(const InspectorContext& context) override
    {
        if (!context.slide)
            return;
        const std::optional<BorderSettings>& own = context.slide->border;
        const QList<LabelledValue> rows = inheritedBorderRows(project().border);
        // Walks the labels and reads the value at the same index, so inheritedBorderRows() has to
        // give size, radius and color in the order of the titles above.
        for (qsizetype i = 0; i < m_inherited.size(); ++i) {
            m_inherited[i]->setText(rows[i].value);
            m_inheritedRows[i]->setVisible(!own);
        }
        // The exact opposite of the condition for the inherited rows, so one of the two groups is
        // visible at a time.
        for (QWidget* row : m_ownRows)
            row->setVisible(own.has_value());
    }

    QList<QLabel*> m_inherited;
    QList<QWidget*> m_inheritedRows;
    QList<QWidget*> m_ownRows;
};

// Shows the selected slide's title, source and panel positions, and lets its role and layout be
// changed. Without a slide only a short caption remains.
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
                // A negative value stands for no role: the None item carries -1 and becomes an
                // empty optional, while an item carrying 2 becomes SlideRole(2).
                const std::optional<SlideRole> role =
                    data.toInt() < 0 ? std::nullopt : std::optional(SlideRole(data.toInt()));
                editor().setSlideRole(role, m_context.slide->id);
            },
            &m_roleRow);
        m_role->setAccessibleName(tr("Slide Role"));
        // The marker -1 works as long as no SlideRole has a negative value.
        m_role->addItem(tr("None"), -1);
        // Index 1 puts the separator right after None, ahead of the roles added next.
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
        // Copied before the selection callback runs, so the id stays usable whatever that callback
        // does to m_context.
        const QString slideId = m_context.slide->id;
        // The old layout's objects and cells are no longer what the user picks from.
        if (m_context.editSelection)
            m_context.editSelection([](WorkspaceWindowState& state) {
                // The window state keeps a separate selected id for each kind of object, so each
                // is cleared by itself; a further kind would need its own line here.
                state.setSelectedCellId(std::nullopt);
                state.setSelectedTextBlockId(std::nullopt);
                state.setSelectedRichTextBlockId(std::nullopt);
                state.setSelectedShapeOverlayId(std::nullopt);
                state.setSelectedMediaOverlayId(std::nullopt);
                state.setSelectedIconOverlayId(std::nullopt);
            });
        // Comes after the selection is cleared, so the window state no longer names an object of
        // the old layout when the layout changes.
        editor().setSlideLayoutPreset(preset, slideId);
    }

    void update(const InspectorContext& context) override
    {
        const bool hasSlide = context.slide.has_value();
        m_empty->setVisible(!hasSlide);
        for (QWidget* row : {m_titleRow, m_roleRow, static_cast<QWidget*>(m_layout), m_sourceRow})
            row->setVisible(hasSlide);
        // Hidden up front and shown again only when there is a text, so the positions of an
        // earlier slide don't linger on either path below.
        m_positionsRow->setVisible(false);
        if (!hasSlide)
            return;
        const Slide& slide = *context.slide;
        m_title->setText(slide.title);
        // A slide without a role looks up -1 and lands on None. If no item carries the value,
        // findData() returns -1 and the combo box shows no selection.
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

// Creates a new section on each call, with the given parent passed to its constructor. Callers
// must expect null, which is the answer for the kinds not listed here.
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
    // Because of this label, a new kind added to the enumeration yields null until it gets a case
    // of its own.
    default:
        return nullptr;
    }
}
