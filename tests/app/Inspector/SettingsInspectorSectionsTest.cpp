/*
 * Drives single inspector sections over an in-memory project and checks what their controls write
 * and show. SectionOverDocument holds the project window and the section, and gives the section an
 * InspectorContext whose callbacks lead back into the same fixture. A test works a control, the
 * section edits the project through the context's editor, and a refresh then shows the section the
 * new state. Values written straight to the envelope take no undo step, and the section learns of
 * them at the next refresh.
 */
#include "BrelvoMac/Inspector/SettingsInspectorSections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "BrelvoMac/Inspector/InspectorContext.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LayoutPresetSelector.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "tests/app/EditorTestWindow.h"

namespace {

// A section over a document without a window: refresh after every edit, as the column does.
struct SectionOverDocument
{
    // Declared before the section so that it is destroyed after it: the context handed to the
    // section points at this window and its undo manager.
    EditorTestWindow window;
    std::unique_ptr<InspectorSectionWidget> section;
    // The two counters stand in for the real actions. The edit passed to editSelection is dropped,
    // so a test can tell that it was asked for but not what it would have done.
    int selectionEdits = 0;
    int soundtrackChoices = 0;

    // The envelope must be filled before the first refresh, which reads the project and its first
    // slide.
    explicit SectionOverDocument(InspectorSectionKind kind, int slides = 1)
    {
        window.envelope = envelopeWithSlides(slides);
        section.reset(makeSettingsInspectorSection(kind, nullptr));
        refresh();
    }

    // The callbacks capture this, so the fixture has to stay where it was built; a moved one would
    // leave the section calling into the old address.
    void refresh()
    {
        InspectorContext context;
        context.project = window.project();
        // An empty project leaves context.slide at its default instead of reading past the end of
        // the list.
        if (!window.project().slides.isEmpty())
            context.slide = window.project().slides[0];
        context.editor = [this] { return window.editor(); };
        context.undoManager = &window.undo;
        context.editSelection = [this](const auto&) { ++selectionEdits; };
        context.chooseSoundtrack = [this] { ++soundtrackChoices; };
        section->refresh(context);
    }

    // The first match wins, by accessible name or, for buttons, by text. The constexpr test keeps
    // text() out of the QComboBox version, which has no such method and would not compile. No
    // match gives null.
    template <typename Widget> Widget* find(const QString& accessibleOrText) const
    {
        for (Widget* widget : section->findChildren<Widget*>()) {
            if (widget->accessibleName() == accessibleOrText)
                return widget;
            if constexpr (std::is_base_of_v<QAbstractButton, Widget>)
                if (widget->text() == accessibleOrText)
                    return widget;
        }
        return nullptr;
    }

    // Gives null for an unknown title, and the tests use the result directly, so a renamed slider
    // crashes them rather than failing an expectation.
    InspectorSlider* slider(const QString& title) const
    {
        for (InspectorSlider* slider : section->findChildren<InspectorSlider*>())
            if (slider->title() == title)
                return slider;
        return nullptr;
    }

    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand. endEvent then closes the undo step before the refresh. A failed ASSERT_GE leaves only
    // this helper; the calling test runs on.
    void choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        window.undo.endEvent();
        refresh();
    }
};

} // namespace

// One choice has to write four fields, the exit pair and the plain transition pair, with equal
// values. An undo count of 1 shows that they went in as a single edit.
TEST(SettingsInspectorSections, ExitTransitionWritesBothFieldsInOneStep)
{
    SectionOverDocument fixture(InspectorSectionKind::videoSettings);
    QComboBox* exit = fixture.find<QComboBox>(QStringLiteral("Default Exit Transition"));
    ASSERT_TRUE(exit);
    fixture.choose(exit, displayName(SlideTransition::fade));
    const VideoSettings& video = fixture.window.project().video;
    EXPECT_EQ(video.exitTransition, SlideTransition::fade);
    EXPECT_EQ(video.transition, SlideTransition::fade);
    EXPECT_DOUBLE_EQ(video.exitTransitionDuration, defaultDuration(SlideTransition::fade));
    EXPECT_DOUBLE_EQ(video.transitionDuration, video.exitTransitionDuration);
    EXPECT_EQ(fixture.window.undo.undoCount(), 1);
    EXPECT_EQ(fixture.window.undo.undoActionName(), QStringLiteral("Change Video Settings"));
    EXPECT_EQ(fixture.slider(QStringLiteral("Exit Duration"))->displayValue(),
              QString::asprintf("%.1fs", defaultDuration(SlideTransition::fade)));

    // Without a soundtrack the fades and the switch are off limits.
    EXPECT_FALSE(fixture.slider(QStringLiteral("Audio Fade In"))->isEnabled());
    EXPECT_FALSE(fixture.find<QCheckBox>(QStringLiteral("Enable Audio"))->isEnabled());
}

TEST(SettingsInspectorSections, ChooseMp3IsTheWindowsCommandInTheAudioRow)
{
    SectionOverDocument fixture(InspectorSectionKind::videoSettings);
    QPushButton* choose = fixture.find<QPushButton>(QStringLiteral("Choose MP3"));
    ASSERT_TRUE(choose);
    // The row that holds the button is the one titled "Audio"; the file name is on its own line.
    QWidget* row = choose->parentWidget()->parentWidget();
    // Two parents up from the button: first the box it shares with Remove, then the titled row.
    // Another layer of nesting between them would break this lookup.
    ASSERT_TRUE(row);
    QStringList texts;
    for (const QLabel* label : row->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Audio")));
    auto* name = fixture.section->findChild<ElidedLabel*>(QStringLiteral("soundtrackFileName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->fullText(), "No MP3 selected");

    choose->click();
    EXPECT_EQ(fixture.soundtrackChoices, 1);
    EXPECT_EQ(fixture.window.undo.undoCount(), 0);

    // The older choose pointer is used again after this refresh, so a refresh has to keep the
    // buttons alive rather than rebuild them.
    fixture.window.envelope.state.project.video.audio.filePath = QStringLiteral("/music/a.mp3");
    fixture.refresh();
    QPushButton* remove = fixture.find<QPushButton>(QStringLiteral("Remove"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->parentWidget(), choose->parentWidget());
}

// The name has a line of the column to itself, under its buttons: at the column's default width
// and at the narrower one of a scaled screen it shows most of itself, elided in the middle.
TEST(SettingsInspectorSections, TheSoundtrackNameShowsElidedInTheMiddle)
{
    SectionOverDocument fixture(InspectorSectionKind::videoSettings);
    const QString name =
        QStringLiteral("Summer Campaign 2026 - Final Master (Extended Radio Edit) v3.mp3");
    fixture.window.envelope.state.project.video.audio.filePath = "/music/" + name;
    fixture.window.envelope.state.project.video.audio.isEnabled = true;
    fixture.refresh();
    QPushButton* choose = fixture.find<QPushButton>(QStringLiteral("Choose MP3"));
    ASSERT_TRUE(choose);
    auto* label = fixture.section->findChild<ElidedLabel*>(QStringLiteral("soundtrackFileName"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fullText(), name);

    for (const int width : {290, 240}) {
        SCOPED_TRACE(width);
        fixture.section->resize(width, fixture.section->sizeHint().height());
        // The layout must have run before text and geometry are read, hence the show and the event
        // processing for each width.
        fixture.section->show();
        QApplication::processEvents();
        const QString shown = label->text();
        // text() is the shortened form of the 64-character name, while fullText() keeps it whole.
        // A kept start, a kept end and an ellipsis between them prove the cut is in the middle.
        EXPECT_GE(shown.size(), 24) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QLatin1String("Summer Campaign"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QLatin1String("v3.mp3"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(label->geometry().right(), fixture.section->contentsRect().right());
        EXPECT_GE(label->geometry().top(),
                  choose->mapTo(fixture.section.get(), QPoint(0, 0)).y() + choose->height());
    }
}

TEST(SettingsInspectorSections, PresetAndFrameRateAreOneStep)
{
    SectionOverDocument fixture(InspectorSectionKind::videoExportSettings);
    // Starts at 60 so that the 30 written by the preset is visible as a change.
    fixture.window.envelope.state.project.video.frameRate = 60;
    fixture.refresh();
    fixture.choose(fixture.find<QComboBox>(QStringLiteral("Export Preset")),
                   QStringLiteral("YouTube Upload Master"));
    EXPECT_EQ(fixture.window.project().video.exportPreset, MP4ExportPreset::youtubeUploadMaster);
    EXPECT_EQ(fixture.window.project().video.frameRate, 30);
    EXPECT_EQ(fixture.window.undo.undoCount(), 1);

    // The signal is emitted directly, without choose(), so the test has to end the undo event
    // itself for this to count as the second step.
    emit fixture.slider(QStringLiteral("FPS"))->valueEdited(24);
    fixture.window.undo.endEvent();
    EXPECT_EQ(fixture.window.project().video.frameRate, 24);
    EXPECT_EQ(fixture.window.project().video.exportPreset, MP4ExportPreset::custom);
    EXPECT_EQ(fixture.window.undo.undoCount(), 2);
}

TEST(SettingsInspectorSections, SlideBorderOverrideCopiesTheProjectBorder)
{
    SectionOverDocument fixture(InspectorSectionKind::slideBorder);
    // The size of 12.5 is copied to the slide unrounded; only the slider's text rounds it, to 13
    // px.
    fixture.window.envelope.state.project.border = {12.5, QStringLiteral("#123456"), 7.4};
    fixture.refresh();
    QCheckBox* override = fixture.find<QCheckBox>(QStringLiteral("Override Project Border"));
    ASSERT_TRUE(override);
    // isVisibleTo asks whether the slider would show if the section did. The section is never
    // shown here, so isVisible would be false before and after the click.
    EXPECT_FALSE(fixture.slider(QStringLiteral("Size"))->isVisibleTo(fixture.section.get()));
    override->click();
    fixture.window.undo.endEvent();
    fixture.refresh();
    EXPECT_EQ(fixture.window.project().slides[0].border, fixture.window.project().border);
    EXPECT_EQ(fixture.window.undo.undoActionName(), QStringLiteral("Edit Slide Border"));
    EXPECT_TRUE(fixture.slider(QStringLiteral("Size"))->isVisibleTo(fixture.section.get()));
    EXPECT_EQ(fixture.slider(QStringLiteral("Size"))->displayValue(), QStringLiteral("13 px"));
}

TEST(SettingsInspectorSections, LayoutChoiceClearsTheObjectSelectionFirst)
{
    SectionOverDocument fixture(InspectorSectionKind::selection, 3);
    auto* selector = fixture.section->findChild<LayoutPresetSelector*>();
    ASSERT_TRUE(selector);
    emit selector->presetChosen(SlideLayoutPreset::background);
    EXPECT_EQ(fixture.selectionEdits, 1);
    EXPECT_EQ(fixture.window.undo.undoActionName(), QStringLiteral("Change Slide Layout"));

    fixture.choose(fixture.find<QComboBox>(QStringLiteral("Slide Role")), QStringLiteral("Hook"));
    EXPECT_EQ(fixture.window.project().slides[0].role, SlideRole::hook);
    EXPECT_EQ(fixture.window.undo.undoActionName(), QStringLiteral("Change Slide Role"));
    // "None" removes the slide's role, leaving the optional empty.
    fixture.choose(fixture.find<QComboBox>(QStringLiteral("Slide Role")), QStringLiteral("None"));
    EXPECT_EQ(fixture.window.project().slides[0].role, std::nullopt);
}
