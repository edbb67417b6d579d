#pragma once

#include <memory>

#include "export/PerformanceBenchmark.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

// The carousel a benchmark scenario exports: the same project on every run, built in code, with
// photos and collages, looks, text and rich text, shapes, icons, stickers, transitions and
// Ken Burns motion.
struct BenchmarkScenarioProject
{
    Project project;
    ManagedFileMap managedFiles;

    // quick: a few small slides, for a CI run that only checks the harness works. shortSlides:
    // the scenario's slides, each shown for the shortest time a slide can last, its transitions
    // kept, so that a guard of the peak runs the same pictures in fewer video frames.
    static BenchmarkScenarioProject make(const PerformanceBenchmarkScenario& scenario, bool quick,
                                         bool shortSlides = false);
    // 20 slides at 1080 by 1350 as users make them of their phone's photos: collages of
    // 12-megapixel photos (ten of them, each as a phone writes it) with a look and grain on every
    // cell, and photo slides under a look with grain, two lines of text on each, transitions and
    // Ken Burns motion as in the scenarios.
    static BenchmarkScenarioProject lookedCollages(bool shortSlides = false);
};
