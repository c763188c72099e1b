// The game played from a zip archive, by the real program started in a folder with no content:
// the same round as from the folder, and one line with exit 2 for every kind of broken archive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/AppRun.h"
#include "support/TestZip.h"

namespace {

namespace fs = std::filesystem;
using swtest::AppOutcome;
using swtest::RunApp;
using swtest::TestZip;

// Packs the real assets into archives under a temporary directory, runs the program on them and
// compares its exit status, output, log and pictures. The suite setup fills dir_ and assets_ once
// and the tests share them; a broken archive starts as a copy of assets_ that Variant changes and
// writes under its own name. Runs on the assets folder serve as the reference, so they must
// succeed before an archive run is compared with them.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class ContentArchive : public ::testing::Test {
protected:
    // Static because gtest builds a new fixture object for each test, while the assets are read
    // and packed once for the suite.
    static inline fs::path dir_;
    static inline std::vector<TestZip::Entry> assets_;

    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("sw_archive_" + std::to_string(::getpid()));
        // A directory left by an earlier process with the same id would bring old files along, and
        // "empty" has to start empty.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "empty");
        assets_ = TestZip::FolderEntries(SW_ASSETS_DIR);
        ASSERT_TRUE(TestZip::Write((dir_ / "game.zip").string(), assets_));
        // The second argument goes in front of each entry name, so this archive holds the same
        // content one level down.
        ASSERT_TRUE(
            TestZip::Write((dir_ / "nested.zip").string(), TestZip::FolderEntries(SW_ASSETS_DIR, "assets/")));
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static std::string Path(const std::string& name) { return (dir_ / name).string(); }
    static std::string Empty() { return (dir_ / "empty").string(); }
    // The content with `change` applied to its entries (all stored, so their bytes stand as they are).
    static std::string Variant(const std::string& name,
                               const std::function<void(std::vector<TestZip::Entry>&)>& change) {
        auto entries = assets_;
        for (auto& e : entries) e.stored = true;
        // Runs after the loop above, so an entry added here brings its own stored flag, as the
        // climbing entry does with true.
        change(entries);
        // EXPECT and not ASSERT, since gtest's fatal checks return without a value and this
        // function returns a string.
        EXPECT_TRUE(TestZip::Write(Path(name), entries));
        return Path(name);
    }
    static const std::string& Bytes(const std::string& entry) {
        for (const auto& e : assets_)
            if (e.name == entry) return e.bytes;
        // An unknown name fails the test but does not stop it, so the caller still needs a string
        // to refer to; the static one outlives the call.
        ADD_FAILURE() << "no " << entry;
        static const std::string none;
        return none;
    }
};

std::vector<std::string> SceneLines(const AppOutcome& o) {
    std::vector<std::string> lines;
    // rfind with position 0 matches only at the start of the text, so a line that merely mentions
    // a scene is left out. The line is kept whole, and callers apply LogText again before
    // comparing.
    for (const auto& l : o.out)
        if (swtest::LogText(l).rfind("scene ", 0) == 0) lines.push_back(l);
    return lines;
}

TEST_F(ContentArchive, ARoundFromAnArchiveInAnEmptyFolderLogsTheSameLinesAsFromTheFolder) {
    // Without ads a seed gives one log, so the whole log is compared, times included.
    const std::string round = "--headless --autoplay --until loading#2 --no-ads --seed 5 --assets ";
    AppOutcome folder = RunApp(round + "'" + SW_ASSETS_DIR + "'");
    ASSERT_EQ(folder.status, 0) << folder.err;
    // Guards the comparison below: two nearly empty logs would also be equal.
    ASSERT_GT(folder.out.size(), 100u);
    for (const char* archive : {"game.zip", "nested.zip"}) {
        SCOPED_TRACE(archive);
        AppOutcome zip = RunApp(round + "'" + Path(archive) + "'", "", Empty());
        EXPECT_EQ(zip.status, 0) << zip.err;
        EXPECT_EQ(zip.err, "");
        EXPECT_EQ(zip.out, folder.out);
    }
    // With ads their events come at wall-clock moments: the scenes and their order still match.
    const std::string withAds = "--headless --autoplay --until loading#2 --seed 5 --assets ";
    AppOutcome adsFolder = RunApp(withAds + "'" + SW_ASSETS_DIR + "'");
    AppOutcome adsZip = RunApp(withAds + "'" + Path("game.zip") + "'", "", Empty());
    EXPECT_EQ(adsZip.status, 0) << adsZip.err;
    std::vector<std::string> a, b;
    for (const auto& l : SceneLines(adsFolder)) a.push_back(swtest::LogText(l));
    for (const auto& l : SceneLines(adsZip)) b.push_back(swtest::LogText(l));
    EXPECT_EQ(a, b);
    // Two empty lists would match as well, so a minimum number of scenes is required.
    EXPECT_GE(a.size(), 12u);
}

TEST_F(ContentArchive, GalleryPicturesFromAnArchiveAreByteIdentical) {
    // The fourth field names the picture: the first row ends up as menu.png, which the loop below
    // reads back.
    const std::string shots =
        "shot | scene mainmenu | 5.0 | menu | The menu.\n"
        "shot | autoplay: drag Lemon | 0.2 | step1 | Step 1.\n"
        "shot | autoplay: tap LiverUp | 3.0 | stir | Step 2 stirs.\n"
        "shot | scene scene8 | 4.0 | drive | The drive.\n"
        "shot | autoplay: tap ReplayButton | 0 | end | The end.\n";
    for (const char* g : {"g_folder", "g_zip"}) {
        fs::create_directories(dir_ / g);
        // The temporary stream closes at the end of the statement, so the list is fully written
        // before the program reads it.
        std::ofstream(dir_ / g / "shots.txt") << shots;
    }
    // The pictures of a run with ads depend on when their events came; without, on the seed only.
    AppOutcome folder =
        RunApp("--gallery '" + Path("g_folder") + "' --no-ads --seed 5 --assets '" + SW_ASSETS_DIR + "'");
    ASSERT_EQ(folder.status, 0) << folder.err;
    AppOutcome zip =
        RunApp("--gallery '" + Path("g_zip") + "' --no-ads --seed 5 --assets '" + Path("game.zip") + "'", "",
               Empty());
    ASSERT_EQ(zip.status, 0) << zip.err;
    for (const char* shot : {"menu", "step1", "stir", "drive", "end"}) {
        SCOPED_TRACE(shot);
        std::string a = Slurp(dir_ / "g_folder" / (std::string(shot) + ".png"));
        // Slurp gives an empty string for a file that cannot be opened, so two missing pictures
        // would otherwise count as equal.
        EXPECT_FALSE(a.empty());
        // Compared inside EXPECT_TRUE so that a difference does not print whole PNG files.
        EXPECT_TRUE(a == Slurp(dir_ / "g_zip" / (std::string(shot) + ".png"))) << "the pictures differ";
    }
    // The program started in this folder must leave nothing behind in it.
    EXPECT_TRUE(fs::is_empty(dir_ / "empty"));
}

TEST_F(ContentArchive, EveryBrokenArchiveIsOneLineNamingTheArchiveAndTheEntryAndExit2) {
    struct Case {
        const char* label;
        std::function<std::string()> make;  // the archive's path
        std::string names;                  // what the line names after "ARCHIVE: "
    };
    const std::vector<Case> cases = {
        {"cut",
         [] {
             std::string p = Variant("cut.zip", [](auto&) {});
             // The second argument is the size to keep. A zip's directory is closed by a record at
             // its very end, so losing the last 4000 bytes loses that record while earlier entry
             // data remains.
             TestZip::Cut(p, fs::file_size(p) - 4000);
             return p;
         },
         "scenes/build.json: cannot be read"},
        {"foreign",
         [] {
             std::ofstream(Path("foreign.zip"), std::ios::binary) << Bytes("sounds/music.wav");
             return Path("foreign.zip");
         },
         "scenes/build.json: cannot be read"},
        {"an entry that climbs out",
         [] {
             return Variant("climb.zip", [](auto& e) { e.push_back({"../../tmp/evil.sh", "echo", true}); });
         },
         "../../tmp/evil.sh: an entry whose name leaves the content"},
        {"a scene missing",
         [] {
             return Variant("missing.zip", [](auto& e) {
                 // The archive is well formed here: the error has to come from the search for the
                 // scene, not from reading the zip.
                 std::erase_if(e, [](const TestZip::Entry& x) { return x.name == "scenes/scene1.json"; });
             });
         },
         "scenes/scene1.json: no such scene file"},
        {"a damaged scene",
         [] {
             std::string p = Variant("scene.zip", [](auto&) {});
             const std::string& b = Bytes("scenes/loading.json");
             // The 64 bytes from the middle of the entry tell FlipByteOf where to strike. They can
             // be found in the file only because Variant stores entries uncompressed.
             TestZip::FlipByteOf(p, b.substr(b.size() / 2, 64));
             return p;
         },
         "scenes/loading.json: damaged entry"},
        {"a damaged sound",
         [] {
             std::string p = Variant("sound.zip", [](auto&) {});
             const std::string& b = Bytes("sounds/music.wav");
             // The run is headless, yet a damaged sound must still end it with exit 2.
             TestZip::FlipByteOf(p, b.substr(b.size() / 2, 64));
             return p;
         },
         "sounds/music.wav: damaged entry"},
        {"a damaged sprite",
         [] {
             std::string p = Variant("sprite.zip", [](auto&) {});
             const std::string& b = Bytes("sprites/splash/logo.svg");
             TestZip::FlipByteOf(p, b.substr(b.size() / 2, 64));
             return p;
         },
         "sprites/splash/logo.svg: damaged entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string archive = c.make();
        AppOutcome o =
            RunApp("--headless --autoplay --until loading#2 --no-ads --seed 5 --assets '" + archive + "'", "",
                   Empty());
        EXPECT_EQ(o.status, 2) << o.err;
        // The line has to begin with this text; whatever follows the expected words is left open.
        const std::string start = "slimeworks: content error: " + archive + ": " + c.names;
        EXPECT_EQ(o.err.rfind(start, 0), 0u) << o.err;
        // One newline means one finished line: a second message, or a missing line end, fails.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}

TEST_F(ContentArchive, AnArchiveThatIsNotThereIsABadOption) {
    AppOutcome o = RunApp("--headless --assets '" + Path("nowhere.zip") + "'");
    // A status of its own keeps a wrong path apart from broken content, which gives 2.
    EXPECT_EQ(o.status, 64);
    EXPECT_NE(o.err.find("--assets: no content archive"), std::string::npos) << o.err;
}

}  // namespace
