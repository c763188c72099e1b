// The on-disk store of rasterised sprites: what comes back is what went in, damaged files are
// not read, and the folder is trimmed to its cap, oldest-used first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/sdl/PictureStore.h"
#include "support/AppRun.h"

namespace {

namespace fs = std::filesystem;

// The path joins the process id and the running test's name, so parallel runs and neighbouring
// tests do not share a folder. That name exists only while a test runs, so a Folder has to be made
// inside a test body. Removing the path at both ends also clears what a crashed run left there.
// The constructor does not create the folder; that is left to the code under test.
struct Folder {
    fs::path path =
        fs::temp_directory_path() / ("sw_pictures_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { fs::remove_all(path); }
    ~Folder() { fs::remove_all(path); }
};

// The stored form: eight words (magic, version, width, height, opaque, word count, checksum
// low and high), then the packed words; the checksum is 64-bit FNV-1a over the first six and
// the words.
struct Head {
    std::uint32_t width, height, opaque;
};
// In bytes, the version starts at 4, width at 8, height at 12, opaque at 16, word count at 20, the
// checksum at 24 and the packed words at 32. The tests below damage files by these offsets.
std::vector<std::uint32_t> Stored(Head h, const std::vector<std::uint32_t>& words) {
    std::vector<std::uint32_t> f{0x58505753u, 3, h.width, h.height, h.opaque, std::uint32_t(words.size())};
    std::uint64_t sum = 1469598103934665603ull;
    // The sum takes a whole 32-bit word per step, not a byte, and wraps at 64 bits. It has to run
    // before the checksum words are appended, while f holds just the six words it covers.
    for (std::uint32_t v : f) sum = (sum ^ v) * 1099511628211ull;
    for (std::uint32_t v : words) sum = (sum ^ v) * 1099511628211ull;
    f.push_back(std::uint32_t(sum));
    f.push_back(std::uint32_t(sum >> 32));
    f.insert(f.end(), words.begin(), words.end());
    return f;
}

std::string Bytes(const std::vector<std::uint32_t>& words) {
    // The words are copied as the host lays them out. The bit flips below count on the low byte
    // coming first, as on a little-endian machine.
    return std::string(reinterpret_cast<const char*>(words.data()), words.size() * 4);
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The checksum matches whatever the words say, so a refusal of such a file has to come from the
// checks on its size or packing.
void WriteStored(const fs::path& file, Head h, const std::vector<std::uint32_t>& words) {
    WriteFile(file, Bytes(Stored(h, words)));
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
    // Starts as the opposite of what was stored, so the check below proves that Read set it.
    bool opaque = false;
    ASSERT_TRUE(store.Read(7, 16, 16, got, opaque));
    EXPECT_EQ(got.width, 16);
    EXPECT_EQ(got.pixels, Picture(16, 0xff336699u).pixels);
    EXPECT_TRUE(opaque);
    EXPECT_FALSE(store.Read(7, 32, 32, got, opaque));  // another size is another picture
    // Cut short, or claiming more than was asked for: not read.
    for (auto& entry : fs::directory_iterator(dir.path)) fs::resize_file(entry.path(), 24);
    // Twenty-four bytes end right before the checksum, so not even the head is complete.
    EXPECT_FALSE(store.Read(7, 16, 16, got, opaque));
}

TEST(PictureStore, PackedPicturesComeBackBitForBitAndDamagedPackingIsRefused) {
    // Flat colour, antialiased edges, noise, one pixel alone, two alike: every way of packing.
    Folder dir;
    sw::PictureStore store(dir.path.string());
    sw::Raster art;
    art.Resize(97, 61, 0u);
    // A fixed seed and wrapping 32-bit arithmetic give the same noise on each run, so a failure
    // can be repeated.
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < art.pixels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        std::size_t x = i % 97, y = i / 97;
        // Rows 0 to 19 are one flat colour, 1940 pixels on end. Rows 20 to 39 alternate two noisy
        // pixels with up to five white ones. The rest is noise, with the value 1 where x equals y,
        // as at (40, 40).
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
    // The store has written one picture, so the first directory entry is its file.
    const fs::path file = fs::directory_iterator(dir.path)->path();
    // The 5917 pixels take 23668 bytes raw, and three quarters of that is 17751.
    EXPECT_LT(fs::file_size(file), art.pixels.size() * 4 * 3 / 4) << "the flat third packs away";

    // A run longer than the picture, and a file with words past its last pixel: refused even
    // under a checksum that holds.
    struct Damage {
        const char* what;
        std::vector<std::uint32_t> words;
    };
    // A word with its top bit set is a run: the low bits give the length, the next word the
    // colour. Otherwise the word counts the literal pixels that follow. So {0x80000000u | 10, 7}
    // is ten pixels of value 7, and {5, 1, 2} promises five literals but brings two. The picture
    // has 97 * 61 = 5917 pixels, and the first case claims 5918.
    const Damage cases[] = {{"run past the end", {0x80000000u | (97 * 61 + 1), 7}},
                            {"short", {0x80000000u | 10, 7}},
                            {"zero count", {0u}},
                            {"trailing words", {0x80000000u | (97 * 61), 7, 7}},
                            {"literal past the file", {5, 1, 2}}};
    for (const Damage& d : cases) {
        // Planted anew each round, because the refused read of the round before deleted the file.
        WriteStored(file, {97, 61, 0}, d.words);
        EXPECT_FALSE(store.Read(11, 97, 61, got, opaque)) << d.what;
        EXPECT_FALSE(got.valid()) << d.what;
        EXPECT_FALSE(fs::exists(file)) << d.what;
    }
}

TEST(PictureStore, ADamagedFileIsDeletedNotedOnceAndMadeAgain) {
    Folder dir;
    sw::PictureStore store(dir.path.string());
    sw::Raster art;
    art.Resize(16, 16, 0xff000000u);
    // Each fifth pixel is white and the others differ from one another, so no two neighbours are
    // equal and a shifted pixel shows in the comparison.
    for (std::size_t i = 0; i < art.pixels.size(); ++i) art.pixels[i] = i % 5 ? 0xff000000u + i : 0xffffffffu;
    store.Write(5, 16, 16, art, true);
    // The name is the key as sixteen hex digits, then the width and height. Spelling it out here
    // ties the test to that format.
    const fs::path file = dir.path / "0000000000000005-16x16.px";
    const std::string good = ReadFile(file);
    // More than 40 bytes means the head and over two packed words, which keeps the cut lengths
    // below distinct.
    ASSERT_GT(good.size(), 40u);

    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto flipped = [&](std::size_t byte, int bit) {
        std::string b = good;
        b[byte] = char(b[byte] ^ (1 << bit));
        return b;
    };
    for (int bit = 0; bit < 32; ++bit) {
        // Bit n of a word lies in its byte n / 8, at position n % 8. Width bit 31 is therefore bit
        // 7 of byte 8 + 3 = 11, and flipping width bit 4 turns 16 into 0.
        cases.push_back({"width bit " + std::to_string(bit), flipped(8 + std::size_t(bit / 8), bit % 8)});
        cases.push_back({"height bit " + std::to_string(bit), flipped(12 + std::size_t(bit / 8), bit % 8)});
        cases.push_back(
            {"word count bit " + std::to_string(bit), flipped(20 + std::size_t(bit / 8), bit % 8)});
    }
    // The lengths sit on borders: nothing, less than a word, a byte short of the head, the head
    // alone, the head and one word, then the last word or the last byte missing.
    for (std::size_t len : {std::size_t(0), std::size_t(3), std::size_t(31), std::size_t(32), std::size_t(36),
                            good.size() - 4, good.size() - 1})
        cases.push_back({"cut to " + std::to_string(len), good.substr(0, len)});
    cases.push_back({"a pixel bit", flipped(good.size() - 2, 3)});
    cases.push_back({"the checksum", flipped(24, 0)});
    // The flag goes from 1 to 3, which still reads as true, so it takes the checksum or a strict
    // range check to notice.
    cases.push_back({"opaque flag", flipped(16, 1)});
    cases.push_back({"trailing bytes", good + "xxxx"});
    cases.push_back({"one pixel short, checksum fixed", Bytes(Stored({16, 16, 1}, {0x80000000u | 255, 7}))});
    // 17 * 16 is 272, so the file agrees with itself. Only a comparison with the size asked for
    // can refuse it.
    cases.push_back(
        {"larger than asked, checksum fixed", Bytes(Stored({17, 16, 1}, {0x80000000u | 272, 7}))});
    cases.push_back({"zero width, checksum fixed", Bytes(Stored({0, 16, 1}, {}))});
    // 0x80000010 * 16 is 0x800000100, whose low 32 bits are 256. A pixel count kept in 32 bits
    // would match the run of 256 here.
    cases.push_back(
        {"huge width, checksum fixed", Bytes(Stored({0x80000010u, 16, 1}, {0x80000000u | 256, 7}))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, c.bytes);
        sw::Raster got;
        // A valid picture goes in, so the checks below show that a refused read clears it and does
        // not just leave it alone.
        got.Resize(4, 4, 0xffff0000u);
        bool opaque = false;
        EXPECT_FALSE(store.Read(5, 16, 16, got, opaque));
        EXPECT_FALSE(got.valid());
        EXPECT_TRUE(got.pixels.empty()) << "no damaged pixels kept";
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        const std::vector<std::string> notes = store.TakeNotes();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find(file.string()), std::string::npos) << notes[0];
        // The file is gone by now, so this is a plain miss, and a miss makes no note.
        EXPECT_FALSE(store.Read(5, 16, 16, got, opaque));
        EXPECT_TRUE(store.TakeNotes().empty()) << "once per file";
        // Made again, and read back whole.
        store.Write(5, 16, 16, art, true);
        ASSERT_TRUE(store.Read(5, 16, 16, got, opaque));
        EXPECT_EQ(got.pixels, art.pixels);
    }

    // A picture of another build's format, however short, is made again without a word.
    std::string older = good;
    // Byte 4 is the low byte of the version, so 3 becomes 2. The checksum no longer matches
    // either, so the version has to be judged first for the read to stay silent.
    older[4] = 2;
    // Seven words are fewer than the head of the current format has, so the version also has to be
    // looked at before the length counts as damage.
    const std::vector<std::uint32_t> flat2{0x58505753u, 2, 16, 16, 1, 0x80000000u | 256, 7};  // 28 bytes
    for (const std::string& bytes : {older, Bytes(flat2)}) {
        WriteFile(file, bytes);
        sw::Raster got;
        bool opaque = false;
        EXPECT_FALSE(store.Read(5, 16, 16, got, opaque));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(store.TakeNotes().empty());
    }
}

TEST(PictureStore, NothingButARegularFileIsReadAndNoLinkIsFollowed) {
    Folder dir;
    sw::PictureStore store(dir.path.string());
    const fs::path file = dir.path / "0000000000000006-8x8.px";
    // A sibling of the store's folder, which Folder does not clean up; hence the explicit
    // remove_all calls.
    const fs::path outside = dir.path.parent_path() / (dir.path.filename().string() + "_outside");
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"link to a good picture elsewhere",
         [&] {
             // The other store uses the same key and size, so the link leads to a file that would
             // pass the checks. If Read followed it, it would return true.
             sw::PictureStore other(outside.string());
             other.Write(6, 8, 8, Picture(8, 0xff00ff00u), true);
             fs::create_symlink(outside / file.filename(), file);
         }},
        {"directory", [&] { fs::create_directory(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(outside);
        c.plant();
        // Opening a FIFO to read can wait for a writer indefinitely, so the read gets its own
        // thread and the test waits with a limit.
        auto read = std::async(std::launch::async, [&] {
            sw::Raster got;
            bool opaque = false;
            return store.Read(6, 8, 8, got, opaque);
        });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // With O_NONBLOCK this open returns at once, and fails if no reader is waiting, so the
            // descriptor may be negative.
            int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);  // let the blocked open go on
            if (fd >= 0) ::close(fd);
            // The lambda refers to locals of this test, so it has to finish before FAIL returns.
            read.wait();
            FAIL() << "reading blocked";
        }
        EXPECT_FALSE(read.get());
        EXPECT_EQ(store.TakeNotes().size(), 1u);
        if (fs::exists(outside))
            EXPECT_TRUE(fs::exists(outside / file.filename())) << "the link's target stays";
        std::error_code ec;
        // The error_code form does not throw. It clears the directory case, and a name that is
        // already gone is no error.
        fs::remove(file, ec);  // a directory is not the store's to delete
        store.Write(6, 8, 8, Picture(8, 0xff0000ffu), true);
        sw::Raster got;
        bool opaque = false;
        ASSERT_TRUE(store.Read(6, 8, 8, got, opaque));
        EXPECT_EQ(got.pixels, Picture(8, 0xff0000ffu).pixels);
        fs::remove(file);
    }
    fs::remove_all(outside);

    // Links planted at the temporaries' names (this process's, the first serials) are replaced,
    // never written through.
    fs::create_directories(outside);
    // The temporaries carry the final name, the process id and a serial number, so the links below
    // can be planted ahead of the write.
    const fs::path target = dir.path / "0000000000000007-8x8.px";
    for (int serial = 0; serial < 64; ++serial) {
        const fs::path victim = outside / ("victim" + std::to_string(serial));
        WriteFile(victim, "precious");
        fs::create_symlink(victim, target.string() + "." + std::to_string(::getpid()) + "." +
                                       std::to_string(serial) + ".tmp");
    }
    store.Write(7, 8, 8, Picture(8, 0xff123456u), true);
    for (int serial = 0; serial < 64; ++serial)
        EXPECT_EQ(ReadFile(outside / ("victim" + std::to_string(serial))), "precious") << serial;
    sw::Raster got;
    bool opaque = false;
    ASSERT_TRUE(store.Read(7, 8, 8, got, opaque));
    EXPECT_EQ(got.pixels, Picture(8, 0xff123456u).pixels);
    fs::remove_all(outside);
}

TEST(PictureStore, TrimmingLeavesFilesTheStoreDidNotWrite) {
    Folder dir;
    { sw::PictureStore store(dir.path.string()); }
    // Each name misses the store's own pattern in some way: no key, no size, upper-case digits, a
    // height left out, a character in front, or an ending without process id and serial.
    const char* theirs[] = {"holiday.px",
                            "notes.tmp",
                            "0123456789abcdef.px",
                            "0123456789ABCDEF-64x64.px",
                            "0123456789abcdef-64x64.px.bak",
                            "0123456789abcdef-64x64.px.tmp",
                            "0123456789abcdef-64x.px",
                            "x0123456789abcdef-64x64.px"};
    for (const char* name : theirs) WriteFile(dir.path / name, std::string(4096, 'u'));
    {
        sw::PictureStore store(dir.path.string());
        for (std::uint64_t k = 1; k <= 4; ++k) store.Write(k, 64, 64, Picture(64, std::uint32_t(k)), false);
    }
    // This name does have the process id and serial after ".px", so opening the store takes it for
    // its own leftover and removes it.
    WriteFile(dir.path / "0123456789abcdef-64x64.px.77.3.tmp", "a killed run's");
    sw::PictureStore trimmed(dir.path.string(), 1);  // a cap nothing fits under
    for (const char* name : theirs) EXPECT_TRUE(fs::exists(dir.path / name)) << name;
    EXPECT_FALSE(fs::exists(dir.path / "0123456789abcdef-64x64.px.77.3.tmp"));
    sw::Raster got;
    bool opaque;
    for (std::uint64_t k = 1; k <= 4; ++k) EXPECT_FALSE(trimmed.Read(k, 64, 64, got, opaque)) << k;
}

TEST(PictureStore, ALaunchWithADamagedStoredPictureEndsNormallyWithOneLine) {
    Folder cache;
    // The screenshot goes one level up, so it is not among the files searched for the largest
    // picture.
    const fs::path pictures = cache.path / "pictures";
    const std::string args = "--headless --scene mainmenu --cache '" + cache.path.string() +
                             "' --screenshot '" + (cache.path / "shot.png").string() +
                             "' --at 1 --max-seconds 1.5";
    auto lines = [](const swtest::AppOutcome& o) { return swtest::LinesStartingWith(o, "pictures: "); };
    swtest::AppOutcome first = swtest::RunApp(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(lines(first).empty());
    // The largest picture (the background), its width's top bit flipped.
    fs::path largest;
    // The empty test has to come first: file_size throws for an empty path.
    for (auto& e : fs::directory_iterator(pictures))
        if (largest.empty() || e.file_size() > fs::file_size(largest)) largest = e.path();
    ASSERT_FALSE(largest.empty());
    std::string bytes = ReadFile(largest);
    // Byte 11 is the highest byte of the width. The checksum stays as it was and no longer
    // matches.
    bytes[11] = char(bytes[11] ^ 0x80);
    WriteFile(largest, bytes);

    swtest::AppOutcome damaged = swtest::RunApp(args);
    EXPECT_EQ(damaged.status, 0) << damaged.err;
    const auto said = lines(damaged);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(largest.filename().string()), std::string::npos) << said[0];
    // A third run without a message shows that the second one stored a good picture in place of
    // the deleted one.
    swtest::AppOutcome again = swtest::RunApp(args);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(lines(again).empty()) << "made again the time before";
}

TEST(PictureStore, OpeningTrimsToTheCapOldestUsedFirstAndDropsLeftovers) {
    Folder dir;
    {
        sw::PictureStore store(dir.path.string());
        for (std::uint64_t k = 1; k <= 8; ++k) store.Write(k, 64, 64, Picture(64, std::uint32_t(k)), false);
    }
    // The eight pictures have the same size and are one flat colour each, so one file's size
    // stands for them all.
    const std::uintmax_t each = fs::file_size(fs::directory_iterator(dir.path)->path());
    // Picture k was last used k minutes ago; 3 is read now, which makes it the newest.
    auto now = fs::file_time_type::clock::now();
    for (auto& entry : fs::directory_iterator(dir.path)) {
        // The first sixteen characters of the name are the key in hex, which tells the loop how
        // far to set the time back.
        std::uint64_t k = std::stoull(entry.path().filename().string().substr(0, 16), nullptr, 16);
        fs::last_write_time(entry.path(), now - std::chrono::minutes(k));
    }
    const fs::path leftover = dir.path / "0000000000000001-64x64.px.1.2.tmp";
    std::ofstream(leftover) << "half a picture";
    {
        // The cap has room for a hundred pictures, so this opening drops the leftover but trims no
        // picture.
        sw::PictureStore reader(dir.path.string(), each * 100);
        sw::Raster got;
        bool opaque;
        ASSERT_TRUE(reader.Read(3, 64, 64, got, opaque));
    }
    EXPECT_FALSE(fs::exists(leftover));
    // A cap of four pictures keeps three (three quarters of it): the three used last.
    sw::PictureStore trimmed(dir.path.string(), each * 4);
    sw::Raster got;
    bool opaque;
    // Eight files exceed the cap of four, so trimming goes down to three. By last use the order is
    // 3, 1, 2, then 4 to 8, and the last five go.
    for (std::uint64_t k = 1; k <= 8; ++k)
        EXPECT_EQ(trimmed.Read(k, 64, 64, got, opaque), k == 3 || k == 1 || k == 2) << "picture " << k;
}

TEST(PictureStore, APictureHeldForTheNextSceneIsHandedOverOnceAndWithinItsCap) {
    Folder dir;
    sw::PictureStore store(dir.path.string());
    // Held only: nothing on disk, so whatever is read came from memory.
    store.Hold(9, 16, 16, Picture(16, 0xff112233u), true);
    // Asking with Has does not take the picture; the Read below still gets it.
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
    // Four tries of 2048 * 2048 * 4 = 16777216 bytes each. The count below can equal the quotient
    // only while the cap is under five such pictures.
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
