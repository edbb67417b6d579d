/*
 * Exercises a component library that is kept as one JSON file, on real files in a temporary folder
 * and with a clock the tests set by hand. A test builds a store on a path, changes it, then
 * compares the document in memory with the file's bytes or with a second store opened on the same
 * path. Broken libraries are made by encoding a valid document and altering its JSON. Changes
 * report failure through their result, while a failed load stays readable on the store and blocks
 * later changes until the file is readable or gone.
 */
#include "model/GlobalComponentLibraryStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/model/ComponentFixtures.h"

using namespace ComponentFixtures;
using Policy = CanvasComponentImportConflictPolicy;

namespace {

// The minute must be within 0 to 59, since QTime is invalid outside that range; at(5) is 10:05.
// UTC keeps dates that were written and read back comparable in any local time zone.
QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 3, 1), QTime(10, minute), Qt::UTC);
}

// The clock captures the fixture's address and reads the minute at each call, so setting minute
// later also moves the time for stores that already exist. The fixture must therefore outlive its
// stores and stay where it was built. The folder is declared before the path because the path is
// computed from it.
struct Fixture
{
    QTemporaryDir dir;
    // The subfolder does not exist at first, so the store has to create it when it writes.
    QString path = dir.filePath(QStringLiteral("Component Libraries/Default.brelvolib"));
    int minute = 0;
    GlobalComponentLibraryStore::Clock clock = [this] { return at(minute); };
};

// A file that cannot be opened reads as empty, so callers compare with bytes that are not empty;
// otherwise a missing file would pass.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this helper when opening fails, and the calling test goes on. The file
// is flushed and closed when the function returns, so a store opened afterwards sees the full
// content.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Starts from the store's own encoding of a library with one component, so a broken variant
// differs from a readable one only by what breakIt changes. Without an argument the std::function
// is empty, tests as false, and the JSON stays valid.
QByteArray validLibraryJson(const std::function<void(QJsonObject&)>& breakIt = {})
{
    GlobalComponentLibraryDocument document;
    document.createdAt = at(0);
    document.updatedAt = at(0);
    document.components = {textComponent("global-component-1", "Logo")};
    QJsonObject object =
        QJsonDocument::fromJson(GlobalComponentLibraryStore::encode(document).value()).object();
    if (breakIt)
        breakIt(object);
    return QJsonDocument(object).toJson();
}

// Names come in library order, so comparing with a list checks the order as well as the content.
QStringList namesOf(const GlobalComponentLibraryStore& store)
{
    QStringList names;
    for (const CanvasComponent& c : store.document().components)
        names.append(c.name);
    return names;
}

} // namespace

TEST(GlobalComponentLibraryStore, StartsEmptyAndWritesOnlyOnTheFirstChange)
{
    Fixture f;
    GlobalComponentLibraryStore store(f.path, f.clock);
    // A missing file is not a load error: the store starts with a default, empty library.
    EXPECT_FALSE(store.loadErrorDescription());
    EXPECT_EQ(store.document().libraryId, "default");
    EXPECT_EQ(store.document().displayName, "Global Components");
    EXPECT_TRUE(store.document().components.isEmpty());
    // Even the parent folder must be absent, which shows that constructing a store writes nothing.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(f.path).absolutePath()));

    // The clock moves between construction and the first save, so the creation time (10:00) and
    // the update time (10:05) can be told apart after reopening.
    f.minute = 5;
    const auto saved = store.saveComponent(textComponent("component-1", "Logo"), Policy::skip);
    ASSERT_TRUE(saved.hasValue());
    // The component arrives as "component-1", but the library gives it an id of its own.
    EXPECT_EQ(saved.value().importedIds, QList<QString>{"global-component-1"});
    ASSERT_TRUE(QFileInfo::exists(f.path));

    GlobalComponentLibraryStore reopened(f.path, f.clock);
    EXPECT_FALSE(reopened.loadErrorDescription());
    EXPECT_EQ(reopened.document().components, store.document().components);
    EXPECT_EQ(reopened.document().createdAt, at(0));
    EXPECT_EQ(reopened.document().updatedAt, at(5));

    // Removing the last component leaves a valid, empty library.
    ASSERT_TRUE(reopened.removeComponent("global-component-1").hasValue());
    GlobalComponentLibraryStore emptied(f.path, f.clock);
    EXPECT_FALSE(emptied.loadErrorDescription());
    EXPECT_TRUE(emptied.document().components.isEmpty());
    EXPECT_EQ(reopened.removeComponent("global-component-1").error().description(),
              "Global component not found: global-component-1.");
}

TEST(GlobalComponentLibraryStore, ABrokenFileIsLeftAloneAndRefusesEveryChange)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        // The row with duplicate ids leaves this empty, so it requires a load error without fixing
        // its wording.
        QString description; // empty: any
    };
    const QString damaged = "The file is damaged or is not a global component library.";
    const Case cases[] = {
        {"bad json", "{ not json", damaged},
        {"app id in another case", validLibraryJson([](QJsonObject& o) {
             // Differs from the accepted identifier only in upper and lower case, so the
             // comparison must be exact.
             o["appIdentifier"] = "com.brelvo.Global-Components";
         }),
         "Unsupported global component library app identifier: com.brelvo.Global-Components."},
        {"schema 2", validLibraryJson([](QJsonObject& o) { o["schemaVersion"] = 2; }),
         "Unsupported global component library schema version: 2."},
        {"duplicate ids",
         validLibraryJson([](QJsonObject& o) {
             QJsonArray components = o["components"].toArray();
             components.append(components.at(0));
             o["components"] = components;
         }),
         {}},
        {"missing key", validLibraryJson([](QJsonObject& o) { o.remove("libraryId"); }), damaged},
        {"bad date", validLibraryJson([](QJsonObject& o) { o["createdAt"] = "yesterday"; }),
         damaged},
        {"bad component", validLibraryJson([](QJsonObject& o) {
             QJsonArray components = o["components"].toArray();
             QJsonObject first = components.at(0).toObject();
             first.remove("objects");
             components[0] = first;
             o["components"] = components;
         }),
         damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        writeAll(f.path, c.bytes);
        GlobalComponentLibraryStore store(f.path, f.clock);
        ASSERT_TRUE(store.loadErrorDescription());
        if (!c.description.isEmpty()) {
            EXPECT_EQ(*store.loadErrorDescription(), c.description);
        }
        // One bad part rejects the whole file; no component is taken over from a library that
        // fails to load.
        EXPECT_TRUE(store.document().components.isEmpty());

        // One full stop between the two sentences, and none of the file's keys.
        QString inner = *store.loadErrorDescription();
        // Drops the final full stop so the description fits inside the longer sentence: "version:
        // 2." becomes "version: 2", and the text that follows brings its own full stop.
        inner.chop(1);
        const QString refusal = "The global component library could not be loaded: " + inner +
                                ". Fix or remove the saved library file before changing global "
                                "components.";
        EXPECT_FALSE(refusal.contains("..")) << refusal.toStdString();
        EXPECT_FALSE(refusal.contains("libraryId")) << refusal.toStdString();
        // Saving, removing and asking for conflicts must give the same refusal, whatever the
        // component or policy.
        EXPECT_EQ(
            store.saveComponent(textComponent("c", "New"), Policy::keepBoth).error().description(),
            refusal);
        EXPECT_EQ(store.removeComponent("global-component-1").error().description(), refusal);
        EXPECT_EQ(store.conflict(textComponent("c", "New")).error().description(), refusal);
        // Comparing the bytes shows that none of the refused calls rewrote the user's file.
        EXPECT_EQ(readAll(f.path), c.bytes);
    }
}

// The file is read again before each change and when asked: once the user fixed or removed a
// broken file, the library works without a restart, and a file broken meanwhile is reported.
TEST(GlobalComponentLibraryStore, AFileFixedOrRemovedIsTakenUpWithoutARestart)
{
    Fixture f;
    writeAll(f.path, "garbage");
    GlobalComponentLibraryStore store(f.path, f.clock);
    ASSERT_TRUE(store.loadErrorDescription());
    int announced = 0;
    QObject::connect(&store, &GlobalComponentLibraryStore::documentChanged, [&] { ++announced; });

    store.reload();
    EXPECT_EQ(announced, 0); // the same failure again is no news
    writeAll(f.path, validLibraryJson());
    store.reload();
    EXPECT_FALSE(store.loadErrorDescription());
    EXPECT_EQ(namesOf(store), QStringList{"Logo"});
    // Going from failure to a loaded library is announced once; the later change back to failure
    // raises the count to 2.
    EXPECT_EQ(announced, 1);

    writeAll(f.path, "garbage");
    store.reload();
    ASSERT_TRUE(store.loadErrorDescription());
    EXPECT_EQ(announced, 2);
    ASSERT_TRUE(QFile::remove(f.path));
    // The file is gone at this point, so "Logo" in the names below can only come from what the
    // store still held from the last good load. A failed reload keeps those components, and a save
    // after the file was removed writes them out again together with the new one.
    const auto saved = store.saveComponent(textComponent("c", "New", "n"), Policy::skip);
    ASSERT_TRUE(saved.hasValue()) << saved.error().description().toStdString();
    EXPECT_FALSE(store.loadErrorDescription());
    EXPECT_EQ(namesOf(store), (QStringList{"Logo", "New"}));
    // A fresh store reads the names from disk, which proves the save reached the file and not just
    // memory.
    EXPECT_EQ(namesOf(GlobalComponentLibraryStore(f.path, f.clock)), namesOf(store));
}

TEST(GlobalComponentLibraryStore, RefusesOversizedFilesAndLinks)
{
    Fixture f;
    const QString real = f.dir.filePath("real.brelvolib");
    // The link's target is a valid library, so the link itself is the only reason left for a
    // refusal.
    writeAll(real, validLibraryJson());
    // The link needs an existing parent folder, and writing the target created only the folder
    // above it.
    QDir().mkpath(QFileInfo(f.path).absolutePath());
    ASSERT_TRUE(QFile::link(real, f.path));
    GlobalComponentLibraryStore linked(f.path, f.clock);
    ASSERT_TRUE(linked.loadErrorDescription());
    EXPECT_TRUE(linked.loadErrorDescription()->contains("not a regular file"));

    Fixture big;
    QByteArray bytes = validLibraryJson();
    // Trailing spaces are legal in JSON, so the content stays valid and size is the one thing
    // wrong: the padding alone equals the limit, and the JSON before it pushes the total over.
    bytes.append(QByteArray(GlobalComponentLibraryStore::kMaxLibraryFileBytes, ' '));
    writeAll(big.path, bytes);
    GlobalComponentLibraryStore large(big.path, big.clock);
    ASSERT_TRUE(large.loadErrorDescription());
    EXPECT_TRUE(large.loadErrorDescription()->contains("too large"));
}

TEST(GlobalComponentLibraryStore, SkipReplaceAndKeepBothDecideIdsAndNames)
{
    const CanvasComponent logo = textComponent("p-1", "Logo", "logo");
    const CanvasComponent copy = textComponent("p-1", "Logo Copy", "other");
    struct Case
    {
        const char* name;
        QList<CanvasComponent> saved;
        CanvasComponent incoming;
        Policy policy;
        // Holds the ids of newly added components, then the counts for skipped, replaced and kept
        // under a new name.
        CanvasComponentImportResult result;
        QStringList names;
        QStringList ids;
    };
    // A match is found by name, ignoring case and outer spaces, or by content under another name,
    // even if block ids differ. Skipping changes nothing. Replacing keeps the stored name and id
    // and reports no imported id. Keeping both trims the incoming name and adds " Copy", then a
    // number if that is taken: with "Logo" and "Logo Copy" stored, the next is "Logo Copy 2".
    const Case cases[] = {
        {"new into empty",
         {},
         logo,
         Policy::skip,
         {{"global-component-1"}, 0, 0, 0},
         {"Logo"},
         {"global-component-1"}},
        {"name match skipped",
         {logo},
         textComponent("x", "  LOGO ", "different"),
         Policy::skip,
         {{}, 1, 0, 0},
         {"Logo"},
         {"global-component-1"}},
        {"name match kept",
         {logo},
         textComponent("x", " logo ", "different"),
         Policy::keepBoth,
         {{"global-component-2"}, 0, 0, 1},
         {"Logo", "logo Copy"},
         {"global-component-1", "global-component-2"}},
        {"copy name taken",
         {logo, copy},
         textComponent("x", "Logo", "third"),
         Policy::keepBoth,
         {{"global-component-3"}, 0, 0, 1},
         {"Logo", "Logo Copy", "Logo Copy 2"},
         {"global-component-1", "global-component-2", "global-component-3"}},
        {"content match under any name replaced",
         {logo},
         component("x", "Other", {CanvasComponentObject(textBlock("renamed-id", "logo"))}),
         Policy::replace,
         {{}, 0, 1, 0},
         {"Logo"},
         {"global-component-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        GlobalComponentLibraryStore store(f.path, f.clock);
        // Keeping both ensures that each prepared component is added, whereas skipping could drop
        // one that matches an earlier one.
        for (const CanvasComponent& saved : c.saved)
            ASSERT_TRUE(store.saveComponent(saved, Policy::keepBoth).hasValue());
        const QDateTime before = store.document().updatedAt;
        // The time moves on after the preparation, so the update time shows whether the tested
        // save changed the library.
        f.minute = 30;
        const auto result = store.saveComponent(c.incoming, c.policy);
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        EXPECT_EQ(result.value(), c.result);
        EXPECT_EQ(namesOf(store), c.names);
        QStringList ids;
        for (const CanvasComponent& saved : store.document().components)
            ids.append(saved.id);
        EXPECT_EQ(ids, c.ids);
        // A skipped component must leave the update time as it was; adding or replacing sets it to
        // 10:30.
        EXPECT_EQ(store.document().updatedAt, c.result.skippedDuplicateCount ? before : at(30));
        if (c.result.replacedDuplicateCount) {
            EXPECT_EQ(store.document().components.at(0).objects, c.incoming.objects);
        }
    }

    // Blank names never pass the package check; the naming rules still fall back.
    EXPECT_EQ(GlobalComponentLibraryStore::uniqueComponentName(" ", {}), "Component");
    // The fallback name follows the same rule for taken names as a real one, so it becomes
    // "Component Copy".
    EXPECT_EQ(
        GlobalComponentLibraryStore::uniqueComponentName(" ", {textComponent("x", "Component")}),
        "Component Copy");
}

TEST(GlobalComponentLibraryStore, IdsCountOnFromTheLibrarySizeAndConflictsListEveryMatch)
{
    Fixture f;
    GlobalComponentLibraryDocument document;
    document.createdAt = document.updatedAt = at(0);
    // Two components share content and the ids start at 4, which sets up both the several matches
    // and the taken ids checked below.
    document.components = {textComponent("global-component-4", "beta", "shared"),
                           textComponent("global-component-5", "Alpha", "a"),
                           textComponent("global-component-6", "Gamma", "shared")};
    writeAll(f.path, GlobalComponentLibraryStore::encode(document).value());
    GlobalComponentLibraryStore store(f.path, f.clock);
    ASSERT_FALSE(store.loadErrorDescription());

    const CanvasComponent incoming = textComponent("x", "ALPHA", "shared");
    // "Alpha" matches by name, the other two by content. The names are listed alphabetically
    // without regard to case; library order would put "beta" first.
    EXPECT_EQ(store.conflict(incoming).value().matchingNames,
              (QStringList{"Alpha", "beta", "Gamma"}));
    // Only the first match in library order is replaced.
    ASSERT_TRUE(store.saveComponent(incoming, Policy::replace).hasValue());
    EXPECT_EQ(store.document().components.at(0).objects, incoming.objects);
    // "beta" matched only by content and still keeps its name. The name match on "Alpha" gives
    // that component no priority.
    EXPECT_EQ(store.document().components.at(0).name, "beta");

    const auto added = store.saveComponent(textComponent("y", "New", "new"), Policy::skip);
    // Three components are stored, so counting on from the size starts at 4; since 4, 5 and 6 are
    // taken, the new id is 7.
    EXPECT_EQ(added.value().importedIds, QList<QString>{"global-component-7"});
}

TEST(GlobalComponentLibraryStore, RefusesMediaComponents)
{
    Fixture f;
    GlobalComponentLibraryStore store(f.path, f.clock);
    // Keeping both would add the component even if it matched another, so the refusal comes from
    // the media object in it and not from the policy.
    const auto result = store.saveComponent(
        component("m", "Photo", {CanvasComponentObject(media("media-1"))}), Policy::keepBoth);
    ASSERT_FALSE(result.hasValue());
    EXPECT_TRUE(result.error().failureReason());
    // A refused component must not create the library file either.
    EXPECT_FALSE(QFileInfo::exists(f.path));
}

TEST(GlobalComponentLibraryStore, TwoInstancesNeverLoseEachOthersComponents)
{
    Fixture f;
    GlobalComponentLibraryStore first(f.path, f.clock);
    // Both stores are built before any file exists, so each starts from an empty document and can
    // learn of the other's changes only by reading the file again.
    GlobalComponentLibraryStore second(f.path, f.clock);
    ASSERT_TRUE(first.saveComponent(textComponent("a", "One", "1"), Policy::skip).hasValue());
    // Without reading the file first, this save would write a library holding just "Two" and lose
    // "One".
    ASSERT_TRUE(second.saveComponent(textComponent("b", "Two", "2"), Policy::skip).hasValue());
    EXPECT_EQ(namesOf(second), (QStringList{"One", "Two"}));
    // The first store has not seen "Two" yet. The removal succeeds because the file is read again
    // before the id is looked up.
    ASSERT_TRUE(first.removeComponent("global-component-2").hasValue());
    EXPECT_EQ(namesOf(first), QStringList{"One"});

    // The other instance broke the file: the change is refused and the file stays as it is.
    writeAll(f.path, "garbage");
    // The second store still has good components in memory, yet it must not write them over an
    // unreadable file. This differs from a removed file, where saving goes ahead.
    const auto refused = second.saveComponent(textComponent("c", "Three", "3"), Policy::skip);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_TRUE(refused.error().description().startsWith(
        "The global component library could not be loaded: "));
    EXPECT_EQ(readAll(f.path), "garbage");
}
