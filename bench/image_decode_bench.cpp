// Decoding a 2048x2048 promotion picture whole, against decoding it straight into the size a
// tile draws it at (157 px on an 800-pixel-high screen). "kept_bytes" is what stays in memory.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ImageDecode.h"
#include "support/TestPng.h"

namespace {

void Decode(benchmark::State& state, int fit) {
    const std::string png = sw::test::MakeHalvesPng(2048, 2048, 0xFF5A5F, 0x4FC3F7);
    sw::Image img;
    for (auto _ : state) {
        bool ok = sw::DecodeImage(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), img, nullptr,
                                  2048, 2048, fit, fit);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["kept_bytes"] = double(img.rgba.size());
}

void BM_DecodePromoPictureWhole(benchmark::State& state) {
    Decode(state, 0);
}
void BM_DecodePromoPictureIntoTile(benchmark::State& state) {
    Decode(state, 157);
}
BENCHMARK(BM_DecodePromoPictureWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePromoPictureIntoTile)->Unit(benchmark::kMillisecond);

}  // namespace
