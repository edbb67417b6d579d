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
    return std::nullopt;
}

} // namespace UndoSlideReveal
