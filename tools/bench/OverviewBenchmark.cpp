// One refresh of the project overview (metrics, insights, plan analysis and every section's
// texts) beside the overview metrics alone, and the plan analysis alone, on a 30-slide project
// with 60 embedded images whose slides come from the content frameworks.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "BrelvoMac/Overview/ProjectOverviewContent.h"
#include "model/CarouselFramework.h"
#include "model/ProjectMutations.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kImages = 60;
constexpr qsizetype kImageBytes = 300 * 1024;

// Plain slides: a text block, a rich-text block, an image and an image overlay each, no roles.
// With `framed`, the slides come from five frameworks instead (5 + 6 + 6 + 6 + 7 templates),
// so that every slide has a role and designed texts for the audit to read.
ProjectEnvelope makeFixture(bool framed)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Benchmark"));
    if (framed) {
        const QList<CarouselFramework>& catalog = CarouselFramework::catalog();
        const CarouselFrameworkBrief brief =
            CarouselFramework::briefExample(CarouselFrameworkId::caseStudy).brief();
        for (const int index : {0, 1, 2, 3, 6})
            ProjectMutations::appendSlides(catalog[index], std::nullopt, true, brief, envelope);
    } else {
        envelope.state.project.slides.clear();
        for (int i = 0; i < 30; ++i) {
            const QString id = QStringLiteral("slide-%1").arg(i + 1);
            envelope.state.project.slides.append(
                ProjectMutations::newSlide(id, QStringLiteral("Slide %1").arg(i + 1)));
            ProjectMutations::appendTextBlock(id, envelope);
            ProjectMutations::appendRichTextBlock(id, envelope);
        }
    }
    Project& project = envelope.state.project;
    project.assets.append(BenchmarkSupport::randomEmbeddedPhotoAssets(kImages, kImageBytes));
    for (qsizetype i = 0; i < project.slides.size(); ++i) {
        const QString slideId = project.slides.at(i).id;
        project.slides[i].assetId = QStringLiteral("asset-%1").arg(2 * i);
        ProjectMutations::appendMediaOverlay(QStringLiteral("asset-%1").arg(2 * i + 1),
                                             MediaOverlayKind::image, slideId, envelope);
    }
    return envelope;
}

const Project& fixture(bool framed)
{
    static const Project plain = makeFixture(false).state.project;
    static const Project withFrameworks = makeFixture(true).state.project;
    return framed ? withFrameworks : plain;
}

// The reference: the metrics alone, which lay out the whole video timeline.
void BM_OverviewMetricsBuild(benchmark::State& state)
{
    const Project& project = fixture(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectOverviewMetrics::build(project));
}
BENCHMARK(BM_OverviewMetricsBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OverviewRefresh(benchmark::State& state)
{
    const Project& project = fixture(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectOverviewContent::build(project));
}
BENCHMARK(BM_OverviewRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CarouselPlanAnalysis(benchmark::State& state)
{
    const Project& project = fixture(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(CarouselPlanAnalysis::build(project));
}
BENCHMARK(BM_CarouselPlanAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Insights(benchmark::State& state)
{
    const Project& project = fixture(state.range(0) != 0);
    const ProjectOverviewMetrics metrics = ProjectOverviewMetrics::build(project);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectOverviewInsight::build(project, metrics));
}
BENCHMARK(BM_Insights)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QCoreApplication>(argc, argv);
}
