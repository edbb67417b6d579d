#include "model/SlideList.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectMutationsText.h"
#include "model/UndoManager.h"

namespace {

Slide slide(const char* id)
{
    return ProjectMutations::newSlide(QString::fromUtf8(id), QStringLiteral("Title"));
}

} // namespace

TEST(SlideList, CopiesShareEachSlideUntilItIsWritten)
{
    const SlideList original{slide("a"), slide("b"), slide("c")};
    SlideList copy = original;
    copy[1].title = QStringLiteral("Changed");
    EXPECT_TRUE(copy.sharesSlide(0, original, 0));
    EXPECT_FALSE(copy.sharesSlide(1, original, 1));
    EXPECT_TRUE(copy.sharesSlide(2, original, 2));
    EXPECT_EQ(original.at(1).title, QStringLiteral("Title"));
    EXPECT_NE(copy, original);
    copy[1].title = QStringLiteral("Title");
    EXPECT_EQ(copy, original); // equal by value once the texts agree again

    // Taking a shared slide out leaves the other list whole.
    SlideList taker = original;
    const Slide taken = taker.takeAt(0);
    EXPECT_EQ(taken.id, QStringLiteral("a"));
    EXPECT_EQ(original.size(), 3);
    EXPECT_EQ(original.at(0).id, QStringLiteral("a"));

    const QList<Slide> plain = original;
    EXPECT_EQ(SlideList(plain), original);
    EXPECT_EQ(original.mid(1).at(0).id, QStringLiteral("b"));
    EXPECT_TRUE(original.mid(1).sharesSlide(0, original, 1));
}

// What an undo step keeps of a large project is the edited slide, not the other slides or the
// media.
TEST(SlideList, AnUndoSnapshotSharesTheUneditedSlidesAndTheMedia)
{
    ProjectEnvelope document = envelopeWithSlides(3);
    Asset asset;
    asset.id = QStringLiteral("photo");
    asset.source = AssetSource::embeddedDataURL(QStringLiteral("data:image/png;base64,AAAA"));
    document.state.project.assets.append(asset);
    ProjectMutations::appendTextBlock(QStringLiteral("slide-2"), document);

    ProjectEnvelope snapshot;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    coordinator.bind([&document] { return document; },
                     [&document](ProjectEnvelope e) { document = std::move(e); });
    coordinator.apply(QStringLiteral("Edit Text Block"), &undo, [&snapshot](ProjectEnvelope& e) {
        snapshot = e; // the copy the step keeps has the same storage as this one
        TextBlock block = e.state.project.slides.at(1).textBlocks.at(0);
        block.text = QStringLiteral("Edited");
        ProjectMutations::setTextBlock(block, block.id, QStringLiteral("slide-2"), e);
    });
    const SlideList& now = document.state.project.slides;
    const SlideList& before = snapshot.state.project.slides;
    EXPECT_TRUE(now.sharesSlide(0, before, 0));
    EXPECT_FALSE(now.sharesSlide(1, before, 1));
    EXPECT_TRUE(now.sharesSlide(2, before, 2));
    EXPECT_EQ(document.state.project.assets.at(0).source.value.constData(),
              snapshot.state.project.assets.at(0).source.value.constData());
}
