// 1,000 consecutive text edits on a 30-slide project with 60 embedded images: the mutations
// alone beside the same mutations run as undoable edit transactions, plus undoing and redoing
// all of them. The memory counter shows what one undo step keeps alive.
#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectMutations.h"
#include "model/UndoManager.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

// Applies the same thousand text edits directly to an envelope and through an undo coordinator,
// then sweeps back and forth over the recorded steps. All runs start from a copy of one fixture
// and change it through editText, so the gap between the first two is the price of undo. The
// coordinator run also reads the heap before and after its edits to find what a step retains.
constexpr int kSlides = 30;
constexpr int kImages = 60;
constexpr int kEdits = 1000;
constexpr qsizetype kImageBytes = 300 * 1024;

ProjectEnvelope makeFixture()
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Benchmark"));
    Project& project = envelope.state.project;
    project.assets.append(BenchmarkSupport::randomEmbeddedPhotoAssets(kImages, kImageBytes));
    // Leaves only the slides made below, so slide index and asset numbers stay in step.
    project.slides.clear();
    for (int i = 0; i < kSlides; ++i) {
        const QString id = QStringLiteral("slide-%1").arg(i + 1);
        project.slides.append(ProjectMutations::newSlide(id, QStringLiteral("Slide %1").arg(i)));
        // Slide i uses assets 2i and 2i + 1, so slide 0 takes asset-0 and asset-1, slide 29 takes
        // asset-58 and asset-59, and each of the 60 images is used once.
        project.slides.last().assetId = QStringLiteral("asset-%1").arg(2 * i);
        // The append calls find the slide by id, so it must already be in the project. editText
        // relies on this text block being there.
        ProjectMutations::appendTextBlock(id, envelope);
        ProjectMutations::appendRichTextBlock(id, envelope);
        ProjectMutations::appendMediaOverlay(QStringLiteral("asset-%1").arg(2 * i + 1),
                                             MediaOverlayKind::image, id, envelope);
    }
    envelope.state.selectedSlideId = QStringLiteral("slide-1");
    return envelope;
}

const ProjectEnvelope& fixture()
{
    static const ProjectEnvelope made = makeFixture();
    return made;
}

// Edit n changes the text of the first text block of slide n mod 30.
void editText(int n, ProjectEnvelope& envelope)
{
    const Slide& slide = envelope.state.project.slides.at(n % kSlides);
    TextBlock block = slide.textBlocks.at(0);
    // The number makes each text new, so no edit leaves the block as it was: edit 31 writes "Edit
    // 31" on the slide at index 1.
    block.text = QStringLiteral("Edit %1").arg(n);
    ProjectMutations::setTextBlock(block, block.id, slide.id, envelope);
}

size_t allocatedBytes()
{
    return mallinfo2().uordblks;
}

void BM_TextEditsAlone(benchmark::State& state)
{
    for (auto _ : state) {
        // The copy is made inside the timed loop, so its cost is included and each pass starts
        // from unedited text.
        ProjectEnvelope envelope = fixture();
        for (int n = 0; n < kEdits; ++n)
            editText(n, envelope);
        benchmark::DoNotOptimize(envelope);
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
}
BENCHMARK(BM_TextEditsAlone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One document, one coordinator, one undo manager; every edit is its own user event.
struct EditingSession
{
    ProjectEnvelope document = fixture();
    DocumentUndoCoordinator coordinator;
    UndoManager undo;

    EditingSession()
    {
        // Both callbacks hold this session's address, so a session must stay where it was built
        // and outlive the coordinator's use of them.
        coordinator.bind([this] { return document; },
                         [this](ProjectEnvelope envelope) { document = std::move(envelope); });
    }

    void edit(int n)
    {
        coordinator.apply(QStringLiteral("Edit Text Block"), &undo,
                          [n](ProjectEnvelope& envelope) { editText(n, envelope); });
        undo.endEvent();
    }
};

void BM_TextEditsThroughCoordinator(benchmark::State& state)
{
    double bytesPerStep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<EditingSession>();
        // Read after the session is built, so the document's own memory is not charged to the
        // steps.
        const size_t before = allocatedBytes();
        state.ResumeTiming();
        for (int n = 0; n < kEdits; ++n)
            session->edit(n);
        state.PauseTiming();
        // Taken while the session still holds its history: growth of 5,000,000 bytes over 1000
        // edits gives 5000 per step.
        bytesPerStep = double(allocatedBytes() - before) / kEdits;
        // The division above assumes one step per edit, so merged or missing steps make the run
        // fail.
        if (session->undo.undoCount() != kEdits)
            state.SkipWithError("an edit left no undo step");
        session.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
    state.counters["bytes_per_step"] = bytesPerStep;
    // Allows two bytes per character of the first asset's value and multiplies by 60, since all
    // images are made with one size.
    state.counters["media_bytes"] =
        double(kImages) * double(fixture().state.project.assets.at(0).source.value.size() * 2);
}
BENCHMARK(BM_TextEditsThroughCoordinator)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_UndoAndRedoAllEdits(benchmark::State& state)
{
    EditingSession session;
    for (int n = 0; n < kEdits; ++n)
        session.edit(n);
    const ProjectEnvelope edited = session.document;
    // Each pass undoes everything and then redoes it, so it ends in the edited state that the next
    // pass needs.
    for (auto _ : state) {
        while (session.undo.canUndo())
            session.undo.undo();
        while (session.undo.canRedo())
            session.undo.redo();
    }
    if (!(session.document == edited))
        state.SkipWithError("undo and redo did not come back to the edited envelope");
    // A pass makes 1000 undos and 1000 redos, so it counts as 2000 items.
    state.SetItemsProcessed(state.iterations() * kEdits * 2);
}
BENCHMARK(BM_UndoAndRedoAllEdits)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QCoreApplication>(argc, argv);
}
