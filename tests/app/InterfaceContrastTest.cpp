/*
 * Measures whether texts, chosen segments and focus rings stand out from what is behind them, in
 * the light and the dark appearance. AppearanceSwitch sets the application palette and switches it
 * while widgets are open; most checks then grab a widget into an image and compare its pixels
 * through InterfaceContrast::ratio, while some read the widget's palette instead. The palette
 * belongs to the whole application, so each test that changes it holds an AppearanceSwitch, which
 * puts the old one back. Pixels are read at fixed small offsets from the edges, so a change to a
 * widget's margins or borders can move a sample off its target.
 */
#include "BrelvoMac/InterfaceContrast.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "BrelvoMac/AppAppearanceMode.h"
#include "BrelvoMac/ApplicationStyle.h"
#include "BrelvoMac/Components/ComponentInspectionCard.h"
#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/Components/ComponentsDestinationView.h"
#include "BrelvoMac/ExportProgressWindow.h"
#include "BrelvoMac/Inspector/ImageLookControls.h"
#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSection.h"
#include "BrelvoMac/Inspector/LayoutPresetCards.h"
#include "BrelvoMac/Inspector/LayoutPresetSelector.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"
#include "BrelvoMac/Settings/APIKeyStore.h"
#include "BrelvoMac/Settings/AppSettingsView.h"
#include "BrelvoMac/Settings/SecretStore.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"
#include "BrelvoMac/Sidebar/CreditLibraryCard.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/Stock/GiphyMediaPickerView.h"
#include "BrelvoMac/Stock/StockImagePickerView.h"
#include "BrelvoMac/Stock/StockMediaServices.h"
#include "tests/app/EditorTestWindow.h"

TEST(InterfaceContrast, RatiosMatchTheKnownFigures)
{
    // Black on white is the highest ratio there is and equal colours give the lowest, 1. The grey
    // 767676 is the well-known borderline case, just above the 4.5 asked of normal text.
    EXPECT_NEAR(InterfaceContrast::ratio(Qt::black, Qt::white), 21.0, 1e-6);
    EXPECT_NEAR(InterfaceContrast::ratio(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(InterfaceContrast::ratio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

TEST(InterfaceContrast, AColourThatIsTooFaintIsMixedUntilItStandsOut)
{
    const QColor darkWindow(0x2b, 0x2b, 0x2e);
    const QColor darkMid(0x24, 0x24, 0x27);
    const QColor text(0xec, 0xec, 0xee);
    // Makes sure the pair really is too close. Otherwise atLeast would hand the colour back
    // unchanged and the next checks would prove nothing.
    ASSERT_LT(InterfaceContrast::ratio(darkMid, darkWindow), 3.0);
    // The colour is moved towards `text`, the third argument, until it reaches the minimum against
    // the second.
    const QColor track = InterfaceContrast::atLeast(darkMid, darkWindow, text);
    EXPECT_GE(InterfaceContrast::ratio(track, darkWindow), 3.0);
    // Not further than needed: one step less would not do.
    EXPECT_LT(InterfaceContrast::ratio(track, darkWindow), 3.4);

    // A colour that already stands out is kept as it is, alpha and all.
    QColor accent(0x4c, 0x9a, 0xff);
    EXPECT_EQ(InterfaceContrast::atLeast(accent, darkWindow, text), accent);
    QColor faint = text;
    // At an alpha of 0.1 nearly all that shows is the window behind, so a colour that is strong
    // when opaque still has to be raised here.
    faint.setAlphaF(0.1f);
    EXPECT_GE(
        InterfaceContrast::ratio(InterfaceContrast::atLeast(faint, darkWindow, text), darkWindow),
        3.0);
}

namespace {

// The light and dark palettes as a live switch of appearance sets them, restored afterwards.
class AppearanceSwitch
{
public:
    // The old palette is saved in the initializer, before the body replaces it. A test therefore
    // starts in light whatever the application used before.
    AppearanceSwitch()
        : m_saved(QApplication::palette())
    {
        AppAppearance::apply(AppAppearanceMode::light);
    }
    // Each test declares its switch first, so it is destroyed last, and the old palette returns
    // only when the test's widgets are gone.
    ~AppearanceSwitch() { QApplication::setPalette(m_saved); }

    // The events are processed so that the open widgets have taken up the new palette before
    // anything is measured.
    void toDark()
    {
        AppAppearance::apply(AppAppearanceMode::dark);
        QApplication::processEvents();
    }

    // `check` in the light appearance, then after a live switch to dark.
    void inLightThenDark(const std::function<void()>& check)
    {
        {
            SCOPED_TRACE("light");
            check();
        }
        // Nothing switches back to light, so the caller is in dark from here on. The export test
        // uses this for its last check, and a second call on the same object would run its light
        // part in dark.
        toDark();
        {
            SCOPED_TRACE("dark");
            check();
        }
    }

private:
    QPalette m_saved;
};

// The least contrast between the colours of `a` and `b` at each of the points.
double leastRatio(const QImage& a, const QImage& b, const QList<QPoint>& points)
{
    // Lies above the highest possible ratio of 21, so the first point always replaces it. With no
    // points the result stays 100, which passes every minimum.
    double least = 100;
    for (const QPoint& p : points)
        least = std::min(least, InterfaceContrast::ratio(a.pixelColor(p), b.pixelColor(p)));
    return least;
}

QImage grabbed(QWidget* widget)
{
    // A format without alpha, so each pixel read from it is an opaque colour as seen on the
    // screen.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The strongest contrast of any mark of `image` against `surface`: that of its text.
double strongestMark(const QImage& image, const QColor& surface)
{
    // Starts at the lowest possible ratio, so an image of one colour equal to the surface gives 1.
    // Edge pixels of smooth glyphs are blends, which is why the strongest one stands for the text
    // colour. A single pixel decides, so callers crop away icons and other marks first.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, InterfaceContrast::ratio(image.pixelColor(x, y), surface));
    return best;
}

// The colours of a segment along its inner edges, away from its title.
QList<QColor> innerEdges(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QList<QColor> colors;
    // Near the four corners, inside the border. For an 80 by 28 segment these are 3,4 and 76,4 and
    // 3,23 and 76,23, where a centred title does not reach.
    for (const QPoint& p : {QPoint(3, 4), QPoint(w - 4, 4), QPoint(3, h - 5), QPoint(w - 4, h - 5)})
        colors.append(image.pixelColor(p));
    return colors;
}

// Checks each segment in turn and measures its inner edges against the others', and its title
// against its own fill.
void expectTheCheckedSegmentStandsOut(const QList<QAbstractButton*>& segments, bool click)
{
    for (QAbstractButton* chosen : segments) {
        SCOPED_TRACE(chosen->text().toStdString());
        // A click also runs what the button is wired to; setChecked changes only the state and
        // what listens to its toggling.
        if (click)
            chosen->click();
        else
            chosen->setChecked(true);
        QApplication::processEvents();
        // A failure here leaves only this function; the test that called it goes on.
        ASSERT_TRUE(chosen->isChecked());
        const QImage on = grabbed(chosen);
        for (QAbstractButton* other : segments) {
            if (other == chosen)
                continue;
            // Each of the four samples of the chosen segment is compared with each of the four of
            // the other one, and the weakest of the 16 ratios has to pass. The segments may differ
            // in size, since each is sampled relative to its own edges.
            double least = 100;
            for (const QColor& a : innerEdges(on))
                for (const QColor& b : innerEdges(grabbed(other)))
                    least = std::min(least, InterfaceContrast::ratio(a, b));
            EXPECT_GE(least, InterfaceContrast::kNonTextMinimum) << other->text().toStdString();
        }
        // The fill is read near the left edge at half height, beside the title. The title must
        // stand out from the fill it gets when chosen, not from the one it has at rest.
        EXPECT_GE(strongestMark(on, on.pixelColor(3, on.height() / 2)),
                  InterfaceContrast::kTextMinimum);
    }
}

} // namespace

TEST(InterfaceContrast, TheChosenLookTypeStandsOutInTheDarkAppearance)
{
    AppearanceSwitch appearance;
    ImageLookControls controls;
    controls.resize(256, 400);
    controls.show();
    ImageLook look;
    controls.setLook(look); // None
    // The controls were shown in light, so this tests that their segments are redrawn and not
    // merely built right for dark.
    appearance.toDark();
    QApplication::processEvents();
    for (ImageLookMode chosen : {ImageLookMode::none, ImageLookMode::colorPreset}) {
        SCOPED_TRACE(rawValue(chosen).toStdString());
        controls.modeButton(chosen)->click();
        QApplication::processEvents();
        const QImage on = grabbed(controls.modeButton(chosen));
        const int w = on.width();
        const int h = on.height();
        // Along the inner edges, away from the title.
        const QList<QPoint> points = {{3, 4}, {w - 4, 4}, {3, h - 5}, {w - 4, h - 5}};
        for (ImageLookMode other : allImageLookModes()) {
            if (other == chosen)
                continue;
            QImage off = grabbed(controls.modeButton(other));
            // The same points are read in both images, so the other segment is brought to the size
            // of the chosen one. Otherwise a point near the right edge of a wide segment would
            // fall outside a narrow one.
            off = off.scaled(on.size());
            EXPECT_GE(leastRatio(on, off, points), InterfaceContrast::kNonTextMinimum)
                << rawValue(other).toStdString();
        }
    }
}

TEST(InterfaceContrast, TheChosenStockProviderStandsOutInTheDarkAppearance)
{
    AppearanceSwitch appearance;
    StockMediaServices idle;
    // Answers that there is no key for any provider, so the picker does not depend on what the
    // machine has stored. The services are installed before the picker is built.
    idle.keySource = [](APIKeyProvider) { return std::optional<QString>(); };
    StockMediaServices::install(std::move(idle));
    StockImagePickerView sheet(
        StockImagePickerRequest{Project(), std::nullopt, std::nullopt, {}, {}});
    sheet.show();
    QApplication::processEvents();
    const QList<QAbstractButton*> providers = sheet.providerButtons();
    ASSERT_EQ(providers.size(), 3);
    // The provider buttons were collected before the switch, so the same widgets have to change
    // their colours.
    appearance.toDark(); // a live switch, with the sheet open
    expectTheCheckedSegmentStandsOut(providers, true);
}

// Segmented pickers outside the inspector, in the light appearance and after a live switch to
// dark with them open.
TEST(InterfaceContrast, TheChosenSegmentOfEachPickerStandsOutInBothAppearances)
{
    AppearanceSwitch appearance;
    ObjectGroupsFloatingPanelView panel;
    panel.resize(340, 480);
    panel.show();
    StockMediaServices idle;
    idle.keySource = [](APIKeyProvider) { return std::optional<QString>(); };
    StockMediaServices::install(std::move(idle));
    GiphyMediaPickerView giphy(GiphyMediaPickerRequest{Project(), {}, {}, {}});
    giphy.show();
    APIKeyStore store;
    // The settings page gets a secret store of the test's own, set before the page is built on the
    // key store.
    store.setSecretStore(std::make_unique<InMemorySecretStore>());
    AppSettingsView settings(store, nullptr);
    settings.show();
    ComponentsDestinationView components({}, {}, {});
    components.show();
    QApplication::processEvents();
    const auto segments = [](QWidget* row) {
        QList<QAbstractButton*> buttons = row->findChildren<QAbstractButton*>();
        // With a single button there is no other segment to compare with, and the check would pass
        // without measuring a contrast between segments.
        EXPECT_GE(buttons.size(), 2);
        return buttons;
    };
    // Runs twice over the same four open widgets, once for each appearance. It captures them by
    // reference, so they have to stay alive until the last call returns.
    const auto measure = [&] {
        {
            SCOPED_TRACE("objects panel");
            QList<QAbstractButton*> modes;
            for (const char* mode : {"objects", "groups", "components", "globalComponents"})
                modes.append(panel.findChild<QAbstractButton*>(QStringLiteral("objectPanelMode-") +
                                                               QLatin1String(mode)));
            // findChild gives null for a name it does not find, and the helper uses each pointer
            // without asking.
            ASSERT_FALSE(modes.contains(nullptr));
            expectTheCheckedSegmentStandsOut(modes, true);
        }
        {
            SCOPED_TRACE("GIPHY");
            expectTheCheckedSegmentStandsOut(
                segments(giphy.findChild<QWidget*>(QStringLiteral("modePicker"))), true);
        }
        {
            SCOPED_TRACE("components page");
            using Scope = ComponentLibrarySurfaces::Scope;
            expectTheCheckedSegmentStandsOut(
                {components.scopeButton(Scope::project), components.scopeButton(Scope::global)},
                true);
        }
        {
            SCOPED_TRACE("settings");
            // Checked only: a click would switch the appearance.
            auto* light = settings.findChild<QAbstractButton*>(QStringLiteral("appearance-light"));
            ASSERT_TRUE(light);
            // The row is reached through one button of known name: its parent's buttons are taken
            // as the segments.
            expectTheCheckedSegmentStandsOut(segments(light->parentWidget()), false);
        }
    };
    appearance.inLightThenDark(measure);
}

TEST(InterfaceContrast, AFocusedSegmentShowsARingInBothAppearances)
{
    AppearanceSwitch appearance;
    ObjectGroupsFloatingPanelView panel;
    panel.resize(340, 480);
    panel.show();
    panel.activateWindow();
    // A widget gets the keyboard focus only in the active window, so without this wait the
    // hasFocus check below could fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    auto* objects = panel.findChild<QAbstractButton*>(QStringLiteral("objectPanelMode-objects"));
    auto* groups = panel.findChild<QAbstractButton*>(QStringLiteral("objectPanelMode-groups"));
    ASSERT_TRUE(objects && groups);
    // One segment is checked and the other is not, so the ring is measured on both kinds of fill.
    objects->setChecked(true);
    // Light has to come first, since the switch goes one way only.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark)
            appearance.toDark();
        for (QAbstractButton* segment : {objects, groups}) {
            SCOPED_TRACE(segment->isChecked() ? "chosen" : "other");
            // Given the way the Tab key gives it, because styles may show focus only when it comes
            // from the keyboard.
            segment->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(segment->hasFocus());
            const QImage image = grabbed(segment);
            const int h = image.height();
            // The ring against the segment's own fill inside it.
            EXPECT_GE(
                InterfaceContrast::ratio(image.pixelColor(1, h / 2), image.pixelColor(6, h / 2)),
                InterfaceContrast::kNonTextMinimum);
        }
    }
}

// The heading over the layout cards and the cards' secondary texts, on the section's card.
TEST(InterfaceContrast, TheSidebarsSmallGreyTextsReadInBothAppearances)
{
    AppearanceSwitch appearance;
    EditorTestWindow window;
    window.envelope = envelopeWithSlides(2);
    // Untitled rows: what a row shows is then its second line alone.
    for (Slide& slide : window.envelope.state.project.slides)
        slide.title.clear();
    // The sidebar calls back into `window` for the editor and the envelope, so `window` is
    // declared before it and outlives it.
    ProjectSidebarView sidebar([&] { return window.editor(); }, [&] { return window.envelope; });
    sidebar.setInteractive(false);
    sidebar.refresh(window.project(), WorkspaceSidebarSelection::projectOverview());
    sidebar.resize(280, 700);
    sidebar.show();
    QApplication::processEvents();
    const auto expectReadable = [&] {
        // The whole sidebar is grabbed once and the labels are cut out of it, so each text is
        // measured on the background that is really behind it.
        const QImage shown = grabbed(&sidebar);
        int headings = 0;
        for (QLabel* label : sidebar.findChildren<QLabel*>()) {
            // A label that is hidden or empty has no mark of its own and would measure as 1, a
            // false failure.
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            const QRect area(label->mapTo(&sidebar, QPoint()), label->size());
            // The label's top left pixel stands for its background, which holds as long as no
            // glyph touches that corner.
            EXPECT_GE(strongestMark(shown.copy(area), shown.pixelColor(area.topLeft())),
                      InterfaceContrast::kTextMinimum);
            ++headings;
        }
        EXPECT_GE(headings, 3); // Project, Slides, Library
        QListWidget* slides = sidebar.slideList();
        const QImage rows = grabbed(slides->viewport());
        for (int row = 0; row < slides->count(); ++row) {
            SCOPED_TRACE(row);
            // Beside the row's icon column.
            const QRect caption = slides->visualItemRect(slides->item(row)).adjusted(34, 2, 0, -2);
            // The strongest mark wins, so a title in full colour would hide a grey second line
            // that is too faint. With the titles cleared, the second line has to pass by itself.
            EXPECT_GE(strongestMark(rows.copy(caption), rows.pixelColor(caption.topLeft())),
                      InterfaceContrast::kTextMinimum);
        }
    };
    appearance.inLightThenDark(expectReadable);
}

// A disabled menu row in the dark appearance is drawn once, in its grey: the style's etched
// copy, drawn in the palette's light colour (red here), would double its glyphs.
TEST(InterfaceContrast, ADisabledMenuRowIsNotDoubledInTheDarkAppearance)
{
    AppearanceSwitch appearance;
    appearance.toDark();
    // A widget does not own the style it is given. The style is declared before the menu so that
    // it is destroyed after it.
    const std::unique_ptr<QStyle> style(ApplicationStyle::create());
    QMenu menu;
    menu.setStyle(style.get());
    QPalette palette = menu.palette();
    // Red serves as a marker: the rest of the menu is expected to hold no reddish colour, so a
    // reddish pixel can only come from a copy drawn with this role.
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::red);
    menu.setPalette(palette);
    menu.addAction(QStringLiteral("Bring to Front"))->setEnabled(false);
    menu.addAction(QStringLiteral("Group"))->setEnabled(false);
    const QImage drawn = grabbed(&menu);
    int reddish = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // A grey has equal red and green and does not count. The margin of 40 lets slight
            // colour fringes pass but still catches red blended into the background: 120, 60, 60
            // counts, 120, 100, 100 does not.
            reddish += c.red() > c.green() + 40 ? 1 : 0;
        }
    EXPECT_EQ(reddish, 0);
}

// The grey texts of an export's progress window, while it runs and once it stopped.
TEST(InterfaceContrast, TheExportProgressTextsReadInBothAppearances)
{
    AppearanceSwitch appearance;
    ExportProgressModel model = ExportProgressModel::mp4(QStringLiteral("carousel.mp4"));
    VideoExportProgress progress;
    // Part of the frames are done, so the window shows an export under way.
    progress.completedFrames = 136;
    progress.totalFrames = 240;
    model.update(progress);
    ExportProgressWindow window(model);
    window.show();
    const auto expectReadable = [&] {
        // Processed inside the check, because the window changes between calls too: apply below
        // gives it new texts that have to be laid out before the grab.
        QApplication::processEvents();
        const QImage shown = grabbed(&window);
        int texts = 0;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            const QRect area(label->mapTo(&window, QPoint()), label->size());
            EXPECT_GE(strongestMark(shown.copy(area), shown.pixelColor(area.topLeft())),
                      InterfaceContrast::kTextMinimum);
            ++texts;
        }
        EXPECT_GE(texts, 3); // the title, the message and the footnote at the least
    };
    {
        SCOPED_TRACE("running");
        appearance.inLightThenDark(expectReadable);
    }
    // The window is still in dark after the call above, so the stopped state is measured in that
    // appearance.
    window.apply(model.stopped());
    {
        SCOPED_TRACE("stopped");
        expectReadable();
    }
}

TEST(InterfaceContrast, TheLayoutPresetTextsReadAfterALiveSwitchToDark)
{
    AppearanceSwitch appearance;
    InspectorSection section(QStringLiteral("Selection"));
    auto* selector = new LayoutPresetSelector;
    // The layout hands the selector to the section, which deletes it. The pointer stays valid
    // while the section lives.
    section.contentLayout()->addWidget(selector);
    selector->setSelection(SlideLayoutPreset::cover);
    section.resize(280, section.sizeHint().height());
    section.show();
    QApplication::processEvents();
    const auto expectReadable = [&] {
        const QImage card = grabbed(&section);
        // Worked out anew in each run, as the section's palette differs between the two
        // appearances.
        const QColor surface = InspectorControlPalette::controlBackground(section.palette());
        QLabel* heading = nullptr;
        // Direct children only, so that a label inside one of the cards cannot be taken for the
        // heading.
        for (QLabel* label : selector->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->text() == QStringLiteral("Layout Preset"))
                heading = label;
        ASSERT_TRUE(heading);
        const QRect headingArea(heading->mapTo(&section, QPoint()), heading->size());
        // Shows first that the computed surface is the colour really drawn behind the heading.
        // Only then does the contrast of the text against it mean anything; 1.05 leaves room for
        // rounding.
        EXPECT_LT(InterfaceContrast::ratio(card.pixelColor(headingArea.topLeft()), surface), 1.05);
        EXPECT_GE(strongestMark(card.copy(headingArea), surface), InterfaceContrast::kTextMinimum);
        // Cover is the selected preset and the other is not, so both looks of a card are measured.
        for (SlideLayoutPreset preset : {SlideLayoutPreset::cover, SlideLayoutPreset::noCaption}) {
            LayoutPresetRow* row = selector->row(preset);
            const QImage rowImage = grabbed(row);
            // Taken near the right edge at half height, where the card shows its fill and no text.
            const QColor rowSurface =
                rowImage.pixelColor(rowImage.width() - 4, rowImage.height() / 2);
            for (QLabel* text : row->findChildren<QLabel*>()) {
                if (text->text().isEmpty())
                    continue;
                SCOPED_TRACE(text->text().toStdString());
                EXPECT_GE(strongestMark(rowImage.copy(text->geometry()), rowSurface),
                          InterfaceContrast::kTextMinimum);
            }
        }
    };
    appearance.inLightThenDark(expectReadable);
}

TEST(InterfaceContrast, ComponentRowAndCardTextsFollowALiveSwitchToDark)
{
    AppearanceSwitch appearance;
    ShapeOverlay shape;
    shape.id = QStringLiteral("shape");
    shape.kind = ShapeOverlayKind::circle;
    const CanvasComponent component{
        QStringLiteral("badge"), QStringLiteral("Badge"), {CanvasComponentObject(shape)}, {}};
    ComponentLibraryRow row(ComponentLibraryRow::Kind::global, false, {});
    row.setInputs({component, Project(), {}, false, false, false, false, false});
    row.show();
    ComponentInspectionCard card(ComponentInspectionCard::Kind::project, component, Project(), {},
                                 false, false, false, {});
    card.show();
    QApplication::processEvents();
    appearance.toDark();
    // Read after the switch, so it is the dark window colour that the row and the card are
    // measured against.
    const QColor window = QApplication::palette().color(QPalette::Window);
    for (QWidget* root : {static_cast<QWidget*>(&row), static_cast<QWidget*>(&card)}) {
        for (QLabel* label : root->findChildren<QLabel*>()) {
            // A symbol has no text colour to ask for, so its pixels are measured. For the texts
            // the palette is enough, which avoids the blends at the edges of the glyphs.
            if (!label->pixmap().isNull()) {
                EXPECT_GE(strongestMark(label->pixmap().toImage(), window), 3.0) << "a symbol";
                continue;
            }
            if (label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            // A secondary text colour may be partly transparent. It is laid over the window colour
            // first, so the ratio is that of the colour that is seen.
            const QColor text =
                InterfaceContrast::over(label->palette().color(QPalette::WindowText), window);
            EXPECT_GE(InterfaceContrast::ratio(text, window), 3.0);
        }
    }
}

// A widget's own style sheet would keep the palette it was first polished with.
TEST(InterfaceContrast, WidgetsWithAStyleSheetFollowALiveSwitchToDark)
{
    AppearanceSwitch appearance;
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* actions = new QToolButton;
    actions->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* name = new QLineEdit(QStringLiteral("Badge"));
    name->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    auto* list = new QListWidget;
    list->setStyleSheet(QStringLiteral("QListWidget { border-radius: 8px; }"));
    for (QWidget* widget :
         {static_cast<QWidget*>(actions), static_cast<QWidget*>(name), static_cast<QWidget*>(list)})
        layout->addWidget(widget);
    host.show();
    QApplication::processEvents();
    appearance.toDark();
    const QPalette dark = QApplication::palette();
    // For each widget the roles it draws itself with are compared with the application's dark
    // palette: button roles for the tool button, the text for the line edit, base and text for the
    // list.
    EXPECT_EQ(actions->palette().color(QPalette::Button), dark.color(QPalette::Button));
    EXPECT_EQ(actions->palette().color(QPalette::ButtonText), dark.color(QPalette::ButtonText));
    EXPECT_EQ(name->palette().color(QPalette::Text), dark.color(QPalette::Text));
    EXPECT_EQ(list->palette().color(QPalette::Base), dark.color(QPalette::Base));
    EXPECT_EQ(list->palette().color(QPalette::Text), dark.color(QPalette::Text));
}

TEST(InterfaceContrast, TheLibraryImageFieldFollowsALiveSwitchToDark)
{
    AppearanceSwitch appearance;
    Asset gif = Asset::make(QStringLiteral("gif"),
                            AssetSource::managedFile(QStringLiteral("Assets/originals/wave.gif")),
                            MediaType::image, QStringLiteral("wave.gif"));
    // Empty metadata is enough to mark the asset as one from GIPHY.
    gif.giphyMetadata = GiphyAssetMetadata{};
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* picker = new AssetLibraryPickerButton(QStringLiteral("Library Image"),
                                                QStringLiteral("Choose Image"),
                                                QStringLiteral("photo"), [](const Asset&) {});
    layout->addWidget(picker);
    picker->setAssets({gif}, gif.id, {});
    host.resize(260, 90);
    host.show();
    QApplication::processEvents();
    // The key changes when an icon is made anew, so comparing it after the switch shows whether
    // the light icon was kept.
    const qint64 lightIcon = picker->field()->icon().cacheKey();
    appearance.toDark();
    const QPalette dark = QApplication::palette();
    const QImage field = grabbed(picker->field());
    // A spot near the left edge, on the field's own face. It is first compared with the dark
    // button colour and then serves as the surface for the text.
    const QColor bevel = field.pixelColor(4, field.height() / 2);
    EXPECT_LT(InterfaceContrast::ratio(bevel, dark.color(QPalette::Button)), 1.5)
        << "the field stays light";
    EXPECT_GE(strongestMark(field, bevel), InterfaceContrast::kTextMinimum);
    EXPECT_NE(picker->field()->icon().cacheKey(), lightIcon);
    EXPECT_GE(
        InterfaceContrast::ratio(picker->damagedLabel()->palette().color(QPalette::WindowText),
                                 InspectorControlPalette::controlBackground(dark)),
        InterfaceContrast::kTextMinimum);
}

TEST(InterfaceContrast, CreditLinksFollowALiveSwitchToDark)
{
    AppearanceSwitch appearance;
    PublicationCredit credit;
    credit.id = QStringLiteral("c");
    credit.authorName = QStringLiteral("Ann Lee");
    credit.sourceURL = QStringLiteral("https://example.com/photo");
    CreditLibraryCard card(credit, true);
    card.resize(300, 120);
    card.show();
    QApplication::processEvents();
    // The credit has a source URL, so the card has to offer a link.
    QPushButton* link = card.sourceLink();
    ASSERT_TRUE(link);
    appearance.toDark();
    const QColor surface = QApplication::palette().color(QPalette::AlternateBase);
    // The brightest mark of the link's text is its colour.
    const QImage image = grabbed(link);
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, InterfaceContrast::ratio(image.pixelColor(x, y), surface));
    // The drawn pixels and the palette are both checked, since a link could be painted in a colour
    // other than the one its palette names.
    EXPECT_GE(best, 4.5);
    EXPECT_GE(InterfaceContrast::ratio(link->palette().color(QPalette::ButtonText), surface), 4.5);
    // Pure blue, the classic link colour, has a relative luminance of only about 0.07 and sinks
    // into a dark surface.
    EXPECT_NE(link->palette().color(QPalette::ButtonText), QColor(Qt::blue));
}

TEST(InterfaceContrast, AFocusedLayoutCardShowsARingInTheDarkAppearance)
{
    AppearanceSwitch appearance;
    // Set before the cards are built, so this is about the ring itself and not about a live
    // switch.
    appearance.toDark();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new LayoutPresetRow(LayoutPresetCards::content(SlideLayoutPreset::cover));
    auto* second = new LayoutPresetRow(LayoutPresetCards::content(SlideLayoutPreset::noCaption));
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    const QImage focused = grabbed(first);
    // The unfocused card is brought to the same size so that the same point lies on its edge.
    const QImage plain = grabbed(second).scaled(focused.size());
    const int h = focused.height();
    // One pixel in from the left edge at half height, where the ring runs. The sample at 8 pixels
    // lies inside it, on the card's fill.
    const QPoint ringAt(1, h / 2);
    const QColor window_ = QApplication::palette().color(QPalette::Window);
    const QColor card = focused.pixelColor(8, h / 2);
    // The ring borders on the window outside and on the card inside, so it has to stand out from
    // both.
    EXPECT_GE(InterfaceContrast::ratio(focused.pixelColor(ringAt), window_), 3.0);
    EXPECT_GE(InterfaceContrast::ratio(focused.pixelColor(ringAt), card), 3.0);
    // The counterpart: the same spot on the other card stays close to the window colour, so the
    // contrast above comes from the focus and not from a border that is always there.
    EXPECT_LT(InterfaceContrast::ratio(plain.pixelColor(ringAt), window_), 3.0)
        << "without focus there is no ring";
}
