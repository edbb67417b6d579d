/*
 * Names the slide transitions and declares the lookups that tie each one to a stored identifier, a
 * label and a default length. JSON coding goes through the identifier, not the enumerator's
 * number. Reordering enumerators thus leaves saved files readable, but it changes the order
 * allSlideTransitions() returns.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"

// The slide-to-slide transitions of video export, stored by a short lower-case identifier.
enum class SlideTransition {
    none,
    fade,
    fadeWhite,
    fadeFast,
    fadeSlow,
    blurFadeStandard,
    blurFade,
    fadeBlack,
    wipeLeft,
    wipeRight,
    wipeUp,
    wipeDown,
    dissolve,
    // Shares its label and default duration with pushLeft but keeps its own identifier, so the two
    // remain distinct when stored.
    push,
    pushLeft,
    pushRight,
    slideLeft,
    slideRight,
    slideUp,
    slideDown,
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
    pixelize,
    fadeGrays,
    zoomIn,
    squeezeHorizontal,
    squeezeVertical,
    smoothLeft,
    smoothRight,
    smoothUp,
    smoothDown,
    wipeTopLeft,
    wipeTopRight,
    wipeBottomLeft,
    wipeBottomRight,
    diagonalTopLeft,
    diagonalTopRight,
    diagonalBottomLeft,
    diagonalBottomRight,
};
QString rawValue(SlideTransition transition);
// Empty for an identifier no transition uses; matching is case-sensitive.
std::optional<SlideTransition> slideTransitionFromRawValue(QStringView raw);
QString displayName(SlideTransition transition);
double defaultDuration(SlideTransition transition); // seconds
QList<SlideTransition> allSlideTransitions();
// The transitions offered in menus and inspectors: all but the plain push, which still decodes.
QList<SlideTransition> slideTransitionVideoOptions();

template <>
struct JsonCodec<SlideTransition> : EnumJsonCodec<SlideTransition, slideTransitionFromRawValue>
{
};
