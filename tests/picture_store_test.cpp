// The on-disk store of rasterised sprites: what comes back is what went in, damaged files are
// not read, and the folder is trimmed to its cap, oldest-used first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/sdl/PictureStore.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("sw_pictures_" + std::to_string(::getpid()) + "_" +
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
    for (auto& entry : fs::directory_iterator(dir.path)) fs::resize_file(entry.path(), 40);
    EXPECT_FALSE(store.Read(7, 16, 16, got, opaque));
}

TEST(PictureStore, OpeningTrimsToTheCapOldestUsedFirstAndDropsLeftovers) {
    Folder dir;
    const auto each = std::uintmax_t(64 * 64 * 4 + 20);
    {
        sw::PictureStore store(dir.path.string());
        for (std::uint64_t k = 1; k <= 8; ++k) store.Write(k, 64, 64, Picture(64, std::uint32_t(k)), false);
    }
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
