/*
 * Checks the choices behind a text inspector: which plain or rich block is shown for a pair of
 * selected ids, which block is selected after a deletion, what titles a picker lists and which
 * arrange actions are on. Each test builds a Slide in memory with the small builders below and
 * passes it to the functions of the TextBlockSelection namespace, so no window is needed.
 */
#include "BrelvoMac/Inspector/TextBlockSelection.h"

#include <gtest/gtest.h>

#include "model/ProjectMutationsSlides.h"

using namespace TextBlockSelection;

namespace {

TextBlock plain(const QString& id, const QString& text = {})
{
    TextBlock block;
    block.id = id;
    block.text = text;
    return block;
}

RichTextBlock rich(const QString& id)
{
    RichTextBlock block;
    block.id = id;
    return block;
}

Slide slideWith(QList<TextBlock> plains, QList<RichTextBlock> riches)
{
    Slide slide = ProjectMutations::newSlide(QStringLiteral("s"), QStringLiteral("S"));
    // The list position replaces any zIndex the caller set. The arrange checks rely on it: t1 gets
    // 0 and is lowest, t4 gets 3 and is highest.
    for (qsizetype i = 0; i < plains.size(); ++i)
        plains[i].zIndex = i;
    slide.textBlocks = plains;
    slide.richTextBlocks = riches;
    return slide;
}

} // namespace

TEST(TextBlockSelection, ShownBlockFollowsTheIdsAndFallsBackToTheFirstPlainBlock)
{
    const Slide both = slideWith({plain("t1"), plain("t2")}, {rich("r1"), rich("r2")});
    const Slide richOnly = slideWith({}, {rich("r1"), rich("r2")});
    const std::optional<QString> none;
    struct Case
    {
        const char* name;
        const Slide* slide;
        std::optional<QString> plainId, richId;
        std::optional<QString> shownPlain, shownRich;
    };
    // A rich id suppresses the fallback to the first plain block even when it names nothing. In
    // the same way a stale plain id keeps the first rich block from showing, which otherwise
    // happens only on a slide without plain blocks.
    const QList<Case> cases = {
        {"nothing selected", &both, none, none, "t1", none},
        {"plain id", &both, "t2", none, "t2", none},
        {"rich id", &both, none, "r2", none, "r2"},
        {"stale rich id hides plain", &both, none, "gone", none, none},
        {"stale plain id over rich only", &richOnly, "gone", none, none, none},
        {"rich only, nothing selected", &richOnly, none, none, none, "r1"},
        {"both ids, plain names a block", &both, "t2", "r1", "t2", "r1"},
    };
    for (const Case& c : cases) {
        const std::optional<TextBlock> shownPlain = shownTextBlock(*c.slide, c.plainId, c.richId);
        const std::optional<RichTextBlock> shownRich =
            shownRichTextBlock(*c.slide, c.plainId, c.richId);
        EXPECT_EQ(shownPlain ? std::optional(shownPlain->id) : none, c.shownPlain) << c.name;
        EXPECT_EQ(shownRich ? std::optional(shownRich->id) : none, c.shownRich) << c.name;
    }
}

TEST(TextBlockSelection, DeleteSelectsTheFirstOtherBlock)
{
    const QList<TextBlock> blocks = {plain("A"), plain("B"), plain("C")};
    EXPECT_EQ(neighbourAfterDelete(blocks, QStringLiteral("B")), QStringLiteral("A"));
    EXPECT_EQ(neighbourAfterDelete(blocks, QStringLiteral("A")), QStringLiteral("B"));
    EXPECT_EQ(neighbourAfterDelete(QList<TextBlock>{plain("A")}, QStringLiteral("A")),
              std::nullopt);
}

TEST(TextBlockSelection, PickerTitlesAndArrangeFlags)
{
    TextBlock named = plain("t1", QStringLiteral("ignored"));
    named.objectName = QStringLiteral("Headline");
    const Slide slide =
        slideWith({named, plain("t2", QStringLiteral("  ")), plain("t3", "two\nwords"),
                   plain("t4", QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"))},
                  {});
    // The object name wins over the text. A blank text gives way to the 1-based position, a line
    // break becomes a space, and the 36 characters of t4 are cut to 28: the alphabet plus 01.
    EXPECT_EQ(textBlockTitles(slide),
              (QStringList{"Headline", "Text 2", "two words", "abcdefghijklmnopqrstuvwxyz01"}));
    RichTextBlock story = rich("r2");
    story.text = QStringLiteral("Story");
    EXPECT_EQ(richTextBlockTitles(slideWith({}, {rich("r1"), story})),
              (QStringList{"Rich Text 1", "Story"}));

    const auto reference = [](const char* id) {
        return CanvasObjectReference{CanvasObjectReferenceKind::textBlock, QString::fromLatin1(id)};
    };
    // The lowest block has the first pair of flags off, the highest block the last pair.
    EXPECT_EQ(arrangeAvailability(reference("t1"), slide),
              (ArrangeAvailability{false, false, true, true}));
    EXPECT_EQ(arrangeAvailability(reference("t4"), slide),
              (ArrangeAvailability{true, true, false, false}));
    // A lone block has nothing to pass in either direction, which equals the default value.
    EXPECT_EQ(arrangeAvailability(reference("t1"), slideWith({plain("t1")}, {})),
              ArrangeAvailability{});
    // Not on the slide: every button acts (and changes nothing).
    EXPECT_EQ(arrangeAvailability(reference("nope"), slide),
              (ArrangeAvailability{true, true, true, true}));
}
