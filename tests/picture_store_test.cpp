// The on-disk store of rasterised sprites: what comes back is what went in, damaged files are
// not read, and the folder is trimmed to its cap, oldest-used first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/sdl/PictureStore.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path =
        fs::temp_directory_path() / ("sw_pictures_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { fs::remove_all(path); }
    ~Folder() { fs::remove_all(path); }
};

sw::Raster Picture(int side, std::uint32_t colour) {
    sw::Raster r;
    r.Resize(side, side, colour);
    return r;
}

TEST(PictureStore, GivesBackWhatWasKeptAndNothingForADamagedFile) {
    Folder dir;
    sw::PictureStore store(dir.path.string());
    store.Write(7, 16, 16, Picture(16, 0xff336699u), true);
    sw::Raster got;
    bool opaque = false;
    ASSERT_TRUE(store.Read(7, 16, 16, got, opaque));
    EXPECT_EQ(got.width, 16);
    EXPECT_EQ(got.pixels, Picture(16, 0xff336699u).pixels);
    EXPECT_TRUE(opaque);
    EXPECT_FALSE(store.Read(7, 32, 32, got, opaque));  // another size is another picture
    // Cut short, or claiming more than was asked for: not read.
    for (auto& entry : fs::directory_iterator(dir.path)) fs::resize_file(entry.path(), 24);
    EXPECT_FALSE(store.Read(7, 16, 16, got, opaque));
}

TEST(PictureStore, PackedPicturesComeBackBitForBitAndDamagedPackingIsRefused) {
    // Flat colour, antialiased edges, noise, one pixel alone, two alike: every way of packing.
    Folder dir;
    sw::PictureStore store(dir.path.string());
    sw::Raster art;
    art.Resize(97, 61, 0u);
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < art.pixels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        std::size_t x = i % 97, y = i / 97;
        art.pixels[i] = y < 20   ? 0xff3a7bd5u
                        : y < 40 ? (x % 7 < 2 ? seed : 0xffffffffu)
                                 : (x == y ? 1u : seed);
    }
    store.Write(11, 97, 61, art, false);
    sw::Raster got;
    bool opaque = true;
    ASSERT_TRUE(store.Read(11, 97, 61, got, opaque));
    EXPECT_EQ(got.pixels, art.pixels);
    EXPECT_FALSE(opaque);
    const fs::path file = fs::directory_iterator(dir.path)->path();
    EXPECT_LT(fs::file_size(file), art.pixels.size() * 4 * 3 / 4) << "the flat third packs away";

    // A run longer than the picture, and a file with words past its last pixel: refused.
    struct Damage {
        const char* what;
        std::vector<std::uint32_t> words;
    };
    const Damage cases[] = {{"run past the end", {0x80000000u | (97 * 61 + 1), 7}},
                            {"short", {0x80000000u | 10, 7}},
                            {"zero count", {0u}},
                            {"trailing words", {0x80000000u | (97 * 61), 7, 7}},
                            {"literal past the file", {5, 1, 2}}};
    std::vector<char> header(20);
    std::ifstream(file, std::ios::binary).read(header.data(), 20);
    for (const Damage& d : cases) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(header.data(), 20);
        out.write(reinterpret_cast<const char*>(d.words.data()), std::streamsize(d.words.size() * 4));
        out.close();
        EXPECT_FALSE(store.Read(11, 97, 61, got, opaque)) << d.what;
    }
}

TEST(PictureStore, OpeningTrimsToTheCapOldestUsedFirstAndDropsLeftovers) {
    Folder dir;
    {
        sw::PictureStore store(dir.path.string());
        for (std::uint64_t k = 1; k <= 8; ++k) store.Write(k, 64, 64, Picture(64, std::uint32_t(k)), false);
    }
    const std::uintmax_t each = fs::file_size(fs::directory_iterator(dir.path)->path());
    // Picture k was last used k minutes ago; 3 is read now, which makes it the newest.
    auto now = fs::file_time_type::clock::now();
    for (auto& entry : fs::directory_iterator(dir.path)) {
        std::uint64_t k = std::stoull(entry.path().filename().string().substr(0, 16), nullptr, 16);
        fs::last_write_time(entry.path(), now - std::chrono::minutes(k));
    }
    std::ofstream(dir.path / "leftover.px.1.2.tmp") << "half a picture";
    {
        sw::PictureStore reader(dir.path.string(), each * 100);
        sw::Raster got;
        bool opaque;
        ASSERT_TRUE(reader.Read(3, 64, 64, got, opaque));
    }
    EXPECT_FALSE(fs::exists(dir.path / "leftover.px.1.2.tmp"));
    // A cap of four pictures keeps three (three quarters of it): the three used last.
    sw::PictureStore trimmed(dir.path.string(), each * 4);
    sw::Raster got;
    bool opaque;
    for (std::uint64_t k = 1; k <= 8; ++k)
        EXPECT_EQ(trimmed.Read(k, 64, 64, got, opaque), k == 3 || k == 1 || k == 2) << "picture " << k;
}

TEST(PictureStore, APictureHeldForTheNextSceneIsHandedOverOnceAndWithinItsCap) {
    Folder dir;
    sw::PictureStore store(dir.path.string());
    // Held only: nothing on disk, so whatever is read came from memory.
    store.Hold(9, 16, 16, Picture(16, 0xff112233u), true);
    EXPECT_TRUE(store.Has(9, 16, 16));
    sw::Raster got;
    bool opaque = false;
    ASSERT_TRUE(store.Read(9, 16, 16, got, opaque));
    EXPECT_EQ(got.pixels, Picture(16, 0xff112233u).pixels);
    EXPECT_TRUE(opaque);
    EXPECT_FALSE(store.Read(9, 16, 16, got, opaque)) << "handed over, not copied";
    EXPECT_EQ(store.heldBytes(), 0u);

    // Beyond the cap a picture is not held; letting go frees what was not taken.
    const int side = 2048;  // 16 MB
    int held = 0;
    for (int i = 0; i < 4; ++i) {
        store.Hold(100 + std::uint64_t(i), side, side, Picture(side, 0xff000000u), true);
        held += store.Has(100 + std::uint64_t(i), side, side);
    }
    EXPECT_EQ(held, int(sw::PictureStore::kHeldBytes / (std::size_t(side) * side * 4)));
    EXPECT_LE(store.heldBytes(), sw::PictureStore::kHeldBytes);
    store.LetGo();
    EXPECT_EQ(store.heldBytes(), 0u);
    EXPECT_FALSE(store.Has(100, side, side));
}

}  // namespace
