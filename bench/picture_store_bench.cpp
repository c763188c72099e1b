// Reading a stored picture back (checks, checksum, unpacking) beside a plain read of the same
// file's bytes: what the checks cost on top of the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/PictureStore.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 1360, kH = 848;  // a full-screen background

// Flat bands with antialiased stripes and some noise, as the art packs.
sw::Raster Background() {
    sw::Raster r;
    r.Resize(kW, kH);
    std::uint32_t seed = 7;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            r.row(y)[x] = y < kH / 2 ? 0xff3a7bd5u : (x % 64 < 3 ? seed | 0xff000000u : 0xfff0e0d0u);
        }
    return r;
}

struct Stored {
    fs::path dir = fs::temp_directory_path() / ("sw_picture_bench_" + std::to_string(::getpid()));
    sw::PictureStore store{dir.string()};
    fs::path file;
    Stored() {
        store.Write(1, kW, kH, Background(), true);
        file = fs::directory_iterator(dir)->path();
    }
    ~Stored() { fs::remove_all(dir); }
};

void BM_PictureStoreRead(benchmark::State& state) {
    Stored s;
    sw::Raster out;
    bool opaque = false;
    for (auto _ : state) {
        if (!s.store.Read(1, kW, kH, out, opaque)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.SetLabel(std::to_string(fs::file_size(s.file)) + " bytes on disk");
}
BENCHMARK(BM_PictureStoreRead)->Unit(benchmark::kMicrosecond);

// The peer: open, read every byte, close.
void BM_PlainFileRead(benchmark::State& state) {
    Stored s;
    std::vector<char> bytes(fs::file_size(s.file));
    for (auto _ : state) {
        int fd = ::open(s.file.c_str(), O_RDONLY);
        std::size_t got = 0;
        for (ssize_t n; got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) > 0;)
            got += std::size_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMicrosecond);

}  // namespace
