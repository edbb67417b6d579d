/*
 * Checks which slide to bring into view after the project changes, as on an undo. Each row applies
 * one change to a copy of a three-slide project, then passes the project before, the project after
 * and the id of the shown slide to slideToReveal. The answer is the id of a slide to go to, or
 * nullopt to stay put. A change to the shown slide wins over changes elsewhere, and a removed
 * slide hands over to a neighbour.
 */
#include "model/UndoSlideReveal.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"

TEST(UndoSlideReveal, RevealsTheChangedSlideUnlessTheShownOneChanged)
{
    struct RevealCase
    {
        const char* name;
        void (*change)(ProjectEnvelope&);
        // nullopt means that no slide is shown. An id found in neither project, such as slide-7,
        // leads to the same answer: the changed slide.
        std::optional<QString> shown;
        std::optional<QString> expected;
    };
    const RevealCase cases[] = {
        {"edit on another slide", [](ProjectEnvelope& e) { slideAt(e, 2).title = "Edited"; },
         QStringLiteral("slide-1"), QStringLiteral("slide-3")},
        {"edit on the shown slide", [](ProjectEnvelope& e) { slideAt(e, 0).title = "Edited"; },
         QStringLiteral("slide-1"), std::nullopt},
        {"shown slide and another",
         [](ProjectEnvelope& e) {
             slideAt(e, 0).title = "Edited";
             slideAt(e, 2).title = "Edited";
         },
         QStringLiteral("slide-1"), std::nullopt},
        {"slide came back",
         [](ProjectEnvelope& e) {
             e.state.project.slides.append(ProjectMutations::newSlide("slide-9", "Back"));
         },
         QStringLiteral("slide-1"), QStringLiteral("slide-9")},
        {"project setting", [](ProjectEnvelope& e) { e.state.project.title = "Renamed"; },
         QStringLiteral("slide-1"), std::nullopt},
        {"nothing shown", [](ProjectEnvelope& e) { slideAt(e, 1).title = "Edited"; }, std::nullopt,
         QStringLiteral("slide-2")},
        {"shown slide is gone", [](ProjectEnvelope& e) { slideAt(e, 1).title = "Edited"; },
         QStringLiteral("slide-7"), QStringLiteral("slide-2")},
        // Undoing Duplicate Slide or Add Slide takes the shown slide away.
        {"shown slide taken away", [](ProjectEnvelope& e) { e.state.project.slides.removeAt(1); },
         QStringLiteral("slide-2"), QStringLiteral("slide-1")},
        {"shown first slide taken away",
         [](ProjectEnvelope& e) { e.state.project.slides.removeAt(0); }, QStringLiteral("slide-1"),
         QStringLiteral("slide-2")},
        {"shown slide taken away and another edited",
         [](ProjectEnvelope& e) {
             e.state.project.slides.removeAt(1);
             // The removal above shifts the list, so index 1 is now slide-3. With the two steps
             // swapped, the edit would land on slide-2 and vanish with it.
             slideAt(e, 1).title = "Edited";
         },
         QStringLiteral("slide-2"), QStringLiteral("slide-3")},
    };
    for (const RevealCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProjectEnvelope before = envelopeWithSlides(3);
        ProjectEnvelope after = before;
        c.change(after);
        EXPECT_EQ(
            UndoSlideReveal::slideToReveal(before.state.project, after.state.project, c.shown),
            c.expected);
    }
}
