#include "BrelvoMac/Inspector/SlideVideoTimingValues.h"

SlideVideoTimingValues::SlideVideoTimingValues(const Project& project, const Slide& slide)
    : m_video(project.video)
    , m_timing(slide.timing)
    , m_slideCount(project.slides.size())
{
    for (qsizetype i = 0; i < project.slides.size(); ++i) {
        if (project.slides[i].id == slide.id) {
            m_slideIndex = i;
            break;
        }
    }
    m_isPanorama = slide.layout == SlideLayout::splitFocus ||
                   slideLayoutPresetFor(slide) == SlideLayoutPreset::editorialRibbon;
}

bool SlideVideoTimingValues::isLastSlide() const
{
    return m_slideIndex && m_slideCount > 0 && *m_slideIndex == m_slideCount - 1;
}

bool SlideVideoTimingValues::supportsKenBurnsOverride() const
{
    return !m_isPanorama;
}

bool SlideVideoTimingValues::showsPanoramaKenBurnsNote() const
{
    return m_isPanorama && (m_video.kenBurns.isEnabled || m_timing.kenBurns.has_value());
}

double SlideVideoTimingValues::duration() const
{
    return m_timing.duration.value_or(m_video.slideDuration);
}

SlideTiming SlideVideoTimingValues::settingCustomDuration(bool on) const
{
    SlideTiming timing = m_timing;
    timing.duration = on ? std::optional<double>(m_video.slideDuration) : std::nullopt;
    return timing;
}

SlideTiming SlideVideoTimingValues::settingDuration(double seconds) const
{
    SlideTiming timing = m_timing;
    timing.duration = seconds;
    return timing;
}

SlideTransition SlideVideoTimingValues::entryTransition() const
{
    return m_timing.entryTransition.value_or(m_video.entryTransition);
}

SlideTiming SlideVideoTimingValues::settingCustomEntryTransition(bool on) const
{
    SlideTiming timing = m_timing;
    if (on) {
        timing.entryTransition = m_video.entryTransition;
    } else {
        timing.entryTransition.reset();
        timing.entryTransitionDuration.reset();
    }
    timing.transition.reset();
    timing.transitionDuration.reset();
    return timing;
}

SlideTiming SlideVideoTimingValues::settingEntryTransition(SlideTransition transition) const
{
    SlideTiming timing = m_timing;
    timing.entryTransition = transition;
    timing.entryTransitionDuration = defaultDuration(transition);
    timing.transition.reset();
    timing.transitionDuration.reset();
    return timing;
}

double SlideVideoTimingValues::entryDuration() const
{
    return m_timing.entryTransitionDuration.value_or(m_video.entryTransitionDuration);
}

double SlideVideoTimingValues::entryDurationReset() const
{
    return defaultDuration(entryTransition());
}

SlideTiming SlideVideoTimingValues::settingCustomEntryDuration(bool on) const
{
    SlideTiming timing = m_timing;
    timing.entryTransitionDuration =
        on ? std::optional<double>(m_video.entryTransitionDuration) : std::nullopt;
    timing.transitionDuration.reset();
    return timing;
}

SlideTiming SlideVideoTimingValues::settingEntryDuration(double seconds) const
{
    SlideTiming timing = m_timing;
    timing.entryTransitionDuration = seconds;
    timing.transitionDuration.reset();
    return timing;
}

bool SlideVideoTimingValues::hasCustomExitTransition() const
{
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
    SlideTiming timing = m_timing;
    if (on) {
        timing.exitTransition = m_video.exitTransition;
    } else {
        timing.exitTransition.reset();
        timing.exitTransitionDuration.reset();
    }
    timing.transition.reset();
    timing.transitionDuration.reset();
    return timing;
}

SlideTiming SlideVideoTimingValues::settingExitTransition(SlideTransition transition) const
{
    SlideTiming timing = m_timing;
    timing.exitTransition = transition;
    timing.exitTransitionDuration = defaultDuration(transition);
    timing.transition.reset();
    timing.transitionDuration.reset();
    return timing;
}

bool SlideVideoTimingValues::hasCustomExitDuration() const
{
    return m_timing.exitTransitionDuration || m_timing.transitionDuration;
}

double SlideVideoTimingValues::exitDuration() const
{
    if (m_timing.exitTransitionDuration)
        return *m_timing.exitTransitionDuration;
    return m_timing.transitionDuration.value_or(m_video.exitTransitionDuration);
}

double SlideVideoTimingValues::exitDurationReset() const
{
    return defaultDuration(exitTransition());
}

SlideTiming SlideVideoTimingValues::settingCustomExitDuration(bool on) const
{
    SlideTiming timing = m_timing;
    timing.exitTransitionDuration =
        on ? std::optional<double>(m_video.exitTransitionDuration) : std::nullopt;
    timing.transitionDuration.reset();
    return timing;
}

SlideTiming SlideVideoTimingValues::settingExitDuration(double seconds) const
{
    // The older general transition stays; only its duration yields to the exit duration.
    SlideTiming timing = m_timing;
    timing.exitTransitionDuration = seconds;
    timing.transitionDuration.reset();
    return timing;
}

bool SlideVideoTimingValues::hasCustomPan() const
{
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
        timing.panDirection.reset();
        timing.panDuration.reset();
    }
    return timing;
}

SlideTiming SlideVideoTimingValues::settingPanDirection(VideoPanDirection direction) const
{
    SlideTiming timing = m_timing;
    timing.panDirection = direction;
    timing.panDuration = panDuration();
    return timing;
}

SlideTiming SlideVideoTimingValues::settingPanDuration(double seconds) const
{
    SlideTiming timing = m_timing;
    timing.panDuration = seconds;
    timing.panDirection = panDirection();
    return timing;
}

KenBurnsSettings SlideVideoTimingValues::kenBurns() const
{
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
    SlideTiming timing = m_timing;
    KenBurnsSettings kenBurns = this->kenBurns();
    kenBurns.isEnabled = on;
    timing.kenBurns = kenBurns;
    return timing;
}

SlideTiming SlideVideoTimingValues::settingKenBurnsMotion(KenBurnsMotion motion) const
{
    SlideTiming timing = m_timing;
    KenBurnsSettings kenBurns = this->kenBurns();
    kenBurns.motion = motion;
    timing.kenBurns = kenBurns;
    return timing;
}

SlideTiming SlideVideoTimingValues::settingKenBurnsScale(double scale) const
{
    SlideTiming timing = m_timing;
    KenBurnsSettings kenBurns = this->kenBurns();
    kenBurns.scale = scale;
    timing.kenBurns = kenBurns;
    return timing;
}
