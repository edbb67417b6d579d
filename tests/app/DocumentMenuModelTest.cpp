#include "BrelvoMac/DocumentMenuModel.h"

#include <QSet>

#include <gtest/gtest.h>
#include <memory>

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
    QStringList marked;
    for (const FlatItem& flat : items)
        if (flat.item.title.startsWith(u"✓ "))
            marked.append(flat.path);
    EXPECT_EQ(marked, (QStringList{"Slide/Layout/✓ Editorial Ribbon", "View/Guides/✓ Panel Joints",
                                   "Motion/Opening Transition/✓ Cut",
                                   "Motion/Pan Direction/✓ Right to Left"}));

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
    EXPECT_EQ(owners.value(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)),
              u"Object/Bring to Front");

    using DocumentMenuModel::yieldsToTextField;
    EXPECT_TRUE(yieldsToTextField(Qt::Key_Escape, true));
    EXPECT_TRUE(yieldsToTextField(Qt::Key_Backspace, true));
    EXPECT_FALSE(yieldsToTextField(Qt::Key_Backspace, false));
    EXPECT_FALSE(yieldsToTextField(Qt::CTRL | Qt::Key_Backspace, true));
    EXPECT_FALSE(yieldsToTextField(Qt::CTRL | Qt::SHIFT | Qt::Key_D, true));
}
