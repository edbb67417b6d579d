/*
 * Resolves the timing a slide shows, taking the slide's own value where it has one and the
 * project's video settings otherwise. The setters are const: they change a copy of the slide's
 * timing and return it for the caller to store, so the getters here do not reflect the change.
 * Entry and exit share the same helpers, told apart by a TransitionEnd. An older general
 * transition and duration still count as the exit's values until an edit clears them.
 */
#include "BrelvoMac/Inspector/SlideVideoTimingValues.h"

#include <functional>

namespace {

// One end of a slide's transitions: the slide's own fields and the project values they
// override.
struct TransitionEnd
{
    // These are pointers to members, so one constant works for any timing and settings object. The
    // slide's side is optional, and empty means that the project value applies.
    std::optional<SlideTransition> SlideTiming::*transition;
    std::optional<double> SlideTiming::*duration;
    SlideTransition VideoSettings::*projectTransition;
    double VideoSettings::*projectDuration;
};

// The order is that of the struct's fields. Entry and exit members have the same types, so a
// mixed-up pair would compile and edit the wrong end.
const TransitionEnd kEntry{&SlideTiming::entryTransition, &SlideTiming::entryTransitionDuration,
                           &VideoSettings::entryTransition,
                           &VideoSettings::entryTransitionDuration};
const TransitionEnd kExit{&SlideTiming::exitTransition, &SlideTiming::exitTransitionDuration,
                          &VideoSettings::exitTransition, &VideoSettings::exitTransitionDuration};

// Setting either end's own transition retires the older general one.
SlideTiming withCustomTransition(SlideTiming timing, const VideoSettings& video,
                                 const TransitionEnd& end, bool on)
{
    if (on) {
        // Copies just the transition; the end's duration stays as it was, set or empty.
        timing.*end.transition = video.*end.projectTransition;
    } else {
        (timing.*end.transition).reset();
        (timing.*end.duration).reset();
    }
    // Needed for both states of the switch. The exit getters fall back to the general fields, so
    // after switching the exit off a leftover would still make it count as custom. The fields are
    // shared, so an entry change clears them too, and an exit that relied on them returns to the
    // project values.
    timing.transition.reset();
    timing.transitionDuration.reset();
    return timing;
}

SlideTiming withTransition(SlideTiming timing, const TransitionEnd& end, SlideTransition transition)
{
    timing.*end.transition = transition;
    // The duration is replaced even if the slide had its own, so that it suits the new transition.
    // From then on it no longer follows the project.
    timing.*end.duration = defaultDuration(transition);
    timing.transition.reset();
    timing.transitionDuration.reset();
    return timing;
}

// The older general transition stays; only its duration yields to the end's own duration.
SlideTiming withEndDuration(SlideTiming timing, const TransitionEnd& end,
                            std::optional<double> seconds)
{
    timing.*end.duration = seconds;
    // Without this, clearing the exit duration would uncover the general one. With a general 0.8
    // and a project value of 0.5, switching the exit's own duration off takes the shown value from
    // 0.8 to 0.5.
    timing.transitionDuration.reset();
    return timing;
}

SlideTiming withCustomDuration(SlideTiming timing, const VideoSettings& video,
                               const TransitionEnd& end, bool on)
{
    // Switching on starts from the project's duration, even if the general duration was the one
    // shown.
    return withEndDuration(std::move(timing), end,
                           on ? std::optional<double>(video.*end.projectDuration) : std::nullopt);
}

// Takes the settings in force, changes one field and stores the whole record. If the project has
// scale 1.1 and the slide follows it, picking a motion also stores 1.1 on the slide, and later
// project changes to the scale no longer reach it.
SlideTiming withKenBurns(SlideTiming timing, KenBurnsSettings kenBurns,
                         const std::function<void(KenBurnsSettings&)>& change)
{
    change(kenBurns);
    timing.kenBurns = kenBurns;
    return timing;
}

} // namespace

SlideVideoTimingValues::SlideVideoTimingValues(const Project& project, const Slide& slide)
    : m_video(project.video)
    , m_timing(slide.timing)
    , m_slideCount(project.slides.size())
{
    // The position is found by id. If the project does not contain the slide, the index stays
    // empty and isLastSlide() answers false.
    for (qsizetype i = 0; i < project.slides.size(); ++i) {
        if (project.slides[i].id == slide.id) {
            m_slideIndex = i;
            break;
        }
    }
    // Either condition is enough: the layout itself, or the preset derived from the slide.
    m_isPanorama = slide.layout == SlideLayout::splitFocus ||
                   slideLayoutPresetFor(slide) == SlideLayoutPreset::editorialRibbon;
}

bool SlideVideoTimingValues::isLastSlide() const
{
    // The first operand tests that an index exists, not that it is nonzero. In a project with one
    // slide the index 0 equals 1 - 1, so that slide is the last.
    return m_slideIndex && m_slideCount > 0 && *m_slideIndex == m_slideCount - 1;
}

bool SlideVideoTimingValues::supportsKenBurnsOverride() const
{
    return !m_isPanorama;
}

bool SlideVideoTimingValues::showsPanoramaKenBurnsNote() const
{
    // A slide's own Ken Burns record brings up the note even when it is disabled, because the test
    // is for presence.
    return m_isPanorama && (m_video.kenBurns.isEnabled || m_timing.kenBurns.has_value());
}

double SlideVideoTimingValues::duration() const
{
    return m_timing.duration.value_or(m_video.slideDuration);
}

SlideTiming SlideVideoTimingValues::settingCustomDuration(bool on) const
{
    SlideTiming timing = m_timing;
    // On copies the project's current value, which later project changes do not alter; off empties
    // the field so that the slide follows the project again.
    timing.duration = on ? std::optional<double>(m_video.slideDuration) : std::nullopt;
    return timing;
}

SlideTiming SlideVideoTimingValues::settingDuration(double seconds) const
{
    SlideTiming timing = m_timing;
    // Setting a value makes the duration custom, with no need to call settingCustomDuration first.
    timing.duration = seconds;
    return timing;
}

SlideTransition SlideVideoTimingValues::entryTransition() const
{
    // Skips the older general transition, unlike exitTransition(). A slide that has just the
    // general one shows the project's entry.
    return m_timing.entryTransition.value_or(m_video.entryTransition);
}

SlideTiming SlideVideoTimingValues::settingCustomEntryTransition(bool on) const
{
    return withCustomTransition(m_timing, m_video, kEntry, on);
}

SlideTiming SlideVideoTimingValues::settingEntryTransition(SlideTransition transition) const
{
    return withTransition(m_timing, kEntry, transition);
}

double SlideVideoTimingValues::entryDuration() const
{
    return m_timing.entryTransitionDuration.value_or(m_video.entryTransitionDuration);
}

double SlideVideoTimingValues::entryDurationReset() const
{
    // The reset value belongs to the transition in force, own or inherited, and is not the
    // project's entry duration.
    return defaultDuration(entryTransition());
}

SlideTiming SlideVideoTimingValues::settingCustomEntryDuration(bool on) const
{
    return withCustomDuration(m_timing, m_video, kEntry, on);
}

SlideTiming SlideVideoTimingValues::settingEntryDuration(double seconds) const
{
    return withEndDuration(m_timing, kEntry, seconds);
}

bool SlideVideoTimingValues::hasCustomExitTransition() const
{
    // Has to test the same two slide fields that exitTransition() reads before it turns to the
    // project, or the switch and the shown value would disagree.
    return m_timing.exitTransition || m_timing.transition;
}

SlideTransition SlideVideoTimingValues::exitTransition() const
{
    if (m_timing.exitTransition)
        return *m_timing.exitTransition;
    return m_timing.transition.value_or(m_video.exitTransition);
}

SlideTiming SlideVideoTimingValues::settingCustomExitTransition(bool on) const
{
    // Switching on copies the project's exit transition, so a general transition shown until then
    // is replaced and not carried over.
    return withCustomTransition(m_timing, m_video, kExit, on);
}

SlideTiming SlideVideoTimingValues::settingExitTransition(SlideTransition transition) const
{
    return withTransition(m_timing, kExit, transition);
}

bool SlideVideoTimingValues::hasCustomExitDuration() const
{
    return m_timing.exitTransitionDuration || m_timing.transitionDuration;
}

double SlideVideoTimingValues::exitDuration() const
{
    // The end's own value wins over the general one, and that over the project's. With 0.3, 0.8
    // and 0.5 in that order the result is 0.3; without the first it is 0.8.
    if (m_timing.exitTransitionDuration)
        return *m_timing.exitTransitionDuration;
    return m_timing.transitionDuration.value_or(m_video.exitTransitionDuration);
}

double SlideVideoTimingValues::exitDurationReset() const
{
    // Goes through exitTransition(), so an older general transition also decides the reset value.
    return defaultDuration(exitTransition());
}

SlideTiming SlideVideoTimingValues::settingCustomExitDuration(bool on) const
{
    return withCustomDuration(m_timing, m_video, kExit, on);
}

SlideTiming SlideVideoTimingValues::settingExitDuration(double seconds) const
{
    return withEndDuration(m_timing, kExit, seconds);
}

bool SlideVideoTimingValues::hasCustomPan() const
{
    // One field is enough to count as custom; the getters fill in the other from the project.
    return m_timing.panDirection || m_timing.panDuration;
}

VideoPanDirection SlideVideoTimingValues::panDirection() const
{
    return m_timing.panDirection.value_or(m_video.panDirection);
}

double SlideVideoTimingValues::panDuration() const
{
    return m_timing.panDuration.value_or(m_video.panDuration);
}

SlideTiming SlideVideoTimingValues::settingCustomPan(bool on) const
{
    SlideTiming timing = m_timing;
    if (on) {
        timing.panDirection = m_video.panDirection;
        timing.panDuration = m_video.panDuration;
    } else {
        // Both fields must be emptied, since either one left behind would keep hasCustomPan()
        // true.
        timing.panDirection.reset();
        timing.panDuration.reset();
    }
    return timing;
}

SlideTiming SlideVideoTimingValues::settingPanDirection(VideoPanDirection direction) const
{
    SlideTiming timing = m_timing;
    timing.panDirection = direction;
    // Stores the duration in force beside the direction, so the pair is complete. With a project
    // duration of 2 and no pan on the slide, choosing a direction also fixes 2 on the slide.
    timing.panDuration = panDuration();
    return timing;
}

SlideTiming SlideVideoTimingValues::settingPanDuration(double seconds) const
{
    SlideTiming timing = m_timing;
    timing.panDuration = seconds;
    // Same pairing the other way round: the direction in force is fixed along with the new
    // duration.
    timing.panDirection = panDirection();
    return timing;
}

KenBurnsSettings SlideVideoTimingValues::kenBurns() const
{
    // The record is taken whole from the slide or the project; single fields are not mixed.
    return m_timing.kenBurns.value_or(m_video.kenBurns);
}

SlideTiming SlideVideoTimingValues::settingCustomKenBurns(bool on) const
{
    SlideTiming timing = m_timing;
    timing.kenBurns = on ? std::optional<KenBurnsSettings>(m_video.kenBurns) : std::nullopt;
    return timing;
}

SlideTiming SlideVideoTimingValues::settingKenBurnsEnabled(bool on) const
{
    // Capturing by reference works because withKenBurns runs the change before it returns and does
    // not keep it.
    return withKenBurns(m_timing, kenBurns(),
                        [&](KenBurnsSettings& settings) { settings.isEnabled = on; });
}

SlideTiming SlideVideoTimingValues::settingKenBurnsMotion(KenBurnsMotion motion) const
{
    return withKenBurns(m_timing, kenBurns(),
                        [&](KenBurnsSettings& settings) { settings.motion = motion; });
}

SlideTiming SlideVideoTimingValues::settingKenBurnsScale(double scale) const
{
    // The scale is stored as given, so any limits have to be applied by the caller.
    return withKenBurns(m_timing, kenBurns(),
                        [&](KenBurnsSettings& settings) { settings.scale = scale; });
}
