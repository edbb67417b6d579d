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
};
