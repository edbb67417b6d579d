#pragma once

#include <optional>

#include "model/JsonCoding.h"
#include "model/SlideTransition.h"
#include "model/VideoSettings.h"

// A slide's departures from the project's video settings; an absent field means the project's
// setting applies. The four transition fields count only when the project uses slide
// transitions; the exit falls back to `transition` when the timeline is built.
struct SlideTiming
{
    // Every field has an initialiser, so designated initialisers may name only some of them.
    std::optional<double> duration = std::nullopt;
    std::optional<SlideTransition> transition = std::nullopt;
    std::optional<double> transitionDuration = std::nullopt;
    std::optional<SlideTransition> entryTransition = std::nullopt;
    std::optional<double> entryTransitionDuration = std::nullopt;
    std::optional<SlideTransition> exitTransition = std::nullopt;
    std::optional<double> exitTransitionDuration = std::nullopt;
    std::optional<VideoPanDirection> panDirection = std::nullopt;
    std::optional<double> panDuration = std::nullopt;
    std::optional<KenBurnsSettings> kenBurns = std::nullopt; // replaces the project's as a whole

    // The given fields, with an absent exit transition or exit duration taking the general one:
    // SlideTiming::make({.transition = SlideTransition::fade, .transitionDuration = 0.8}).
    // Reading a stored timing applies no such fallback.
    static SlideTiming make(SlideTiming fields);

    bool operator==(const SlideTiming&) const = default;
};

template <> struct JsonCodec<SlideTiming>
{
    static SlideTiming decode(const JsonNode& node);
    static QJsonValue encode(const SlideTiming& timing);
};
