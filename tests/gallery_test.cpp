// --gallery DIR: pictures at the moments a shot list names, taps on buttons the built-in
// player leaves alone, an index page, and one clear line for a list that cannot be used.
#include "app/Gallery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/BackendFactory.h"
#include "platform/Engine.h"
#include "platform/ImageDecode.h"
#include "support/AppRun.h"

namespace {

namespace fs = std::filesystem;

// Runs the gallery on shot lists written for the purpose and checks the pictures, the index page,
// the log lines and the error text. The fixture gives a test its own directory, where WriteList
// puts shots.txt and where pictures and index.md are expected. Play then steps an engine frame by
// frame with the gallery hooked in before and after each frame, and returns the result of Finish.
// Two tests run the whole program through RunApp instead, for its exit status and output. Lists
// that must be refused have their own parameterised suite, which runs no frames.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel out of each other's
        // directory. It is emptied first in case an interrupted run left files there.
        dir_ = fs::temp_directory_path() / ("sw_gallery_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The temporary stream closes at the end of the statement, so the list is complete on disk
    // before a gallery reads it.
    void WriteList(const std::string& text) { std::ofstream(dir_ / "shots.txt") << text; }
    static std::string Read(const fs::path& p) {
        // A file that cannot be opened gives an empty string, not an error.
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    sw::Image Picture(const std::string& name) {
        std::string bytes = Read(dir_ / (name + ".png"));
        sw::Image img;
        // The decoder's result is not looked at here; callers check valid() on the image.
        sw::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), img);
        return img;
    }

    // The real backend, headless, on the main menu; the gallery runs until it is complete or
    // `seconds` of game time have passed.
    bool Play(float seconds) {
        sw::EngineConfig cfg;
        cfg.headless = true;
        cfg.logToStdout = false;
        cfg.assetsDir = SW_ASSETS_DIR;
        cfg.prefsDir = (dir_ / "prefs").string();
        // Ends the loop below when a listed moment never comes.
        cfg.maxSeconds = seconds;
        sw::BackendOptions bo;
        bo.headless = true;
        engine_ = std::make_unique<sw::Engine>(cfg, sw::CreateBackend(bo));
        // Built before the scene is loaded, so that a list can start from the line "scene
        // mainmenu".
        gallery_ = std::make_unique<Gallery>(*engine_, dir_.string());
        // An unusable list ends here, before the first frame; error() holds the reason.
        if (!gallery_->ok()) return false;
        engine_->LoadSceneNow("mainmenu");
        while (!engine_->quitRequested()) {
            gallery_->BeforeFrame();
            engine_->Step();
            gallery_->AfterFrame();
        }
        return gallery_->Finish();
    }
    // Compares whole lines, so a longer line that merely contains the text does not count.
    bool Logged(const std::string& line) const {
        for (auto& l : engine_->logLines())
            if (l == line) return true;
        return false;
    }

    fs::path dir_;
    // Declared before the gallery, which is built on it. Members are destroyed in reverse order,
    // so the gallery goes first.
    std::unique_ptr<sw::Engine> engine_;
    std::unique_ptr<Gallery> gallery_;
};

TEST_F(GalleryTest, TakesEveryPictureAtItsMomentTapsAButtonAndWritesTheIndex) {
    WriteList(
        "# a note\n"
        "## The menu\n"
        "shot | scene mainmenu | 5 | menu | The menu, settled.\n"
        "tap  | then | 0.2 | MoreGames\n"
        "shot | then | 1.0 | panel | The more-games panel.\n"
        "tap  | then | 0.1 | PromoClose\n"
        "## Again\n"
        "shot | then | 1.0 | closed | Closed again.\n");
    ASSERT_TRUE(Play(30)) << gallery_->error();
    EXPECT_TRUE(Logged("gallery: tap MoreGames"));
    EXPECT_TRUE(Logged("gallery: tap PromoClose"));
    // The run ends with the last picture, not at the time limit.
    EXPECT_NEAR(engine_->time(), 7.3f, 0.05f);

    sw::Image menu = Picture("menu"), panel = Picture("panel"), closed = Picture("closed");
    ASSERT_TRUE(menu.valid() && panel.valid() && closed.valid());
    EXPECT_EQ(menu.width, 800);
    EXPECT_EQ(menu.height, 500);
    // The panel dims the menu behind it; once closed the menu looks as it did.
    auto differing = [](const sw::Image& a, const sw::Image& b) {
        // Compares the first of the four bytes of each pixel and returns the share of pixels where
        // it is more than 40 apart. Both pictures must have the same size, as the loop is bounded
        // by the first one.
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4)
            n += std::abs(int(a.rgba[i]) - int(b.rgba[i])) > 40;
        return double(n) / double(a.rgba.size() / 4);
    };
    EXPECT_GT(differing(menu, panel), 0.3);
    // Not zero, because the pictures are taken at 5.0 s and 7.3 s and the menu keeps moving in
    // between.
    EXPECT_LT(differing(menu, closed), 0.1);

    const std::string index = Read(dir_ / "index.md");
    // find() gives npos, the largest value, for missing text. A missing panel or "## Again"
    // therefore fails one of the order checks below, but a missing last picture would pass them,
    // hence its own check at the end.
    const auto menuAt = index.find("![menu](menu.png)\n\nThe menu, settled.\n"),
               panelAt = index.find("(panel.png)"), againAt = index.find("## Again"),
               closedAt = index.find("(closed.png)");
    ASSERT_NE(menuAt, std::string::npos) << index;
    EXPECT_LT(index.find("## The menu"), menuAt);
    EXPECT_LT(menuAt, panelAt);
    EXPECT_LT(panelAt, againAt);
    EXPECT_LT(againAt, closedAt);
    EXPECT_NE(closedAt, std::string::npos);
    // Lines with a single # are notes and stay out of the page, while ## lines become its
    // headings.
    EXPECT_EQ(index.find("a note"), std::string::npos);
}

TEST_F(GalleryTest, AMomentThatNeverComesIsNamedAndLeftOutOfTheIndex) {
    // The second line waits for the first to be met, so one log line cannot serve both
    // when they are told apart by order: "ad on screen" never comes on a menu left alone.
    WriteList(
        "shot | scene mainmenu | 0.5 | menu | The menu.\n"
        "shot | ad on screen | 0 | ad | An ad.\n"
        "tap  | then | 0 | AdClose\n"
        "shot | then | 1 | after | After it.\n");
    EXPECT_FALSE(Play(3));
    // "after" is named too, since it hangs on a tap that itself waits for the ad. The tap is not
    // listed: the message names pictures.
    EXPECT_EQ(gallery_->error(), "gallery: not taken: ad, after");
    // An incomplete run still writes the index, with the pictures it did get.
    const std::string index = Read(dir_ / "index.md");
    EXPECT_NE(index.find("(menu.png)"), std::string::npos);
    EXPECT_EQ(index.find("(ad.png)"), std::string::npos);
}

TEST_F(GalleryTest, AButtonThatCannotBeTappedIsSaidAndTheListGoesOn) {
    WriteList(
        "tap  | scene mainmenu | 0.5 | NoSuchButton\n"
        "shot | then | 0.5 | menu | The menu.\n");
    // The missed tap does not make the run fail, and the shot after it still finds its moment
    // through "then".
    ASSERT_TRUE(Play(5)) << gallery_->error();
    EXPECT_TRUE(Logged("gallery: no button NoSuchButton to tap"));
    EXPECT_TRUE(Picture("menu").valid());
}

TEST_F(GalleryTest, AShotWhoseMomentNeverComesIsGivenUpAtTheRoundsEnd) {
    // The round's end (the second loading screen asked for) bounds every shot; the time limit
    // is only a net for this test.
    WriteList(
        "shot | scene mainmenu | 0.5 | menu | The menu.\n"
        "shot | no such line ever | 0 | never | Never.\n");
    swtest::AppOutcome o = swtest::RunApp("--gallery '" + dir_.string() + "' --max-seconds 1500");
    // The program reports an incomplete gallery with status 5 and a single line on the error
    // stream.
    EXPECT_EQ(o.status, 5);
    EXPECT_EQ(o.err, "slimeworks: gallery: not taken: never\n");
    ASSERT_FALSE(o.out.empty());
    // The last log line shows that the run stopped at the end of the round and not at the time
    // limit.
    EXPECT_EQ(swtest::LogText(o.out.back()), "scene loading asked for");
    EXPECT_TRUE(Picture("menu").valid());
}

TEST_F(GalleryTest, TwoRunsOfOneBuildGiveTheSamePicturesByteForByte) {
    // The whole gallery of docs/, ad breaks, particles and the rewarded video included.
    fs::copy_file(fs::path(SW_ASSETS_DIR).parent_path() / "docs" / "gallery" / "shots.txt",
                  dir_ / "shots.txt");
    // File name and full contents of the pictures from the first run, kept in memory because the
    // second run writes to the same directory.
    std::vector<std::pair<std::string, std::string>> first;
    for (int run = 1; run <= 2; ++run) {
        swtest::AppOutcome o = swtest::RunApp("--gallery '" + dir_.string() + "'");
        ASSERT_EQ(o.status, 0) << o.err;
        std::size_t i = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().extension() != ".png") continue;
            const std::string name = entry.path().filename().string(), bytes = Read(entry.path());
            if (run == 1) {
                first.emplace_back(name, bytes);
                continue;
            }
            // Directory order is unspecified, so pictures are matched by name and not by position.
            auto it = std::find_if(first.begin(), first.end(), [&](auto& p) { return p.first == name; });
            ASSERT_NE(it, first.end()) << name;
            // A plain true-or-false check keeps a mismatch from printing the bytes of both PNG
            // files.
            EXPECT_TRUE(it->second == bytes) << name << " differs between two runs";
            ++i;
        }
        if (run == 2) EXPECT_EQ(i, first.size());
    }
    // Guards against a trivial pass: with no pictures at all, the comparison above would have
    // nothing to disagree on.
    EXPECT_GT(first.size(), 30u);
}

struct BadList {
    const char* text;
    const char* says;  // part of the one-line reason
};

class GalleryBadList : public ::testing::TestWithParam<BadList> {};

TEST_P(GalleryBadList, IsRefusedWithOneLineNamingIt) {
    // The cases share this name within one process, so the directory is cleared both before and
    // after each of them.
    const fs::path dir = fs::temp_directory_path() / ("sw_gallery_bad_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Empty text means that no shots.txt is written at all, which is the "cannot read" case.
    if (*GetParam().text) std::ofstream(dir / "shots.txt") << GetParam().text;
    sw::EngineConfig cfg;
    cfg.headless = true;
    cfg.logToStdout = false;
    // The bare Backend is enough, as the list is judged in the Gallery constructor and the engine
    // is not stepped.
    sw::Engine engine(cfg, std::make_unique<sw::Backend>());
    Gallery gallery(engine, dir.string());
    EXPECT_FALSE(gallery.ok());
    EXPECT_NE(gallery.error().find(GetParam().says), std::string::npos) << gallery.error();
    EXPECT_EQ(gallery.error().find('\n'), std::string::npos);
    // Finish must keep reporting failure for a refused list and must not leave an index page
    // behind.
    EXPECT_FALSE(gallery.Finish());
    EXPECT_FALSE(fs::exists(dir / "index.md"));
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, GalleryBadList,
    ::testing::Values(BadList{"", "cannot read"}, BadList{"# only notes\n", "lists no pictures"},
                      BadList{"shot | then | 1 | a | A.\n", "line 1: the first line needs a log line"},
                      BadList{"shot | scene x | 1 | a\n", "line 1: expected"},
                      BadList{"# note\nsnap | scene x | 1 | a | A.\n", "line 2: expected"},
                      BadList{"shot | scene x | soon | a | A.\n", "\"soon\" is not a number of seconds"},
                      BadList{"shot | scene x | -1 | a | A.\n", "\"-1\" is not a number of seconds"},
                      BadList{"shot | scene x | 1 | ../up | A.\n", "a name of letters, digits"},
                      BadList{"tap | scene x | 1 | \n", "a name of letters, digits"}));

}  // namespace
