#include "BrelvoMac/DocumentMenuModel.h"

#include <QSet>

#include <gtest/gtest.h>
#include <memory>

#include "BrelvoMac/CommandMenuMnemonics.h"
#include "BrelvoMac/DesktopShortcuts.h"

namespace {

using WS = WorkspaceCommandActions;

struct FlatItem
{
    QString path; // "Menu/Submenu/Item"
    CommandMenuItem item;
};

void flatten(const QString& prefix, const QList<CommandMenuItem>& items, QList<FlatItem>& out)
{
    for (const CommandMenuItem& item : items) {
        if (item.kind == CommandMenuItem::Kind::separator)
            continue;
        const QString path = prefix + u'/' + item.title;
        out.append({path, item});
        flatten(path, item.items, out);
    }
}

QList<FlatItem> flatten(const QList<CommandMenu>& menus)
{
    QList<FlatItem> out;
    for (const CommandMenu& menu : menus)
        flatten(menu.title, menu.items, out);
    return out;
}

const CommandMenuItem* find(const QList<FlatItem>& items, const QString& path)
{
    for (const FlatItem& flat : items)
        if (flat.path == path)
            return &flat.item;
    return nullptr;
}

ApplicationCommandActions everyApplicationAction()
{
    const auto nothing = [] {};
    ApplicationCommandActions app;
    app.newDocument = app.newFromStartAssistant = app.openDocument = app.openProject = nothing;
    app.importWebProject = app.showAbout = app.checkForUpdates = app.showHelp = nothing;
    app.showStartAssistant = app.showSettings = app.quit = app.clearRecentDocuments = nothing;
    app.canCheckForUpdates = [] { return true; };
    app.openLink = [](const QString&) {};
    return app;
}

// A menu context over a record the test changes between builds.
struct Fixture
{
    std::shared_ptr<std::optional<WS>> record = std::make_shared<std::optional<WS>>();
    DocumentMenuContext context;

    Fixture()
    {
        context.application = everyApplicationAction();
        context.focused.workspaceCommandActions = [record = record] { return *record; };
    }
    QList<CommandMenu> menus() const { return DocumentMenuModel::menus(context); }
};

} // namespace

TEST(DocumentMenuModel, WithoutAWindowRecordOnlyApplicationCommandsAndSnappingAreEnabled)
{
    Fixture fixture; // no record published
    const QSet<QString> alwaysEnabled{
        "File/New",
        "File/New From Start Assistant...",
        "File/Open...",
        "File/Open Brelvo Project...",
        "File/Open Recent",
        "File/Quit",
        "Edit/Settings...",
        "Project/Import Web Project...",
        "Slide/Layout",
        "View/Guides",
        "View/Snapping",
        "Motion/Opening Transition",
        "Motion/Default Exit Transition",
        "Motion/Pan Direction",
        "Help/Brelvo Help",
        "Help/Start Assistant",
        "Help/Brelvo Website",
        "Help/Get Demo Project",
        "Help/@brelvo.app on Instagram",
        "Help/About Brelvo",
        "Help/Check for Updates...",
    };
    const QList<CommandMenu> menus = fixture.menus();
    QSet<QString> enabled;
    for (const FlatItem& flat : flatten(menus)) {
        if (flat.item.isEnabled)
            enabled.insert(flat.path);
        EXPECT_FALSE(flat.item.title.startsWith(u"✓")) << flat.path.toStdString();
    }
    EXPECT_EQ(enabled, alwaysEnabled);

    const QList<FlatItem> items = flatten(menus);
    EXPECT_EQ(find(items, "Object/Duplicate Object")->isEnabled, false);
    EXPECT_TRUE(find(items, "Object/Lock Object"));
    EXPECT_EQ(find(items, "Motion/Opening Transition")->items.size(), 52);
    EXPECT_EQ(find(items, "Motion/Pan Direction")->items.size(), 2);

    QStringList menuTitles;
    for (const CommandMenu& menu : menus)
        menuTitles.append(menu.title);
    EXPECT_EQ(menuTitles, (QStringList{"File", "Edit", "Project", "Slide", "Object", "Media",
                                       "Export", "View", "Motion", "Help"}));
}

TEST(DocumentMenuModel, EachFlagEnablesExactlyItsItems)
{
    struct Case
    {
        bool WS::*flag;
        QStringList paths;
    };
    const Case cases[] = {
        {&WS::canEditSelectedSlide,
         {"File/Import Image...", "File/Export Selected PNG...", "Slide/Duplicate Slide",
          "Slide/Rename Slide...", "Slide/Layout/Cover", "Slide/Layout/Caption",
          "Object/Add Text Block", "Object/Add Rich Text Block", "Object/Add Shape",
          "Object/Add Icon", "Object/Add GIF or Sticker...", "Media/Import Image...",
          "Media/Add GIF or Sticker...", "Export/Export Selected PNG..."}},
        {&WS::canDeleteSelectedSlide, {"Slide/Delete Slide"}},
        {&WS::canMoveSelectedSlideUp, {"Slide/Move Slide Up"}},
        {&WS::canMoveSelectedSlideDown, {"Slide/Move Slide Down"}},
        {&WS::canEditSelectedObject,
         {"Object/Duplicate Object", "Object/Lock Object", "Object/Reset Transform",
          "Object/Bring to Front", "Object/Bring Forward", "Object/Send Backward",
          "Object/Send to Back"}},
        {&WS::canDeleteSelectedObject, {"Object/Delete Object"}},
        {&WS::canAlignSelectedObjects,
         {"Object/Align", "Object/Align/Left Edges", "Object/Align/Bottom Edges"}},
        {&WS::canDistributeSelectedObjects, {"Object/Distribute"}},
        {&WS::canDistributeSelectedObjectsHorizontally, {"Object/Distribute/Horizontally"}},
        {&WS::canDistributeSelectedObjectsVertically, {"Object/Distribute/Vertically"}},
        {&WS::canCreateObjectGroup, {"Object/Create Group"}},
        {&WS::canCreateComponentFromSelectedObjectGroup, {"Object/Save Group as Component"}},
        {&WS::canConvertSelectedTextBlockToRichText, {"Object/Convert to Rich Text"}},
        {&WS::canExportProjectComponents,
         {"File/Export Components...", "Export/Export Components..."}},
        {&WS::canDeselectObject, {"Edit/Deselect Object", "Object/Deselect Object"}},
        {&WS::canShowObjectGroupsPanel, {"View/Objects Panel"}},
        {&WS::hasAudioTrack, {"Motion/Remove Audio Track"}},
    };
    // Items that need only a focused window.
    const QStringList windowOnly{"File/Import Components...",
                                 "File/Export Carousel Images...",
                                 "File/Export MP4...",
                                 "Slide/Add Slide",
                                 "Slide/Create Slides from Framework...",
                                 "Export/Export Carousel Images...",
                                 "Export/Export MP4...",
                                 "View/Guides/Panel Joints",
                                 "Motion/Opening Transition/Fade Black",
                                 "Motion/Pan Direction/Right to Left",
                                 "Motion/Choose Audio Track..."};

    Fixture fixture;
    *fixture.record = WS{};
    {
        const QList<FlatItem> items = flatten(fixture.menus());
        for (const QString& path : windowOnly) {
            SCOPED_TRACE(path.toStdString());
            ASSERT_TRUE(find(items, path));
            EXPECT_TRUE(find(items, path)->isEnabled);
        }
        for (const Case& c : cases)
            for (const QString& path : c.paths) {
                SCOPED_TRACE(path.toStdString());
                ASSERT_TRUE(find(items, path));
                EXPECT_FALSE(find(items, path)->isEnabled);
            }
    }
    for (const Case& c : cases) {
        WS record;
        record.*c.flag = true;
        *fixture.record = record;
        const QList<FlatItem> items = flatten(fixture.menus());
        for (const QString& path : c.paths) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_TRUE(find(items, path)->isEnabled);
        }
    }
}

TEST(DocumentMenuModel, TitlesFollowTheRecord)
{
    Fixture fixture;
    WS record;
    record.selectedSlideLayoutPreset = SlideLayoutPreset::editorialRibbon;
    record.guideMode = GuideMode::joints;
    record.globalEntryTransition = SlideTransition::none;
    record.globalExitTransition = SlideTransition::push; // accepted, but not offered
    record.globalPanDirection = VideoPanDirection::rightToLeft;
    *fixture.record = record;
    const QList<FlatItem> items = flatten(fixture.menus());
    QStringList checked;
    for (const FlatItem& flat : items) {
        EXPECT_FALSE(flat.item.title.startsWith(u"✓ ")) << flat.path.toStdString();
        if (flat.item.checkState.value_or(false))
            checked.append(flat.path);
    }
    EXPECT_EQ(checked, (QStringList{"Slide/Layout/Editorial Ribbon", "View/Guides/Panel Joints",
                                    "View/Snapping", "Motion/Opening Transition/Cut",
                                    "Motion/Pan Direction/Right to Left"}));
    // Every choice of a list is checkable.
    EXPECT_TRUE(find(items, "Motion/Pan Direction/Left to Right")->checkState.has_value());

    struct LockCase
    {
        bool group, groupLocked, objectLocked;
        const char* duplicate;
        const char* lock;
    };
    for (const LockCase& c :
         {LockCase{false, false, false, "Duplicate Object", "Lock Object"},
          LockCase{false, false, true, "Duplicate Object", "Unlock Object"},
          LockCase{true, false, true, "Duplicate Group", "Lock Group Members"},
          LockCase{true, true, false, "Duplicate Group", "Unlock Group Members"}}) {
        WS r;
        r.canEditSelectedObjectGroup = c.group;
        r.selectedObjectGroupMembersAreLocked = c.groupLocked;
        r.selectedObjectIsLocked = c.objectLocked;
        *fixture.record = r;
        const QList<FlatItem> rows = flatten(fixture.menus());
        EXPECT_TRUE(find(rows, QStringLiteral("Object/") + c.duplicate)) << c.duplicate;
        EXPECT_TRUE(find(rows, QStringLiteral("Object/") + c.lock)) << c.lock;
    }
}

TEST(DocumentMenuModel, ItemsReadTheRecordWhenChosen)
{
    Fixture fixture;
    QStringList calls;
    WS group;
    group.canEditSelectedObjectGroup = true;
    group.duplicateSelectedObjectGroup = [&] { calls << "group"; };
    group.duplicateSelectedObject = [&] { calls << "object"; };
    group.setGlobalExitTransition = [&](SlideTransition t) { calls << rawValue(t); };
    *fixture.record = group;
    const QList<CommandMenu> menus = fixture.menus(); // built while a group was selected
    const QList<FlatItem> items = flatten(menus);
    const CommandMenuItem* duplicate = find(items, "Object/Duplicate Group");
    ASSERT_TRUE(duplicate);

    WS single = group;
    single.canEditSelectedObjectGroup = false;
    *fixture.record = single;
    duplicate->trigger();
    find(items, "Motion/Default Exit Transition/Fade Black")->trigger();
    fixture.record->reset(); // the window went away
    duplicate->trigger();
    EXPECT_EQ(calls, (QStringList{"object", rawValue(SlideTransition::fadeBlack)}));
}

TEST(DocumentMenuModel, ShortcutsAreUniqueAndBareKeysYieldToTextFields)
{
    Fixture fixture;
    fixture.context.document = DocumentWindowCommandActions{};
    QHash<QKeySequence, QString> owners;
    for (const FlatItem& flat : flatten(fixture.menus()))
        for (const QKeySequence& keys : flat.item.shortcuts) {
            EXPECT_FALSE(owners.contains(keys))
                << keys.toString().toStdString() << " on " << flat.path.toStdString() << " and "
                << owners.value(keys).toStdString();
            owners.insert(keys, flat.path);
        }
    EXPECT_EQ(owners.value(QKeySequence(Qt::CTRL | Qt::Key_Equal)), u"View/Zoom In");
    EXPECT_EQ(owners.value(QKeySequence(Qt::CTRL | Qt::Key_Plus)), u"View/Zoom In");
    EXPECT_EQ(owners.value(QKeySequence(Qt::Key_Escape)), u"Edit/Deselect Object");
    EXPECT_EQ(owners.value(QKeySequence(Qt::Key_Backspace)), u"Object/Delete Object");
    // Delete Object shows the Delete key first.
    EXPECT_EQ(find(flatten(fixture.menus()), "Object/Delete Object")->shortcuts.value(0),
              QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(owners.value(QKeySequence(Qt::Key_F1)), u"Help/Brelvo Help");
    EXPECT_EQ(owners.value(QKeySequence(Qt::Key_F2)), u"Slide/Rename Slide...");

    // None a desktop keeps; each command of the table has its replacement and nothing else
    // takes that.
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_FALSE(DesktopShortcuts::isReserved(it.key()))
            << it.key().toString().toStdString() << " on " << it.value().toStdString();
    for (const DesktopShortcuts::Remap& remap : DesktopShortcuts::remaps()) {
        EXPECT_TRUE(DesktopShortcuts::isReserved(remap.wanted));
        EXPECT_FALSE(DesktopShortcuts::isReserved(remap.replacement));
        EXPECT_TRUE(owners.value(QKeySequence(remap.replacement)).endsWith(u'/' + remap.command))
            << remap.command.toStdString();
    }
    struct ReservedCase
    {
        QKeyCombination key;
        bool reserved;
    };
    for (const ReservedCase& c :
         {ReservedCase{Qt::CTRL | Qt::ALT | Qt::Key_T, true},
          ReservedCase{Qt::CTRL | Qt::ALT | Qt::Key_L, true},
          ReservedCase{Qt::CTRL | Qt::ALT | Qt::Key_Delete, true},
          ReservedCase{Qt::CTRL | Qt::ALT | Qt::Key_Left, true},
          ReservedCase{Qt::CTRL | Qt::ALT | Qt::Key_Down, true},
          ReservedCase{Qt::META | Qt::Key_E, true}, ReservedCase{Qt::CTRL | Qt::Key_T, false},
          ReservedCase{Qt::CTRL | Qt::ALT | Qt::Key_O, false},
          ReservedCase{Qt::CTRL | Qt::SHIFT | Qt::Key_Left, false}})
        EXPECT_EQ(DesktopShortcuts::isReserved(c.key), c.reserved)
            << QKeySequence(c.key).toString().toStdString();
    EXPECT_EQ(owners.value(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)),
              u"Object/Bring to Front");

    using DocumentMenuModel::yieldsToTextField;
    EXPECT_TRUE(yieldsToTextField(Qt::Key_Escape, true));
    EXPECT_TRUE(yieldsToTextField(Qt::Key_Backspace, true));
    EXPECT_TRUE(yieldsToTextField(Qt::Key_Delete, true));
    EXPECT_FALSE(yieldsToTextField(Qt::Key_F2, true));
    EXPECT_TRUE(DocumentMenuModel::mayBeMenuShortcut(Qt::Key_F1));
    EXPECT_TRUE(DocumentMenuModel::mayBeMenuShortcut(Qt::Key_Delete));
    EXPECT_FALSE(DocumentMenuModel::mayBeMenuShortcut(Qt::Key_A));
    EXPECT_FALSE(yieldsToTextField(Qt::Key_Backspace, false));
    EXPECT_FALSE(yieldsToTextField(Qt::CTRL | Qt::Key_Backspace, true));
    EXPECT_FALSE(yieldsToTextField(Qt::CTRL | Qt::SHIFT | Qt::Key_D, true));
}

TEST(DocumentMenuModel, EveryMenuGetsUniqueMnemonics)
{
    Fixture fixture;
    fixture.context.document = DocumentWindowCommandActions{};
    WS record;
    record.canEditSelectedObjectGroup = true;
    *fixture.record = record;
    // No letter twice in one menu; a title goes without one only when every letter it has is
    // taken (long choice lists have more rows than letters).
    const auto checkUnique = [](const QString& where, const QStringList& titles) {
        QSet<QChar> seen;
        QStringList without;
        for (const QString& title : titles) {
            const QChar letter = CommandMenuMnemonics::mnemonic(title);
            if (letter.isNull()) {
                without.append(title);
                continue;
            }
            EXPECT_FALSE(seen.contains(letter))
                << where.toStdString() << ": " << title.toStdString();
            seen.insert(letter);
        }
        for (const QString& title : without)
            for (const QChar c : CommandMenuMnemonics::plain(title))
                EXPECT_TRUE(!c.isLetterOrNumber() || seen.contains(c.toLower()))
                    << where.toStdString() << ": " << title.toStdString();
    };
    const QList<CommandMenu> menus = CommandMenuMnemonics::marked(fixture.menus());
    QStringList top;
    for (const CommandMenu& menu : menus)
        top.append(menu.title);
    EXPECT_EQ(top.first(), u"&File");
    EXPECT_EQ(top.value(1), u"&Edit");
    checkUnique(QStringLiteral("menu bar"), top);
    std::function<void(const QString&, const QList<CommandMenuItem>&)> check =
        [&](const QString& where, const QList<CommandMenuItem>& items) {
            QStringList titles;
            for (const CommandMenuItem& item : items) {
                if (item.kind == CommandMenuItem::Kind::separator)
                    continue;
                titles.append(item.title);
                check(where + u'/' + CommandMenuMnemonics::plain(item.title), item.items);
            }
            checkUnique(where, titles);
        };
    for (const CommandMenu& menu : menus)
        check(CommandMenuMnemonics::plain(menu.title), menu.items);

    // A literal "&" (a recent file name) stays visible and never becomes a mnemonic.
    const QStringList marked = CommandMenuMnemonics::marked({"R&D.brelvo", "Rename", "&&"});
    EXPECT_EQ(marked, (QStringList{"&R&&D.brelvo", "R&ename", "&&&&"}));
    EXPECT_EQ(CommandMenuMnemonics::plain(marked.at(0)), u"R&D.brelvo");
    EXPECT_EQ(CommandMenuMnemonics::mnemonic(marked.at(2)), QChar());
}
