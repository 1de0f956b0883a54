// A whole job on the example RC beam: from the main window with every result window open and
// painted (offscreen), against the same analysis headless into the models of a recording
// front. BM_WindowsOverHeadless runs both in each iteration and reports
//   ratio   window job time / headless run time (the target is at most 1.5)
#include "engine/modMain/model.h"
#include "engine/modMain/section.h"
#include "engine/modMain/solver.h"
#include "engine/testing/recordingfront.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "platform/core/testhost.h"
#include "ui/main/mdiMain.h"
#include "ui/main/project_file.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(__FILE__).parent_path().parent_path();

// Answers every message with its default button and lets Qt run its events, as the real
// host does, so the windows repaint while the job runs.
class BenchHost : public tavo::TestHost {
public:
    BenchHost()
    {
        allowUnexpectedMessages();
        setFailureHandler([](const std::string&) {});
    }
    bool playSound(const std::string&) override { return true; }
    void processEvents() override { QCoreApplication::processEvents(); }
    void waitForEvents() override { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }
};

struct Setup {
    std::string dir;
    std::string project;
    Setup()
    {
        dir = (fs::temp_directory_path() / "tavo-bench-job").string();
        fs::create_directories(dir);
        setenv("TAVO_WINDIR", dir.c_str(), 1);
        tavo::profileCacheClear();
        project = dir + "/rc-beam.inp";
        fs::copy_file(kRepo / "examples" / "rc-beam.inp", project, fs::copy_options::overwrite_existing);
        const std::string ini = fncMainSettingsFile();
        // Every result window: the defaults plus the section table; no pause at a watch strain.
        tavo::WritePrivateProfileStringA("Option", "TableSection", "1", ini.c_str());
        tavo::WritePrivateProfileStringA("Option", "MessagesPauseWatch", "0", ini.c_str());
        tavo::WritePrivateProfileStringA("Option", "WindowArrange", "0", ini.c_str());
        // TAVO_BENCH_OFF="TableSolver,ChartStress": options switched off, to see what each costs.
        if (const char* off = std::getenv("TAVO_BENCH_OFF")) {
            const std::string list = off;
            for (size_t p = 0; p <= list.size();) {
                const size_t q = std::min(list.find(',', p), list.size());
                const std::string key = list.substr(p, q - p);
                if (!key.empty())
                    tavo::WritePrivateProfileStringA("Option", key.c_str(), "0", ini.c_str());
                p = q + 1;
            }
        }
    }
    ~Setup()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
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

// One job from the frame; the frame is built and the project read outside the timing.
double windowJob()
{
    BenchHost host;
    tavo::ScopedHost scope(host);
    mdiMain frame;
    frame.resize(1400, 1000);
    frame.MDIForm_Load();
    frame.show();
    if (!frame.fncReadInputFile(setup().project))
        std::abort();
    QCoreApplication::processEvents();
    const auto t0 = std::chrono::steady_clock::now();
    frame.mnuFileJob_Click(0);
    // The last paint: views pass on their changes in one pass of the event loop, the window
    // paints them in the next.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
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
    if (!readProjectTables(setup().project, tables, failure))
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

void BM_WindowJob(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(windowJob());
}

void BM_HeadlessRun(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(headlessRun());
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

} // namespace

BENCHMARK(BM_WindowJob)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadlessRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowsOverHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
