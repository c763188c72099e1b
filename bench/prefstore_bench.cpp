// Cost of a durable change (three fsyncs) and of reading the store at launch.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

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

// The peer of a change: the same file written and synced, renamed, the folder synced, without
// the store's lock, its second generation or its reading of what another game wrote.
void BM_BareDurableWrite(benchmark::State& state) {
    const std::string dir = TempDir();
    const std::string bytes(120, 'p'), tmp = dir + "/f.tmp", cur = dir + "/f.dat";
    for (auto _ : state) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(tmp.c_str(), cur.c_str());
        int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(d);
        ::close(d);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BareDurableWrite)->Unit(benchmark::kMicrosecond);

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
