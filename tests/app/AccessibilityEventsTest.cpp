/*
 * Checks what assistive technology hears from the editor's windows, lists and canvas as the user
 * or the model changes them. Tests build a window, start a recorder, make one change, run the
 * event loop and compare the recorded events with the text or state the accessible object now
 * reports. Refreshes arrive through the event loop, so events are processed before any comparison,
 * and the recorder is cleared between steps to keep each step's events apart. The last test looks
 * at keyboard focus alone.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Components/ComponentsControlSurface.h"
#include "BrelvoMac/Frameworks/CarouselFrameworkPickerView.h"
#include "BrelvoMac/Help/BrelvoHelpView.h"
#include "BrelvoMac/Inspector/IconOverlaysInspectorSection.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/Inspector/SlideInspectorSections.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectsPanel/ComponentListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsControlSurface.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListView.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"
#include "BrelvoMac/Sidebar/IconLibraryGridView.h"
#include "BrelvoMac/Sidebar/IconsDestinationView.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "model/ProjectMutationsGroups.h"
#include "tests/app/AccessibleEventRecorder.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/EditorTestWindow.h"
#include "tests/app/Inspector/InspectorTestWindow.h"
#include "tests/app/ObjectsPanel/ObjectsPanelFixture.h"
#include "tests/app/ObjectsPanel/ObjectsPanelWindowFixture.h"

namespace {

using K = CanvasObjectReferenceKind;
using Recorder = AccessibleEventRecorder;

// Two slides: the first with a picture and two icons, the second with neither.
std::unique_ptr<NativeWorkspaceView> showWindow()
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    Project& project = envelope.state.project;
    project.assets = {Asset::make(
        QStringLiteral("storm"), AssetSource::managedFile(QStringLiteral("Assets/originals/s.jpg")),
        MediaType::image, QStringLiteral("Storm.jpg"))};
    Slide& first = project.slides[0];
    first.assetId = QStringLiteral("storm");
    IconOverlay camera;
    camera.id = QStringLiteral("camera");
    camera.symbolName = QStringLiteral("camera");
    camera.frame = {0.1, 0.1, 0.2, 0.2};
    IconOverlay sunrise;
    sunrise.id = QStringLiteral("sunrise");
    sunrise.provider = IconOverlayProvider::emoji;
    sunrise.symbolName = QStringLiteral("🌅");
    sunrise.frame = {0.5, 0.5, 0.2, 0.2};
    first.iconOverlays = {camera, sunrise};
    first.normalizeCanvasObjectOrder();
    // The window is moved out of a temporary that ends with this statement, so the caller becomes
    // its sole owner.
    std::unique_ptr<NativeWorkspaceView> window = InspectorWindow(envelope).window;
    // Lets the first refresh finish here, so a recorder made after this call doesn't pick up its
    // events.
    QApplication::processEvents();
    return window;
}

// The camera icon selected with the inspector on its media scope, and the icons section it shows.
IconOverlaysInspectorSection* showCameraInInspector(NativeWorkspaceView& window)
{
    // Scope and selection are both set before events run, so the inspector is looked at only once
    // both have taken effect.
    window.editState()->inspectorScopeRawValue = rawValue(InspectorScope::media);
    window.editState()->setPrimaryCanvasSelection(
        CanvasSelection::object(K::iconOverlay, QStringLiteral("slide-1"), u"camera"_qs));
    QApplication::processEvents();
    // Gives null when the section isn't on show or has another type, so callers assert on it
    // before use.
    return dynamic_cast<IconOverlaysInspectorSection*>(
        window.inspectorView()->visibleSection(InspectorSectionKind::iconOverlays));
}

// What readers were told of `object` by events of `type`, in order.
QStringList told(const Recorder& recorder, QAccessible::Event type, const QObject* object,
                 QString Recorder::Event::*text = &Recorder::Event::description)
{
    // The member pointer chooses which text is collected: the description by default, or the name
    // for tests that follow a title.
    QStringList texts;
    for (const Recorder::Event& event : recorder.of(type, object))
        texts.append(event.*text);
    return texts;
}

// The name of the last thing readers were told has the focus.
QString lastFocused(const Recorder& recorder)
{
    const QList<Recorder::Event> focus = recorder.of(QAccessible::Focus);
    // With no focus event the result is an empty string, so a wait for a real name goes on instead
    // of failing on an empty list.
    return focus.isEmpty() ? QString() : focus.last().name;
}

} // namespace

TEST(AccessibilityEvents, ARefreshTellsReadersWhatTheInspectorNowShows)
{
    std::unique_ptr<NativeWorkspaceView> window = showWindow();
    Recorder recorder;
    IconOverlaysInspectorSection* icons = showCameraInInspector(*window);
    ASSERT_TRUE(icons);
    QComboBox* picker = icons->objectPicker();
    QComboBox* library = icons->libraryPicker();
    QAccessibleInterface* pickerNode = QAccessible::queryAccessibleInterface(picker);
    const QString cameraText = pickerNode->text(QAccessible::Description);
    // Pins that the description starts with the picker's current text, so a changed choice has to
    // change the description too.
    ASSERT_TRUE(cameraText.startsWith(picker->currentText())) << cameraText.toStdString();

    // Another icon chosen on the canvas: the inspector refreshes with its signals blocked.
    recorder.clear();
    window->editState()->setPrimaryCanvasSelection(
        CanvasSelection::object(K::iconOverlay, QStringLiteral("slide-1"), u"sunrise"_qs));
    QApplication::processEvents();
    const QString sunriseText = pickerNode->text(QAccessible::Description);
    ASSERT_NE(sunriseText, cameraText);
    // Comparing with a list of one also fails when the same change is told twice.
    EXPECT_EQ(told(recorder, QAccessible::DescriptionChanged, picker), QStringList{sunriseText});
    // The library picker changes as well, because the camera and the emoji sunrise come from
    // different icon providers.
    EXPECT_EQ(told(recorder, QAccessible::DescriptionChanged, library).size(), 1);
    EXPECT_TRUE(told(recorder, QAccessible::DescriptionChanged, library)
                    .value(0)
                    .startsWith(library->currentText()));

    // A refresh that changes nothing the inspector shows tells nothing.
    recorder.clear();
    // The edit is on slide-2 while the inspector shows slide-1, so the project changes but the
    // shown texts don't.
    window->editor().setSlideTitle(QStringLiteral("Elsewhere"), QStringLiteral("slide-2"));
    QApplication::processEvents();
    EXPECT_TRUE(told(recorder, QAccessible::DescriptionChanged, picker).isEmpty());
    EXPECT_TRUE(told(recorder, QAccessible::DescriptionChanged, library).isEmpty());

    // The picture button tells its choice, and that the next slide has none.
    window->editState()->clearCanvasSelection();
    window->editState()->inspectorScopeRawValue = rawValue(InspectorScope::image);
    QApplication::processEvents();
    auto* image = dynamic_cast<ImageInfoInspectorSection*>(
        window->inspectorView()->visibleSection(InspectorSectionKind::imageInfo));
    ASSERT_TRUE(image);
    QPushButton* field = image->picker()->field();
    QAccessibleInterface* fieldNode = QAccessible::queryAccessibleInterface(field);
    EXPECT_EQ(fieldNode->text(QAccessible::Name), u"Library Image"_qs);
    EXPECT_EQ(fieldNode->text(QAccessible::Description), u"Storm.jpg"_qs);
    // The other slide, whose selection brings the slide scope, then the image scope again.
    const auto showSlide = [&window](const QString& id) {
        window->editState()->setSidebarSelection(WorkspaceSidebarSelection::slide(id));
        QApplication::processEvents();
        // Set after events have run, because the slide selection brings its own scope and would
        // otherwise replace this one.
        window->editState()->inspectorScopeRawValue = rawValue(InspectorScope::image);
        QApplication::processEvents();
    };
    recorder.clear();
    showSlide(u"slide-2"_qs);
    // The checks filter events by this very button, so a button made anew for the other slide
    // would make them meaningless.
    ASSERT_EQ(image->picker()->field(), field);
    // slide-2 has no picture, so the field falls back to its prompt. Going back to slide-1 below
    // must tell the file name again.
    EXPECT_EQ(told(recorder, QAccessible::DescriptionChanged, field),
              QStringList{u"Choose Image"_qs});
    recorder.clear();
    showSlide(u"slide-1"_qs);
    EXPECT_EQ(told(recorder, QAccessible::DescriptionChanged, field), QStringList{u"Storm.jpg"_qs});
}

TEST(AccessibilityEvents, ACanvasObjectTellsItsLockAndSelectionAsTheyChange)
{
    std::unique_ptr<NativeWorkspaceView> window = showWindow();
    Recorder recorder;
    auto* canvas = window->findChild<InteractiveSlideCanvas*>();
    ASSERT_TRUE(canvas);
    QAccessibleInterface* canvasNode = QAccessible::queryAccessibleInterface(canvas);
    // Looks the child up afresh on each call, so the steps below can check that the canvas still
    // hands out the same object for the icon.
    const auto camera = [canvasNode]() -> QAccessibleInterface* {
        for (int i = 0; i < canvasNode->childCount(); ++i)
            if (canvasNode->child(i)->text(QAccessible::Name).startsWith(u"Icon camera"_qs))
                return canvasNode->child(i);
        return nullptr;
    };
    QAccessibleInterface* node = camera();
    ASSERT_TRUE(node);
    const QString name = node->text(QAccessible::Name);
    EXPECT_EQ(node->text(QAccessible::Description), u"Not selected. Drag to move the icon"_qs);
    EXPECT_TRUE(node->state().movable);

    // Locks through an editor edit, not by touching the node, so the event has to come from the
    // canvas noticing the project change.
    const auto lock = [&window](bool locked) {
        window->editor().perform(u"Lock"_qs, [locked](ProjectEnvelope& e) {
            ProjectMutations::setObjectReference({K::iconOverlay, u"camera"_qs}, locked,
                                                 e.state.project.slides[0]);
        });
    };
    const auto select = [&window](const char* id) {
        window->editState()->setPrimaryCanvasSelection(
            id ? CanvasSelection::object(K::iconOverlay, u"slide-1"_qs, QString::fromUtf8(id))
               : CanvasSelection::none());
    };
    // The steps build on each other and can't be reordered. The icon goes from unlocked and
    // unselected to locked, then locked and selected, then only selected, and ends as it began.
    const struct
    {
        const char* step;
        bool locks; // else it selects
        std::function<void()> change;
        const char* heard;
        bool locked;
        bool selected;
    } steps[] = {
        {"lock", true, [&] { lock(true); }, "Not selected. Locked icon", true, false},
        {"select", false, [&] { select("camera"); }, "Selected. Locked icon", true, true},
        {"unlock", true, [&] { lock(false); }, "Selected. Drag to move the icon", false, true},
        {"select another", false, [&] { select("sunrise"); }, "Not selected. Drag to move the icon",
         false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        recorder.clear();
        s.change();
        QApplication::processEvents();
        // A reader holds on to the object it was given, so a change must not replace it.
        ASSERT_EQ(camera(), node);
        QStringList descriptions;
        QList<QAccessible::State> changes;
        for (const Recorder::Event& event : recorder.events()) {
            // Other objects can send events in the same step, such as the sunrise icon when it is
            // selected last. The name tells them apart, as lock and selection show in the
            // description and state instead.
            if (event.name != name)
                continue;
            if (event.type == QAccessible::DescriptionChanged)
                descriptions.append(event.description);
            if (event.type == QAccessible::StateChanged)
                changes.append(event.changed);
        }
        EXPECT_EQ(descriptions, QStringList{QString::fromUtf8(s.heard)});
        // A lock flips readOnly and movable together, and both must arrive in a single event.
        ASSERT_EQ(changes.size(), 1);
        // Exactly the state that changed.
        EXPECT_EQ(bool(changes[0].readOnly), s.locks);
        // In the event a set flag means that this state changed, not that it is now on. Unlocking
        // therefore still reports readOnly as true, and the values themselves are read from the
        // node below.
        EXPECT_EQ(bool(changes[0].movable), s.locks);
        EXPECT_EQ(bool(changes[0].selected), !s.locks);
        const QAccessible::State now = node->state();
        EXPECT_EQ(bool(now.readOnly), s.locked);
        EXPECT_EQ(bool(now.movable), !s.locked);
        EXPECT_EQ(bool(now.selected), s.selected);
    }
}

TEST(AccessibilityEvents, TheWindowsNameFollowsEditsAndASave)
{
    std::unique_ptr<NativeWorkspaceView> window = showWindow();
    Recorder recorder;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_EQ(node->text(QAccessible::Name), u"Untitled"_qs);
    window->editor().setSlideTitle(QStringLiteral("Harbour"), QStringLiteral("slide-1"));
    QApplication::processEvents();
    // The first edit adds the asterisk to the name, told exactly once. The slide's new title plays
    // no part in it.
    EXPECT_EQ(told(recorder, QAccessible::NameChanged, window.get(), &Recorder::Event::name),
              QStringList{u"Untitled*"_qs});

    recorder.clear();
    QTemporaryDir folder;
    ASSERT_TRUE(window->document().saveTo(folder.filePath(QStringLiteral("Harbour Walk.brelvo"))));
    QApplication::processEvents();
    // A save may tell the name more than once, so only the last one is compared, along with what
    // the node itself reports.
    const QStringList names =
        told(recorder, QAccessible::NameChanged, window.get(), &Recorder::Event::name);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), u"Harbour Walk"_qs);
    EXPECT_EQ(node->text(QAccessible::Name), u"Harbour Walk"_qs);
}

TEST(AccessibilityEvents, TabbingIntoTheSlidesTellsTheCurrentSlide)
{
    // Each case first selects slide-3 and then opens the page. Choosing slide-2 moves the current
    // row, while the assets page leaves it on slide-3.
    const struct
    {
        const char* name;
        WorkspaceSidebarSelection page;
        const char* heard;
    } cases[] = {
        {"a slide chosen", WorkspaceSidebarSelection::slide(u"slide-2"_qs),
         "Slide 2, Slide 2 of 3"},
        // Another page keeps the edited slide's row current, not the first one.
        {"a library page chosen", WorkspaceSidebarSelection::assets(), "Slide 3, Slide 3 of 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InspectorWindow shown(envelopeWithSlides(3));
        NativeWorkspaceView& window = *shown.window;
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.editState()->selectSlide(u"slide-3"_qs);
        window.editState()->setSidebarSelection(c.page);
        QApplication::processEvents();
        // Made after the page is set up, so only the focus moves that follow are recorded.
        Recorder recorder;
        auto* sidebar = window.findChild<ProjectSidebarView*>();
        QListWidget* slides = sidebar->slideList();
        QWidget* at = sidebar->findChild<QLineEdit*>(); // the slide search
        at->setFocus(Qt::OtherFocusReason);
        // Tabs up to eight times rather than a fixed number, so a control added between the search
        // field and the list doesn't break the test.
        for (int i = 0; i < 8 && at != slides; ++i) {
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
        }
        ASSERT_EQ(at, slides);
        QApplication::processEvents();
        // Compares the last focus event, so the list may tell of itself first as long as its row
        // comes after.
        EXPECT_EQ(lastFocused(recorder), QString::fromUtf8(c.heard));
    }
}

// The lists outside the window's sidebar tell their current row too, as the keys reach them.
TEST(AccessibilityEvents, TabbingIntoEveryListTellsItsCurrentRow)
{
    // Declared first and so destroyed last, because the icons view fetches the editor through a
    // lambda that refers to it.
    EditorTestWindow editing;
    BrelvoHelpView help;
    CarouselFrameworkPickerView frameworks([](const auto&, const auto&) {});
    IconsDestinationView icons([&] { return editing.editor(); });
    icons.resize(900, 700);
    // The search has to match more than one icon, since the loop below needs a second row.
    icons.setSearchText(u"arrow"_qs);
    icons.refresh(editing.project().slides[0], std::nullopt);
    const struct
    {
        const char* name;
        QWidget* window;
        QAbstractItemView* list;
    } lists[] = {
        {"Help Topics", &help, help.sidebar()},
        {"Carousel Frameworks", &frameworks, frameworks.frameworkList()},
        {"Icons & Emojis", &icons, icons.grid()},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        l.window->show();
        l.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(l.window));
        ASSERT_GT(l.list->model()->rowCount(), 1);
        // Uses the second row, so a list that just tells its first row would fail.
        l.list->setCurrentIndex(l.list->model()->index(1, 0));
        // Drops any focus gained when the window opened, because setting focus on a widget that
        // already has it sends no event.
        l.list->clearFocus();
        Recorder recorder;
        l.list->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The expected name comes from the accessible child at the same position, so the test
        // doesn't depend on the lists' contents.
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(l.list)->child(1);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(lastFocused(recorder), row->text(QAccessible::Name));
        // Hidden so that the next window can become the active one.
        l.window->hide();
    }
}

TEST(AccessibilityEvents, TheProjectComponentsTellTheComponentJustSaved)
{
    using namespace ObjectsPanelWindowFixture;
    Slide slide = threeObjectSlide();
    // Groups two of the slide's three objects, which gives the groups list a row to open the menu
    // on.
    slide.objectGroups = {
        {u"g1"_qs, u"Hero"_qs, {{K::textBlock, u"a"_qs}, {K::shapeOverlay, u"b"_qs}}}};
    PanelWindow panel(slide);
    panel.view->findChild<QToolButton*>(u"objectPanelMode-groups"_qs)->click();
    ObjectGroupListView* groups = panel.view->groupsSurface()->list();
    // The focus starts in the groups list, so finding it in the components list later proves that
    // saving moved it.
    groups->setFocus(Qt::TabFocusReason);
    panel.settle();
    Recorder recorder;
    std::unique_ptr<QMenu> menu(
        panel.view->groupsSurface()->actionsMenu(groups->listModel()->rows()[0], groups));
    // The action is picked by its position, so reordering the menu would trigger something else
    // here.
    menu->actions()[1]->trigger(); // Save as Component
    panel.settle();
    ComponentListView* components = panel.view->projectComponentsSurface()->listView();
    ASSERT_EQ(QApplication::focusWidget(), components);
    ASSERT_EQ(components->currentIndex().row(), 0);
    const QString saved = components->currentIndex().data(Qt::AccessibleTextRole).toString();
    // The row may be told after the panel has settled, so this polls for up to two seconds instead
    // of checking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastFocused(recorder) == saved; }, 2000))
        << lastFocused(recorder).toStdString();
}

TEST(AccessibilityEvents, ARowNeverClaimsTheFocusWhileItsListHasNone)
{
    std::unique_ptr<NativeWorkspaceView> window = showWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* canvas = window->findChild<InteractiveSlideCanvas*>();
    ASSERT_TRUE(canvas);
    canvas->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    Recorder recorder;
    // The keyboard stays on the canvas while the Slides list's current row follows the slide
    // and its rows are made anew.
    window->editState()->setSidebarSelection(WorkspaceSidebarSelection::slide(u"slide-2"_qs));
    window->editor().setSlideTitle(QStringLiteral("Renamed"), QStringLiteral("slide-2"));
    QApplication::processEvents();
    // Without this the loop below would prove little: if the focus had moved to the list, a row
    // telling of it would be right.
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    // Other focus events are allowed, and having none passes too. Only one with the list item role
    // fails.
    for (const Recorder::Event& focus : recorder.of(QAccessible::Focus))
        EXPECT_NE(focus.role, QAccessible::ListItem) << focus.name.toStdString();
}

TEST(AccessibilityEvents, TheObjectListTellsItsRowWhenTheFocusComesBackFromARename)
{
    using namespace ObjectsPanelWindowFixture;
    PanelWindow panel(threeObjectSlide());
    SlideObjectListView* list = panel.view->objectList();
    list->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list->window()));
    list->setFocus();
    // Makes b the current row, which is the one that F2 then renames.
    click(list, kB);
    Recorder recorder;
    QTest::keyClick(list, Qt::Key_F2);
    QLineEdit* field = nameEditor(list, QStringLiteral("objectRowName"));
    ASSERT_NE(field, nullptr);
    // Selected so that typing replaces the old name instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Badge"));
    // Drops the events from opening and typing in the name field, so what is left comes from
    // Return and after.
    recorder.clear();
    QTest::keyClick(field, Qt::Key_Return);
    panel.settle();
    ASSERT_EQ(QApplication::focusWidget(), list);
    // The editor closes after the key, and the row is told after the list.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return lastFocused(recorder).startsWith(u"Badge"_qs); }, 2000))
        << lastFocused(recorder).toStdString();
}

TEST(AccessibilityEvents, TheObjectsPanelOpensOnItsRowWhoseLockAndHideKeysAreHeard)
{
    using namespace ObjectsPanelWindowFixture;
    // Made before the panel, unlike in the other tests, because the events of the opening itself
    // are checked.
    Recorder recorder;
    PanelWindow panel(threeObjectSlide());
    SlideObjectListView* list = panel.view->objectList();
    // The first opening: the keys and the reader are on a row of the list.
    ASSERT_EQ(QApplication::focusWidget(), list);
    ASSERT_TRUE(list->currentIndex().isValid());
    const QString first = list->currentIndex().data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastFocused(recorder) == first; }, 2000))
        << lastFocused(recorder).toStdString();

    click(list, kB);
    QAccessibleInterface* row =
        QAccessible::queryAccessibleInterface(list)->child(list->currentIndex().row());
    ASSERT_TRUE(row);
    // Hiding and locking show in the description and state, not in the name, so the name can pick
    // out this row's events below.
    const QString name = row->text(QAccessible::Name);
    ASSERT_FALSE(row->text(QAccessible::Description).contains(u"locked"_qs));
    ASSERT_FALSE(row->state().readOnly);
    // A locked row is never hidden or shown, so hiding comes first.
    const struct
    {
        Qt::Key key;
        bool hidden;
        bool locked;
    } keys[] = {{Qt::Key_H, true, false},
                {Qt::Key_L, true, true},
                {Qt::Key_L, true, false},
                {Qt::Key_H, false, false}};
    // Each key toggles and the steps carry on from one another: hide, lock, unlock, show. The
    // second and third steps keep "hidden" in the text while only the lock changes.
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << "hidden " << k.hidden << " locked " << k.locked);
        recorder.clear();
        QTest::keyClick(list, k.key, Qt::ControlModifier | Qt::ShiftModifier);
        panel.settle();
        QStringList descriptions;
        int lockChanges = 0;
        for (const Recorder::Event& event : recorder.events()) {
            if (event.name != name)
                continue;
            if (event.type == QAccessible::DescriptionChanged)
                descriptions.append(event.description);
            // Counts only events whose changed flags include readOnly, so a state event of another
            // kind doesn't fail the hide steps.
            if (event.type == QAccessible::StateChanged && event.changed.readOnly)
                ++lockChanges;
        }
        // Checked before the first entry is read, and it also means one key press is told once.
        ASSERT_EQ(descriptions.size(), 1);
        EXPECT_EQ(descriptions[0].contains(u", hidden"_qs), k.hidden)
            << descriptions[0].toStdString();
        EXPECT_EQ(descriptions[0].contains(u", locked"_qs), k.locked)
            << descriptions[0].toStdString();
        EXPECT_EQ(lockChanges, k.key == Qt::Key_L ? 1 : 0);
        EXPECT_EQ(bool(row->state().readOnly), k.locked);
    }
}

TEST(InspectorScopeFocus, AClickOnAScopeTabKeepsTheKeysInTheInspector)
{
    std::unique_ptr<NativeWorkspaceView> window = showWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    IconOverlaysInspectorSection* icons = showCameraInInspector(*window);
    ASSERT_TRUE(icons);
    // Puts the keys on a control that the media scope shows, so the click changes scope while that
    // control has the focus.
    icons->objectPicker()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), icons->objectPicker());

    auto* slideTab =
        window->inspectorView()->findChild<QAbstractButton*>(u"inspectorScope-slide"_qs);
    ASSERT_TRUE(slideTab);
    QTest::mouseClick(slideTab, Qt::LeftButton);
    QApplication::processEvents();
    // Confirms that the click really changed the scope before the focus is judged.
    ASSERT_EQ(window->inspectorView()->currentScope(), InspectorScope::slide);
    QWidget* focused = QApplication::focusWidget();
    // On failure this prints the class and object name of the widget that has the focus, and it
    // copes with there being none.
    EXPECT_EQ(focused, slideTab) << (focused ? focused->metaObject()->className() : "none") << " "
                                 << (focused ? focused->objectName().toStdString() : "");
}
