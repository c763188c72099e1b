// The app's life cycle as the system drives it, by pushing SDL's own events into a headless
// round on the real backend: sent away, back, ended, short of memory.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/FrameHooks.h"
#include "app/Options.h"
#include "platform/BackendFactory.h"
#include "platform/Engine.h"
#include "platform/FolderContent.h"
#include "platform/PrefStore.h"
#include "platform/adnetworks/AdEventThread.h"
#include "platform/components/AudioSource.h"
#include "platform/sdl/PictureMaker.h"
#include "platform/sdl/PictureStore.h"
#include "platform/sdl/ScenePreparer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SvgRaster.h"
#include "platform/sdl/TextCache.h"
#include "support/PresentFixture.h"
#include "support/SdlEvents.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so a caller sees "no content"
// and "no file" alike. Binary mode keeps the bytes exactly as the store wrote them.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Sends an event with only its type set. The tests look at the disk and the log right after this
// returns, with no frame run between, so they hold the app to handling the event during the push
// itself.
void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    swtest::PushEvent(e);
}

// A headless round on the real backend, played by the built-in player with a frame log.
class LifeRun {
public:
    // The process id and the test's name go into the directory name, so that tests running side by
    // side do not share preferences or frame logs. Whatever an earlier process with the same id
    // left there is removed first, as old preferences would change the round.
    LifeRun() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("sw_life_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sw::EngineConfig cfg;
        cfg.headless = true;
        cfg.logToStdout = false;
        cfg.assetsDir = SW_ASSETS_DIR;
        // The run gets its own preferences folder; OnDisk reads that same folder, so what it finds
        // was written by this run.
        cfg.prefsDir = prefs().string();
        cfg.seed = 5;
        cfg.untilScene = "loading";
        cfg.untilVisit = 2;
        sw::BackendOptions bo;
        bo.headless = true;
        engine_ = std::make_unique<sw::Engine>(cfg, sw::CreateBackend(bo));
        opt_.headless = opt_.autoplay = true;
        opt_.scene = "splash";
        opt_.frameLog = (dir_ / "frames.log").string();
        hooks_ = std::make_unique<FrameHooks>(*engine_, opt_);
        engine_->LoadSceneNow("splash");
    }
    // The hooks were given a reference to the engine, so they must go before it. The directory
    // goes last, once nothing is left that could still write into it.
    ~LifeRun() {
        hooks_.reset();
        engine_.reset();
        fs::remove_all(dir_);
    }
    sw::Engine& engine() { return *engine_; }
    fs::path prefs() const { return dir_ / "prefs"; }

    // Runs at most n frames, each in the order BeforeFrame, Step, AfterFrame. It stops as soon as
    // the engine wants to quit, so a large n is only an upper limit.
    void Frames(int n) {
        for (int i = 0; i < n && !engine_->quitRequested(); ++i) {
            hooks_->BeforeFrame();
            hooks_->Step();
            hooks_->AfterFrame();
        }
    }
    // Looks before each frame, so a line already in the log costs no frame. The default limit is
    // 36000 frames, ten minutes at 60 a second. The check after the loop catches a line written by
    // the very last frame, or by the one that asked to quit.
    bool PlayUntilLogged(const std::string& line, int maxFrames = 60 * 600) {
        for (int i = 0; i < maxFrames && !engine_->quitRequested(); ++i) {
            if (Logged(line)) return true;
            Frames(1);
        }
        return Logged(line);
    }
    void PlayToTheEnd() { Frames(60 * 1200); }
    // Counts the lines that begin with the text; rfind from position 0 can match only at the start
    // of a line. PlayUntilLogged uses the count as yes or no, the tests also use it to show that
    // something was logged just once.
    int Logged(const std::string& start) const {
        int n = 0;
        for (const auto& l : engine_->logLines()) n += l.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
    std::string LineStarting(const std::string& start) const {
        for (const auto& l : engine_->logLines())
            if (l.rfind(start, 0) == 0) return l;
        return {};
    }
    // The preferences as the disk holds them now.
    std::map<std::string, int> OnDisk() const {
        // A fresh map is filled on each call and returned by value, so a test may write
        // OnDisk()["ID4"]: a key that is not on disk reads as 0, and the entry this adds is lost
        // with the temporary.
        std::map<std::string, int> values;
        std::string why;
        sw::PrefStore::Decode(Slurp(prefs() / sw::PrefStore::kCurrentFile), values, why);
        return values;
    }
    // The work of every frame logged after `frame`, in milliseconds.
    std::vector<double> FrameWorkAfter(int frame) {
        // The hooks are finished before their log is read, so call this after the last frame of a
        // test, not in the middle of a round.
        hooks_->Finish();
        std::vector<double> work;
        std::istringstream in(Slurp(dir_ / "frames.log"));
        std::string line;
        while (std::getline(in, line)) {
            // FRAME SCENE WORK_MS, then the painter's columns.
            std::istringstream fields(line);
            int f;
            std::string scene;
            double ms;
            // A line that does not start with a number, a word and a number is skipped. The given
            // frame itself is left out: with frame 100 the first value is that of frame 101, which
            // is why the tests name entry i as frame + 1 + i.
            if (fields >> f >> scene >> ms && f > frame) work.push_back(ms);
        }
        return work;
    }

private:
    fs::path dir_;
    Options opt_;
    std::unique_ptr<sw::Engine> engine_;
    std::unique_ptr<FrameHooks> hooks_;
};

// Stops before the outcome of the write; the tests add "on disk" to it, so a background line
// reporting any other outcome is not counted.
constexpr const char* kBackground =
    "lifecycle: background: game, music and worker threads paused, preferences ";
constexpr const char* kForeground = "lifecycle: foreground: game, music and worker threads resumed";
// The time of one frame at 60 a second, 1000 / 60 = 16.67 ms, rounded up.
constexpr double kFrameMs = 16.7;

TEST(Lifecycle, SentAwayTheGamePausesAndAnUnlockJustEarnedIsOnDiskWhenTheEventReturns) {
    LifeRun run;
    ASSERT_TRUE(run.PlayUntilLogged("scene mainmenu"));
    run.Frames(30);
    run.engine().prefs().SetInt("ID4", 2);  // a colour unlocked a moment before
    Push(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_EQ(run.OnDisk()["ID4"], 2);
    // The system sends two events for one departure. The count of 1 after both shows that the pair
    // is logged as a single change.
    Push(SDL_APP_DIDENTERBACKGROUND);
    EXPECT_EQ(run.Logged(std::string(kBackground) + "on disk"), 1);
    EXPECT_TRUE(sw::ads::AdEventThread::allPaused());

    // Time, frame count and log size are noted after both events. The 300 calls that follow would
    // be five seconds of play, yet all three must be exactly the same afterwards, hence the plain
    // comparison of floats.
    const float time = run.engine().time();
    const int frame = run.engine().frameCount();
    const std::size_t lines = run.engine().logLines().size();
    run.Frames(300);
    EXPECT_TRUE(run.engine().backend().Backgrounded());
    EXPECT_EQ(run.engine().time(), time);
    EXPECT_EQ(run.engine().frameCount(), frame);
    EXPECT_EQ(run.engine().logLines().size(), lines) << run.engine().logLines().back();

    Push(SDL_APP_WILLENTERFOREGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(run.Logged(kForeground), 1);
    EXPECT_FALSE(sw::ads::AdEventThread::allPaused());
    // Taken before the first frame back, so that the slow frames a restore would cause fall inside
    // the ten measured at the end.
    const int back = run.engine().frameCount();
    run.Frames(2);
    EXPECT_GT(run.engine().time(), time);
    // The round plays on to its end from where it was.
    run.PlayToTheEnd();
    EXPECT_EQ(run.engine().exitStatus(), 0) << run.engine().exitReason();
    EXPECT_EQ(run.Logged("scene loading asked for"), 1);
    EXPECT_EQ(run.Logged("content error"), 0);
    EXPECT_EQ(run.OnDisk()["ID4"], 2);
    // Restoring would be in the first frames back.
    auto work = run.FrameWorkAfter(back);
    ASSERT_GE(work.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_LE(work[i], kFrameMs) << "frame " << back + 1 + int(i);
}

TEST(Lifecycle, AWriteThatFailedIsMadeGoodWhenTheAppIsSentAway) {
    LifeRun run;
    ASSERT_TRUE(run.PlayUntilLogged("scene mainmenu"));
    // A directory where the store's new file goes: the write fails, the value stays in memory.
    const fs::path tmp = run.prefs() / sw::PrefStore::kTempFile;
    fs::create_directories(tmp / "in-the-way");
    run.engine().prefs().SetInt("ID6", 2);
    // Makes sure the write really failed. Had the value reached the disk here, the check after the
    // event would pass without the event having done anything.
    ASSERT_NE(run.OnDisk()["ID6"], 2);
    fs::remove_all(tmp);
    Push(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_EQ(run.OnDisk()["ID6"], 2);
    EXPECT_EQ(run.Logged(std::string(kBackground) + "on disk"), 1);
    // Comes back before the test ends: the pause of the ad event threads is held for the whole
    // process and would otherwise reach into later tests.
    Push(SDL_APP_DIDENTERFOREGROUND);
}

TEST(Lifecycle, TerminatingWritesThePreferencesAndEndsTheRunWithinAFrame) {
    LifeRun run;
    ASSERT_TRUE(run.PlayUntilLogged("scene mainmenu"));
    const fs::path tmp = run.prefs() / sw::PrefStore::kTempFile;
    // The same obstacle as in the test before: ID3 stays in memory only, and with the directory
    // gone again the terminating event is what has to bring it to disk.
    fs::create_directories(tmp / "in-the-way");
    run.engine().prefs().SetInt("ID3", 2);
    fs::remove_all(tmp);
    const int frame = run.engine().frameCount();
    Push(SDL_APP_TERMINATING);
    EXPECT_EQ(run.OnDisk()["ID3"], 2);
    run.Frames(1);
    EXPECT_TRUE(run.engine().quitRequested());
    // Frames looks at quitRequested first, so the call above runs one frame or none, depending on
    // whether the event had already asked to quit. Both are allowed, a second frame is not.
    EXPECT_LE(run.engine().frameCount(), frame + 1);
    EXPECT_EQ(run.engine().exitStatus(), 0);
    EXPECT_EQ(run.Logged("lifecycle: terminating: preferences on disk"), 1);
}

TEST(Lifecycle, LowMemoryDropsWhatCanBeMadeAgainLogsItAndTheRoundGoesOn) {
    LifeRun run;
    ASSERT_TRUE(run.PlayUntilLogged("scene scene1"));
    run.Frames(30);
    Push(SDL_APP_LOWMEMORY);
    const std::string line = run.LineStarting("lifecycle: low memory: freed ");
    ASSERT_FALSE(line.empty());
    int kb = 0, pictures = -1, texts = -1, sounds = -1;
    // sscanf returns how many numbers it filled, so 4 means the line was understood up to the
    // count of sounds. Text after the last number does not change the result.
    ASSERT_EQ(std::sscanf(line.c_str(),
                          "lifecycle: low memory: freed %d KB (%d pictures, %d text pictures, %d sounds)",
                          &kb, &pictures, &texts, &sounds),
              4)
        << line;
    EXPECT_GT(kb, 0);
    EXPECT_GT(pictures, 0);  // nothing is drawn headless: every picture made so far can go
    const int after = run.engine().frameCount();
    run.PlayToTheEnd();
    EXPECT_EQ(run.engine().exitStatus(), 0) << run.engine().exitReason();
    EXPECT_EQ(run.Logged("scene loading asked for"), 1);
    auto work = run.FrameWorkAfter(after);
    ASSERT_GE(work.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_LE(work[i], kFrameMs) << "frame " << after + 1 + int(i);
}

// ---------------------------------------------------------------- the caches and workers

TEST(Lifecycle, LowMemoryKeepsWhatTheLatestFrameDrewAndWhatIsPlaying) {
    swtest::PresentFixture f({320, 200, true});
    f.SquareSprite("sprites/shown.svg", "#FF0000", 2);
    f.SquareSprite("sprites/gone.svg", "#0000FF", 2);
    ASSERT_TRUE(f.Load(R"(
        {"name": "Shown", "position": [-3, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "sprites/shown.svg"}]},
        {"name": "Gone", "position": [3, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "sprites/gone.svg"}]},
        {"name": "Loop", "components": [{"type": "AudioSource", "clip": "sounds/belt.wav", "loop": true, "playOnAwake": true}]},
        {"name": "Once", "components": [{"type": "AudioSource", "clip": "sounds/belt.wav"}]},
        {"name": "Other", "components": [{"type": "AudioSource", "clip": "sounds/ClickSound.wav"}]})"));
    // Builds up one thing of each kind to drop: Gone is drawn and then hidden, Other is played and
    // then stopped. The two frames after that make sure the latest frame no longer draws Gone.
    f.Frames(3);
    f.engine().FindObject("Other")->GetComponent<sw::AudioSource>()->Play();
    f.Frames(1);
    f.engine().FindObject("Other")->GetComponent<sw::AudioSource>()->Stop();
    f.engine().FindObject("Gone")->SetActive(false);
    f.Frames(2);
    int x, y;
    f.ToPixel(-3, 0, x, y);
    f.Capture();
    const swtest::Rgb before = f.At(x, y);
    EXPECT_EQ(before, (swtest::Rgb{255, 0, 0}));
    Push(SDL_APP_LOWMEMORY);
    EXPECT_EQ(f.LogsContaining("lifecycle: low memory: freed "), 1);
    // Once names the same clip as Loop and is not playing itself, but the clip is in use, so it
    // must not raise the count to 2.
    EXPECT_EQ(f.LogsContaining(" 1 sounds)"), 1);  // the stopped one; the loop plays on
    auto* loop = f.engine().FindObject("Loop")->GetComponent<sw::AudioSource>();
    EXPECT_TRUE(loop->isPlaying());
    f.Frames(2);
    f.Capture();
    EXPECT_EQ(f.At(x, y), before);
    // What was dropped comes back when asked for.
    f.engine().FindObjectIncludingInactive("Gone")->SetActive(true);
    f.engine().FindObject("Other")->GetComponent<sw::AudioSource>()->Play();
    f.Frames(2);
    EXPECT_TRUE(f.engine().FindObject("Other")->GetComponent<sw::AudioSource>()->isPlaying());
    f.Capture();
    f.ToPixel(3, 0, x, y);
    EXPECT_EQ(f.At(x, y), (swtest::Rgb{0, 0, 255}));
}

TEST(Lifecycle, TheSpriteAndTextCachesDropOnlyWhatTheLatestFrameDidNotUse) {
    sw::FolderContent content(SW_ASSETS_DIR);
    sw::SpriteCache sprites(content, [](const std::string&) {});
    int shown = sprites.Find("sprites/splash/logo.svg"), gone = sprites.Find("sprites/splash/bg.svg");
    ASSERT_GE(shown, 0);
    ASSERT_GE(gone, 0);
    float rs = 0;
    // Each BeginFrame starts a new frame for the cache. Gone is asked for in the first and shown
    // in the second, so only shown counts as used by the latest frame when DropUnused runs.
    sprites.BeginFrame();
    ASSERT_NE(sprites.Get(gone, 60, rs), nullptr);
    sprites.BeginFrame();
    ASSERT_NE(sprites.Get(shown, 60, rs), nullptr);
    int pictures = 0;
    EXPECT_GT(sprites.DropUnused(pictures), 0u);
    EXPECT_GE(pictures, 2);  // both first small pictures and the unused size
    // The counter tells a kept picture from one made again, which the returned pointers alone
    // would not: it stays the same for shown and rises by one for gone.
    const int made = sprites.rasterisations();
    sprites.BeginFrame();
    EXPECT_NE(sprites.Get(shown, 60, rs), nullptr);
    EXPECT_EQ(sprites.rasterisations(), made);  // kept: nothing to make again
    EXPECT_NE(sprites.Get(gone, 60, rs), nullptr);
    EXPECT_EQ(sprites.rasterisations(), made + 1);

    sw::TextCache text(content, [](const std::string&) {});
    text.BeginFrame();
    ASSERT_NE(text.Get("gone", "", false, 20, 0, 0), nullptr);
    text.BeginFrame();
    ASSERT_NE(text.Get("shown", "", false, 20, 0, 0), nullptr);
    int texts = 0;
    EXPECT_GT(text.DropUnused(texts), 0u);
    EXPECT_EQ(texts, 1);
    const int drawn = text.picturesMade();
    text.Get("shown", "", false, 20, 0, 0);
    EXPECT_EQ(text.picturesMade(), drawn);
    text.Get("gone", "", false, 20, 0, 0);
    EXPECT_EQ(text.picturesMade(), drawn + 1);
}

// Whether `done` turns true within `seconds`.
bool Within(double seconds, const std::function<bool()>& done) {
    // Asks every 5 ms and once more after the deadline, so a thread that woke late still gets its
    // answer. A true result returns at once; an expected false costs the full time, which is why
    // those waits are short.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(Lifecycle, PausedWorkersStartNothingUntilResumed) {
    const fs::path store = fs::temp_directory_path() / ("sw_life_store_" + std::to_string(::getpid()));
    fs::remove_all(store);
    {
        // This block ends the preparer and the picture store before their directory is removed
        // below.
        sw::FolderContent content(SW_ASSETS_DIR);
        sw::PictureStore pictures(store.string());
        std::string why, svg;
        ASSERT_EQ(content.Read("sprites/splash/logo.svg", svg, 1u << 20, why), sw::ContentSource::Got::Ok);

        sw::PictureMaker maker(nullptr);
        // Paused before the request is made; the other way round the worker could take the job
        // before the pause reached it.
        maker.SetPaused(true);
        maker.Ask({0, std::make_shared<const std::string>(svg), sw::ContentHash(svg), 64, 64});
        std::vector<sw::PictureMaker::Made> made;
        // Collect has to be called inside the condition, because finished pictures reach `made`
        // only through it.
        EXPECT_FALSE(Within(0.2, [&] {
            maker.Collect(made);
            return !made.empty();
        }));
        maker.SetPaused(false);
        maker.Wait();
        maker.Collect(made);
        EXPECT_EQ(made.size(), 1u);

        sw::ScenePreparer preparer(content, pictures);
        preparer.SetPaused(true);
        preparer.Prepare("mainmenu", 100);
        EXPECT_FALSE(Within(0.2, [&] { return preparer.prepared() > 0; }));
        preparer.SetPaused(false);
        preparer.Wait();
        EXPECT_GT(preparer.prepared(), 0);

        // Atomic because the posted tasks raise it on other threads. It is declared before those
        // threads, so it outlives them.
        std::atomic<int> ran{0};
        sw::ads::AdEventThread thread;
        sw::ads::AdEventThread::SetAllPaused(true);
        thread.Post([&] { ++ran; });
        EXPECT_FALSE(Within(0.2, [&] { return ran > 0; }));
        {
            sw::ads::AdEventThread later;  // made while paused: starts paused
            later.Post([&] { ++ran; });
            EXPECT_FALSE(Within(0.1, [&] { return ran > 0; }));
            sw::ads::AdEventThread::SetAllPaused(false);
            // Both tasks must have run, one from the thread that was paused while alive and one
            // from the thread made during the pause. The five seconds are only a limit for a slow
            // machine.
            EXPECT_TRUE(Within(5, [&] { return ran == 2; }));
        }
    }
    fs::remove_all(store);
}

}  // namespace
