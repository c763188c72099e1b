// Cost of a durable change (three fsyncs) and of reading the store at launch.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/PrefStore.h"

namespace {

// mkdtemp writes the chosen name over the X's in place, so the template has to be a writable
// array; a failed call yields an empty string.
std::string TempDir() {
    char tmpl[] = "/tmp/prefstore_bench.XXXXXX";
    return ::mkdtemp(tmpl) ? std::string(tmpl) : std::string();
}

void FillUnlocks(sw::PrefStore& s) {
    s.SetInt("PolicyAgreed", 1);
    for (int n = 2; n <= 6; ++n) s.SetInt("ID" + std::to_string(n), 2);
}

void BM_PrefStoreSetInt(benchmark::State& state) {
    const std::string dir = TempDir();
    sw::PrefStore s(dir, [](const std::string&) {});
    FillUnlocks(s);
    int k = 0;
    // The counter gives ID2 a different value from the one stored before, starting with 1 over the
    // 2 from FillUnlocks, so each timed call is a real change.
    for (auto _ : state) s.SetInt("ID2", ++k);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefStoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefStoreLoad(benchmark::State& state) {
    const std::string dir = TempDir();
    {
        // The inner scope destroys the filling store before the timed loop opens the same
        // directory.
        sw::PrefStore s(dir, [](const std::string&) {});
        FillUnlocks(s);
    }
    for (auto _ : state) {
        sw::PrefStore s(dir, [](const std::string&) {});
        benchmark::DoNotOptimize(s.GetInt("ID2"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefStoreLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
