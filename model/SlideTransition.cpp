/*
 * Keeps what the program knows about each slide transition in one table and answers lookups from
 * it. The enum value finds the stored identifier, the label and the default duration through
 * entry(), while the identifier finds the enum value through a separate search that can fail. The
 * two list functions walk the same table, one restoring enum order and the other keeping table
 * order for menus. A new transition therefore needs both an enumerator and a row here.
 */
#include "model/SlideTransition.h"

#include <algorithm>
#include <iterator>

namespace {

// Rows point at string literals, so the table owns no text and the accessors build a QString on
// each call.
struct TransitionEntry
{
    // The search key of entry(). It must be unique, because the search stops at the first match.
    SlideTransition transition;
    const char* raw; // stored
    // Not unique: push and pushLeft both read "Push Left", so a label can't be turned back into a
    // transition.
    const char* displayName;
    double defaultDuration; // seconds
};

// One row per transition, in the order menus and inspectors offer them. The plain push stays
// beside the directed pushes: it still decodes from older files but is not offered.
const TransitionEntry kTransitions[] = {
    {SlideTransition::none, "none", "Cut", 0.0},
    {SlideTransition::fade, "fade", "Fade", 0.8},
    {SlideTransition::fadeWhite, "fadewhite", "Fade White", 0.8},
    {SlideTransition::fadeFast, "fadefast", "Fade Fast", 0.6},
    {SlideTransition::fadeSlow, "fadeslow", "Fade Slow", 1.0},
    {SlideTransition::fadeBlack, "fadeblack", "Fade Black", 0.8},
    {SlideTransition::blurFadeStandard, "blurfadestandard", "Blur Fade Standard", 1.0},
    {SlideTransition::blurFade, "blurfade", "Blur Fade", 1.0},
    {SlideTransition::dissolve, "dissolve", "Dissolve", 0.8},
    {SlideTransition::pixelize, "pixelize", "Pixelize", 0.7},
    {SlideTransition::fadeGrays, "fadegrays", "Fade Grays", 0.8},
    {SlideTransition::zoomIn, "zoomin", "Zoom In", 0.7},
    {SlideTransition::squeezeHorizontal, "squeezeh", "Squeeze Horizontal", 0.7},
    {SlideTransition::squeezeVertical, "squeezev", "Squeeze Vertical", 0.7},
    {SlideTransition::wipeLeft, "wipeleft", "Wipe Left", 0.55},
    {SlideTransition::wipeRight, "wiperight", "Wipe Right", 0.55},
    {SlideTransition::wipeUp, "wipeup", "Wipe Up", 0.55},
    {SlideTransition::wipeDown, "wipedown", "Wipe Down", 0.55},
    {SlideTransition::slideLeft, "slideleft", "Slide Left", 0.65},
    {SlideTransition::slideRight, "slideright", "Slide Right", 0.65},
    {SlideTransition::slideUp, "slideup", "Slide Up", 0.65},
    {SlideTransition::slideDown, "slidedown", "Slide Down", 0.65},
    {SlideTransition::pushLeft, "pushleft", "Push Left", 0.65},
    {SlideTransition::pushRight, "pushright", "Push Right", 0.65},
    {SlideTransition::push, "push", "Push Left", 0.65},
    {SlideTransition::smoothLeft, "smoothleft", "Smooth Left", 0.9},
    {SlideTransition::smoothRight, "smoothright", "Smooth Right", 0.9},
    {SlideTransition::smoothUp, "smoothup", "Smooth Up", 0.55},
    {SlideTransition::smoothDown, "smoothdown", "Smooth Down", 0.55},
    {SlideTransition::coverLeft, "coverleft", "Cover Left", 0.55},
    {SlideTransition::coverRight, "coverright", "Cover Right", 0.55},
    {SlideTransition::coverUp, "coverup", "Cover Up", 0.55},
    {SlideTransition::coverDown, "coverdown", "Cover Down", 0.55},
    {SlideTransition::revealLeft, "revealleft", "Reveal Left", 0.55},
    {SlideTransition::revealRight, "revealright", "Reveal Right", 0.55},
    {SlideTransition::revealUp, "revealup", "Reveal Up", 0.55},
    {SlideTransition::revealDown, "revealdown", "Reveal Down", 0.55},
    {SlideTransition::circleOpen, "circleopen", "Circle Open", 0.75},
    {SlideTransition::circleClose, "circleclose", "Circle Close", 0.75},
    {SlideTransition::circleCrop, "circlecrop", "Circle Crop", 0.75},
    {SlideTransition::rectCrop, "rectcrop", "Rect Crop", 0.75},
    {SlideTransition::verticalOpen, "vertopen", "Vertical Open", 0.75},
    {SlideTransition::verticalClose, "vertclose", "Vertical Close", 0.75},
    {SlideTransition::horizontalOpen, "horzopen", "Horizontal Open", 0.75},
    {SlideTransition::horizontalClose, "horzclose", "Horizontal Close", 0.75},
    {SlideTransition::wipeTopLeft, "wipetl", "Wipe Top Left", 0.7},
    {SlideTransition::wipeTopRight, "wipetr", "Wipe Top Right", 0.7},
    {SlideTransition::wipeBottomLeft, "wipebl", "Wipe Bottom Left", 0.7},
    {SlideTransition::wipeBottomRight, "wipebr", "Wipe Bottom Right", 0.7},
    {SlideTransition::diagonalTopLeft, "diagtl", "Diagonal Top Left", 0.7},
    {SlideTransition::diagonalTopRight, "diagtr", "Diagonal Top Right", 0.7},
    {SlideTransition::diagonalBottomLeft, "diagbl", "Diagonal Bottom Left", 0.7},
    {SlideTransition::diagonalBottomRight, "diagbr", "Diagonal Bottom Right", 0.7},
};

// Linear search by enum value. It always returns a valid row, so the accessors below need no
// failure path of their own.
const TransitionEntry& entry(SlideTransition transition)
{
    const TransitionEntry* found =
        std::ranges::find(kTransitions, transition, &TransitionEntry::transition);
    // A value without a row is treated as the first row, which must therefore stay the plain cut.
    // An enumerator added without a row would be stored as "none", shown as "Cut" and last 0
    // seconds, with no error.
    return found != std::end(kTransitions) ? *found : kTransitions[0];
}

} // namespace

QString rawValue(SlideTransition transition)
{
    return QLatin1String(entry(transition).raw);
}

// Reverse of rawValue(). Unlike entry() it reports an unknown identifier instead of turning it
// into a cut, which leaves the choice to the caller.
std::optional<SlideTransition> slideTransitionFromRawValue(QStringView raw)
{
    // The comparison is exact and case-sensitive: "fadewhite" gives fadeWhite, while "fadeWhite"
    // gives nothing.
    const TransitionEntry* found = std::ranges::find_if(
        kTransitions, [raw](const TransitionEntry& row) { return raw == QLatin1String(row.raw); });
    if (found == std::end(kTransitions))
        return std::nullopt;
    return found->transition;
}

QString displayName(SlideTransition transition)
{
    return QString::fromUtf8(entry(transition).displayName);
}

// Depends on the transition alone: 0.55 for wipeLeft, 0.7 for wipeTopLeft and 0 for none.
double defaultDuration(SlideTransition transition)
{
    return entry(transition).defaultDuration;
}

QList<SlideTransition> allSlideTransitions()
{
    // In declaration order, which is not the order menus use.
    QList<SlideTransition> all;
    for (const TransitionEntry& candidate : kTransitions)
        all.append(candidate.transition);
    // Scoped enum values compare by their underlying numbers, which follow the declaration. Here
    // fadeBlack moves from ahead of blurFadeStandard to behind blurFade.
    std::sort(all.begin(), all.end());
    return all;
}

// Keeps the table's order, so moving a row moves the menu entry.
QList<SlideTransition> slideTransitionVideoOptions()
{
    QList<SlideTransition> options;
    for (const TransitionEntry& candidate : kTransitions) {
        // Leaving push out also keeps "Push Left" from appearing twice, as pushLeft carries the
        // same label.
        if (candidate.transition != SlideTransition::push)
            options.append(candidate.transition);
    }
    return options;
}
