/*
 * Describes the menus as plain records, without creating widgets. A short-lived Builder reads the
 * focused window's records once and derives titles, enabled states and check marks from that one
 * reading. Triggers live longer than the Builder, so they hold copies of what they need; those of
 * workspace, storyboard and cycle rows read the record again when chosen and do nothing if it is
 * gone. Consumers such as the menu bar pair records with rows by position, so state may change a
 * row's text but not the number or order of rows, except in a submenu marked for rebuilding. The
 * functions at the end sort key presses between text fields and menus.
 */
#include "BrelvoMac/DocumentMenuModel.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "BrelvoMac/CommandMenuTitles.h"
#include "BrelvoMac/DesktopShortcuts.h"
#include "BrelvoMac/ReleaseInfo.h"

namespace {

using WS = WorkspaceCommandActions;
using Item = CommandMenuItem;

// Builder is not a QObject, so translations go through this function; the texts passed to it share
// the one context named here, which translation files must use.
QString tr(const char* text)
{
    return QCoreApplication::translate("DocumentMenuBar", text);
}

// A desktop may keep the combination for itself; the command then takes its replacement.
QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(DesktopShortcuts::resolved(combination));
}

// Calling an empty std::function throws, so an unset callback is skipped. The argument types are
// deduced from the callback and from the values alike and must agree exactly; a string literal for
// a QString parameter would not compile.
template <class... Args> void invoke(const std::function<void(Args...)>& action, Args... args)
{
    if (action)
        action(args...);
}

// Disabling the submenu closes it as a whole; left enabled, it opens and its rows show their own
// state.
Item submenu(const QString& title, QList<Item> items, bool isEnabled = true)
{
    Item item;
    item.kind = Item::Kind::submenu;
    item.title = title;
    item.items = std::move(items);
    item.isEnabled = isEnabled;
    return item;
}

// Holds a reference to the context and is meant to be used as a temporary within one call. A
// trigger made here must not capture `this` or a reference to the context, because it runs after
// the Builder is gone.
class Builder
{
public:
    // The three records are fetched once, so rows built in the same pass agree with each other.
    // Without a matching window an optional stays empty and the rows that depend on it are
    // disabled.
    explicit Builder(const DocumentMenuContext& context)
        : m_context(context)
        , m_workspace(context.focused.workspace())
        , m_storyboard(context.focused.storyboard())
        , m_cycle(context.focused.canvasObjectCycle())
    {}

    // The order here is the order in the menu bar, and a refresh pairs menus by this position.
    QList<CommandMenu> menus() const
    {
        return {fileMenu(),  editMenu(),   projectMenu(), slideMenu(),  objectMenu(),
                mediaMenu(), exportMenu(), viewMenu(),    motionMenu(), helpMenu()};
    }

private:
    // A row of the window's record: enabled with the record and, when named, its flag; when
    // chosen it reads the record afresh and hands it to `call`.
    Item workspaceItem(const QString& title, bool WS::*flag, std::function<void(const WS&)> call,
                       QList<QKeySequence> shortcuts = {}) const
    {
        Item item;
        item.title = title;
        item.shortcuts = std::move(shortcuts);
        // The record is tested first, so the flag is read only from one that exists. A null flag
        // means that having the record is enough, as for Add Slide.
        item.isEnabled = m_workspace && (!flag || (*m_workspace).*flag);
        // Captures a copy of the accessors, not the snapshot: if the window's record changed since
        // the row was built, the callback gets the new one. The flag is not tested a second time,
        // so callbacks that look at the selection see it as it is now.
        item.trigger = [focused = m_context.focused, call = std::move(call)] {
            if (const std::optional<WS> actions = focused.workspace())
                call(*actions);
        };
        return item;
    }

    // For callbacks without arguments. The member pointer is applied to the fresh record at the
    // moment of choice, so a callback replaced since the build is picked up; an unset one does
    // nothing although the row is enabled.
    Item workspaceItem(const QString& title, bool WS::*flag, WS::Action WS::*action,
                       QList<QKeySequence> shortcuts = {}) const
    {
        return workspaceItem(
            title, flag, [action](const WS& actions) { invoke(actions.*action); },
            std::move(shortcuts));
    }

    Item applicationItem(const QString& title, const std::function<void()>& action,
                         QList<QKeySequence> shortcuts = {}) const
    {
        Item item;
        item.title = title;
        item.shortcuts = std::move(shortcuts);
        // The callback itself decides: an application that leaves it unset gets a disabled row in
        // the same place, which keeps later rows at their positions.
        item.isEnabled = bool(action);
        item.trigger = action;
        return item;
    }

    Item linkItem(const QString& title, const QString& url) const
    {
        // Copied into a local so that the trigger can capture it by value and does not reach back
        // into the context.
        const auto openLink = m_context.application.openLink;
        Item item;
        item.title = title;
        item.isEnabled = bool(openLink);
        item.trigger = [openLink, url] { invoke(openLink, url); };
        return item;
    }

    Item documentItem(const QString& title,
                      std::function<void()> DocumentWindowCommandActions::*action,
                      QList<QKeySequence> shortcuts = {}) const
    {
        Item item;
        item.title = title;
        item.shortcuts = std::move(shortcuts);
        // Unlike workspace rows, this takes the callback itself at build time. A change of it
        // reaches the row with the next refresh, which also replaces the trigger. Without a
        // document record the callback is empty and the row disabled.
        const std::function<void()> call =
            m_context.document ? (*m_context.document).*action : std::function<void()>();
        item.isEnabled = bool(call);
        item.trigger = call;
        return item;
    }

    // Two recent paths give four rows: the two files, a separator and Clear Menu. With no paths,
    // or no callback to list them, Clear Menu stands alone and disabled.
    Item recentDocumentsMenu() const
    {
        const ApplicationCommandActions& app = m_context.application;
        QList<Item> rows;
        const QStringList paths = app.recentDocuments ? app.recentDocuments() : QStringList();
        for (const QString& path : paths) {
            Item row;
            // The row shows the file name alone, so files of the same name in different folders
            // look alike; the trigger carries the full path and opens the right one.
            row.title = QFileInfo(path).fileName();
            row.isEnabled = bool(app.openRecentDocument);
            row.trigger = [open = app.openRecentDocument, path] { invoke(open, path); };
            rows.append(row);
        }
        if (!rows.isEmpty())
            rows.append(Item::separator());
        Item clear = applicationItem(tr("Clear Menu"), app.clearRecentDocuments);
        // Needs both a callback and something to clear.
        clear.isEnabled = clear.isEnabled && !paths.isEmpty();
        rows.append(clear);
        Item menu = submenu(tr("Open Recent"), rows);
        // The number of rows follows the number of paths, so they cannot be updated by position;
        // the flag asks for the submenu to be emptied and filled again.
        menu.rebuildsItems = true;
        return menu;
    }

    // Rows draw on three sources: New, Open and Quit on the application, Close and Save on the
    // document record, import and export on the workspace record. A missing document or workspace
    // record therefore turns off its own rows and leaves the application's usable.
    CommandMenu fileMenu() const
    {
        const ApplicationCommandActions& app = m_context.application;
        return {
            tr("File"),
            {
                applicationItem(tr("New"), app.newDocument, {keys(Qt::CTRL | Qt::Key_N)}),
                applicationItem(tr("New From Start Assistant..."), app.newFromStartAssistant),
                applicationItem(tr("Open..."), app.openDocument, {keys(Qt::CTRL | Qt::Key_O)}),
                applicationItem(tr("Open Brelvo Project..."), app.openProject,
                                {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}),
                recentDocumentsMenu(),
                Item::separator(),
                documentItem(tr("Close"), &DocumentWindowCommandActions::closeWindow,
                             {keys(Qt::CTRL | Qt::Key_W)}),
                documentItem(tr("Save"), &DocumentWindowCommandActions::save,
                             {keys(Qt::CTRL | Qt::Key_S)}),
                documentItem(tr("Save As..."), &DocumentWindowCommandActions::saveAs,
                             {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
                Item::separator(),
                workspaceItem(tr("Import Image..."), &WS::canEditSelectedSlide, &WS::importImage,
                              {keys(Qt::CTRL | Qt::Key_I)}),
                workspaceItem(tr("Import Components..."), nullptr, &WS::importComponents),
                Item::separator(),
                workspaceItem(tr("Export Carousel Images..."), nullptr, &WS::exportCarouselImages,
                              {keys(Qt::CTRL | Qt::Key_E)}),
                workspaceItem(tr("Export Selected PNG..."), &WS::canEditSelectedSlide,
                              &WS::exportSelectedPNG, {keys(Qt::CTRL | Qt::ALT | Qt::Key_E)}),
                workspaceItem(tr("Export MP4..."), nullptr, &WS::exportMP4,
                              {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}),
                workspaceItem(tr("Export Components..."), &WS::canExportProjectComponents,
                              &WS::exportProjectComponents),
                Item::separator(),
                applicationItem(tr("Quit"), app.quit, {keys(Qt::CTRL | Qt::Key_Q)}),
            },
        };
    }

    // The title callback also tells whether there is something to undo. If it returns "Undo Move",
    // the row takes that title and is enabled, provided the command is set; if it returns nothing,
    // the row reads plain "Undo" and is disabled. The shortcut is the same in both cases.
    Item undoItem(bool redo) const
    {
        Item item;
        const QString plain = redo ? tr("Redo") : tr("Undo");
        item.title = plain;
        item.shortcuts = {redo ? keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)
                               : keys(Qt::CTRL | Qt::Key_Z)};
        // Without a document record the row keeps its plain title and shortcut, and no trigger is
        // assigned.
        if (!m_context.document)
            return item;
        const DocumentWindowCommandActions& document = *m_context.document;
        const auto& titleOf = redo ? document.redoMenuItemTitle : document.undoMenuItemTitle;
        // An unset title callback counts as nothing to undo or redo.
        const std::optional<QString> title = titleOf ? titleOf() : std::nullopt;
        item.title = title.value_or(plain);
        item.trigger = redo ? document.redo : document.undo;
        item.isEnabled = title.has_value() && bool(item.trigger);
        return item;
    }

    // Enabled by the focus at build time; the receiver is looked up by `sendToFocusedText` when
    // the row is chosen. The trigger stores the `slot` pointer and not a copy of its text, so
    // callers must pass a string literal or something that lives as long.
    Item textItem(const QString& title, const char* slot, QKeySequence shortcut) const
    {
        Item item;
        item.title = title;
        item.shortcuts = {shortcut};
        item.isEnabled = m_context.canEditFocusedText && m_context.canEditFocusedText();
        item.trigger = [send = m_context.sendToFocusedText, slot] {
            if (send)
                send(slot);
        };
        return item;
    }

    // A focused text field's Select All first; on the canvas, every object of the slide.
    Item selectAllItem() const
    {
        const QString title = tr("Select All");
        const QKeySequence shortcut = keys(Qt::CTRL | Qt::Key_A);
        Item text = textItem(title, "selectAll", shortcut);
        // The enabled state doubles as the test for a focused text field. Both variants have the
        // same title and shortcut, so the row keeps its place and key while its target changes
        // with the focus.
        if (text.isEnabled)
            return text;
        return workspaceItem(title, &WS::canSelectAllObjects, &WS::selectAllObjects, {shortcut});
    }

    // A focused text field's cut, copy and paste first; else the canvas objects'.
    Item clipboardItem(const QString& title, const char* slot, QKeyCombination combination,
                       bool WS::*flag, WS::Action WS::*action) const
    {
        const QKeySequence shortcut = keys(combination);
        // With a text field focused the canvas flag is not consulted: Cut is enabled there even if
        // no object is selected, and the field decides what the slot does. A refresh is what moves
        // the row from one target to the other.
        Item text = textItem(title, slot, shortcut);
        if (text.isEnabled)
            return text;
        return objectClipboardItem(title, flag, action, shortcut);
    }

    // Comparing the member pointer singles out Paste, the one command whose title the workspace
    // may replace, for instance to name what would be pasted. An empty title in the record keeps
    // the given one. The canvas menus call this directly and so skip the text field's claim.
    Item objectClipboardItem(const QString& title, bool WS::*flag, WS::Action WS::*action,
                             QKeySequence shortcut) const
    {
        Item item = workspaceItem(title, flag, action, {shortcut});
        if (action == &WS::pasteOnSlide && m_workspace && !m_workspace->pasteTitle.isEmpty())
            item.title = m_workspace->pasteTitle;
        return item;
    }

    // When the row is disabled although a window is there, its tool tip takes the reason from the
    // record; without a stated reason it is set to an empty text.
    Item groupItem() const
    {
        Item item = workspaceItem(tr("Create Group"), &WS::canCreateObjectGroup,
                                  &WS::createObjectGroup, {keys(Qt::CTRL | Qt::ALT | Qt::Key_G)});
        if (m_workspace && !item.isEnabled)
            item.toolTip = m_workspace->createObjectGroupDisabledReason.value_or(QString());
        return item;
    }

    // The title names what choosing the row will do, so hidden objects give Show. Without a record
    // it reads Hide and is disabled. The trigger is one toggle for both titles.
    Item visibilityItem() const
    {
        const bool hidden = m_workspace && m_workspace->selectedObjectsAreHidden;
        Item item =
            workspaceItem(hidden ? tr("Show") : tr("Hide"), &WS::canToggleSelectedObjectsVisibility,
                          &WS::toggleSelectedObjectsVisibility);
        if (m_workspace && !item.isEnabled)
            item.toolTip = m_workspace->visibilityDisabledReason.value_or(QString());
        return item;
    }

public:
    // The object commands in short form, for use apart from the menu bar. Clipboard rows go
    // straight to the canvas objects, whatever has the focus. The four stacking rows follow a flag
    // for each direction, so Bring Forward can be off while Send Backward is on.
    QList<Item> canvasObjectMenu() const
    {
        // Ungroup and Group share one slot: an editable group gets the first, other selections the
        // second, and the length of the list stays the same.
        const bool isGroup = m_workspace && m_workspace->canEditSelectedObjectGroup;
        Item group = isGroup ? workspaceItem(tr("Ungroup"), &WS::canEditSelectedObjectGroup,
                                             &WS::ungroupSelectedObjectGroup)
                             : groupItem();
        // `groupItem` supplies the state, the shortcut and the reason for being disabled; only its
        // longer title is replaced.
        if (!isGroup)
            group.title = tr("Group");
        // Group or single object is decided from the record passed in at the moment of choice, so
        // the matching callback runs even if the selection changed after the row was built.
        Item lock = workspaceItem(lockTitle(), &WS::canEditSelectedObject, [](const WS& actions) {
            invoke(actions.canEditSelectedObjectGroup ? actions.toggleSelectedObjectGroupMembersLock
                                                      : actions.toggleSelectedObjectLock);
        });
        // Cuts the long titles down by their start: "Unlock Group Members" becomes "Unlock", "Lock
        // Object" becomes "Lock". This holds in a translation as long as the long unlock titles
        // begin with the translated word for Unlock.
        lock.title = lock.title.startsWith(tr("Unlock")) ? tr("Unlock") : tr("Lock");
        return {
            objectClipboardItem(tr("Cut"), &WS::canCopySelectedObjects, &WS::cutSelectedObjects,
                                keys(Qt::CTRL | Qt::Key_X)),
            objectClipboardItem(tr("Copy"), &WS::canCopySelectedObjects, &WS::copySelectedObjects,
                                keys(Qt::CTRL | Qt::Key_C)),
            objectClipboardItem(tr("Paste"), &WS::canPasteOnSlide, &WS::pasteOnSlide,
                                keys(Qt::CTRL | Qt::Key_V)),
            workspaceItem(tr("Duplicate"), &WS::canEditSelectedObject,
                          [](const WS& actions) {
                              // The same choice as for locking: the group's callback for an
                              // editable group, otherwise the object's.
                              invoke(actions.canEditSelectedObjectGroup
                                         ? actions.duplicateSelectedObjectGroup
                                         : actions.duplicateSelectedObject);
                          },
                          {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}),
            workspaceItem(tr("Delete"), &WS::canDeleteSelectedObject, &WS::deleteSelectedObject,
                          {keys(Qt::Key_Delete)}),
            Item::separator(),
            workspaceItem(tr("Bring to Front"), &WS::canBringSelectedObjectsToFront,
                          &WS::bringSelectedObjectToFront,
                          {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)}),
            workspaceItem(tr("Bring Forward"), &WS::canBringSelectedObjectsForward,
                          &WS::bringSelectedObjectForward, {keys(Qt::CTRL | Qt::Key_BracketRight)}),
            workspaceItem(tr("Send Backward"), &WS::canSendSelectedObjectsBackward,
                          &WS::sendSelectedObjectBackward, {keys(Qt::CTRL | Qt::Key_BracketLeft)}),
            workspaceItem(tr("Send to Back"), &WS::canSendSelectedObjectsToBack,
                          &WS::sendSelectedObjectToBack,
                          {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)}),
            Item::separator(),
            lock,
            visibilityItem(),
            group,
            workspaceItem(tr("Save as Component"), &WS::canCreateComponentFromSelectedObjectGroup,
                          &WS::createComponentFromSelectedObjectGroup),
            Item::separator(),
            workspaceItem(tr("Edit Text"), &WS::canEditSelectedText, &WS::editSelectedText,
                          {keys(Qt::Key_Return)}),
        };
    }

    // The slide's own commands, with no need for a selected object. Paste and Select All act on
    // the canvas even if a text field has the focus, since they are not built through the text
    // variants.
    QList<Item> canvasSlideMenu() const
    {
        QList<Item> layouts;
        for (const SlideLayoutPreset preset : allSlideLayoutPresets()) {
            // The preset is captured by value because the loop variable ends with its turn, while
            // the trigger runs much later.
            Item item = workspaceItem(
                commandMenuTitle(preset, false), &WS::canEditSelectedSlide,
                [preset](const WS& actions) { invoke(actions.setSelectedSlideLayout, preset); });
            // A check state is set for the presets that are not selected too. False still makes
            // the row checkable; leaving it unset would give a row that cannot show a mark later.
            item.checkState = m_workspace && m_workspace->selectedSlideLayoutPreset == preset;
            layouts.append(item);
        }
        return {
            objectClipboardItem(tr("Paste"), &WS::canPasteOnSlide, &WS::pasteOnSlide,
                                keys(Qt::CTRL | Qt::Key_V)),
            workspaceItem(tr("Select All"), &WS::canSelectAllObjects, &WS::selectAllObjects,
                          {keys(Qt::CTRL | Qt::Key_A)}),
            Item::separator(),
            workspaceItem(tr("Background..."), &WS::canEditSelectedSlide, &WS::showSlideBackground),
            submenu(tr("Layout"), layouts, m_workspace && m_workspace->canEditSelectedSlide),
        };
    }

private:
    // The clipboard rows and Select All change their target with the focus. Escape belongs to the
    // Deselect Object row here; the row of that name in the Object menu goes without a key,
    // because Qt treats a shortcut on two enabled actions of one window as ambiguous and triggers
    // neither.
    CommandMenu editMenu() const
    {
        return {
            tr("Edit"),
            {
                undoItem(false),
                undoItem(true),
                Item::separator(),
                clipboardItem(tr("Cut"), "cut", Qt::CTRL | Qt::Key_X, &WS::canCopySelectedObjects,
                              &WS::cutSelectedObjects),
                clipboardItem(tr("Copy"), "copy", Qt::CTRL | Qt::Key_C, &WS::canCopySelectedObjects,
                              &WS::copySelectedObjects),
                clipboardItem(tr("Paste"), "paste", Qt::CTRL | Qt::Key_V, &WS::canPasteOnSlide,
                              &WS::pasteOnSlide),
                selectAllItem(),
                Item::separator(),
                workspaceItem(tr("Deselect Object"), &WS::canDeselectObject, &WS::deselectObject,
                              {keys(Qt::Key_Escape)}),
                Item::separator(),
                applicationItem(tr("Settings..."), m_context.application.showSettings,
                                {keys(Qt::CTRL | Qt::Key_Comma)}),
            },
        };
    }

    // Depends on the application's callback alone and so works with no document window.
    CommandMenu projectMenu() const
    {
        return {
            tr("Project"),
            {applicationItem(tr("Import Web Project..."), m_context.application.importWebProject,
                             {keys(Qt::CTRL | Qt::ALT | Qt::Key_O)})}};
    }

    // Adding slides needs just a workspace record, while the rows that act on the present slide
    // also need its flag. The Layout submenu itself stays enabled, and without an editable slide
    // its rows are the ones disabled.
    CommandMenu slideMenu() const
    {
        QList<Item> layouts;
        for (const SlideLayoutPreset preset : allSlideLayoutPresets()) {
            // Without a record no preset is marked.
            const bool isSelected = m_workspace && m_workspace->selectedSlideLayoutPreset == preset;
            Item item = workspaceItem(
                commandMenuTitle(preset, false), &WS::canEditSelectedSlide,
                [preset](const WS& actions) { invoke(actions.setSelectedSlideLayout, preset); });
            item.checkState = isSelected;
            layouts.append(item);
        }
        return {
            tr("Slide"),
            {
                workspaceItem(tr("Add Slide"), nullptr, &WS::addSlide,
                              {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}),
                workspaceItem(tr("Create Slides from Framework..."), nullptr,
                              &WS::createSlidesFromFramework),
                workspaceItem(tr("Duplicate Slide"), &WS::canEditSelectedSlide, &WS::duplicateSlide,
                              {keys(Qt::CTRL | Qt::Key_D)}),
                workspaceItem(tr("Rename Slide..."), &WS::canEditSelectedSlide,
                              &WS::renameSelectedSlide, {keys(Qt::Key_F2)}),
                Item::separator(),
                workspaceItem(tr("Move Slide Up"), &WS::canMoveSelectedSlideUp,
                              &WS::moveSelectedSlideUp),
                workspaceItem(tr("Move Slide Down"), &WS::canMoveSelectedSlideDown,
                              &WS::moveSelectedSlideDown),
                Item::separator(),
                submenu(tr("Layout"), layouts),
                workspaceItem(tr("Delete Slide"), &WS::canDeleteSelectedSlide, &WS::deleteSlide),
            },
        };
    }

    // The counterpart of `workspaceItem` for the record of overlapping objects. The flag is a
    // required member pointer here, so the row needs both the record and its flag; the trigger
    // fetches the record again and does nothing if it has gone.
    Item cycleItem(const QString& title, bool CanvasObjectCycleCommandActions::*flag,
                   std::function<void()> CanvasObjectCycleCommandActions::*action,
                   QKeySequence shortcut) const
    {
        Item item;
        item.title = title;
        item.shortcuts = {shortcut};
        item.isEnabled = m_cycle && (*m_cycle).*flag;
        item.trigger = [focused = m_context.focused, action] {
            if (const auto cycle = focused.canvasObjectCycle())
                invoke((*cycle).*action);
        };
        return item;
    }

    // Tests the same flag as the row's trigger, so the title and the command agree on whether a
    // group or an object is meant.
    QString duplicateTitle() const
    {
        return m_workspace && m_workspace->canEditSelectedObjectGroup ? tr("Duplicate Group")
                                                                      : tr("Duplicate Object");
    }

    // The title names the coming action, the opposite of the present state. The group is looked at
    // first: for an editable group with locked members it is "Unlock Group Members", whatever the
    // single-object flag says. Without a record it falls back to "Lock Object".
    QString lockTitle() const
    {
        if (!m_workspace)
            return tr("Lock Object");
        if (m_workspace->canEditSelectedObjectGroup)
            return m_workspace->selectedObjectGroupMembersAreLocked ? tr("Unlock Group Members")
                                                                    : tr("Lock Group Members");
        return m_workspace->selectedObjectIsLocked ? tr("Unlock Object") : tr("Lock Object");
    }

    // Rows keep their places whatever is selected. Group and Ungroup are two rows here, each
    // enabled by its own flag, and titles that depend on the selection come from the helpers
    // above.
    CommandMenu objectMenu() const
    {
        using Alignment = CanvasMultiSelectionAlignment;
        // The outer lambda may capture `this` because it is called just while this menu is built;
        // the inner one becomes the trigger and holds nothing but the alignment.
        const auto align = [this](const QString& title, Alignment alignment) {
            return workspaceItem(title, &WS::canAlignSelectedObjects,
                                 [alignment](const WS& actions) {
                                     invoke(actions.alignSelectedObjects, alignment);
                                 });
        };
        // Takes the flag as a parameter, as the two axes can be available independently; the
        // alignments above share a single flag.
        const auto distribute = [this](const QString& title, bool WS::*flag,
                                       CanvasMultiSelectionDistribution axis) {
            return workspaceItem(title, flag, [axis](const WS& actions) {
                invoke(actions.distributeSelectedObjects, axis);
            });
        };
        // These govern the submenus as a whole. A row inside Distribute still needs the flag of
        // its axis, so the submenu can open with one of its two rows disabled.
        const bool canAlign = m_workspace && m_workspace->canAlignSelectedObjects;
        const bool canDistribute = m_workspace && m_workspace->canDistributeSelectedObjects;
        return {
            tr("Object"),
            {
                workspaceItem(tr("Add Text Block"), &WS::canEditSelectedSlide, &WS::addTextBlock,
                              {keys(Qt::CTRL | Qt::ALT | Qt::Key_T)}),
                workspaceItem(tr("Add Rich Text Block"), &WS::canEditSelectedSlide,
                              &WS::addRichTextBlock, {keys(Qt::CTRL | Qt::ALT | Qt::Key_R)}),
                workspaceItem(tr("Add Shape"), &WS::canEditSelectedSlide, &WS::addShapeOverlay,
                              {keys(Qt::CTRL | Qt::ALT | Qt::Key_S)}),
                workspaceItem(tr("Add Icon"), &WS::canEditSelectedSlide, &WS::addIconOverlay,
                              {keys(Qt::CTRL | Qt::ALT | Qt::Key_K)}),
                workspaceItem(tr("Add GIF or Sticker..."), &WS::canEditSelectedSlide,
                              &WS::addGIFSticker, {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}),
                Item::separator(),
                workspaceItem(tr("Deselect Object"), &WS::canDeselectObject, &WS::deselectObject),
                Item::separator(),
                cycleItem(tr("Select Next Overlapping Object"),
                          &CanvasObjectCycleCommandActions::canSelectNextObject,
                          &CanvasObjectCycleCommandActions::selectNextObject,
                          keys(Qt::CTRL | Qt::ALT | Qt::Key_BracketRight)),
                cycleItem(tr("Select Previous Overlapping Object"),
                          &CanvasObjectCycleCommandActions::canSelectPreviousObject,
                          &CanvasObjectCycleCommandActions::selectPreviousObject,
                          keys(Qt::CTRL | Qt::ALT | Qt::Key_BracketLeft)),
                Item::separator(),
                workspaceItem(duplicateTitle(), &WS::canEditSelectedObject,
                              [](const WS& actions) {
                                  // Read from the record at the moment of choice, matching the
                                  // flag that `duplicateTitle` used for the text.
                                  invoke(actions.canEditSelectedObjectGroup
                                             ? actions.duplicateSelectedObjectGroup
                                             : actions.duplicateSelectedObject);
                              },
                              {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}),
                groupItem(),
                workspaceItem(tr("Save Group as Component"),
                              &WS::canCreateComponentFromSelectedObjectGroup,
                              &WS::createComponentFromSelectedObjectGroup),
                workspaceItem(tr("Convert to Rich Text"),
                              &WS::canConvertSelectedTextBlockToRichText,
                              &WS::convertSelectedTextBlockToRichText),
                workspaceItem(lockTitle(), &WS::canEditSelectedObject,
                              [](const WS& actions) {
                                  invoke(actions.canEditSelectedObjectGroup
                                             ? actions.toggleSelectedObjectGroupMembersLock
                                             : actions.toggleSelectedObjectLock);
                              },
                              {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_L)}),
                workspaceItem(tr("Ungroup"), &WS::canEditSelectedObjectGroup,
                              &WS::ungroupSelectedObjectGroup),
                workspaceItem(tr("Reset Transform"), &WS::canEditSelectedObject,
                              &WS::resetSelectedObjectTransform,
                              {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_R)}),
                Item::separator(),
                submenu(tr("Align"),
                        {align(tr("Left Edges"), Alignment::left),
                         align(tr("Horizontal Centers"), Alignment::horizontalCenter),
                         align(tr("Right Edges"), Alignment::right), Item::separator(),
                         align(tr("Top Edges"), Alignment::top),
                         align(tr("Vertical Centers"), Alignment::verticalCenter),
                         align(tr("Bottom Edges"), Alignment::bottom)},
                        canAlign),
                submenu(
                    tr("Distribute"),
                    {distribute(tr("Horizontally"), &WS::canDistributeSelectedObjectsHorizontally,
                                CanvasMultiSelectionDistribution::horizontal),
                     distribute(tr("Vertically"), &WS::canDistributeSelectedObjectsVertically,
                                CanvasMultiSelectionDistribution::vertical)},
                    canDistribute),
                Item::separator(),
                workspaceItem(tr("Bring to Front"), &WS::canEditSelectedObject,
                              &WS::bringSelectedObjectToFront,
                              {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)}),
                workspaceItem(tr("Bring Forward"), &WS::canEditSelectedObject,
                              &WS::bringSelectedObjectForward,
                              {keys(Qt::CTRL | Qt::Key_BracketRight)}),
                workspaceItem(tr("Send Backward"), &WS::canEditSelectedObject,
                              &WS::sendSelectedObjectBackward,
                              {keys(Qt::CTRL | Qt::Key_BracketLeft)}),
                workspaceItem(tr("Send to Back"), &WS::canEditSelectedObject,
                              &WS::sendSelectedObjectToBack,
                              {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)}),
                Item::separator(),
                workspaceItem(tr("Delete Object"), &WS::canDeleteSelectedObject,
                              &WS::deleteSelectedObject,
                              {keys(Qt::Key_Delete), keys(Qt::Key_Backspace)}),
            },
        };
    }

    // Repeats two commands from other menus, without their shortcuts: the same key on two enabled
    // actions would be ambiguous to Qt and trigger neither. A key for these commands belongs on
    // the rows in the File and Object menus.
    CommandMenu mediaMenu() const
    {
        return {tr("Media"),
                {workspaceItem(tr("Import Image..."), &WS::canEditSelectedSlide, &WS::importImage),
                 workspaceItem(tr("Add GIF or Sticker..."), &WS::canEditSelectedSlide,
                               &WS::addGIFSticker)}};
    }

    // The export rows of the File menu with the same flags and callbacks, again without shortcuts.
    // A change to a flag has to be made in both places to keep them alike.
    CommandMenu exportMenu() const
    {
        return {tr("Export"),
                {workspaceItem(tr("Export Carousel Images..."), nullptr, &WS::exportCarouselImages),
                 workspaceItem(tr("Export Selected PNG..."), &WS::canEditSelectedSlide,
                               &WS::exportSelectedPNG),
                 Item::separator(), workspaceItem(tr("Export MP4..."), nullptr, &WS::exportMP4),
                 Item::separator(),
                 workspaceItem(tr("Export Components..."), &WS::canExportProjectComponents,
                               &WS::exportProjectComponents)}};
    }

    // Takes a finished bool instead of a flag pointer because some rows are enabled by the
    // opposite of a flag: Edit Preview is on while the edit preview is not showing. The record
    // must exist as well, whatever the caller passes.
    Item storyboardItem(const QString& title, bool isEnabled,
                        std::function<void()> StoryboardCommandActions::*action,
                        QList<QKeySequence> shortcuts) const
    {
        Item item;
        item.title = title;
        item.shortcuts = std::move(shortcuts);
        item.isEnabled = m_storyboard && isEnabled;
        item.trigger = [focused = m_context.focused, action] {
            if (const auto storyboard = focused.storyboard())
                invoke((*storyboard).*action);
        };
        return item;
    }

    CommandMenu viewMenu() const
    {
        // Stands in for a missing record so that its flags can be read below without a test at
        // each use. Negated flags may then come out true; `storyboardItem` still disables the row
        // because the real record is absent.
        const StoryboardCommandActions sb = m_storyboard.value_or(StoryboardCommandActions{});
        QList<Item> guides;
        for (const GuideMode mode : allGuideModes()) {
            const bool isSelected = m_workspace && m_workspace->guideMode == mode;
            // A null flag: guides can be switched whenever there is a workspace, whichever slide
            // is selected.
            Item item =
                workspaceItem(commandMenuTitle(mode, false), nullptr,
                              [mode](const WS& actions) { invoke(actions.setGuideMode, mode); });
            item.checkState = isSelected;
            guides.append(item);
        }
        // Put together by hand, since it follows a preference and not the window: the row is
        // enabled even with no workspace record.
        Item snapping;
        snapping.title = tr("Snapping");
        // Without a getter snapping counts as on.
        const bool snappingOn =
            !m_context.isCanvasSnappingEnabled || m_context.isCanvasSnappingEnabled();
        snapping.checkState = snappingOn;
        snapping.isEnabled = true;
        // Reads the preference at the moment of choice and stores its opposite: on becomes off. It
        // does not use the row's check mark, which Qt has already flipped by the time the trigger
        // runs; the next refresh sets the mark from the stored value.
        snapping.trigger = [get = m_context.isCanvasSnappingEnabled,
                            set = m_context.setCanvasSnappingEnabled] {
            if (set)
                set(!(get ? get() : true));
        };
        // With no record both columns count as shown and as fitting together, so the disabled rows
        // read "Hide Sidebar" and "Hide Inspector" and get no tool tip.
        const bool sidebarShown = !m_workspace || m_workspace->isSidebarShown;
        const bool inspectorShown = !m_workspace || m_workspace->isInspectorShown;
        const bool bothFit = !m_workspace || m_workspace->sideColumnsFitTogether;
        // Text and state vary, but both titles lead to the same toggle and the same key, so the
        // action made at first stays valid through refreshes.
        Item sidebar = workspaceItem(sidebarShown ? tr("Hide Sidebar") : tr("Show Sidebar"),
                                     nullptr, &WS::toggleSidebar, {keys(Qt::Key_F9)});
        Item inspector =
            workspaceItem(inspectorShown ? tr("Hide Inspector") : tr("Show Inspector"), nullptr,
                          &WS::toggleInspector, {keys(Qt::CTRL | Qt::ALT | Qt::Key_I)});
        // Where the window cannot hold both, the item that would show one says what it hides.
        if (!bothFit && !sidebarShown && inspectorShown)
            sidebar.toolTip = tr("The window is too narrow for the sidebar and the inspector "
                                 "together: showing the sidebar hides the inspector.");
        // The mirror image of the test above. The two need opposite states, so at most one tool
        // tip is set; with both columns hidden neither row gets one, as showing either then hides
        // nothing.
        if (!bothFit && !inspectorShown && sidebarShown)
            inspector.toolTip = tr("The window is too narrow for the sidebar and the inspector "
                                   "together: showing the inspector hides the sidebar.");
        return {
            tr("View"),
            {
                sidebar,
                inspector,
                Item::separator(),
                storyboardItem(tr("Edit Preview"), !sb.isEditPreview,
                               &StoryboardCommandActions::showEditPreview,
                               {keys(Qt::CTRL | Qt::ALT | Qt::Key_1)}),
                storyboardItem(tr("Final Preview"), !sb.isFinalPreview,
                               &StoryboardCommandActions::showFinalPreview,
                               {keys(Qt::CTRL | Qt::ALT | Qt::Key_2)}),
                Item::separator(),
                submenu(tr("Guides"), guides),
                snapping,
                Item::separator(),
                workspaceItem(tr("Objects Panel"), &WS::canShowObjectGroupsPanel,
                              &WS::showObjectGroupsPanel),
                Item::separator(),
                storyboardItem(tr("Zoom In"), sb.canZoomIn, &StoryboardCommandActions::zoomIn,
                               {keys(Qt::CTRL | Qt::Key_Plus), keys(Qt::CTRL | Qt::Key_Equal)}),
                storyboardItem(tr("Zoom Out"), sb.canZoomOut, &StoryboardCommandActions::zoomOut,
                               {keys(Qt::CTRL | Qt::Key_Minus)}),
                storyboardItem(tr("Reset Preview Zoom"), sb.canResetZoom,
                               &StoryboardCommandActions::resetZoom, {keys(Qt::CTRL | Qt::Key_0)}),
            },
        };
    }

    // Serves the opening and the exit transition alike: `current` points to the field that holds
    // the present value and `action` to the callback that changes it. The two must belong
    // together, or the mark would follow one setting while a click changes the other.
    QList<Item> transitionItems(SlideTransition WS::*current,
                                std::function<void(SlideTransition)> WS::*action) const
    {
        QList<Item> items;
        for (const SlideTransition transition : slideTransitionVideoOptions()) {
            // The member pointer is applied only after the record is known to exist.
            const bool isSelected = m_workspace && (*m_workspace).*current == transition;
            // Captures the transition and the member pointer by value; the callback itself is
            // fetched from the fresh record when the row is chosen.
            Item item = workspaceItem(
                commandMenuTitle(transition, false), nullptr,
                [transition, action](const WS& actions) { invoke(actions.*action, transition); });
            item.checkState = isSelected;
            items.append(item);
        }
        return items;
    }

    // Transitions, pan direction and the choice of an audio track need just a workspace record.
    // Removing the track also needs one to be there.
    CommandMenu motionMenu() const
    {
        QList<Item> pans;
        for (const VideoPanDirection direction : allVideoPanDirections()) {
            const bool isSelected = m_workspace && m_workspace->globalPanDirection == direction;
            Item item = workspaceItem(commandMenuTitle(direction, false), nullptr,
                                      [direction](const WS& actions) {
                                          invoke(actions.setGlobalPanDirection, direction);
                                      });
            // Set to false for the other directions, which keeps them checkable for later
            // refreshes.
            item.checkState = isSelected;
            pans.append(item);
        }
        return {
            tr("Motion"),
            {
                submenu(tr("Opening Transition"),
                        transitionItems(&WS::globalEntryTransition, &WS::setGlobalEntryTransition)),
                submenu(tr("Default Exit Transition"),
                        transitionItems(&WS::globalExitTransition, &WS::setGlobalExitTransition)),
                submenu(tr("Pan Direction"), pans),
                Item::separator(),
                workspaceItem(tr("Choose Audio Track..."), nullptr, &WS::chooseAudioTrack),
                workspaceItem(tr("Remove Audio Track"), &WS::hasAudioTrack, &WS::removeAudioTrack),
            },
        };
    }

    // Draws on the application's callbacks alone, so help stays available with no document open.
    // The links are turned into strings while the menu is built and travel inside the triggers.
    CommandMenu helpMenu() const
    {
        const ApplicationCommandActions& app = m_context.application;
        Item updates = applicationItem(tr("Check for Updates..."), app.checkForUpdates);
        // Needs the command, the predicate and a yes from it, tested in that order so that an
        // unset predicate is not called. A missing predicate counts as no here, unlike the
        // snapping getter, whose absence counts as yes.
        updates.isEnabled = updates.isEnabled && app.canCheckForUpdates && app.canCheckForUpdates();
        return {
            tr("Help"),
            {
                applicationItem(tr("Brelvo Help"), app.showHelp,
                                {keys(Qt::Key_F1), keys(Qt::CTRL | Qt::Key_Slash)}),
                applicationItem(tr("Start Assistant"), app.showStartAssistant),
                Item::separator(),
                linkItem(tr("Brelvo Website"), BrelvoLinks::website().toString()),
                linkItem(tr("Get Demo Project"), BrelvoLinks::demoProject().toString()),
                Item::separator(),
                linkItem(BrelvoLinks::instagramHandle() + tr(" on Instagram"),
                         BrelvoLinks::instagram().toString()),
                Item::separator(),
                applicationItem(tr("About Brelvo"), app.showAbout),
                updates,
            },
        };
    }

    // Valid during the building call only; triggers copy what they use out of it.
    const DocumentMenuContext& m_context;
    // The snapshot that titles, flags and marks are read from. Triggers leave it alone and ask
    // `focused` again.
    std::optional<WS> m_workspace;
    std::optional<StoryboardCommandActions> m_storyboard;
    std::optional<CanvasObjectCycleCommandActions> m_cycle;
};

} // namespace

namespace DocumentMenuModel {

// Nothing is cached between calls, so callers get the state of this moment and must call again to
// see a change. The Builder ends with the statement, while the returned records stand on their
// own.
QList<CommandMenu> menus(const DocumentMenuContext& context)
{
    return Builder(context).menus();
}

QList<CommandMenuItem> canvasObjectMenu(const DocumentMenuContext& context)
{
    return Builder(context).canvasObjectMenu();
}

QList<CommandMenuItem> canvasSlideMenu(const DocumentMenuContext& context)
{
    return Builder(context).canvasSlideMenu();
}

// Bare Escape, Backspace and Delete belong to a focused text field; otherwise Backspace while
// typing could delete the selected canvas object. The test is for no modifiers at all, so
// Ctrl+Backspace gives false and is judged by the other functions.
bool yieldsToTextField(QKeyCombination key, bool focusIsTextInput)
{
    if (!focusIsTextInput)
        return false;
    // Keys on the numeric pad carry a modifier of their own; without dropping it, the pad's Delete
    // would not count as bare.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (key.key() == Qt::Key_Escape || key.key() == Qt::Key_Backspace ||
            key.key() == Qt::Key_Delete);
}

// A quick, generous test for whether refreshing the menus is worthwhile. Ctrl+Alt+1 and F9 pass,
// Shift+F2 and a plain letter do not. It has to let through the keys used by the menu bar's rows:
// a new shortcut without Ctrl, outside F1 to F12 and the three keys below, must be added here, or
// its row would be matched in a stale state.
bool mayBeMenuShortcut(QKeyCombination key)
{
    if (key.keyboardModifiers() & Qt::ControlModifier)
        return true;
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    // Qt numbers the function keys consecutively, so a range covers them.
    if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12)
        return true;
    return key.key() == Qt::Key_Escape || key.key() == Qt::Key_Backspace ||
           key.key() == Qt::Key_Delete;
}

// Tells which presses a focused text field may handle itself. Ctrl+C is a standard editing key and
// stays; Ctrl+E is not on the list and may go to the menu. True means no more than that the field
// is not overruled.
bool textFieldKeepsKey(QKeyCombination key)
{
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    // Shift alone does not count as a modifier here: Shift+A types a capital letter. Unmodified
    // keys such as F2 end here too and are left to Qt's usual handling.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return true;
    // Named by function and not by key, because the bindings differ between platforms and one
    // function can have several, such as Ctrl+C and Ctrl+Insert for Copy. A standard editing key
    // left out of this list loses to an enabled menu item with the same combination.
    static const QKeySequence::StandardKey kFieldKeys[] = {
        QKeySequence::Cut,
        QKeySequence::Copy,
        QKeySequence::Paste,
        QKeySequence::SelectAll,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
    };
    // Built from the modifiers without the numeric-pad bit, which the platform's bindings do not
    // contain, so Ctrl with an arrow on the pad compares like the ordinary arrow.
    const QKeySequence pressed(QKeyCombination(modifiers, key.key()));
    for (QKeySequence::StandardKey standard : kFieldKeys) {
        if (QKeySequence::keyBindings(standard).contains(pressed))
            return true;
    }
    return false;
}

} // namespace DocumentMenuModel
