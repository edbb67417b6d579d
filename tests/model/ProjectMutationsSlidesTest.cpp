/*
 * Checks how slides are numbered, moved, deleted, appended, duplicated, titled and selected, using
 * projects whose slides are named "slide-1" upwards. Edits change the envelope in place, and the
 * tests compare the order of the ids and the stored selection afterwards. An edit that has nothing
 * to do must leave the envelope equal to a copy taken before. New ids depend on how many are
 * already taken, so the expected names in a longer test follow from the calls made before them.
 */
#include "model/ProjectMutationsSlides.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"

using namespace ProjectMutations;

namespace {

QStringList slideIds(const ProjectEnvelope& envelope)
{
    QStringList ids;
    for (const Slide& slide : envelope.state.project.slides)
        ids.append(slide.id);
    return ids;
}

QStringList names(std::initializer_list<const char*> ids)
{
    QStringList list;
    for (const char* id : ids)
        list.append(QString::fromUtf8(id));
    return list;
}

} // namespace

TEST(ProjectMutationsIdentifiers, CountFromTheTakenIdsPlusOne)
{
    struct Case
    {
        QSet<QString> taken;
        const char* expected;
    };
    // The first number tried is the count of taken ids plus one, then it goes up until a name is
    // free. With "slide-1" and "slide-3" taken it tries 3, finds it used and gives 4. Gaps below
    // are not filled, and ids of another form, such as "other", count as well.
    const Case cases[] = {
        {{}, "slide-1"},
        {{"slide-2"}, "slide-3"},
        {{"slide-1", "slide-3"}, "slide-4"},
        {{"slide-1", "slide-2", "slide-5"}, "slide-4"},
        {{"slide-4", "other", "x"}, "slide-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(nextSlideId(c.taken), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(nextRichTextBlockId({"rich-text-1"}), QStringLiteral("rich-text-2"));
    EXPECT_EQ(nextObjectGroupId({"group-1", "group-3"}), QStringLiteral("group-4"));
    EXPECT_EQ(nextCollageCellId({}), QStringLiteral("cell-1"));
    EXPECT_EQ(nextComponentId({"a"}), QStringLiteral("component-2"));
}

TEST(ProjectMutationsSlides, MoveSlidesAsOneBlock)
{
    struct Case
    {
        QSet<qint64> from;
        qint64 to;
        QList<int> order; // positions of the original slides
    };
    // The target is a gap in the list as it was before the move, so moved slides that stood ahead
    // of it are subtracted. For {0, 2} to 4, positions 1, 3 and 4 remain and the block goes in at
    // 4 - 2 = 2, giving 1, 3, 0, 2, 4. Positions that do not exist are skipped, and a target of 99
    // or -4 means the end or the start.
    const Case cases[] = {
        {{0, 2}, 4, {1, 3, 0, 2, 4}}, {{1}, 3, {0, 2, 1, 3, 4}},    {{1}, 2, {0, 1, 2, 3, 4}},
        {{1}, 1, {0, 1, 2, 3, 4}},    {{1, 2}, 2, {0, 1, 2, 3, 4}}, {{1, 2}, 3, {0, 1, 2, 3, 4}},
        {{7, 9}, 0, {0, 1, 2, 3, 4}}, {{1, 9}, 0, {1, 0, 2, 3, 4}}, {{0}, 99, {1, 2, 3, 4, 0}},
        {{3}, -4, {3, 0, 1, 2, 4}},   {{}, 0, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.order));
        ProjectEnvelope envelope = envelopeWithSlides(5);
        envelope.state.selectedSlideId = QStringLiteral("slide-2");
        const ProjectEnvelope before = envelope;
        moveSlides(c.from, c.to, envelope);
        QStringList expected;
        for (int position : c.order)
            expected.append(QStringLiteral("slide-%1").arg(position + 1));
        EXPECT_EQ(slideIds(envelope), expected);
        EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("slide-2"));
        // A move that leaves the order as it was must not alter anything else in the envelope
        // either.
        if (c.order == QList<int>{0, 1, 2, 3, 4}) {
            EXPECT_EQ(envelope, before);
        }
    }
}

TEST(ProjectMutationsSlides, DeleteRepairsTheSelection)
{
    struct Case
    {
        const char* deleted;
        std::optional<QString> selected;
        std::optional<QString> expectedSelection;
    };
    // A deleted selection passes to the slide now at the same position: removing "slide-2" from
    // position 1 brings "slide-3" there. An absent selection, or one that names no slide, is not
    // repaired.
    const Case cases[] = {
        {"slide-4", QStringLiteral("slide-4"), QStringLiteral("slide-3")}, // last: new last
        {"slide-2", QStringLiteral("slide-2"), QStringLiteral("slide-3")}, // moved into place
        {"slide-2", QStringLiteral("slide-1"), QStringLiteral("slide-1")}, // other: unchanged
        {"slide-2", std::nullopt, std::nullopt},
        {"slide-2", QStringLiteral("gone"), QStringLiteral("gone")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        ProjectEnvelope envelope = envelopeWithSlides(4);
        envelope.state.selectedSlideId = c.selected;
        deleteSlide(QString::fromUtf8(c.deleted), envelope);
        EXPECT_EQ(envelope.state.project.slides.size(), 3);
        EXPECT_FALSE(slideIds(envelope).contains(QString::fromUtf8(c.deleted)));
        EXPECT_EQ(envelope.state.selectedSlideId, c.expectedSelection);
    }

    ProjectEnvelope single = envelopeWithSlides(1);
    const ProjectEnvelope before = single;
    // The only slide of a project cannot be deleted, so this call has no effect, just like the one
    // with an unknown id.
    deleteSlide(QStringLiteral("slide-1"), single);
    deleteSlide(QStringLiteral("nothing"), single);
    EXPECT_EQ(single, before);
}

// The window's own choice stands in for a stored selection that lags behind it.
TEST(ProjectMutationsSlides, DeleteHandsOnTheWindowsChoiceOfSlide)
{
    struct Case
    {
        const char* deleted;
        std::optional<QString> shown;
        std::optional<QString> expectedSelection;
    };
    // The second argument is the slide the window shows, and it replaces the stored "slide-1" when
    // it names an existing slide. Deleting "slide-2" while "slide-4" is shown therefore stores
    // "slide-4", but with "gone" the stored choice remains.
    const Case cases[] = {
        {"slide-4", QStringLiteral("slide-4"), QStringLiteral("slide-5")}, // the next one
        {"slide-6", QStringLiteral("slide-6"), QStringLiteral("slide-5")}, // the new last one
        {"slide-2", QStringLiteral("slide-4"), QStringLiteral("slide-4")}, // another: it stays
        {"slide-2", QStringLiteral("gone"), QStringLiteral("slide-1")},    // stale: the stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        ProjectEnvelope envelope = envelopeWithSlides(6); // slide-1 stored as selected
        deleteSlide(QString::fromUtf8(c.deleted), c.shown, envelope);
        EXPECT_EQ(envelope.state.project.slides.size(), 5);
        EXPECT_FALSE(slideIds(envelope).contains(QString::fromUtf8(c.deleted)));
        EXPECT_EQ(envelope.state.selectedSlideId, c.expectedSelection);
    }

    // Nothing deleted: the stored selection stays too, so no edit is left to undo.
    ProjectEnvelope three = envelopeWithSlides(3);
    const ProjectEnvelope threeBefore = three;
    deleteSlide(QStringLiteral("nothing"), QStringLiteral("slide-3"), three);
    EXPECT_EQ(three, threeBefore);
    ProjectEnvelope single = envelopeWithSlides(1);
    // With no stored selection, writing the shown "slide-1" into the envelope would be visible as
    // a change, even though the delete itself is refused.
    single.state.selectedSlideId.reset();
    const ProjectEnvelope singleBefore = single;
    deleteSlide(QStringLiteral("slide-1"), QStringLiteral("slide-1"), single);
    EXPECT_EQ(single, singleBefore);
}

TEST(ProjectMutationsSlides, AppendAndDuplicate)
{
    ProjectEnvelope envelope = envelopeWithSlides(3);
    // These titles are set so that the appended slide's default title, "Slide 4", is already in
    // use.
    slideAt(envelope, 1).title = QStringLiteral("Slide 3");
    slideAt(envelope, 2).title = QStringLiteral("Slide 4");
    appendSlide(QStringLiteral("slide-1"), envelope);
    EXPECT_EQ(slideIds(envelope), names({"slide-1", "slide-4", "slide-2", "slide-3"}));
    const Slide& added = envelope.state.project.slides.at(1);
    EXPECT_EQ(added.title, QStringLiteral("Slide 4")); // titles are not made unique
    EXPECT_EQ(added, newSlide(QStringLiteral("slide-4"), QStringLiteral("Slide 4")));
    EXPECT_EQ(added.background, SlideBackground::solid(QStringLiteral("#FFFFFF")));
    EXPECT_TRUE(added.imageLook.isNeutral());
    EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("slide-4"));
    // With an id that names no slide, the new slide goes to the end instead of being refused.
    appendSlide(QStringLiteral("stale"), envelope);
    EXPECT_EQ(slideIds(envelope).last(), QStringLiteral("slide-5"));

    TextBlock block;
    block.id = QStringLiteral("text-1");
    slideAt(envelope, 0).textBlocks.append(block);
    slideAt(envelope, 0).title = QStringLiteral(" Intro ");
    const std::optional<QString> copy = duplicateSlide(QStringLiteral("slide-1"), envelope);
    ASSERT_EQ(copy, QStringLiteral("slide-6"));
    const Slide& duplicated = envelope.state.project.slides.at(1);
    EXPECT_EQ(duplicated.id, *copy);
    EXPECT_EQ(duplicated.title, QStringLiteral(" Intro  Copy"));
    // The copied text blocks keep their ids, so "text-1" now exists in both slides and identifies
    // a block only together with its slide.
    EXPECT_EQ(duplicated.textBlocks, envelope.state.project.slides.at(0).textBlocks);
    EXPECT_EQ(envelope.state.selectedSlideId, copy);

    const ProjectEnvelope before = envelope;
    EXPECT_EQ(duplicateSlide(QStringLiteral("nothing"), envelope), std::nullopt);
    EXPECT_EQ(envelope, before);
}

// A cover shows its slide's title: duplicating a copy must not read "... Copy Copy".
TEST(ProjectMutationsSlides, CopiesOfCopiesCountOnFromTheOriginal)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    slideAt(envelope, 0).title = QStringLiteral("Launch Day");
    const std::optional<QString> first = duplicateSlide(QStringLiteral("slide-1"), envelope);
    ASSERT_TRUE(first);
    const std::optional<QString> second = duplicateSlide(*first, envelope);
    ASSERT_TRUE(second);
    // "Copy" and "Copy 2" are taken by now, so this one becomes "Copy 3". It is placed right
    // behind its source, which is why it comes second in the list below, before the older copies.
    duplicateSlide(QStringLiteral("slide-1"), envelope);
    duplicateSlide(*second, envelope);
    QStringList titles;
    for (const Slide& slide : envelope.state.project.slides)
        titles << slide.title;
    EXPECT_EQ(titles, QStringList({"Launch Day", "Launch Day Copy 3", "Launch Day Copy",
                                   "Launch Day Copy 2", "Launch Day Copy 4"}));
}

TEST(ProjectMutationsSlides, TitlesAndSelection)
{
    struct Case
    {
        const char* title;
        QSet<QString> taken;
        const char* expected;
    };
    // An ending of " Copy", with or without a number, is removed first, then the lowest free
    // suffix is used: with "Intro Copy" and "Intro Copy 3" taken, the result is "Intro Copy 2".
    // The ending must follow other text, so "Copy" alone becomes "Copy Copy". A blank title counts
    // as "Untitled Slide".
    const Case cases[] = {
        {"Intro", {"Intro"}, "Intro Copy"},
        {"Intro Copy", {"Intro", "Intro Copy"}, "Intro Copy 2"},
        {"Intro Copy 2", {"Intro", "Intro Copy", "Intro Copy 2"}, "Intro Copy 3"},
        {"Intro", {"Intro", "Intro Copy", "Intro Copy 3"}, "Intro Copy 2"},
        // Blanks around the title stay before the suffix; names are compared trimmed.
        {" Intro ", {"Intro", "Intro  Copy"}, " Intro  Copy 2"},
        {"   ", {""}, "Untitled Slide Copy"},
        {"", {"", "Untitled Slide Copy"}, "Untitled Slide Copy 2"},
        {"Copy", {"Copy"}, "Copy Copy"},
        {"Copywriting", {"Copywriting"}, "Copywriting Copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(duplicatedTitle(QString::fromUtf8(c.title), c.taken), c.expected);
    }

    Asset asset;
    asset.id = QStringLiteral("asset-7");
    EXPECT_EQ(slideTitle(asset), QStringLiteral("asset-7"));
    // The title comes from the filename, else the provider's photo id, else the asset id. The part
    // after the last dot is dropped, so "beach.final.jpg" gives "beach.final".
    asset.providerMetadata = StockPhotoMetadata{};
    asset.providerMetadata->providerPhotoId = QStringLiteral("abc.def");
    EXPECT_EQ(slideTitle(asset), QStringLiteral("abc"));
    asset.filename = QStringLiteral("beach.final.jpg");
    EXPECT_EQ(slideTitle(asset), QStringLiteral("beach.final"));
    // A filename with nothing left before the dot leads to the default title and not back to the
    // photo id.
    asset.filename = QStringLiteral(" .jpg");
    EXPECT_EQ(slideTitle(asset), QStringLiteral("Untitled Slide"));

    ProjectEnvelope envelope = envelopeWithSlides(2);
    // An unknown id leaves the selection alone, while nullopt further down clears it.
    selectSlide(QStringLiteral("missing"), envelope);
    EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("slide-1"));
    selectSlide(QStringLiteral("slide-2"), envelope);
    EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("slide-2"));
    selectSlide(std::nullopt, envelope);
    EXPECT_EQ(envelope.state.selectedSlideId, std::nullopt);
}
