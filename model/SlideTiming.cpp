/*
 * Builds and serializes a slide's timing overrides. make() completes values put together in code
 * by copying the general transition settings into the missing exit fields, while decode() and
 * encode() move the same ten keys between JSON and the struct. Decoding does not pass through
 * make(), so a file without exit values still reads back without them.
 */
#include "model/SlideTiming.h"

SlideTiming SlideTiming::make(SlideTiming fields)
{
    // The two fallbacks are independent. With transition fade, transitionDuration 0.8 and
    // exitTransition none, the exit stays none but still takes the 0.8. If the general field is
    // absent too, the exit field stays absent.
    if (!fields.exitTransition)
        fields.exitTransition = fields.transition;
    if (!fields.exitTransitionDuration)
        fields.exitTransitionDuration = fields.transitionDuration;
    return fields;
}

SlideTiming JsonCodec<SlideTiming>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    SlideTiming timing;
    timing.duration = reader.optional<double>("duration");
    timing.transition = reader.optional<SlideTransition>("transition");
    timing.transitionDuration = reader.optional<double>("transitionDuration");
    timing.entryTransition = reader.optional<SlideTransition>("entryTransition");
    timing.entryTransitionDuration = reader.optional<double>("entryTransitionDuration");
    timing.exitTransition = reader.optional<SlideTransition>("exitTransition");
    timing.exitTransitionDuration = reader.optional<double>("exitTransitionDuration");
    timing.panDirection = reader.optional<VideoPanDirection>("panDirection");
    timing.panDuration = reader.optional<double>("panDuration");
    timing.kenBurns = reader.optional<KenBurnsSettings>("kenBurns");
    return timing;
}

// Keys must match those in decode() letter for letter, or a saved override is lost on reading.
QJsonValue JsonCodec<SlideTiming>::encode(const SlideTiming& timing)
{
    JsonObjectWriter writer;
    writer.setOptional("duration", timing.duration);
    writer.setOptional("transition", timing.transition);
    writer.setOptional("transitionDuration", timing.transitionDuration);
    writer.setOptional("entryTransition", timing.entryTransition);
    writer.setOptional("entryTransitionDuration", timing.entryTransitionDuration);
    writer.setOptional("exitTransition", timing.exitTransition);
    writer.setOptional("exitTransitionDuration", timing.exitTransitionDuration);
    writer.setOptional("panDirection", timing.panDirection);
    writer.setOptional("panDuration", timing.panDuration);
    writer.setOptional("kenBurns", timing.kenBurns);
    return writer.object();
}
