/*
 * Finds the slide to show by matching the two project states on slide id. A changed shown slide
 * ends the search, then the first changed slide wins, and only then is a removed shown slide
 * replaced by a surviving neighbour.
 */
#include "model/UndoSlideReveal.h"

namespace {

const Slide* findSlide(const Project& project, const QString& id)
{
    for (qsizetype i = 0; i < project.slides.size(); ++i) {
        if (project.slides.at(i).id == id)
            return &project.slides.at(i);
    }
    return nullptr;
}

bool changed(const Project& before, const Slide& slide)
{
    const Slide* old = findSlide(before, slide.id);
    // Position plays no part: a slide that only moved counts as unchanged.
    return !old || !(*old == slide);
}

} // namespace

namespace UndoSlideReveal {

std::optional<QString> slideToReveal(const Project& before, const Project& after,
                                     const std::optional<QString>& shownSlideId)
{
    if (shownSlideId) {
        if (const Slide* shown = findSlide(after, *shownSlideId); shown && changed(before, *shown))
            return std::nullopt;
    }
    for (qsizetype i = 0; i < after.slides.size(); ++i) {
        if (changed(before, after.slides.at(i)))
            return after.slides.at(i).id;
    }
    // No slide left in `after` is new or changed, so only the loss of the shown slide still
    // matters.
    if (!shownSlideId || findSlide(after, *shownSlideId))
        return std::nullopt;
    // With A, B, C before and B shown, A, C after gives A; if A is gone too, the forward search
    // gives C.
    qsizetype removed = -1;
    for (qsizetype i = 0; i < before.slides.size() && removed < 0; ++i) {
        if (before.slides.at(i).id == *shownSlideId)
            removed = i;
    }
    if (removed < 0)
        return std::nullopt;
    // The nearest one still there, looking back first.
    for (qsizetype i = removed - 1; i >= 0; --i) {
        if (findSlide(after, before.slides.at(i).id))
            return before.slides.at(i).id;
    }
    for (qsizetype i = removed + 1; i < before.slides.size(); ++i) {
        if (findSlide(after, before.slides.at(i).id))
            return before.slides.at(i).id;
    }
    return std::nullopt;
}

} // namespace UndoSlideReveal
