// One evaluation of each material law through its dispatcher, over a sweep of strains across
// the law's cases. The "allocs" counter counts heap allocations per call (it must stay 0).
#include "engine/modSS/modSS.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {
// Measures the cost of single material law calls, in time and in heap allocations. The replaced
// global operator new feeds one counter, which run reads before and after an untimed block of
// calls, so the count stays out of the timed loop. Small factories build a default record with a
// given Type, and the benchmark functions pass it to run with a dispatcher and a strain range. The
// alternating benchmark has its own loop because it switches between two records. The restoration
// benchmark must fill the shared SSConfinement before it calls run.
std::atomic<long long> gAllocations{0};
}

// malloc(0) may return null, so a request for zero bytes asks for one and null can only mean
// failure. Relaxed order is enough because the counter guards no other data.
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both forms must use free because the memory came from malloc; the sized form ignores the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSweep = 64;

// Both ends are included, so there are kSweep - 1 = 63 steps. From -0.03 to 0.2 the step is 0.23 /
// 63, about 0.00365.
std::array<double, kSweep> sweep(double from, double to) {
    std::array<double, kSweep> s{};
    for (int i = 0; i < kSweep; ++i) s[std::size_t(i)] = from + (to - from) * i / (kSweep - 1);
    return s;
}

template <class R, class F>
void run(benchmark::State& state, const R& record, F law, double from, double to) {
    const auto strains = sweep(from, to);
    law(strains[0], record); // first call outside the timing (file read, law constants)
    // The 100 passes make 6,400 calls. One allocation per call would give 1.0, and a single stray
    // one 0.00016.
    const long long before = gAllocations.load();
    for (int i = 0; i < 100; ++i)
        for (double e : strains) benchmark::DoNotOptimize(law(e, record));
    state.counters["allocs"] = double(gAllocations.load() - before) / (100.0 * kSweep);
    long long calls = 0;
    for (auto _ : state) {
        for (double e : strains) benchmark::DoNotOptimize(law(e, record));
        calls += kSweep;
    }
    // The inverted rate is elapsed seconds divided by calls: 1,000,000 calls in 0.02 s give 2e-8,
    // which the console prints as 20n.
    state.counters["ns/call"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}

Bar bar(const char* type) {
    Bar b = defaultRecord<Bar>();
    b.Type = type;
    return b;
}

Tendon tendon(const char* type) {
    Tendon t = defaultRecord<Tendon>();
    t.Type = type;
    return t;
}

Solid solid(const char* type) {
    Solid s = defaultRecord<Solid>();
    s.Type = type;
    s.VolumetricRatio = 0.01;
    return s;
}

void BM_BarElastic(benchmark::State& s) { run(s, bar("Elastic"), fncSSBar, -0.03, 0.2); }
void BM_BarFRP(benchmark::State& s) { run(s, bar("FRP Bar"), fncSSBar, -0.01, 0.21); }
void BM_BarJSCE(benchmark::State& s) { run(s, bar("JSCE (Design)"), fncSSBar, -0.031, 0.21); }
void BM_BarSteel(benchmark::State& s) { run(s, bar("Steel Bar"), fncSSBar, -0.031, 0.21); }
void BM_TendonFRP(benchmark::State& s) { run(s, tendon("FRP Bar"), fncSSTendon, -0.01, 0.06); }
void BM_TendonJSCE(benchmark::State& s) { run(s, tendon("JSCE (Design)"), fncSSTendon, -0.031, 0.06); }
void BM_TendonSteel(benchmark::State& s) { run(s, tendon("Steel Bar"), fncSSTendon, -0.06, 0.06); }
void BM_SolidElastic(benchmark::State& s) { run(s, solid("Elastic"), fncSSSolid, -0.0002, 0.004); }
void BM_SolidJSCE(benchmark::State& s) { run(s, solid("JSCE (Design)"), fncSSSolid, -0.0002, 0.004); }
void BM_SolidEFunction(benchmark::State& s) { run(s, solid("e Function (Plane)"), fncSSSolid, -0.0002, 0.012); }
void BM_SolidMuguruma(benchmark::State& s) { run(s, solid("Muguruma (Plane)"), fncSSSolid, -0.0002, 0.012); }

// Solids of two strengths, alternating: each strength keeps its own constants.
void BM_SolidMugurumaAlternating(benchmark::State& state) {
    Solid a = solid("Muguruma (Plane)");
    Solid b = a;
    // Only this field differs between the two records, and the inner loop switches record on every
    // call.
    b.UltimateStress = 40;
    const auto strains = sweep(-0.0002, 0.012);
    long long calls = 0;
    for (auto _ : state) {
        for (double e : strains) {
            benchmark::DoNotOptimize(fncSSSolid(e, a));
            benchmark::DoNotOptimize(fncSSSolid(e, b));
        }
        // Each strain is evaluated twice, so a pass adds 128 calls and the figure stays per single
        // call.
        calls += 2 * kSweep;
    }
    state.counters["ns/call"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}

void BM_SolidRestoration(benchmark::State& s) {
    // Set before run so that its untimed first call already sees these values. They stay in place
    // afterwards.
    SSConfinement = {0.2, 0.4, 300 / 9.8 * 100};
    run(s, solid("Restoration (Confined)"), fncSSSolid, -0.0002, 0.012);
}

void BM_BarFile(benchmark::State& s) {
    const std::string path = (std::filesystem::temp_directory_path() / "tavo_bench_laws.ss").string();
    {
        // The inner block closes the stream, so the whole file is written before the law reads it.
        // The 51 lines go from "0, 0" through "147.5, 0.005" to "295, 0.01"; the sweep below
        // passes both ends of that strain range.
        std::ofstream out(path);
        for (int i = 0; i <= 50; ++i) out << 295.0 * i / 50 << ", " << 0.0002 * i << "\r\n";
    }
    Bar b = bar("File");
    b.File = path;
    run(s, b, fncSSBar, -0.001, 0.011);
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_BarElastic);
BENCHMARK(BM_BarFRP);
BENCHMARK(BM_BarJSCE);
BENCHMARK(BM_BarSteel);
BENCHMARK(BM_TendonFRP);
BENCHMARK(BM_TendonJSCE);
BENCHMARK(BM_TendonSteel);
BENCHMARK(BM_SolidElastic);
BENCHMARK(BM_SolidJSCE);
BENCHMARK(BM_SolidEFunction);
BENCHMARK(BM_SolidMuguruma);
BENCHMARK(BM_SolidMugurumaAlternating);
BENCHMARK(BM_SolidRestoration);
BENCHMARK(BM_BarFile);
BENCHMARK_MAIN();
