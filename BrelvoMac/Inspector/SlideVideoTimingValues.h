#pragma once

#include <optional>

#include "model/Project.h"
#include "model/Slide.h"

// A slide's own video timing as the Slide Video section reads and writes it. Every write returns
// the whole new timing; an absent field means the slide follows the project. `transition` and
// `transitionDuration` are an older form of the exit values: they are read as a fallback, every
// transition write clears both and every duration write of a transition clears the duration.
class SlideVideoTimingValues
{
public:
    SlideVideoTimingValues(const Project& project, const Slide& slide);

    std::optional<qsizetype> slideIndex() const { return m_slideIndex; }
    bool isFirstSlide() const { return m_slideIndex == 0; }
    bool isLastSlide() const;
    // Split-focus slides and ribbon collages pan instead of zooming.
    bool supportsKenBurnsOverride() const;
    bool overridesEnabled() const { return m_video.usesSlideTransitions; }
    // "Ken Burns is skipped for panorama slides." is shown.
    bool showsPanoramaKenBurnsNote() const;

    bool hasCustomDuration() const { return m_timing.duration.has_value(); }
    double duration() const;
    SlideTiming settingCustomDuration(bool on) const;
    SlideTiming settingDuration(double seconds) const;

    bool hasCustomEntryTransition() const { return m_timing.entryTransition.has_value(); }
    SlideTransition entryTransition() const;
    SlideTiming settingCustomEntryTransition(bool on) const;
    SlideTiming settingEntryTransition(SlideTransition transition) const;
    bool hasCustomEntryDuration() const { return m_timing.entryTransitionDuration.has_value(); }
    double entryDuration() const;
    double entryDurationReset() const;
    SlideTiming settingCustomEntryDuration(bool on) const;
    SlideTiming settingEntryDuration(double seconds) const;

    bool hasCustomExitTransition() const;
    SlideTransition exitTransition() const;
    SlideTiming settingCustomExitTransition(bool on) const;
    SlideTiming settingExitTransition(SlideTransition transition) const;
    bool hasCustomExitDuration() const;
    double exitDuration() const;
    double exitDurationReset() const;
    SlideTiming settingCustomExitDuration(bool on) const;
    SlideTiming settingExitDuration(double seconds) const;

    bool hasCustomPan() const;
    VideoPanDirection panDirection() const;
    double panDuration() const;
    SlideTiming settingCustomPan(bool on) const;
    SlideTiming settingPanDirection(VideoPanDirection direction) const;
    SlideTiming settingPanDuration(double seconds) const;

    bool hasCustomKenBurns() const { return m_timing.kenBurns.has_value(); }
    KenBurnsSettings kenBurns() const; // the slide's, else the project's
    SlideTiming settingCustomKenBurns(bool on) const;
    SlideTiming settingKenBurnsEnabled(bool on) const;
    SlideTiming settingKenBurnsMotion(KenBurnsMotion motion) const;
    SlideTiming settingKenBurnsScale(double scale) const;

private:
    VideoSettings m_video;
    SlideTiming m_timing;
    qsizetype m_slideCount = 0;
    std::optional<qsizetype> m_slideIndex;
    bool m_isPanorama = false;
};
