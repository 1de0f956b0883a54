// Opening and saving a project of 5,000 solids, 50 bars and 10 tendons through the frame's
// reader and writer (target: under 0.5 s each, the save a single replace of the file).
#include "engine/modMain/model.h"
#include "platform/core/profile.h"
#include "ui/main/mdiMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

// Times saving and opening one large project through the main window's own writer and reader. The
// scratch directory is made once, and its first call also points TAVO_WINDIR at it, which is why
// main calls it before creating the application. Both benchmarks share one window, the global
// model and the path large.inp, and each writes that file itself before its loop, so either can
// run alone.
std::string benchDir()
{
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tavo-bench-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        setenv("TAVO_WINDIR", made, 1);
        return std::string(made);
    }();
    return dir;
}

// Each vector is two elements longer than its count, for example 5,002 solids for a count of
// 5,000. The strips are 0.12 high with Depth at their middle, from 0.06 to 599.94, so together
// they fill a height of 600.
void fillModel()
{
    gBeams.assign(3, Beam{1, 10000, 3000, 3500, 100, 50});
    gBeamCount = 1;
    gSolids.assign(5002, Solid{});
    gSolidCount = 5000;
    for (int i = 0; i < 5000; ++i) {
        Solid& s = gSolids[i];
        s.Use = 1;
        s.Type = "JSCE (Design)";
        s.Number = 1;
        s.Width = 300;
        s.Height = 0.12;
        s.Area = 36;
        s.Depth = 0.06 + 0.12 * i;
        s.ElasticModulus = 28000;
        s.FlexuralStress = -4.055055415343644;
        // The strain agrees with the stress divided by the modulus: -4.055 / 28000 = -0.0001448.
        // The bars and tendons below follow the same rule, as in 295 / 200000 = 0.001475.
        s.FlexuralStrain = -0.00014482340769084444;
        s.UltimateStress = 30;
        s.UltimateStrain = 0.0035;
    }
    gBars.assign(52, Bar{});
    gBarCount = 50;
    for (int i = 0; i < 50; ++i)
        gBars[i] = Bar{1, 1, "JSCE (Design)", "", 1, "JIS G 3112 D13", 126.7, 40.0 + i, 0, "", 200000, 295, 0.001475, 520, 0.2};
    gTendons.assign(12, Tendon{});
    gTendonCount = 10;
    for (int i = 0; i < 10; ++i)
        gTendons[i] = Tendon{1, 1, "JSCE (Design)", "", 1, "JIS G 3109 13", 132.7, 500.0 + i, 0.00378,
                             "Post-tensioning", 23, 415.4756284372497, 500.0 + i, "", 200000, 930, 0.00465, 1080, 0.05};
    gAxialForces.assign(2, AxialForce{});
    gAxialForceCount = 0;
}

// Created at the first call, which must come after the QApplication exists. It is held by pointer
// and never deleted, so no window is destroyed after the application has gone.
mdiMain& frame()
{
    static mdiMain* f = [] {
        auto* m = new mdiMain;
        m->fncNewProject();
        return m;
    }();
    return *f;
}

void BM_SaveProject(benchmark::State& state)
{
    const std::string path = benchDir() + "/large.inp";
    // Every timed save goes over an existing file, so each one is a replace.
    fillModel();
    frame().fncWriteInputFile(path);
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled outside the timing, so every save starts from the same model.
        fillModel();
        struct stat before {};
        const bool existed = ::stat(path.c_str(), &before) == 0;
        state.ResumeTiming();
        if (!frame().fncWriteInputFile(path))
            state.SkipWithError("save failed");
        state.PauseTiming();
        struct stat after {};
        ::stat(path.c_str(), &after);
        // A new inode number shows that another file took the old one's place; writing into the
        // existing file would keep the number. The condition adds 1 or 0, so an average of 1 means
        // every save was a replace.
        replaced += existed && before.st_ino != after.st_ino;
        state.ResumeTiming();
    }
    state.counters["replacedWhole"] = benchmark::Counter(replaced, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenProject(benchmark::State& state)
{
    const std::string path = benchDir() + "/large.inp";
    fillModel();
    frame().fncWriteInputFile(path);
    for (auto _ : state) {
        state.PauseTiming();
        tavo::profileCacheClear(); // a fresh parse, as after a start of the program
        state.ResumeTiming();
        // The count is checked as well, so a read that reports success but yields another number
        // of solids is marked as an error.
        if (!frame().fncReadInputFile(path) || gSolidCount != 5000)
            state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already chosen in the environment. It must be set before the
    // QApplication, which picks its platform when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchDir();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
