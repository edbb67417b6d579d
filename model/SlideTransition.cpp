#include "model/SlideTransition.h"

namespace {

const EnumRawEntry<SlideTransition> kRawValues[] = {
    {SlideTransition::none, "none"},
    {SlideTransition::fade, "fade"},
    {SlideTransition::fadeWhite, "fadewhite"},
    {SlideTransition::fadeFast, "fadefast"},
    {SlideTransition::fadeSlow, "fadeslow"},
    {SlideTransition::blurFadeStandard, "blurfadestandard"},
    {SlideTransition::blurFade, "blurfade"},
    {SlideTransition::fadeBlack, "fadeblack"},
    {SlideTransition::wipeLeft, "wipeleft"},
    {SlideTransition::wipeRight, "wiperight"},
    {SlideTransition::wipeUp, "wipeup"},
    {SlideTransition::wipeDown, "wipedown"},
    {SlideTransition::dissolve, "dissolve"},
    {SlideTransition::push, "push"},
    {SlideTransition::pushLeft, "pushleft"},
    {SlideTransition::pushRight, "pushright"},
    {SlideTransition::slideLeft, "slideleft"},
    {SlideTransition::slideRight, "slideright"},
    {SlideTransition::slideUp, "slideup"},
    {SlideTransition::slideDown, "slidedown"},
    {SlideTransition::coverLeft, "coverleft"},
    {SlideTransition::coverRight, "coverright"},
    {SlideTransition::coverUp, "coverup"},
    {SlideTransition::coverDown, "coverdown"},
    {SlideTransition::revealLeft, "revealleft"},
    {SlideTransition::revealRight, "revealright"},
    {SlideTransition::revealUp, "revealup"},
    {SlideTransition::revealDown, "revealdown"},
    {SlideTransition::circleOpen, "circleopen"},
    {SlideTransition::circleClose, "circleclose"},
    {SlideTransition::circleCrop, "circlecrop"},
    {SlideTransition::rectCrop, "rectcrop"},
    {SlideTransition::verticalOpen, "vertopen"},
    {SlideTransition::verticalClose, "vertclose"},
    {SlideTransition::horizontalOpen, "horzopen"},
    {SlideTransition::horizontalClose, "horzclose"},
    {SlideTransition::pixelize, "pixelize"},
    {SlideTransition::fadeGrays, "fadegrays"},
    {SlideTransition::zoomIn, "zoomin"},
    {SlideTransition::squeezeHorizontal, "squeezeh"},
    {SlideTransition::squeezeVertical, "squeezev"},
    {SlideTransition::smoothLeft, "smoothleft"},
    {SlideTransition::smoothRight, "smoothright"},
    {SlideTransition::smoothUp, "smoothup"},
    {SlideTransition::smoothDown, "smoothdown"},
    {SlideTransition::wipeTopLeft, "wipetl"},
    {SlideTransition::wipeTopRight, "wipetr"},
    {SlideTransition::wipeBottomLeft, "wipebl"},
    {SlideTransition::wipeBottomRight, "wipebr"},
    {SlideTransition::diagonalTopLeft, "diagtl"},
    {SlideTransition::diagonalTopRight, "diagtr"},
    {SlideTransition::diagonalBottomLeft, "diagbl"},
    {SlideTransition::diagonalBottomRight, "diagbr"},
};

struct TransitionDetails
{
    SlideTransition transition;
    const char* displayName;
    double defaultDuration;
};

const TransitionDetails kDetails[] = {
    {SlideTransition::none, "Cut", 0.0},
    {SlideTransition::fade, "Fade", 0.8},
    {SlideTransition::fadeWhite, "Fade White", 0.8},
    {SlideTransition::fadeFast, "Fade Fast", 0.6},
    {SlideTransition::fadeSlow, "Fade Slow", 1.0},
    {SlideTransition::blurFadeStandard, "Blur Fade Standard", 1.0},
    {SlideTransition::blurFade, "Blur Fade", 1.0},
    {SlideTransition::fadeBlack, "Fade Black", 0.8},
    {SlideTransition::wipeLeft, "Wipe Left", 0.55},
    {SlideTransition::wipeRight, "Wipe Right", 0.55},
    {SlideTransition::wipeUp, "Wipe Up", 0.55},
    {SlideTransition::wipeDown, "Wipe Down", 0.55},
    {SlideTransition::dissolve, "Dissolve", 0.8},
    {SlideTransition::push, "Push Left", 0.65},
    {SlideTransition::pushLeft, "Push Left", 0.65},
    {SlideTransition::pushRight, "Push Right", 0.65},
    {SlideTransition::slideLeft, "Slide Left", 0.65},
    {SlideTransition::slideRight, "Slide Right", 0.65},
    {SlideTransition::slideUp, "Slide Up", 0.65},
    {SlideTransition::slideDown, "Slide Down", 0.65},
    {SlideTransition::coverLeft, "Cover Left", 0.55},
    {SlideTransition::coverRight, "Cover Right", 0.55},
    {SlideTransition::coverUp, "Cover Up", 0.55},
    {SlideTransition::coverDown, "Cover Down", 0.55},
    {SlideTransition::revealLeft, "Reveal Left", 0.55},
    {SlideTransition::revealRight, "Reveal Right", 0.55},
    {SlideTransition::revealUp, "Reveal Up", 0.55},
    {SlideTransition::revealDown, "Reveal Down", 0.55},
    {SlideTransition::circleOpen, "Circle Open", 0.75},
    {SlideTransition::circleClose, "Circle Close", 0.75},
    {SlideTransition::circleCrop, "Circle Crop", 0.75},
    {SlideTransition::rectCrop, "Rect Crop", 0.75},
    {SlideTransition::verticalOpen, "Vertical Open", 0.75},
    {SlideTransition::verticalClose, "Vertical Close", 0.75},
    {SlideTransition::horizontalOpen, "Horizontal Open", 0.75},
    {SlideTransition::horizontalClose, "Horizontal Close", 0.75},
    {SlideTransition::pixelize, "Pixelize", 0.7},
    {SlideTransition::fadeGrays, "Fade Grays", 0.8},
    {SlideTransition::zoomIn, "Zoom In", 0.7},
    {SlideTransition::squeezeHorizontal, "Squeeze Horizontal", 0.7},
    {SlideTransition::squeezeVertical, "Squeeze Vertical", 0.7},
    {SlideTransition::smoothLeft, "Smooth Left", 0.9},
    {SlideTransition::smoothRight, "Smooth Right", 0.9},
    {SlideTransition::smoothUp, "Smooth Up", 0.55},
    {SlideTransition::smoothDown, "Smooth Down", 0.55},
    {SlideTransition::wipeTopLeft, "Wipe Top Left", 0.7},
    {SlideTransition::wipeTopRight, "Wipe Top Right", 0.7},
    {SlideTransition::wipeBottomLeft, "Wipe Bottom Left", 0.7},
    {SlideTransition::wipeBottomRight, "Wipe Bottom Right", 0.7},
    {SlideTransition::diagonalTopLeft, "Diagonal Top Left", 0.7},
    {SlideTransition::diagonalTopRight, "Diagonal Top Right", 0.7},
    {SlideTransition::diagonalBottomLeft, "Diagonal Bottom Left", 0.7},
    {SlideTransition::diagonalBottomRight, "Diagonal Bottom Right", 0.7},
};

const TransitionDetails& details(SlideTransition transition)
{
    for (const TransitionDetails& candidate : kDetails) {
        if (candidate.transition == transition)
            return candidate;
    }
    return kDetails[0];
}

} // namespace

QString rawValue(SlideTransition transition)
{
    return enumToRaw(kRawValues, transition);
}

std::optional<SlideTransition> slideTransitionFromRawValue(QStringView raw)
{
    return enumFromRaw(kRawValues, raw);
}

QString displayName(SlideTransition transition)
{
    return QString::fromUtf8(details(transition).displayName);
}

double defaultDuration(SlideTransition transition)
{
    return details(transition).defaultDuration;
}

QList<SlideTransition> allSlideTransitions()
{
    return enumAllCases(kRawValues);
}

QList<SlideTransition> slideTransitionVideoOptions()
{
    using enum SlideTransition;
    return {none,
            fade,
            fadeWhite,
            fadeFast,
            fadeSlow,
            fadeBlack,
            blurFadeStandard,
            blurFade,
            dissolve,
            pixelize,
            fadeGrays,
            zoomIn,
            squeezeHorizontal,
            squeezeVertical,
            wipeLeft,
            wipeRight,
            wipeUp,
            wipeDown,
            slideLeft,
            slideRight,
            slideUp,
            slideDown,
            pushLeft,
            pushRight,
            smoothLeft,
            smoothRight,
            smoothUp,
            smoothDown,
            coverLeft,
            coverRight,
            coverUp,
            coverDown,
            revealLeft,
            revealRight,
            revealUp,
            revealDown,
            circleOpen,
            circleClose,
            circleCrop,
            rectCrop,
            verticalOpen,
            verticalClose,
            horizontalOpen,
            horizontalClose,
            wipeTopLeft,
            wipeTopRight,
            wipeBottomLeft,
            wipeBottomRight,
            diagonalTopLeft,
            diagonalTopRight,
            diagonalBottomLeft,
            diagonalBottomRight};
}
