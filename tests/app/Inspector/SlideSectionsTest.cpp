/*
 * Checks the inspector sections that edit one slide, on two levels. The first tests call the rule
 * functions directly with hand-built slides and assets. The later ones open a window over an
 * envelope, work a section's controls and then read the slide, the undo stack and the widgets.
 * They fetch a section once and use it across several edits, so sections have to survive the
 * refresh that follows an edit. The last test builds its own workspace view, because its document
 * must carry the bytes of a picture file.
 */
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/ImageLookControls.h"
#include "BrelvoMac/Inspector/InspectorSectionPlan.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LegacyTextColorField.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/Inspector/SlideInspectorSections.h"
#include "BrelvoMac/Inspector/SlideSectionRules.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"
#include "model/ProjectValidator.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Inspector/InspectorTestWindow.h"

namespace {

// File name and size stay empty unless given, and the tests use that to reach the fallback texts.
// The address is derived from the id.
Asset image(const QString& id, std::optional<QString> filename = {},
            std::optional<qint64> width = {}, std::optional<qint64> height = {})
{
    return Asset::make(id, AssetSource::remoteURL(QStringLiteral("https://example.test/") + id),
                       MediaType::image, std::move(filename), width, height);
}

// Cell ids count from 1 and list positions from 0, so cell-3 is cells[2]. Without a preset, the
// span is what the collage rules have to go by.
Slide collageSlide(std::optional<QString> preset, qint64 span, int cells)
{
    Slide slide = ProjectMutations::newSlide(QStringLiteral("slide-1"), QStringLiteral("Slide 1"));
    slide.layout = SlideLayout::collage;
    slide.collagePreset = std::move(preset);
    slide.span = span;
    for (int i = 1; i <= cells; ++i) {
        CollageCell cell;
        cell.id = QStringLiteral("cell-%1").arg(i);
        slide.cells.append(cell);
    }
    return slide;
}

ProjectEnvelope envelopeWith(const Slide& slide, const QList<Asset>& assets = {})
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    envelope.state.project.slides[0] = slide;
    envelope.state.project.assets = assets;
    return envelope;
}

} // namespace

// A background that already has the wanted kind comes back unchanged, so choosing Gradient again
// keeps the pastel one. A photo is the exception: it is listed as solid, yet choosing Color
// replaces it with plain white.
TEST(SlideSectionRules, BackgroundTypeSwitching)
{
    using K = SlideBackgroundKind;
    using G = SlideBackgroundGradientPreset;
    const SlideBackground red = SlideBackground::solid(QStringLiteral("#FF0000"));
    const SlideBackground pastel = SlideBackground::gradient(G::softPastel);
    const SlideBackground photo = SlideBackground::asset(QStringLiteral("a1"));
    struct Case
    {
        SlideBackground from;
        K kind;
        SlideBackground expected;
    };
    const QList<Case> cases = {
        {red, K::gradient, SlideBackground::gradient(G::instagramSunsetNeon)},
        {pastel, K::solid, SlideBackground::solid(QStringLiteral("#111827"))},
        {pastel, K::gradient, pastel},
        {red, K::solid, red},
        {photo, K::solid, SlideBackground::solid(QStringLiteral("#FFFFFF"))},
        {SlideBackground::transparent(), K::gradient,
         SlideBackground::gradient(G::instagramSunsetNeon)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlideBackgroundRules::withKind(c.from, c.kind), c.expected);
    EXPECT_EQ(SlideBackgroundRules::kind(photo), K::solid);
    // The color shown for a background without one is the color withKind would write for it: white
    // for a photo, #111827 for a gradient. The field therefore shows in advance what the switch
    // stores.
    EXPECT_EQ(SlideBackgroundRules::shownColor(photo), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(SlideBackgroundRules::shownColor(pastel), QStringLiteral("#111827"));
    EXPECT_EQ(SlideBackgroundRules::shownGradient(red), G::instagramSunsetNeon);
}

TEST(SlideSectionRules, ImagesCollagesAndCells)
{
    Project project;
    Asset video = image(QStringLiteral("v"));
    video.mediaType = MediaType::video;
    Asset gif = image(QStringLiteral("g"));
    gif.giphyMetadata = GiphyAssetMetadata{};
    project.assets = {image(QStringLiteral("a"), QStringLiteral("a.jpg"), 1080, 1350), video, gif,
                      image(QStringLiteral("b"), std::nullopt, 1080)};
    // Of the four assets, the video and the one with Giphy metadata are left out; the other two
    // keep their library order.
    const QList<Asset> images = SlideImageRules::libraryImages(project);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[1].id, QStringLiteral("b"));
    EXPECT_EQ(SlideImageRules::pixelsText(images[0]), QStringLiteral("1080x1350"));
    // Pixels need both sides. This image has a width of 1080 but no height, so there is no text at
    // all rather than half of one.
    EXPECT_FALSE(SlideImageRules::pixelsText(images[1]));
    EXPECT_EQ(SlideImageRules::fileText(images[1]), QStringLiteral("Local image"));
    // The attached asset is found in the whole library, videos included.
    EXPECT_EQ(SlideImageRules::asset(project, QStringLiteral("v"))->id, QStringLiteral("v"));

    // A slide with no stored preset gets one from its span: a span of 1 gives classic-2x2 and a
    // span of 3 gives ribbon-story.
    const CollagePresetRegistry& registry = CollagePresetRegistry::shared();
    EXPECT_EQ(CollageSectionState::make(collageSlide(std::nullopt, 1, 0), registry).presetId,
              QStringLiteral("classic-2x2"));
    const CollageSectionState ribbon =
        CollageSectionState::make(collageSlide(std::nullopt, 3, 0), registry);
    EXPECT_EQ(ribbon.presetId, QStringLiteral("ribbon-story"));
    ASSERT_TRUE(ribbon.spanRange.has_value());
    EXPECT_EQ(ribbon.spanRange->upper, 20);
    // An archived preset is offered first as "Current: ".
    const CollageSectionState archived =
        CollageSectionState::make(collageSlide(QStringLiteral("magazine-split"), 1, 4), registry);
    EXPECT_EQ(archived.options.first().label, QStringLiteral("Current: magazine-split"));
    EXPECT_FALSE(archived.spanRange.has_value());
    EXPECT_EQ(CollagePresetWrite::make(collageSlide(std::nullopt, 1, 4),
                                       QStringLiteral("ribbon-story"), registry),
              (CollagePresetWrite{QStringLiteral("ribbon-story"), 8, 4}));

    Slide cells = collageSlide(std::nullopt, 1, 2);
    EXPECT_EQ(CollageCellRules::shownCell(cells, QStringLiteral("cell-2"))->id,
              QStringLiteral("cell-2"));
    // A selected id that no longer exists falls back to the first cell, so a stale selection still
    // shows something. Only a slide without cells gives null, which callers must check for.
    EXPECT_EQ(CollageCellRules::shownCell(cells, QStringLiteral("gone"))->id,
              QStringLiteral("cell-1"));
    EXPECT_EQ(CollageCellRules::shownCell(collageSlide(std::nullopt, 1, 0), std::nullopt), nullptr);
    // The text steps down from the file name to the asset's id: b is in the library but has no
    // name, and "missing" is not in the library at all. Only a cell with no asset id reads "None".
    CollageCell cell;
    EXPECT_EQ(CollageCellRules::assetText(project, cell), QStringLiteral("None"));
    cell.assetId = QStringLiteral("b");
    EXPECT_EQ(CollageCellRules::assetText(project, cell), QStringLiteral("b"));
    cell.assetId = QStringLiteral("a");
    EXPECT_EQ(CollageCellRules::assetText(project, cell), QStringLiteral("a.jpg"));
    cell.assetId = QStringLiteral("missing");
    EXPECT_EQ(CollageCellRules::assetText(project, cell), QStringLiteral("missing"));
}

TEST(SlideSections, BackgroundSectionSwitchesTypeInOneStep)
{
    Slide slide = ProjectMutations::newSlide(QStringLiteral("slide-1"), QStringLiteral("Slide 1"));
    slide.background = SlideBackground::asset(QStringLiteral("a"));
    InspectorWindow inspector(envelopeWith(slide));
    auto* section = inspector.section<SlideBackgroundInspectorSection>(
        QStringLiteral("slide"), InspectorSectionKind::slideBackground);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->typePicker()->currentText(), QStringLiteral("Color"));
    EXPECT_EQ(section->colorField()->colorHex(), QStringLiteral("#FFFFFF"));

    // Setting the index does not make Qt emit activated, the signal of a user's choice, so it
    // follows by hand.
    section->typePicker()->setCurrentIndex(1);
    emit section->typePicker()->activated(1);
    EXPECT_EQ(inspector.slide().background,
              SlideBackground::gradient(SlideBackgroundGradientPreset::instagramSunsetNeon));
    EXPECT_EQ(inspector.undo().undoActionName(), QStringLiteral("Edit Slide Background"));
    // isHidden reads the widget's own hide flag, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(section->colorField()->isHidden());
    EXPECT_FALSE(section->gradientPicker()->isHidden());
    // One undo has to bring back the photo itself, not the white that the color field showed for
    // it.
    inspector.window->undo();
    EXPECT_EQ(inspector.slide().background, SlideBackground::asset(QStringLiteral("a")));
}

TEST(SlideSections, ImageSectionsPickRemoveAndDragTheCrop)
{
    Slide slide = ProjectMutations::newSlide(QStringLiteral("slide-1"), QStringLiteral("Slide 1"));
    slide.layout = SlideLayout::singleImage;
    slide.assetId = QStringLiteral("a");
    // A crop away from the default, so that the reset by the pick below can be seen.
    slide.crop = CropSettings{0.2, 0.8, 2};
    InspectorWindow inspector(
        envelopeWith(slide, {image(QStringLiteral("a"), QStringLiteral("a.jpg"), 1080, 1350)}));
    auto* info = inspector.section<ImageInfoInspectorSection>(QStringLiteral("image"),
                                                              InspectorSectionKind::imageInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fileLabel()->text(), QStringLiteral("a.jpg"));
    EXPECT_EQ(info->pixelsLabel()->text(), QStringLiteral("1080x1350"));

    // The image already attached, chosen again, resets the crop.
    info->picker()->pick(inspector.window->document().project().assets.at(0));
    EXPECT_EQ(inspector.slide().crop, CropSettings{});
    EXPECT_EQ(inspector.undo().undoActionName(), QStringLiteral("Use Library Asset"));
    QApplication::processEvents(); // the pick's event ends

    // A drag of the zoom track is one undo step, whatever it wrote on the way.
    auto* crop = dynamic_cast<ImageCropInspectorSection*>(
        inspector.window->inspectorView()->visibleSection(InspectorSectionKind::imageCrop));
    // The cast gives null both when the section is not visible and when it is of another type.
    ASSERT_NE(crop, nullptr);
    InspectorSliderTrack* track = crop->sliders()->slider(QStringLiteral("Zoom"))->track();
    // Counted after the pick has ended, so the difference below belongs to the drag alone.
    const qsizetype before = inspector.undo().undoCount();
    const int y = track->height() / 2;
    QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, QPoint(track->width() / 4, y));
    QTest::mouseMove(track, QPoint(track->width() / 2, y));
    QTest::mouseMove(track, QPoint(track->width() * 3 / 4, y));
    QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, QPoint(track->width() * 3 / 4, y));
    QApplication::processEvents();
    EXPECT_GT(inspector.slide().crop.zoom, 2.5);
    EXPECT_EQ(inspector.undo().undoCount(), before + 1);
    EXPECT_EQ(inspector.undo().undoActionName(), QStringLiteral("Edit Image Crop"));
    // Undoing the drag returns to the default crop, since the pick had already replaced the 0.2,
    // 0.8 and 2 the slide began with.
    inspector.window->undo();
    EXPECT_EQ(inspector.slide().crop, CropSettings{});

    // Remove keeps the asset in the library.
    info->removeButton()->click();
    // The click happens in the info section, but the crop section must turn to its empty state as
    // well, as both read the same slide.
    EXPECT_FALSE(inspector.slide().assetId.has_value());
    EXPECT_EQ(inspector.window->document().project().assets.size(), 1);
    EXPECT_FALSE(info->emptyLabel()->isHidden());
    EXPECT_FALSE(crop->emptyLabel()->isHidden());
}

TEST(SlideSections, CollagePresetClearsTheCellTheCellSectionShows)
{
    InspectorWindow inspector(envelopeWith(collageSlide(QStringLiteral("classic-2x2"), 1, 4),
                                           {image(QStringLiteral("a"), QStringLiteral("a.jpg"))}));
    // The selection lives in the window's edit state, not in the section, so it is set there and
    // the section picks it up.
    inspector.window->editState()->setSelectedCellId(QStringLiteral("cell-3"));
    auto* cell = inspector.section<CollageCellInspectorSection>(QStringLiteral("image"),
                                                                InspectorSectionKind::collageCell);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->shownCellId(), QStringLiteral("cell-3"));
    EXPECT_EQ(cell->cellPicker()->currentText(), QStringLiteral("Cell 3"));
    EXPECT_EQ(cell->assetLabel()->text(), QStringLiteral("None"));

    cell->picker()->pick(inspector.window->document().project().assets.at(0));
    // The pick must land in the selected cell: cell-3 is the third in the list, at index 2.
    EXPECT_EQ(inspector.slide().cells[2].assetId, QStringLiteral("a"));
    EXPECT_EQ(cell->assetLabel()->text(), QStringLiteral("a.jpg"));

    auto* collage = dynamic_cast<CollageInspectorSection*>(
        inspector.window->inspectorView()->visibleSection(InspectorSectionKind::collage));
    ASSERT_NE(collage, nullptr);
    EXPECT_EQ(collage->cellsLabel()->text(), QStringLiteral("4"));
    EXPECT_FALSE(collage->isShowingPanels());
    // Looked up by the preset id stored as item data, not by the label. The picker's current index
    // is left alone, so the handler has to use the index that the signal carries.
    const int hero = collage->presetPicker()->findData(QStringLiteral("hero-top"));
    emit collage->presetPicker()->activated(hero);
    EXPECT_EQ(inspector.slide().collagePreset, QStringLiteral("hero-top"));
    EXPECT_EQ(inspector.undo().undoActionName(), QStringLiteral("Change Collage Preset"));
    // The new preset drops the canvas selection, and the cell section then falls back to the first
    // cell instead of holding on to cell-3.
    EXPECT_TRUE(inspector.window->state().canvasSelection().isNone());
    EXPECT_EQ(cell->shownCellId(), QStringLiteral("cell-1"));
}

// Every look slider of every scope, driven to both ends, stores its end exactly and leaves a
// document that can still be saved: a slider wider than the stored range fails either way.
TEST(SlideSections, EveryLookSliderEndIsStoredAndSaveable)
{
    Slide single = ProjectMutations::newSlide(QStringLiteral("slide-1"), QStringLiteral("Slide 1"));
    single.layout = SlideLayout::singleImage;
    single.assetId = QStringLiteral("a");
    Slide collage = collageSlide(QStringLiteral("classic-2x2"), 1, 4);
    collage.cells[0].assetId = QStringLiteral("a");
    for (CollageCell& cell : collage.cells)
        cell.frame = UnitRect{0, 0, 0.5, 0.5}; // a saveable cell, so only the look is judged

    // One place where an image look is stored. controls opens the matching section and returns its
    // look controls, or null if the section is not there, which the loop below reports. stored
    // reads the look back from the slide to prove that the right one was written.
    struct Scope
    {
        const char* name;
        Slide slide;
        std::function<ImageLookControls*(InspectorWindow&)> controls;
        std::function<ImageLook(const Slide&)> stored;
    };
    const QList<Scope> scopes = {
        {"slide image", single,
         [](InspectorWindow& inspector) {
             auto* section = inspector.section<ImageLookInspectorSection>(
                 QStringLiteral("image"), InspectorSectionKind::imageLook);
             return section ? section->controls() : nullptr;
         },
         [](const Slide& slide) { return slide.imageLook; }},
        {"collage cell", collage,
         [](InspectorWindow& inspector) {
             inspector.window->editState()->setSelectedCellId(QStringLiteral("cell-1"));
             auto* section = inspector.section<CollageCellInspectorSection>(
                 QStringLiteral("image"), InspectorSectionKind::collageCell);
             return section ? section->lookControls() : nullptr;
         },
         [](const Slide& slide) { return slide.cells.at(0).imageLook; }},
    };
    for (const Scope& scope : scopes) {
        SCOPED_TRACE(scope.name);
        // Each scope gets a fresh window, so no look carries over from the one before.
        InspectorWindow inspector(envelopeWith(scope.slide, {image(QStringLiteral("a"))}));
        ImageLookControls* controls = scope.controls(inspector);
        ASSERT_NE(controls, nullptr);
        int driven = 0;
        for (ImageLookMode mode : {ImageLookMode::colorPreset, ImageLookMode::creativeEffect}) {
            controls->modeButton(mode)->click();
            ASSERT_EQ(controls->shownMode(), mode);
            // The controls hold sliders for both modes. Those that the current mode hides are
            // skipped here and get their turn when the other mode is clicked.
            for (InspectorSlider* slider : controls->findChildren<InspectorSlider*>()) {
                if (!slider->isVisibleTo(controls))
                    continue;
                // End comes before Home on purpose of the check: a slider that already rests at
                // its low end would not move on Home alone. Home comes last, so finished sliders
                // stay at their low ends while the next ones are driven, and the validator sees
                // them all together.
                InspectorSliderTrack* track = slider->track();
                for (const auto& [key, end] :
                     {std::pair{Qt::Key_End, track->hi()}, std::pair{Qt::Key_Home, track->lo()}}) {
                    SCOPED_TRACE(slider->title().toStdString() +
                                 (key == Qt::Key_End ? " end" : " start"));
                    QTest::keyClick(track, key);
                    QApplication::processEvents(); // the inspector shows what was stored
                    const auto verdict =
                        ProjectValidator().validate(inspector.window->document().envelope());
                    // The error text is only evaluated when the expectation fails, so error() is
                    // not called on a valid result.
                    EXPECT_TRUE(verdict.hasValue()) << verdict.error().description().toStdString();
                    // What the refreshed slider shows is what was stored.
                    EXPECT_EQ(slider->value(), end);
                    ++driven;
                }
            }
        }
        // Guards the visibility filter above: if a mode showed too few sliders, the loop would
        // pass without testing them. 23 sliders at two ends make 46.
        EXPECT_EQ(driven, 2 * 23); // 11 classic and 12 creative sliders, both ends
        // Every slider has been left at its low end by now, and for at least one of them that is
        // not neutral. A neutral look here would mean the writes went somewhere else.
        EXPECT_NE(scope.stored(inspector.slide()), ImageLook::neutral());
    }
}

TEST(ImageInfoInspectorSection, ADamagedPictureIsReportedAsDamaged)
{
    // A photo saved whole and then cut in half, as a copy that stopped part way leaves it.
    QImage photo(400, 300, QImage::Format_RGB32);
    // Varied pixels give the compressed picture enough data that half of the bytes still hold the
    // headers and part of the image.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    // The buffer writes into jpeg, which is declared first and so outlives it. It must be open for
    // writing before the photo is saved.
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "jpeg", 90);

    Slide slide = ProjectMutations::newSlide(QStringLiteral("slide-1"), QStringLiteral("Slide 1"));
    slide.assetId = QStringLiteral("cut");
    // The path in the asset and the path in managedFiles have to be the same. Otherwise the
    // picture would be missing rather than damaged, which is a different case from the one tested.
    ProjectDocumentContents contents;
    contents.envelope = envelopeWith(
        slide, {Asset::make(QStringLiteral("cut"), AssetSource::managedFile("Assets/cut.jpg"),
                            MediaType::image, QStringLiteral("cut.jpg"), 400, 300)});
    contents.managedFiles = {{QStringLiteral("Assets/cut.jpg"), jpeg.left(jpeg.size() / 2)}};
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    window.resize(1440, 900);
    window.show();
    // The image scope has to be chosen first, because visibleSection is then asked for a section
    // that belongs to it.
    window.inspectorView()
        ->findChild<QToolButton*>(QStringLiteral("inspectorScope-image"))
        ->click();
    auto* info = dynamic_cast<ImageInfoInspectorSection*>(
        window.inspectorView()->visibleSection(InspectorSectionKind::imageInfo));
    ASSERT_NE(info, nullptr);
    // The previews decode on their own thread.
    for (int i = 0; i < 500 && info->damagedLabel()->isHidden(); ++i)
        QTest::qWait(10);
    // The loop above gives up after 500 waits of 10 ms, about five seconds, and this check then
    // fails. qWait keeps the event loop running, so the result from the decoding thread can reach
    // the label.
    EXPECT_FALSE(info->damagedLabel()->isHidden());
    EXPECT_TRUE(info->damagedLabel()->text().startsWith(QStringLiteral("The picture is damaged")));
    // The damage does not hide which file it is about: the name stays visible beside the warning.
    EXPECT_EQ(info->fileLabel()->text(), QStringLiteral("cut.jpg"));
}
