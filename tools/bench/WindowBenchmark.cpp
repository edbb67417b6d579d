// Switching slides in a document window of a 30-slide project: the window's own work (state,
// change handlers, sidebar, toolbar, the menu's command record) beside drawing the selected
// slide's preview, which the window leaves to a debounced timer. Run under the offscreen
// platform; the counter "window/preview" is the ratio of the two.
#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/SlidePreviewRendering.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsSlides.h"
#include "model/ProjectMutationsText.h"

namespace {

constexpr int kSlides = 30;
// The content column's size in a default window.
const QSize kPreviewBounds(760, 820);

ProjectEnvelope thirtySlideProject()
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Bench"));
    envelope.state.project.slides.clear();
    for (int i = 1; i <= kSlides; ++i) {
        const QString id = QStringLiteral("slide-%1").arg(i);
        envelope.state.project.slides.append(
            ProjectMutations::newSlide(id, QStringLiteral("Slide %1").arg(i)));
        for (int t = 0; t < 4; ++t)
            ProjectMutations::appendTextBlock(id, envelope);
        for (int s = 0; s < 3; ++s)
            ProjectMutations::appendShapeOverlay(ShapeOverlayKind::roundedRectangle, id, envelope);
    }
    envelope.state.selectedSlideId = QStringLiteral("slide-1");
    return envelope;
}

std::unique_ptr<NativeWorkspaceView> benchWindow()
{
    ProjectDocumentContents contents;
    contents.envelope = thirtySlideProject();
    auto window = std::make_unique<NativeWorkspaceView>(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window->setInteractive(false);
    window->show();
    QApplication::processEvents();
    return window;
}

void BM_WindowSelectSlide(benchmark::State& state)
{
    auto window = benchWindow();
    int next = 0;
    for (auto _ : state) {
        const QString id = QStringLiteral("slide-%1").arg(next++ % kSlides + 1);
        window->state().selectSlide(id);
        window->noteStateChanged();
        // What the menus read when they open.
        benchmark::DoNotOptimize(WorkspaceCommandWiring::workspaceCommandActions(*window));
    }
}
BENCHMARK(BM_WindowSelectSlide)->Unit(benchmark::kMicrosecond);

// The reference: drawing the preview of a slide of the same project at the content's size.
void BM_SlidePreviewRender(benchmark::State& state)
{
    const ProjectEnvelope envelope = thirtySlideProject();
    const Project& project = envelope.state.project;
    int next = 0;
    for (auto _ : state) {
        const Slide& slide = project.slides.at(next++ % kSlides);
        auto image = SlidePreviewRendering::render(slide, project, {}, kPreviewBounds);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_SlidePreviewRender)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
