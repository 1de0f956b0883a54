// Whole jobs as a user runs them, on the real Qt host (offscreen, sounds on as by default).
//   BM_WindowsOverHeadless  one job on the example RC beam from the main window with every
//                           result window open and painted, against the same analysis headless
//                           into the models of a recording front; reports
//     ratio                 window job time / headless run time (the target is at most 1.5)
//   BM_BatchDefaultOverQuiet  two project files (both examples) through the main window's command
//                           line in batch mode with the default options, against the same with
//                           every result window and sound off; reports
//     ratio                 default / quiet (the target is at most 1.5)
//     windows_us_per_step   (default - quiet) per loading step of the two runs, in microseconds:
//                           what the windows and sounds cost, their opening and closing included
// The host is the program's own QtHost; only its message box answers at once with the default
// button (a modal box would wait for a click offscreen). Without a sound device the host says so
// in one line on standard error and plays nothing more.
#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "engine/modMain/section.h"
#include "engine/modMain/solver.h"
#include "engine/testing/recordingfront.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "platform/core/system.h"
#include "platform/qt/qthost.h"
#include "ui/main/mdiMain.h"
#include "ui/main/project_file.h"

#include "bench/support/bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(__FILE__).parent_path().parent_path();

class BenchHost : public tavo::QtHost {
public:
    int messageBox(const std::string&, int buttons, const std::string&) override
    {
        return tavo::defaultButtonAnswer(buttons);
    }
};

// The examples in a scratch folder, which is also the settings folder.
struct Setup {
    std::string dir;
    std::string rc, pt;
    Setup()
    {
        dir = (fs::temp_directory_path() / "tavo-bench-job").string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        setenv("TAVO_WINDIR", dir.c_str(), 1);
        for (const char* f : {"rc-beam.inp", "pt-beam.inp", "strand-swpr7bl-12.7.ss"})
            fs::copy_file(kRepo / "examples" / f, fs::path(dir) / f, fs::copy_options::overwrite_existing);
        rc = dir + "/rc-beam.inp";
        pt = dir + "/pt-beam.inp";
    }
    ~Setup()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Starts the settings file afresh: the defaults, then `keys` = `value`.
    void options(const std::vector<Option>& keys = {}, const char* value = "0") const
    {
        fs::remove(fs::path(dir) / fncMainSettingsFile());
        for (const std::string& p : {rc, pt}) { // no overwrite question
            fs::remove(p + ".txt");
            fs::remove(p + ".log");
        }
        tavo::profileCacheClear();
        for (Option k : keys)
            fncOptionWrite(k, value);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The last paint: views pass on their changes in one pass of the event loop, the window
// paints them in the next.
void lastPaint()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// One job from the frame; the frame is built and the project read outside the timing.
double windowJob()
{
    // Every result window: the defaults plus the section table; no pause at a watch strain.
    setup().options({Option::TableSection}, "1");
    fncOptionWrite(Option::MessagesPauseWatch, "0");
    fncOptionWrite(Option::WindowArrange, "0");
    BenchHost host;
    tavo::ScopedHost scope(host);
    tavo::setCommandArgs(0, nullptr);
    mdiMain frame;
    frame.resize(1400, 1000);
    frame.MDIForm_Load();
    frame.show();
    if (!frame.fncReadInputFile(setup().rc))
        std::abort();
    QCoreApplication::processEvents();
    const auto t0 = std::chrono::steady_clock::now();
    frame.mnuFileJob_Click(0);
    lastPaint();
    const double t = seconds(t0);
    frame.mnuWindowAll_Click(2);
    return t;
}

// The same analysis into the models: used copies, section parameters, the run.
double headlessRun()
{
    BenchHost host;
    tavo::ScopedHost scope(host);
    ProjectTables tables;
    std::string failure;
    if (!readProjectTables(setup().rc, tables, failure))
        std::abort();
    installProjectTables(std::move(tables));
    RecordingFront front;
    front.recordHistory = false;
    const auto t0 = std::chrono::steady_clock::now();
    gJobState = JobRunning;
    mdiMain::fncCollectUsedBeams();
    mdiMain::fncCollectUsedSections();
    for (int slot : {0, 1, 3, 4})
        front.tableGrid(slot);
    for (int slot = 2; slot <= 8; ++slot)
        front.chart(slot);
    SectionParameter secPrestress{}, secAxial{};
    fncMainSectionParameters(secPrestress, secAxial);
    fncMainSolver(secPrestress, secAxial);
    gJobState = JobEnded;
    return seconds(t0);
}

// The two examples named on the command line, run by the frame's load step as the program
// does at start-up; the settings file is set up before.
double batchJobs()
{
    BenchHost host;
    tavo::ScopedHost scope(host);
    std::string prog = "tavo", a = setup().rc, b = setup().pt;
    char* argv[] = {prog.data(), a.data(), b.data()};
    tavo::setCommandArgs(3, argv);
    mdiMain frame;
    frame.resize(1400, 1000);
    const auto t0 = std::chrono::steady_clock::now();
    frame.MDIForm_Load();
    lastPaint();
    const double t = seconds(t0);
    tavo::setCommandArgs(0, nullptr);
    frame.mnuWindowAll_Click(2);
    gBatch = false;
    return t;
}

const std::vector<Option> kWindowsAndSounds = {
    Option::ChartMomentCurvature, Option::ChartLoadDisplacement, Option::ChartStress,
    Option::ChartStrain,          Option::ChartMoment,           Option::ChartCurvature,
    Option::ChartDisplacement,    Option::TableSolver,           Option::TableSection,
    Option::TableSolid,           Option::TableBar,              Option::TableTendon,
    Option::MessagesBeepStart,    Option::MessagesBeepEnd,       Option::MessagesBeepConvergence,
};

// TAVO_BENCH_OFF="TableSolver,ChartStress": options switched off in the default run, to see
// what each costs.
std::vector<Option> offFromEnvironment()
{
    std::vector<Option> keys;
    const char* env = std::getenv("TAVO_BENCH_OFF");
    const std::string list = env ? env : "";
    for (size_t p = 0; p < list.size();) {
        const size_t q = std::min(list.find(',', p), list.size());
        if (const OptionKey* k = fncOptionFind(list.substr(p, q - p)))
            keys.push_back(k->id);
        p = q + 1;
    }
    return keys;
}

void BM_WindowsOverHeadless(benchmark::State& state)
{
    double windows = 0, headless = 0;
    for (auto _ : state) {
        const double w = windowJob();
        const double h = headlessRun();
        windows += w;
        headless += h;
        state.SetIterationTime(w);
    }
    state.counters["ratio"] = windows / headless;
    state.counters["headless_ms"] = 1000 * headless / static_cast<double>(state.iterations());
}

// Loading steps the last batch ran: the lines of its solver text files below their headers.
double batchSteps()
{
    double steps = 0;
    for (const std::string& p : {setup().rc, setup().pt}) {
        std::ifstream in(p + ".txt", std::ios::binary);
        steps += static_cast<double>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
        steps -= 1;
    }
    return steps;
}

void BM_BatchDefaultOverQuiet(benchmark::State& state)
{
    double full = 0, quiet = 0, steps = 0;
    for (auto _ : state) {
        setup().options(offFromEnvironment());
        const double f = batchJobs();
        steps += batchSteps();
        setup().options(kWindowsAndSounds);
        const double q = batchJobs();
        full += f;
        quiet += q;
        state.SetIterationTime(f);
    }
    state.counters["ratio"] = full / quiet;
    state.counters["quiet_ms"] = 1000 * quiet / static_cast<double>(state.iterations());
    state.counters["windows_us_per_step"] = steps > 0 ? 1e6 * (full - quiet) / steps : 0;
}

} // namespace

BENCHMARK(BM_WindowsOverHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BatchDefaultOverQuiet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The scratch folder made before the first benchmark, inside the application.
struct Started {
    Started() { setup(); }
};

int main(int argc, char** argv) { return tavo::bench::run<Started>(argc, argv); }
