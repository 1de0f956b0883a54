// The whole analysis run, headless, every writer on, into the control models of a recording
// front, on three sections. Besides the run time each benchmark reports:
//   steps/s         converged loading steps per second
//   ns/law in run   one material-law call inside the run: the run is repeated with every law
//                   called twice, and the extra time divided by the calls
//   ns/law alone    the same laws on the same records and strains in a tight loop
//   outside share   time outside the law calls / run time (writers, bookkeeping, fibre
//                   search, event polling); at most 0.5 means a run costs at most twice its
//                   pure evaluation time. "@alone" takes each call at its tight-loop cost.
// BM_StepRowAppend shows that writing a step into the solver table and the growing charts
// costs the same whether the run has 1,000 or 30,000 steps behind it.
#include "engine/modMain/model.h"
#include "engine/modMain/solver.h"
#include "engine/modMain/writers.h"
#include "engine/modSS/modSS.h"
#include "engine/testing/recordingfront.h"
#include "platform/core/profile.h"
#include "platform/core/seqfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---- Law wrappers: count the calls, optionally call each law twice. -------------------------

long long gLawCalls = 0;
int gRepeat = 1;

double solidLaw(const double& e, const Solid& s) {
    ++gLawCalls;
    double r = fncSSSolid(e, s);
    if (gRepeat > 1) {
        benchmark::DoNotOptimize(r);
        r = fncSSSolid(e, s);
    }
    return r;
}
double barLaw(const double& e, const Bar& b) {
    ++gLawCalls;
    double r = fncSSBar(e, b);
    if (gRepeat > 1) {
        benchmark::DoNotOptimize(r);
        r = fncSSBar(e, b);
    }
    return r;
}
double tendonLaw(const double& e, const Tendon& t) {
    ++gLawCalls;
    double r = fncSSTendon(e, t);
    if (gRepeat > 1) {
        benchmark::DoNotOptimize(r);
        r = fncSSTendon(e, t);
    }
    return r;
}

// ---- Sections. --------------------------------------------------------------------------------

struct Section {
    std::vector<Beam> beams;
    std::vector<Solid> solids;
    std::vector<Bar> bars;
    std::vector<Tendon> tendons;
    std::vector<AxialForce> axials;
    SectionParameter secP, secA;

    void install() const {
        auto put = [](auto& used, int16_t& count, const auto& items) {
            used.assign(items.begin(), items.end());
            count = static_cast<int16_t>(items.size());
            used.emplace_back();
        };
        put(gUsedBeams, gUsedBeamCount, beams);
        put(gUsedSolids, gUsedSolidCount, solids);
        put(gUsedBars, gUsedBarCount, bars);
        put(gUsedTendons, gUsedTendonCount, tendons);
        put(gUsedAxialForces, gUsedAxialForceCount, axials);
    }
};

Beam simpleBeam() {
    Beam b;
    b.Use = 1;
    b.Span = 6000;
    b.FlexuralSpan = 2000;
    b.ShearSpan = 2000;
    b.HalfSpanFiberNumber = 100;
    b.HalfSpanFiberLength = 30;
    return b;
}

// Concrete strips of a b x h rectangle, "JSCE (Design)" with fc = 30.
void concrete(Section& s, double b, double h, int n) {
    for (int i = 0; i < n; ++i) {
        Solid c;
        c.Use = 1;
        c.Type = "JSCE (Design)";
        c.Number = 1;
        c.Width = b;
        c.Height = h / n;
        c.Area = b * h / n;
        c.Depth = (i + 0.5) * h / n;
        c.ElasticModulus = 28000;
        c.FlexuralStress = -2.2;
        c.FlexuralStrain = -0.0000786;
        c.UltimateStress = 30;
        c.UltimateStrain = 0.0035;
        s.solids.push_back(c);
    }
    const double A = b * h, I = b * h * h * h / 12;
    SectionParameter p;
    p.A = A;
    p.yPrime = h / 2;
    p.I = I;
    p.ZPrime = I / (h / 2);
    p.E = 28000;
    s.secP = s.secA = p;
}

Bar steelBar(double depth, int16_t number, int output) {
    Bar b;
    b.Use = 1;
    b.Output = static_cast<int16_t>(output);
    b.Type = "Steel Bar";
    b.Number = number;
    b.Diameter = "D22";
    b.Area = 387.1;
    b.Depth = depth;
    b.ElasticModulus = 200000;
    b.YieldStress = 345;
    b.YieldStrain = 0.001725;
    b.UltimateStress = 490;
    b.UltimateStrain = 0.2;
    return b;
}

Section rcBeam() {
    Section s;
    s.beams = {simpleBeam()};
    concrete(s, 300, 600, 200);
    s.bars = {steelBar(60, 2, 1), steelBar(540, 4, 1)};
    s.bars[1].WatchStrain = "0.001725"; // yield
    return s;
}

Section postTensionedBeam() {
    Section s;
    s.beams = {simpleBeam()};
    concrete(s, 300, 600, 200);
    for (double depth : {480.0, 520.0}) {
        Tendon t;
        t.Use = 1;
        t.Output = 1;
        t.Type = "JSCE (Design)";
        t.Number = 1;
        t.Area = 555;
        t.Depth = depth;
        t.Prestressing = "Post-tensioning";
        t.IntroductionStrain = 0.005;
        t.ElasticModulus = 200000;
        t.YieldStress = 1600;
        t.YieldStrain = 0.008;
        t.UltimateStress = 1860;
        t.UltimateStrain = 0.035;
        s.tendons.push_back(t);
    }
    AxialForce a;
    a.Use = 1;
    a.Number = 1;
    a.Depth = 250;
    a.Force = 200000;
    s.axials = {a};
    // The axial stages see the tendons bonded: the transformed section with n = Ep / Ec.
    const double n = 200000.0 / 28000;
    double A = 300.0 * 600, Ay = A * 300, I0 = 300.0 * 600 * 600 * 600 / 12 + A * 300 * 300;
    for (const Tendon& t : s.tendons) {
        A += (n - 1) * t.Area;
        Ay += (n - 1) * t.Area * t.Depth;
        I0 += (n - 1) * t.Area * t.Depth * t.Depth;
    }
    s.secA.A = A;
    s.secA.yPrime = Ay / A;
    s.secA.I = I0 - A * s.secA.yPrime * s.secA.yPrime;
    s.secA.ZPrime = s.secA.I / s.secA.yPrime;
    return s;
}

Section largeBeam() {
    Section s;
    s.beams = {simpleBeam()};
    concrete(s, 600, 1200, 2000);
    for (int i = 0; i < 10; ++i) s.bars.push_back(steelBar(60, 1, i == 0));
    for (int i = 0; i < 10; ++i) s.bars.push_back(steelBar(1140, 1, i == 0));
    return s;
}

// ---- Running. ---------------------------------------------------------------------------------

struct Setup {
    std::string dir;
    Setup() {
        dir = (std::filesystem::temp_directory_path() / "tavo-bench-analysis").string();
        std::filesystem::create_directories(dir);
        setenv("TAVO_WINDIR", dir.c_str(), 1);
        tavo::profileCacheClear();
        const std::string ini = fncMainSettingsFile();
        // Every writer on: the defaults plus the solver text file.
        tavo::WritePrivateProfileStringA("Option", "FileSolver", "1", ini.c_str());
        tavo::WritePrivateProfileStringA("Option", "MessagesPauseWatch", "0", ini.c_str());
        // TAVO_BENCH_OFF="TableSolid,ChartStress": options switched off, to see what each costs.
        if (const char* off = std::getenv("TAVO_BENCH_OFF")) {
            std::string list = off;
            for (std::size_t p = 0; p <= list.size();) {
                const std::size_t q = std::min(list.find(',', p), list.size());
                const std::string key = list.substr(p, q - p);
                if (!key.empty()) tavo::WritePrivateProfileStringA("Option", key.c_str(), "0", ini.c_str());
                p = q + 1;
            }
        }
        gMediaPath = dir + "/";
        gProjectFile = dir + "/beam.inp";
    }
};
Setup& setup() {
    static Setup s;
    return s;
}

// A no-op front holding the result windows' models; its event processing can take a snapshot
// of the objects' strains.
class BenchFront : public RecordingFront {
public:
    std::function<void()> afterEvents;
    BenchFront() { recordHistory = false; }
    void setPanelText(const std::string&, const std::string&) override {}
    void processEvents() override {
        if (afterEvents) afterEvents();
    }
};

struct RunResult {
    double seconds = 0;
    int steps = 0;
    long long lawCalls = 0;
    std::string message; // how the run ended
};

RunResult runOnce(const Section& section, int repeat, const std::function<void()>& afterEvents = {}) {
    setup();
    section.install();
    BenchFront front;
    front.afterEvents = afterEvents;
    gJobState = JobRunning;
    gBatch = false;
    tavo::seqOpen(1, gProjectFile + ".txt", tavo::SeqMode::Output);
    fncMainSolverFileHeader();
    gRepeat = repeat;
    gLawCalls = 0;
    const auto t0 = std::chrono::steady_clock::now();
    fncMainSolver(section.secP, section.secA);
    const auto t1 = std::chrono::steady_clock::now();
    tavo::seqClose(1);
    gJobState = JobIdle;
    RunResult r;
    r.seconds = std::chrono::duration<double>(t1 - t0).count();
    // The moment-curvature chart ends with one row no step has filled.
    r.steps = front.isChartLoaded(ChartKind::MomentCurvature) ? front.chart(ChartKind::MomentCurvature).RowCount() - 1
                                                                : front.tableGrid(TableKind::Solver).Rows() - 2;
    r.lawCalls = gLawCalls;
    r.message = front.messages.empty() ? "" : front.messages.back();
    return r;
}

double fastest(const Section& s, int repeat, int times) {
    double best = 1e300;
    for (int i = 0; i < times; ++i) best = std::min(best, runOnce(s, repeat).seconds);
    return best;
}

// ns per law call on the strains the run produced, called directly in a tight loop.
double lawAlone(const Section& section) {
    struct Snapshot {
        std::vector<double> solid, bar, tendon;
    };
    std::vector<Snapshot> snaps;
    runOnce(section, 1, [&] {
        Snapshot s;
        for (int i = 0; i < gUsedSolidCount; ++i) s.solid.push_back(gUsedSolids[i].Strain);
        for (int i = 0; i < gUsedBarCount; ++i) s.bar.push_back(gUsedBars[i].Strain);
        for (int i = 0; i < gUsedTendonCount; ++i) s.tendon.push_back(gUsedTendons[i].Strain);
        snaps.push_back(std::move(s));
    });
    long long calls = 0;
    double sum = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int pass = 0; pass < 5; ++pass)
        for (const Snapshot& s : snaps) {
            for (std::size_t i = 0; i < s.solid.size(); ++i) sum += fncSSSolid(s.solid[i], gUsedSolids[i]);
            for (std::size_t i = 0; i < s.bar.size(); ++i) sum += fncSSBar(s.bar[i], gUsedBars[i]);
            for (std::size_t i = 0; i < s.tendon.size(); ++i) sum += fncSSTendon(s.tendon[i], gUsedTendons[i]);
            calls += static_cast<long long>(s.solid.size() + s.bar.size() + s.tendon.size());
        }
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(calls);
}

void useLaws(bool wrapped) {
    gSolverLaws = SolverLaws{};
    if (!wrapped) return;
    gSolverLaws.solid = &solidLaw;
    gSolverLaws.bar = &barLaw;
    gSolverLaws.tendon = &tendonLaw;
}

void analysis(benchmark::State& state, Section (*make)()) {
    const Section section = make();
    useLaws(false);
    RunResult last;
    for (auto _ : state) last = runOnce(section, 1);
    const double pure = fastest(section, 1, 5);
    // The wrappers' own cost cancels between these two.
    useLaws(true);
    const double once = fastest(section, 1, 7);
    const double twice = fastest(section, 2, 7);
    last.lawCalls = runOnce(section, 1).lawCalls;
    useLaws(false);
    const double inside = std::max(0.0, twice - once);
    state.SetLabel(last.message);
    state.counters["steps"] = last.steps;
    state.counters["law calls"] = static_cast<double>(last.lawCalls);
    state.counters["steps/s"] = last.steps / pure;
    const double alone = lawAlone(section);
    state.counters["ns/law in run"] = inside * 1e9 / static_cast<double>(last.lawCalls);
    state.counters["ns/law alone"] = alone;
    state.counters["outside share"] = (pure - inside) / pure;
    // The same with every law call costing what it costs alone.
    state.counters["outside share@alone"] = (pure - alone * 1e-9 * static_cast<double>(last.lawCalls)) / pure;
}

// One step row into the solver table and the two growing charts, after `rows` earlier ones.
void BM_StepRowAppend(benchmark::State& state) {
    setup();
    const Section section = rcBeam();
    section.install();
    BenchFront front;
    gJobState = JobRunning;
    const auto outputs = fncMainOutputObjects();
    WatchState watch;
    watch.prevSolid.assign(gUsedSolidCount + 1, 0);
    watch.prevBar.assign(gUsedBarCount + 1, 0);
    watch.prevTendon.assign(gUsedTendonCount + 1, 0);
    tavo::Chart& mc = front.chart(ChartKind::MomentCurvature);
    tavo::Chart& ld = front.chart(ChartKind::LoadDisplacement);
    SolverRow row{0, 1.5, 2.5, 3.5, 4.5e-6, 300, 1e5};
    auto append = [&] {
        fncMainSolverTableRow(row, outputs, watch);
        for (tavo::Chart* c : {&mc, &ld}) {
            const int r = c->RowCount();
            c->setValue(r, 1, row.curvature);
            c->setValue(r, 2, row.moment);
            c->setRowCount(r + 1);
        }
        ++row.step;
    };
    for (int i = 0; i < state.range(0); ++i) append();
    for (auto _ : state) append();
    gJobState = JobIdle;
}

} // namespace

BENCHMARK_CAPTURE(analysis, rc_beam_200_fibres, &rcBeam)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(analysis, post_tensioned_200_fibres, &postTensionedBeam)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(analysis, large_2000_fibres, &largeBeam)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StepRowAppend)->Arg(1000)->Arg(30000)->Iterations(20000);

BENCHMARK_MAIN();
