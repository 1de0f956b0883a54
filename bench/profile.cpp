// Settings/project file of 10,000 sections of 20 keys: reading every key one call at a time,
// writing every key inside one batch (a single file replace), and one plain write into it.
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Times the profile functions on a large file of 10,000 sections with 20 keys each, 200,000 values
// in all. The names, the scratch directory and the project file are each created at first use and
// then shared by the benchmarks. Both read benchmarks empty the profile cache in every iteration,
// so each pass includes a parse. The batch benchmark writes a file of its own, while the single
// write changes the shared project file and is registered last.
constexpr int kSections = 10000;
constexpr int kKeys = 20;

struct Names {
    std::vector<std::string> sections, keys;
    Names()
    {
        for (int i = 0; i < kSections; ++i)
            sections.push_back("Solid" + std::to_string(i));
        for (int j = 0; j < kKeys; ++j)
            keys.push_back("Key" + std::to_string(j));
    }
};

// Built once, at the first call. For the read benchmarks that happens while projectFile writes the
// file, before their loops start.
const Names& names()
{
    static Names n;
    return n;
}

// mkdtemp fills in the template in place, so it needs a writable array. The exit handler calls
// this function again, which by then just returns the stored path.
std::string benchDir()
{
    // Never destroyed, so the exit handler still finds it.
    static const std::string* dir = [] {
        char tmpl[] = "/tmp/tavo-bench-XXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        auto* d = new std::string(tmpl);
        std::atexit([] { std::filesystem::remove_all(benchDir()); });
        return d;
    }();
    return *dir;
}

// Both factors start at 1, so no value is zero. For i = 2 and j = 1 it is 3 * 0.001 * 2 / 3 =
// 0.002.
std::string value(int i, int j) { return tavo::formatGeneral((i + 1) * 0.001 * (j + 1) / 3.0); }

// The result is that of the explicit flush, made while the batch is still open, so a caller can
// learn whether the file was written.
bool writeAllKeys(const std::string& path)
{
    tavo::ProfileBatch batch;
    for (int i = 0; i < kSections; ++i)
        for (int j = 0; j < kKeys; ++j)
            tavo::fncUtilWriteProfileString(names().sections[i], names().keys[j], value(i, j), path);
    return batch.flush();
}

const std::string& projectFile()
{
    static std::string path = [] {
        std::string p = benchDir() + "/project.inp";
        writeAllKeys(p);
        return p;
    }();
    return path;
}

void BM_ReadEveryKey(benchmark::State& state)
{
    const std::string& path = projectFile();
    size_t bytes = 0;
    for (auto _ : state) {
        tavo::profileCacheClear(); // the first call parses the file
        for (int i = 0; i < kSections; ++i)
            for (int j = 0; j < kKeys; ++j)
                bytes += tavo::fncUtilGetProfileString(names().sections[i], names().keys[j], "", path).size();
    }
    // Using the summed lengths keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(bytes);
    state.counters["calls"] = kSections * kKeys;
}
BENCHMARK(BM_ReadEveryKey)->Unit(benchmark::kMillisecond);

void BM_ReadEveryKeyInSnapshot(benchmark::State& state)
{
    const std::string& path = projectFile();
    size_t bytes = 0;
    for (auto _ : state) {
        tavo::profileCacheClear();
        // Made after the cache is emptied and kept until the iteration ends, so it spans all
        // 200,000 reads; otherwise the work matches BM_ReadEveryKey.
        tavo::ProfileSnapshot snapshot;
        for (int i = 0; i < kSections; ++i)
            for (int j = 0; j < kKeys; ++j)
                bytes += tavo::fncUtilGetProfileString(names().sections[i], names().keys[j], "", path).size();
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_ReadEveryKeyInSnapshot)->Unit(benchmark::kMillisecond);

void BM_WriteEveryKeyInOneBatch(benchmark::State& state)
{
    const std::string path = benchDir() + "/written.inp";
    int replaces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The old file must go first, or the check before the flush would find it and not count
        // the batch. Emptying the cache keeps the previous pass from being remembered.
        std::filesystem::remove(path);
        tavo::profileCacheClear();
        state.ResumeTiming();
        {
            tavo::ProfileBatch batch;
            for (int i = 0; i < kSections; ++i)
                for (int j = 0; j < kKeys; ++j)
                    tavo::fncUtilWriteProfileString(names().sections[i], names().keys[j], value(i, j), path);
            state.PauseTiming();
            struct stat st{};
            const bool onDiskBeforeFlush = ::stat(path.c_str(), &st) == 0;
            state.ResumeTiming();
            if (!batch.flush())
                state.SkipWithError("rewrite failed");
            if (!onDiskBeforeFlush)
                ++replaces; // the file appears once, at the end of the batch
        }
    }
    // Averaged over the iterations: 1 means that no batch had a file on disk before its flush.
    state.counters["replaces_per_batch"] =
        benchmark::Counter(replaces, benchmark::Counter::kAvgIterations);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_WriteEveryKeyInOneBatch)->Unit(benchmark::kMillisecond);

void BM_OneWriteIntoLargeFile(benchmark::State& state)
{
    const std::string& path = projectFile();
    int n = 0;
    // The counter gives a new text each time, so no write repeats the one before it. Section and
    // key both exist, as the names run to Solid9999 and Key19.
    for (auto _ : state)
        tavo::fncUtilWriteProfileString("Solid5000", "Key7", std::to_string(n++), path);
}
BENCHMARK(BM_OneWriteIntoLargeFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
