// The objects panel on a slide of 50 objects: refreshing the panel in place after a selection
// change, beside building the panel from scratch and beside rendering the reference slide in
// the same run. Run under the offscreen platform and compare the three times.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"
#include "ReferenceSlideFixture.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsSlides.h"
#include "model/ProjectMutationsText.h"
#include "model/UndoManager.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kObjects = 50;

struct PanelDocument
{
    ProjectEnvelope envelope;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;

    PanelDocument()
    {
        envelope = ProjectEnvelope::emptyProject(QStringLiteral("Bench"));
        envelope.state.project.slides = {
            ProjectMutations::newSlide(QStringLiteral("slide-1"), QStringLiteral("Slide 1"))};
        for (int i = 0; i < kObjects; ++i) {
            if (i % 2)
                ProjectMutations::appendTextBlock(QStringLiteral("slide-1"), envelope);
            else
                ProjectMutations::appendShapeOverlay(ShapeOverlayKind::circle,
                                                     QStringLiteral("slide-1"), envelope);
        }
    }

    ObjectsPanelContext context(int selected)
    {
        ObjectsPanelContext context;
        context.project = envelope.state.project;
        context.selectedSlideId = QStringLiteral("slide-1");
        const Slide& slide = context.project.slides.first();
        const auto order = slide.sanitizedCanvasObjectOrder();
        context.selection = CanvasObjectSelectionSet{
            {CanvasSelection::object(order.at(selected % order.size()), slide.id)}};
        context.editor = [this] {
            return ProjectDocumentEditor(
                {[this] { return envelope; }, [this](ProjectEnvelope e) { envelope = e; }},
                coordinator, &undo);
        };
        return context;
    }
};

void BM_ObjectsPanelRefreshAfterSelection(benchmark::State& state)
{
    PanelDocument document;
    ObjectGroupsFloatingPanelView view;
    view.resize(340, 800);
    view.show();
    view.refresh(document.context(0));
    QApplication::processEvents();
    int next = 1;
    for (auto _ : state) {
        view.refresh(document.context(next++));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ObjectsPanelRefreshAfterSelection)->Unit(benchmark::kMicrosecond);

void BM_ObjectsPanelBuildFromScratch(benchmark::State& state)
{
    PanelDocument document;
    int next = 0;
    for (auto _ : state) {
        auto view = std::make_unique<ObjectGroupsFloatingPanelView>();
        view->resize(340, 800);
        view->show();
        view->refresh(document.context(next++));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ObjectsPanelBuildFromScratch)->Unit(benchmark::kMicrosecond);

// The reference: the reference slide rendered at export size.
void BM_RenderReferenceSlide(benchmark::State& state)
{
    const ReferenceSlideFixture::Fixture fixture = ReferenceSlideFixture::makeFixture(1, false);
    const SlideRenderer renderer(fixture.resolver);
    const RenderOptions options = RenderOptions::forExport(1080, 1350);
    const Slide& slide = fixture.project.slides.first();
    if (!renderer.renderSlide(slide, fixture.project, options)) // warms the asset caches
        state.SkipWithError("render failed");
    for (auto _ : state) {
        auto panels = renderer.renderSlide(slide, fixture.project, options);
        benchmark::DoNotOptimize(panels);
    }
}
BENCHMARK(BM_RenderReferenceSlide)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QApplication>(argc, argv);
}
