// The object editor with 5,000 solids, from the main window (offscreen):
//   BM_ObjectCommandToPaintedGrid  Object > Solid until the grid is shown and painted (target 0.5 s)
//   BM_CommitWidth                 the commit of a "Width" edit, which derives "Area" (target 1 ms)
//   BM_CloseStoresRows             closing the grid, which stores its rows into the model
#include "engine/modMain/model.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "platform/core/testhost.h"
#include "platform/qt/flexgridview.h"
#include "ui/grid/frmGrid.h"
#include "ui/main/mdiMain.h"
#include "ui/main/result_slots.h"

#include "bench/support/bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Times three steps of the object grid on a real main window: opening it, committing one cell and
// closing it. Frame sets up the host, the window and the model, and paint runs the event loop so
// that pending work falls inside or outside a timed span as intended. Each benchmark takes its own
// clock readings and reports them as manual time, so set-up and clean-up are not counted. The
// model lives in globals, which fillModel resets whenever a Frame is made.
constexpr int kSolids = 5000;

using BenchHost = tavo::bench::QuietHost;

struct Setup : tavo::bench::ScratchWinDir {
    Setup() : ScratchWinDir("tavo-bench-objectgrid") {}
};

// The vector holds one element more than gSolidCount, and that last one keeps its defaults. Area
// is 300 * 0.1 = 30, and Depth is the middle of each strip: 0.05, 0.15 and so on up to 499.95.
void fillModel()
{
    gSolids.assign(kSolids + 1, defaultRecord<Solid>());
    for (int i = 0; i < kSolids; ++i) {
        Solid& s = gSolids[static_cast<std::size_t>(i)];
        s.Width = 300;
        s.Height = 0.1;
        s.Area = 30;
        s.Depth = 0.05 + 0.1 * i;
    }
    gSolidCount = kSolids;
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void paint()
{
    // Views pass their changes on in one pass of the event loop; the window paints in the next.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Member order matters: the scope refers to the host, and the window is built after both and
// destroyed before them, so it lives entirely within the scope. The final paint gets the window's
// first drawing done before a benchmark starts its clock.
struct Frame {
    BenchHost host;
    tavo::ScopedHost scope{host};
    mdiMain frame;
    Frame()
    {
        frame.resize(1400, 900);
        frame.show();
        fillModel();
        paint();
    }
};

void BM_ObjectCommandToPaintedGrid(benchmark::State& state)
{
    for (auto _ : state) {
        // A new window for each iteration means that no grid is left over from the one before.
        Frame f;
        const auto t0 = std::chrono::steady_clock::now();
        f.frame.mnuObjectSetting_Click(ObjectType::Solid);
        paint();
        state.SetIterationTime(seconds(t0));
        objectGrid(ObjectType::Solid)->close();
        paint();
    }
}

void BM_CommitWidth(benchmark::State& state)
{
    Frame f;
    f.frame.mnuObjectSetting_Click(ObjectType::Solid);
    paint();
    frmGrid* w = objectGrid(ObjectType::Solid);
    tavo::FlexGrid& g = w->MSFlexGrid1();
    int row = 1;
    for (auto _ : state) {
        g.setRow(row);
        g.setCol(g.FixedCols() + 5); // "Width"
        w->fncShowEditor();
        // Odd rows get 250 and even rows 350, both different from the initial 300, so a row's
        // first commit is a real change.
        w->Text1->setText(row % 2 ? "250" : "350");
        const auto t0 = std::chrono::steady_clock::now();
        w->commitEditor();
        state.SetIterationTime(seconds(t0));
        // Steps through rows 1 to 5000 and then returns to 1, as 5000 % 5000 + 1 = 1.
        row = row % kSolids + 1;
    }
    paint();
    w->close();
    paint();
}

void BM_CloseStoresRows(benchmark::State& state)
{
    Frame f;
    for (auto _ : state) {
        f.frame.mnuObjectSetting_Click(ObjectType::Solid);
        paint();
        frmGrid* w = objectGrid(ObjectType::Solid);
        const auto t0 = std::chrono::steady_clock::now();
        w->close();
        state.SetIterationTime(seconds(t0));
        paint();
        // Stops the program if storing the rows changed the number of solids, since the time would
        // then describe different work.
        if (gSolidCount != kSolids) std::abort();
    }
}

} // namespace

// The iteration count is fixed because the library would otherwise choose it from the manual time
// alone, which leaves out the costly set-up.
BENCHMARK(BM_ObjectCommandToPaintedGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CommitWidth)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_CloseStoresRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return tavo::bench::run<Setup>(argc, argv); }
