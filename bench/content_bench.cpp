// Reading the whole content once, as a round does: plain file reads (the peer), the folder
// source, and the zip source over a deflated archive of the same files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ContentSource.h"
#include "platform/FolderContent.h"
#include "support/TestZip.h"

namespace {

namespace fs = std::filesystem;
const std::string kAssets = std::string(SW_SOURCE_DIR) + "/assets";

// Loaded at the first call and kept, so the three benchmarks go over the same names and sizes.
const std::vector<swtest::TestZip::Entry>& Entries() {
    static const auto entries = swtest::TestZip::FolderEntries(kAssets);
    return entries;
}

// Call it after the timed loop, when the iteration count is final. Each iteration reads every
// entry once, so 10 iterations over files of 300 and 700 bytes count as 10,000 bytes, for the zip
// as for the folder.
void Count(benchmark::State& state) {
    std::size_t bytes = 0;
    for (const auto& e : Entries()) bytes += e.bytes.size();
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

void BM_ContentPlainFileReads(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& e : Entries()) {
            std::ifstream f(kAssets + "/" + e.name, std::ios::binary);
            std::ostringstream s;
            s << f.rdbuf();
            // Handing the size to the benchmark library keeps the compiler from dropping the read.
            benchmark::DoNotOptimize(s.str().size());
        }
    Count(state);
}
BENCHMARK(BM_ContentPlainFileReads)->Unit(benchmark::kMillisecond);

void BM_ContentFolder(benchmark::State& state) {
    sw::FolderContent content(kAssets);
    // Declared outside the loop so the strings can keep their storage from one read to the next.
    std::string out, why;
    for (auto _ : state)
        for (const auto& e : Entries()) benchmark::DoNotOptimize(content.Read(e.name, out, 64u << 20, why));
    Count(state);
}
BENCHMARK(BM_ContentFolder)->Unit(benchmark::kMillisecond);

void BM_ContentZip(benchmark::State& state) {
    // The process id keeps two runs at the same time from writing over each other's archive.
    const std::string path =
        (fs::temp_directory_path() / ("content_bench_" + std::to_string(::getpid()) + ".zip")).string();
    // Packing and opening come before the loop, so the time covers only the reads.
    swtest::TestZip::Write(path, Entries());
    std::string error, out, why;
    auto content = sw::ContentSource::Open(path, error);
    for (auto _ : state)
        for (const auto& e : Entries()) benchmark::DoNotOptimize(content->Read(e.name, out, 64u << 20, why));
    Count(state);
    fs::remove(path);
}
BENCHMARK(BM_ContentZip)->Unit(benchmark::kMillisecond);

}  // namespace
