/*
 * Checks what a screen reader gets from the app's real widgets by querying Qt's accessibility
 * interfaces in process. Most tests build a shown window, change its selection, sidebar or
 * inspector scope, let the event loop run, and then collect the reachable nodes again with tree(),
 * withRole() and named(). Assertions compare the roles, names, values and descriptions of those
 * nodes with fixed strings and with the document. Some tests also act through the accessibility
 * interfaces or through key presses and then read the document or state back. The call to
 * processEvents() between a change and the reading matters, because pending updates are delivered
 * there.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/ExportProgressWindow.h"
#include "BrelvoMac/Inspector/InspectorScope.h"
#include "BrelvoMac/Inspector/LayoutPresetCards.h"
#include "BrelvoMac/Inspector/LayoutPresetSelector.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Settings/APIKeyStore.h"
#include "BrelvoMac/Settings/AppSettingsView.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "tests/app/AppTestSupport.h"

namespace {

using K = CanvasObjectReferenceKind;
// Selections address their object by slide id plus object id. EveryKindWindow puts its objects
// into slides[0], so this has to be the id that envelopeWithSlides() gives its first slide.
const QString kSlide = QStringLiteral("slide-1");

// Everything a screen reader can reach from the window, depth first.
QList<QAccessibleInterface*> tree(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> all;
    // The pending list works as a stack: the node taken from the end is the next one visited.
    QList<QAccessibleInterface*> pending = {root};
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeLast();
        // A skipped node's children are never pushed, so a hidden or invalid parent removes its
        // whole subtree. Tests rely on this: controls on a hidden page are not found until that
        // page is shown. A null root gives an empty list.
        if (!node || !node->isValid() || node->state().invisible)
            continue;
        all.append(node);
        // Children are pushed last to first, so the first child is popped first. For a root with
        // children A and B, where A has a child A1, the result is root, A, A1, B.
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.append(node->child(i));
    }
    return all;
}

// Keeps the order of the input, so results from tree() stay depth first.
QList<QAccessibleInterface*> withRole(const QList<QAccessibleInterface*>& all,
                                      QAccessible::Role role)
{
    QList<QAccessibleInterface*> found;
    for (QAccessibleInterface* node : all)
        if (node->role() == role)
            found.append(node);
    return found;
}

// Returns the first exact, case-sensitive name match in tree order, or null when nothing matches.
// Callers assert the result before using it. If two nodes share role and name, the later one is
// never seen here.
QAccessibleInterface* named(const QList<QAccessibleInterface*>& all, QAccessible::Role role,
                            const QString& name)
{
    for (QAccessibleInterface* node : withRole(all, role))
        if (node->text(QAccessible::Name) == name)
            return node;
    return nullptr;
}

// A shown window whose first slide holds one object of every kind.
struct EveryKindWindow
{
    // Owns the window, and the window is handed ownership of the document. The accessible nodes
    // returned by all() describe widgets inside it, so they must not be used after this struct is
    // gone.
    std::unique_ptr<NativeWorkspaceView> window;

    EveryKindWindow()
    {
        // Two slides are used so that the slide list has more than one row to number. The first
        // one carries the objects.
        ProjectEnvelope envelope = envelopeWithSlides(2);
        Slide& slide = envelope.state.project.slides[0];
        ShapeOverlay shape;
        shape.id = QStringLiteral("s");
        shape.frame = {0.05, 0.05, 0.2, 0.2};
        slide.shapeOverlays = {shape};
        TextBlock text;
        text.id = QStringLiteral("t");
        text.text = QStringLiteral("Big news");
        text.frame = {0.3, 0.05, 0.4, 0.1};
        slide.textBlocks = {text};
        MediaOverlay media;
        media.id = QStringLiteral("m");
        // The fixture adds no asset for this id itself. The overlay must still be exposed to
        // readers, under the name "Media overlay image".
        media.assetId = QStringLiteral("missing");
        media.frame = {0.05, 0.4, 0.2, 0.2};
        slide.mediaOverlays = {media};
        RichTextBlock rich;
        rich.id = QStringLiteral("r");
        rich.text = QStringLiteral("Fine print");
        rich.frame = {0.3, 0.4, 0.4, 0.1};
        slide.richTextBlocks = {rich};
        IconOverlay icon;
        icon.id = QStringLiteral("i");
        icon.symbolName = QStringLiteral("star");
        icon.frame = {0.05, 0.75, 0.15, 0.15};
        IconOverlay emoji;
        emoji.id = QStringLiteral("e");
        // An emoji is an IconOverlay with another provider, not a kind of its own. That is why the
        // five object lists give six canvas objects, and why "i" and "e" are both selected as
        // iconOverlay.
        emoji.provider = IconOverlayProvider::emoji;
        emoji.symbolName = QStringLiteral("🚀");
        emoji.frame = {0.6, 0.75, 0.15, 0.15};
        slide.iconOverlays = {icon, emoji};
        // Called once the object lists are filled, so that it sees all six objects. An object
        // added to the slide later would need another call.
        slide.normalizeCanvasObjectOrder();
        ProjectDocumentContents contents;
        contents.envelope = envelope;
        window = std::make_unique<NativeWorkspaceView>(
            std::make_unique<CarouselProjectDocument>(contents, QString(), false));
        window->setInteractive(false);
        window->resize(1440, 900);
        window->show();
        // Delivers the events queued by show() and resize(), so a test can query the tree as soon
        // as the constructor returns.
        QApplication::processEvents();
    }

    QList<QAccessibleInterface*> all() const
    {
        // Walks the tree anew on each call. Take a new list after a change that may show, hide or
        // rebuild widgets, since an older list keeps the nodes from before.
        return tree(QAccessible::queryAccessibleInterface(window.get()));
    }
};

} // namespace

TEST(AccessibilityTree, ACombosChoiceReachesReadersWithItsLabel)
{
    QWidget row;
    auto* label = new QLabel(QStringLiteral("Color Preset"), &row);
    auto* combo = new QComboBox(&row);
    // The buddy link is what ties the label's text to the combo. The combo's expected name, "Color
    // Preset", is set nowhere on the combo itself.
    label->setBuddy(combo);
    combo->addItems({QStringLiteral("None"), QStringLiteral("Amaro")});
    combo->setToolTip(QStringLiteral("The look of the picture"));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(combo);
    ASSERT_TRUE(node);
    combo->setCurrentIndex(1);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Color Preset"));
    EXPECT_EQ(node->text(QAccessible::Value), QStringLiteral("Amaro"));
    EXPECT_EQ(node->text(QAccessible::Description),
              QStringLiteral("Amaro. The look of the picture"));
    // The same node is asked again after the choice changes. The description must follow from
    // "Amaro. …" to "None. …", so it can't be a text that was fixed when the interface was
    // created.
    combo->setCurrentIndex(0);
    EXPECT_EQ(node->text(QAccessible::Description),
              QStringLiteral("None. The look of the picture"));
}

TEST(AccessibilityTree, TabStopsAtTheCheckedSegmentWhereverTheFocusLastWas)
{
    EveryKindWindow w;
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    QList<QAbstractButton*> segments;
    // Segments are collected in scope order, so first() and last() are the two ends of the picker.
    // A scope without a button of that object name is skipped, and the size check below catches
    // the case where too few are found.
    for (InspectorScope scope : allInspectorScopes())
        if (auto* segment = w.window->inspectorView()->findChild<QAbstractButton*>(
                u"inspectorScope-"_qs + rawValue(scope)))
            segments.append(segment);
    ASSERT_GE(segments.size(), 3);
    // The reader had the first segment last; then the scope changed without the keyboard.
    segments.first()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Focus leaves the picker before the scope changes. This leaves the first segment as the last
    // one focused while the last segment becomes the checked one, so a picker that merely
    // remembers its old focus would fail.
    w.window->contentView()->storyboard()->canvas()->setFocus(Qt::OtherFocusReason);
    w.window->editState()->inspectorScopeRawValue = rawValue(allInspectorScopes().last());
    QApplication::processEvents();
    QAbstractButton* checked = segments.last();
    ASSERT_TRUE(checked->isChecked());

    // Into the picker from the widgets before and after it in the focus chain.
    const auto stop = [&segments](QWidget* from, bool forward) {
        // Finds the nearest widget outside the picker from which one key press should enter it.
        // The walk goes against the direction of the key: for Tab it steps back from the first
        // segment, for Backtab it steps on from the last. Widgets that are hidden, disabled, not
        // reachable by Tab or segments themselves are passed over. The focus chain is a ring, so
        // coming back to the start ends the loop and returns the start itself.
        QWidget* w = from;
        do
            w = forward ? w->previousInFocusChain() : w->nextInFocusChain();
        while (w != from &&
               (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled() ||
                segments.contains(qobject_cast<QAbstractButton*>(w))));
        return w;
    };
    // The first round enters with Tab from before the picker, the second with Shift+Tab from after
    // it. Both must land on the checked segment, whichever end is nearer.
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward);
        QWidget* before = stop(forward ? segments.first() : segments.last(), forward);
        before->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // The canvas's own Tab walks its objects; Ctrl+Tab leaves it.
        const bool fromCanvas = qobject_cast<InteractiveSlideCanvas*>(before);
        QTest::keyClick(before, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        (forward ? Qt::NoModifier : Qt::ShiftModifier) |
                            (fromCanvas ? Qt::ControlModifier : Qt::NoModifier));
        QApplication::processEvents();
        // This can be null when no widget has focus, so the failure message below guards each use
        // of it.
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused, checked)
            << (focused ? focused->metaObject()->className() : "none") << " "
            << (focused ? focused->objectName().toStdString() : "") << " from "
            << before->metaObject()->className() << " " << before->objectName().toStdString();
    }
}

TEST(AccessibilityTree, EveryCanvasObjectHandleSliderAndFieldHasItsRoleNameAndValue)
{
    EveryKindWindow w;
    InteractiveSlideCanvas* canvas = w.window->contentView()->storyboard()->canvas();
    // One row per object in the fixture. The id and kind select it, the label is its full
    // accessible name, and handleKind is the wording inside its handle names. The emoji row
    // differs there: its label says "Emoji" but its handles say "icon". Labels are UTF-8 because
    // of the emoji, so they are read with fromUtf8().
    const struct
    {
        K kind;
        const char* id;
        const char* label;
        const char* handleKind;
        QAccessible::Role role;
    } kinds[] = {
        {K::shapeOverlay, "s", "Rounded Rectangle shape", "shape", QAccessible::Graphic},
        {K::textBlock, "t", "Text block Big news", "text block", QAccessible::StaticText},
        {K::mediaOverlay, "m", "Media overlay image", "media overlay", QAccessible::Graphic},
        {K::richTextBlock, "r", "Rich text block Fine print", "rich text block",
         QAccessible::StaticText},
        {K::iconOverlay, "i", "Icon star, Lucide", "icon", QAccessible::Graphic},
        {K::iconOverlay, "e", "Emoji 🚀", "icon", QAccessible::Graphic},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.label);
        w.window->editState()->setPrimaryCanvasSelection(
            CanvasSelection::object(k.kind, kSlide, QString::fromUtf8(k.id)));
        QApplication::processEvents();
        // Collected after the events have run, because a new selection changes the canvas children
        // and can change which inspector controls are shown.
        const QList<QAccessibleInterface*> all = w.all();

        // The canvas: all six objects, only the chosen one selected, then its four handles.
        QAccessibleInterface* canvasNode = QAccessible::queryAccessibleInterface(canvas);
        ASSERT_TRUE(all.contains(canvasNode));
        QStringList graphics;
        QStringList selected;
        QStringList handles;
        // The canvas node mixes objects and handles among its children. Role tells them apart: a
        // Button is a handle and is finished at the continue, and whatever remains is counted as
        // an object.
        for (int i = 0; i < canvasNode->childCount(); ++i) {
            QAccessibleInterface* child = canvasNode->child(i);
            const QString name = child->text(QAccessible::Name);
            if (child->role() == QAccessible::Button) {
                handles.append(name);
                EXPECT_FALSE(child->text(QAccessible::Description).isEmpty());
                // Accessible rectangles are in screen coordinates, so the corner is mapped into
                // the canvas first. The check is for overlap rather than containment, which lets a
                // handle on an object near the edge stick out a little.
                EXPECT_TRUE(canvas->rect().intersects(
                    QRect(canvas->mapFromGlobal(child->rect().topLeft()), child->rect().size())));
                ASSERT_TRUE(child->actionInterface()) << name.toStdString();
                // Compares the whole list, so a further action or a different order fails too.
                // Increase and decrease stand in for dragging the handle.
                EXPECT_EQ(child->actionInterface()->actionNames(),
                          (QStringList{QAccessibleActionInterface::increaseAction(),
                                       QAccessibleActionInterface::decreaseAction()}));
                continue;
            }
            // Checks the role only when the name is in the table. An unexpected name passes here
            // and is caught after the loop, where the count must be six and each label must be
            // present.
            for (const auto& other : kinds) {
                if (name == QString::fromUtf8(other.label)) {
                    EXPECT_EQ(child->role(), other.role) << name.toStdString();
                }
            }
            graphics.append(name);
            // The bridge carries no text value, so the description starts with it.
            const QString value = child->state().selected ? u"Selected"_qs : u"Not selected"_qs;
            EXPECT_EQ(child->text(QAccessible::Value), value) << name.toStdString();
            EXPECT_TRUE(
                child->text(QAccessible::Description).startsWith(value + QStringLiteral(". ")))
                << child->text(QAccessible::Description).toStdString();
            if (child->state().selected)
                selected.append(name);
        }
        EXPECT_EQ(graphics.size(), 6) << graphics.join(u" | ").toStdString();
        for (const auto& other : kinds)
            EXPECT_TRUE(graphics.contains(QString::fromUtf8(other.label))) << other.label;
        // Comparing the whole list proves two things at once: the chosen object reports itself
        // selected, and no other object does.
        EXPECT_EQ(selected, QStringList{QString::fromUtf8(k.label)});
        const QString kind = QString::fromUtf8(k.handleKind);
        // The order is part of the check: top left, top right, bottom left, bottom right, as the
        // canvas lists them. For the text block the first name is "Top left text block resize
        // handle".
        EXPECT_EQ(handles, (QStringList{u"Top left "_qs + kind + u" resize handle"_qs,
                                        u"Top right "_qs + kind + u" resize handle"_qs,
                                        u"Bottom left "_qs + kind + u" resize handle"_qs,
                                        u"Bottom right "_qs + kind + u" resize handle"_qs}));

        // Every slider speaks its title, the text its label shows and its numbers.
        const QList<QAccessibleInterface*> sliders = withRole(all, QAccessible::Slider);
        EXPECT_GE(sliders.size(), 2); // the zoom and at least one inspector slider
        for (QAccessibleInterface* slider : sliders) {
            const QString name = slider->text(QAccessible::Name);
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(name.isEmpty());
            EXPECT_FALSE(slider->text(QAccessible::Value).isEmpty());
            EXPECT_TRUE(slider->state().focusable);
            QAccessibleValueInterface* value = slider->valueInterface();
            ASSERT_TRUE(value);
            EXPECT_LE(value->minimumValue().toDouble(), value->maximumValue().toDouble());
        }
        // The two text kinds are left out of the opacity check. For the others the slider's number
        // runs on a scale where 1 is spoken as "100%", so the text and the numeric value are
        // checked separately.
        if (k.kind != K::textBlock && k.kind != K::richTextBlock) {
            QAccessibleInterface* opacity = named(all, QAccessible::Slider, u"Opacity"_qs);
            ASSERT_TRUE(opacity);
            EXPECT_EQ(opacity->text(QAccessible::Value), u"100%"_qs);
            EXPECT_DOUBLE_EQ(opacity->valueInterface()->currentValue().toDouble(), 1);
        }
    }

    const QList<QAccessibleInterface*> all = w.all();
    QAccessibleInterface* zoom = named(all, QAccessible::Slider, u"Preview zoom"_qs);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->text(QAccessible::Value), u"100 percent"_qs);
    EXPECT_DOUBLE_EQ(zoom->valueInterface()->currentValue().toDouble(), 1);
    // Sets the zoom through the accessibility interface, as assistive technology would. The number
    // is a factor and the text a percentage: 1.5 must be read back as "150 percent".
    zoom->valueInterface()->setCurrentValue(1.5);
    QApplication::processEvents();
    EXPECT_EQ(zoom->text(QAccessible::Value), u"150 percent"_qs);

    // Text fields and lists are named; slide rows tell their place.
    EXPECT_TRUE(named(all, QAccessible::EditableText, u"Search Slides"_qs));
    QAccessibleInterface* slides = named(all, QAccessible::List, u"Slides"_qs);
    ASSERT_TRUE(slides);
    // This has to stop the test on failure, because child(1) is used next. Index 1 is the second
    // row, which is spoken counting from one as "Slide 2 of 2".
    ASSERT_EQ(slides->childCount(), 2);
    EXPECT_TRUE(slides->child(1)->text(QAccessible::Name).endsWith(u"Slide 2 of 2"_qs))
        << slides->child(1)->text(QAccessible::Name).toStdString();
    for (QAccessibleInterface* field : withRole(all, QAccessible::EditableText))
        EXPECT_FALSE(field->text(QAccessible::Name).isEmpty())
            << field->text(QAccessible::Value).toStdString();
}

// What a reader does with a handle, a layout card and a scope segment changes the document or
// the inspector as the mouse would.
TEST(AccessibilityTree, HandleCardAndScopeActionsWork)
{
    EveryKindWindow w;
    w.window->editState()->setPrimaryCanvasSelection(
        CanvasSelection::object(K::shapeOverlay, kSlide, QStringLiteral("s")));
    QApplication::processEvents();
    InteractiveSlideCanvas* canvas = w.window->contentView()->storyboard()->canvas();
    // Reads the frame from the document on each call, so a comparison shows what was really stored
    // and not just what the canvas draws.
    const auto shapeFrame = [&w] {
        return w.window->document().project().slides[0].shapeOverlays[0].frame;
    };
    // Looks the handle up by name among the canvas's current children each time. Don't keep the
    // pointer across an action, since the canvas may have replaced its handles by then.
    const auto handle = [canvas](const QString& name) -> QAccessibleInterface* {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(canvas);
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->text(QAccessible::Name) == name)
                return node->child(i);
        return nullptr;
    };
    const UnitRect before = shapeFrame();
    const QString corner = u"Bottom right shape resize handle"_qs;
    ASSERT_TRUE(handle(corner));
    handle(corner)->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QApplication::processEvents();
    const UnitRect grown = shapeFrame();
    // Growing from the bottom right must leave x and y alone and enlarge both width and height.
    // The amount is deliberately not fixed here, only the direction.
    EXPECT_NEAR(grown.x, before.x, 1e-9); // the opposite corner stays
    EXPECT_NEAR(grown.y, before.y, 1e-9);
    EXPECT_GT(grown.width, before.width);
    EXPECT_GT(grown.height, before.height);
    EXPECT_FALSE(w.window->undoManager().undoActionName().isEmpty());
    // The handle is found again after the refresh and shrinks the shape back.
    ASSERT_TRUE(handle(corner));
    handle(corner)->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    QApplication::processEvents();
    // Shrinking recomputes the size, so it is compared with a small tolerance. The undo check
    // further down is exact, because undo must bring back the stored frame itself.
    EXPECT_NEAR(shapeFrame().width, before.width, 1e-6);
    EXPECT_NEAR(shapeFrame().height, before.height, 1e-6);
    // Two undos for two handle actions: each action has to be an undo step of its own. If the two
    // were merged, or one of them recorded several steps, the count here would no longer fit.
    w.window->undo();
    w.window->undo();
    QApplication::processEvents();
    EXPECT_EQ(shapeFrame(), before);

    // The slide's layout card is a checked radio button; toggling another chooses it.
    w.window->editState()->clearCanvasSelection();
    // The cards belong to the slide scope, so the object selection is cleared and the scope set
    // before they are looked for.
    w.window->editState()->inspectorScopeRawValue = u"slide"_qs;
    QApplication::processEvents();
    // Returns the titles of the checked cards, and on the way checks that each preset has a
    // reachable, checkable card. A missing card is skipped and then shows up as a wrong count.
    // EXPECT is used because the ASSERT macros can't be used in a function that returns a value.
    const auto checkedCards = [&w] {
        QStringList titles;
        int cards = 0;
        for (const LayoutPresetCardContent& content : LayoutPresetCards::allCards()) {
            QAccessibleInterface* card = named(w.all(), QAccessible::RadioButton, content.title);
            if (!card)
                continue;
            ++cards;
            EXPECT_TRUE(card->state().checkable);
            if (card->state().checked)
                titles.append(content.title);
        }
        EXPECT_EQ(cards, LayoutPresetCards::allCards().size());
        return titles;
    };
    const SlideLayoutPreset current =
        slideLayoutPresetFor(w.window->document().project().slides[0]);
    EXPECT_EQ(checkedCards(), QStringList{LayoutPresetCards::content(current).title});
    // Picks a preset that is sure to differ from the current one: caption if the slide already is
    // collage2x2, otherwise collage2x2. Toggling the current card would prove nothing.
    const SlideLayoutPreset other = current == SlideLayoutPreset::collage2x2
                                        ? SlideLayoutPreset::caption
                                        : SlideLayoutPreset::collage2x2;
    QAccessibleInterface* card =
        named(w.all(), QAccessible::RadioButton, LayoutPresetCards::content(other).title);
    ASSERT_TRUE(card && card->actionInterface());
    card->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
    EXPECT_EQ(slideLayoutPresetFor(w.window->document().project().slides[0]), other);
    EXPECT_EQ(checkedCards(), QStringList{LayoutPresetCards::content(other).title});
    // The column is one Tab stop, the chosen card, as a radio group is.
    QStringList tabStops;
    // Looks at the focus policy of the row widgets, not at the accessible tree. Exactly one row
    // may accept Tab, and it must have moved to the newly chosen card.
    for (auto* row : w.window->inspectorView()->findChildren<LayoutPresetRow*>())
        if (row->focusPolicy() & Qt::TabFocus)
            tabStops.append(LayoutPresetCards::content(row->preset()).title);
    EXPECT_EQ(tabStops, QStringList{LayoutPresetCards::content(other).title});
    QList<QAccessibleInterface*> all = w.all();

    // A scope segment's toggle switches the inspector, not only the segment.
    QAccessibleInterface* textScope = nullptr;
    // The segment is found by object name rather than by spoken text. Nodes without a QObject
    // behind them return null from object(), so that is tested first.
    for (QAccessibleInterface* node : all)
        if (node->object() && node->object()->objectName() == u"inspectorScope-text"_qs)
            textScope = node;
    ASSERT_TRUE(textScope && textScope->actionInterface());
    textScope->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
    // Checks the window's own state as well as the segment, since a button can be checked without
    // its scope having been applied.
    EXPECT_EQ(w.window->state().inspectorScopeRawValue, u"text"_qs);
    EXPECT_TRUE(textScope->state().checked);
}

TEST(AccessibilityTree, EveryComboBoxIsNamedByItsRowAndSpeaksItsChoice)
{
    EveryKindWindow w;
    int combos = 0;
    for (InspectorScope scope : allInspectorScopes()) {
        SCOPED_TRACE(rawValue(scope).toStdString());
        w.window->editState()->inspectorScopeRawValue = rawValue(scope);
        // The image scope needs a selected image object; the text scope a text block.
        w.window->editState()->setPrimaryCanvasSelection(
            scope == InspectorScope::text
                ? CanvasSelection::object(K::textBlock, kSlide, QStringLiteral("t"))
                : CanvasSelection::object(K::mediaOverlay, kSlide, QStringLiteral("m")));
        QApplication::processEvents();
        QStringList names;
        // The tree is taken anew for each scope, and only visible combo boxes are in it. A combo
        // that shows up under several scopes is therefore checked, and counted, once per scope.
        for (QAccessibleInterface* combo : withRole(w.all(), QAccessible::ComboBox)) {
            const QString name = combo->text(QAccessible::Name);
            const QString value = combo->text(QAccessible::Value);
            SCOPED_TRACE((name + u" = "_qs + value).toStdString());
            EXPECT_FALSE(name.isEmpty());
            EXPECT_NE(name, value) << "named after its choice";
            // The cast is unchecked, so it needs each node with the ComboBox role in this window
            // to be backed by a QComboBox. A custom widget that takes this role would have to be
            // handled before this line.
            EXPECT_EQ(value, static_cast<QComboBox*>(combo->object())->currentText());
            // The bridge speaks no text value: a closed box says its choice in its description.
            EXPECT_TRUE(combo->text(QAccessible::Description).startsWith(value));
            EXPECT_TRUE(combo->actionInterface() &&
                        combo->actionInterface()->actionNames().contains(
                            QAccessibleActionInterface::showMenuAction()));
            names.append(name);
            ++combos;
        }
        // Two pickers showing "Cut" are still told apart.
        QStringList distinct = names;
        // Names need to be unique only within one scope, since the list starts empty for each. For
        // example, two combos both named "Transition" in one scope would leave one distinct name
        // against two and fail.
        distinct.removeDuplicates();
        EXPECT_EQ(distinct.size(), names.size()) << names.join(u" | ").toStdString();
    }
    // Guards against passing with nothing tested: if no combo were found, none of the checks in
    // the loop would have run.
    EXPECT_GT(combos, 4);
}

TEST(AccessibilityTree, SliderDescriptionsCarryTheShownTextAndValuesStayOnTheGrid)
{
    EveryKindWindow w;
    w.window->editState()->setPrimaryCanvasSelection(
        CanvasSelection::object(K::shapeOverlay, kSlide, QStringLiteral("s")));
    QApplication::processEvents();
    QAccessibleInterface* opacity = named(w.all(), QAccessible::Slider, u"Opacity"_qs);
    ASSERT_TRUE(opacity);
    EXPECT_EQ(opacity->text(QAccessible::Description), u"100%, Drag to adjust"_qs);
    auto* track = qobject_cast<QWidget*>(opacity->object());
    ASSERT_TRUE(track);
    // Three presses take the opacity from 1 to 0.7, a step of 0.1 each. Plain subtraction goes
    // 0.9, 0.8, 0.7000000000000001, so the result has to be put back on the step grid.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(track, Qt::Key_PageDown);
        QApplication::processEvents();
    }
    opacity = named(w.all(), QAccessible::Slider, u"Opacity"_qs);
    ASSERT_TRUE(opacity);
    // Exactly the decimal, not 0.7000000000000001.
    EXPECT_EQ(opacity->valueInterface()->currentValue().toDouble(), 0.7);
    EXPECT_EQ(w.window->document().project().slides[0].shapeOverlays[0].opacity, 0.7);
    EXPECT_EQ(opacity->text(QAccessible::Value), u"70%"_qs);
    EXPECT_TRUE(opacity->text(QAccessible::Description).startsWith(u"70%, "_qs));
}

TEST(AccessibilityTree, ControlsAndWindowsSayWhatTheyActOn)
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(1);
    // One asset, one credit and an enabled audio track give the sidebar pages and the motion scope
    // something to name in their controls.
    Asset photo = Asset::make(QStringLiteral("p"),
                              AssetSource::managedFile(QStringLiteral("Assets/originals/p.png")),
                              MediaType::image, QStringLiteral("harbour.png"));
    contents.envelope.state.project.assets = {photo};
    PublicationCredit credit;
    credit.id = QStringLiteral("c");
    credit.authorName = QStringLiteral("Ann Lee");
    contents.envelope.state.project.publicationCredits = {credit};
    contents.envelope.state.project.video.audio.filePath = QStringLiteral("/nowhere/song.mp3");
    contents.envelope.state.project.video.audio.isEnabled = true;
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    window.resize(1440, 900);
    window.show();
    QApplication::processEvents();
    // Takes a new tree of the main window on each call, so the result belongs to whichever sidebar
    // page and scope are showing at that moment.
    const auto names = [&window](QAccessible::Role role) {
        QStringList found;
        for (QAccessibleInterface* node :
             withRole(tree(QAccessible::queryAccessibleInterface(&window)), role))
            found.append(node->text(QAccessible::Name));
        return found;
    };

    window.editState()->setSidebarSelection(WorkspaceSidebarSelection::assets());
    QApplication::processEvents();
    const QStringList assetButtons = names(QAccessible::Button);
    EXPECT_TRUE(assetButtons.contains(u"Select harbour.png"_qs))
        << assetButtons.join(u" | ").toStdString();
    EXPECT_TRUE(assetButtons.contains(u"Asset Actions for harbour.png"_qs));
    // filter() matches part of a name, while contains() on the list needs the whole name. So this
    // gathers each overlay button, and the next checks reject the bare "Add as Overlay" and any
    // two that sound the same.
    QStringList overlays = assetButtons.filter(u"as Overlay"_qs);
    EXPECT_GE(overlays.size(), 2);
    EXPECT_FALSE(overlays.contains(u"Add as Overlay"_qs));
    const qsizetype all = overlays.size();
    overlays.removeDuplicates();
    EXPECT_EQ(overlays.size(), all) << "each badge's button names its badge";
    for (const QString& name : assetButtons)
        EXPECT_FALSE(name.isEmpty());

    window.editState()->setSidebarSelection(WorkspaceSidebarSelection::credits());
    QApplication::processEvents();
    EXPECT_TRUE(names(QAccessible::EditableText).contains(u"Publication Caption"_qs));

    // Goes back from the credits page to the slide before choosing the motion scope, whose audio
    // button must name what it removes and not just say "Remove".
    window.editState()->setSidebarSelection(WorkspaceSidebarSelection::slide(kSlide));
    window.editState()->inspectorScopeRawValue = rawValue(InspectorScope::motion);
    QApplication::processEvents();
    const QStringList motion = names(QAccessible::Button);
    EXPECT_TRUE(motion.contains(u"Remove Audio Track"_qs)) << motion.join(u" | ").toStdString();
    EXPECT_FALSE(motion.contains(u"Remove"_qs));

    // Windows made of plain widgets are windows to a reader, not fillers.
    APIKeyStore store;
    // Installed before the settings view is built, so that the view works on keys held in memory
    // for this test.
    store.setSecretStore(std::make_unique<InMemorySecretStore>());
    AppSettingsView settings(store, nullptr);
    settings.show();
    // The key buttons are on this tab. tree() leaves out hidden nodes, so with another tab in
    // front the names below would not be found.
    settings.tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    QAccessibleInterface* settingsNode = QAccessible::queryAccessibleInterface(&settings);
    EXPECT_EQ(settingsNode->role(), QAccessible::Window);
    EXPECT_EQ(settingsNode->text(QAccessible::Name), u"Settings"_qs);
    QStringList keyButtons;
    for (QAccessibleInterface* node : tree(settingsNode))
        if (node->role() == QAccessible::Button || node->role() == QAccessible::CheckBox)
            keyButtons.append(node->text(QAccessible::Name));
    for (const char* expected :
         {"Show Unsplash Key", "Save Unsplash Key", "Clear Unsplash Key", "Show GIPHY Key"})
        EXPECT_TRUE(keyButtons.contains(QString::fromUtf8(expected)))
            << expected << ": " << keyButtons.join(u" | ").toStdString();
    EXPECT_FALSE(keyButtons.contains(u"Save"_qs));

    ExportProgressWindow progress(ExportProgressModel::carousel(), &window);
    progress.show();
    QApplication::processEvents();
    QAccessibleInterface* progressNode = QAccessible::queryAccessibleInterface(&progress);
    EXPECT_EQ(progressNode->role(), QAccessible::Dialog);
    EXPECT_FALSE(progressNode->text(QAccessible::Name).isEmpty());
    const QList<QAccessibleInterface*> bars =
        withRole(tree(progressNode), QAccessible::ProgressBar);
    // The size is asserted first because bars[0] is read next. The bar has to carry the title of
    // the export model, so a reader knows what is progressing.
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0]->text(QAccessible::Name), ExportProgressModel::carousel().title);
    const QList<QAccessibleInterface*> buttons = withRole(tree(progressNode), QAccessible::Button);
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(QAccessible::Name), u"Stop Export"_qs);
    // The stop button's description must say what stopping leads to, and it must be focusable so
    // that keyboard users can reach it.
    EXPECT_TRUE(buttons[0]->text(QAccessible::Description).contains(u"Nothing is written"));
    EXPECT_TRUE(buttons[0]->state().focusable);
}
