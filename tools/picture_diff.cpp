// Compares two PNG pictures pixel by pixel (tools/ci_arm64.sh): prints how many pixels differ
// and by how much at most in one channel. Exit 0 when identical, 1 when they differ, 2 when
// a picture cannot be read or the sizes differ.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ImageDecode.h"

namespace {

bool Read(const char* path, sw::Image& img) {
    std::ifstream f(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string why;
    if (f.bad() ||
        !sw::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), img, &why)) {
        std::fprintf(stderr, "picture_diff: %s: %s\n", path, why.empty() ? "cannot be read" : why.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_diff A.png B.png\n");
        return 2;
    }
    sw::Image a, b;
    if (!Read(argv[1], a) || !Read(argv[2], b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 2;
    }
    long pixels = 0;
    int most = 0;
    for (std::size_t i = 0; i + 4 <= a.rgba.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 4; ++c)
            d = std::max(d, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        if (d) ++pixels, most = std::max(most, d);
    }
    std::printf("%ld pixels differ, by at most %d\n", pixels, most);
    return pixels ? 1 : 0;
}
