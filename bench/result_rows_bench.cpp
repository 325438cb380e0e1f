// How the result lists scale with the number of findings: adding rows to
// both lists while the event loop runs as the scanner pumps it, and a
// removal walking every row of a large results list.
#include "app/gui/result_page.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using vv::scan::FoundFile;

FoundFile finding(int i) { return {"file" + std::to_string(i) + ".tmp", std::uint64_t(i) * 17, "/home/user/.cache/thumbs"}; }

// Both lists shown, events handled every 5 ms as the walk does.
void BM_AddFoundFileRows(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        using Layout = vv::results::FoundFilesModel::Layout;
        vv::results::FoundFilesView live(Layout::Live, nullptr), results(Layout::Results, nullptr);
        results.rows()->shareFindings(*live.rows());  // as in the window
        live.resize(489, 320);
        results.resize(489, 320);
        live.show();
        results.show();
        QElapsedTimer sincePump;
        sincePump.start();
        for (int i = 0; i < rows; ++i) {
            vv::results::addFoundFileRows(&live, &results, finding(i));
            if (sincePump.elapsed() >= 5) {
                QCoreApplication::processEvents();
                sincePump.restart();
            }
        }
        live.rows()->flush();
        results.rows()->flush();
        benchmark::DoNotOptimize(results.currentIndex());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AddFoundFileRows)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every row ticked; the files do not exist, so this measures the walk, the
// log and the list, not the file system.
void BM_RemovalWalk(benchmark::State& state) {
    const int rows = int(state.range(0));
    vv::platform::ScriptedMessageBoxes boxes;
    boxes.fallback = vv::platform::MsgResult::Yes;
    vv::platform::setMessageBoxService(&boxes);
    for (auto _ : state) {
        state.PauseTiming();
        auto owned = std::make_unique<vv::app::ResultPage>(nullptr);
        vv::app::ResultPage& page = *owned;
        page.logPath = "/dev/null";
        page.resize(504, 465);
        page.show();
        for (int i = 0; i < rows; ++i) page.ListView1->addRow({"nofile" + std::to_string(i), 1, "/nonexistent"});
        page.Command11_Click();
        QCoreApplication::processEvents();
        boxes.shown.clear();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        page.Command12_Click();
        state.counters["walk_ms"] = double(t.nsecsElapsed()) / 1e6;
        state.counters["rows_left"] = page.ListView1->rows()->count();
        state.counters["failures_shown"] = double(boxes.shown.size()) - 2;  // less the question and the count
        state.PauseTiming();
        owned.reset();
        state.ResumeTiming();
    }
    vv::platform::setMessageBoxService(nullptr);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RemovalWalk)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
