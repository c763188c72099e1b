// The second network's bridge against a fake Java network that loses, delays and repeats its
// answers. Each test stands for one promise of platform/adnetworks/BRIDGES.md.
#include "JniFixture.h"
#include "platform/adnetworks/AdScreenCover.h"

namespace jnitest {
namespace {

using sw::ads::ShowCompletionState;
using sw::ads::VideoAdsLoadError;
using sw::ads::VideoAdsShowError;

class JniVideo : public JniFixture,
                 public sw::ads::VideoAdsLoadListener,
                 public sw::ads::VideoAdsShowListener {
protected:
    void OnLoadComplete(const std::string& p) override { Heard("loaded " + p); }
    void OnLoadFailed(const std::string& p, VideoAdsLoadError e, const std::string&) override {
        Heard("loadFailed " + p + " " + std::to_string(int(e)));
    }
    void OnShowFailed(const std::string& p, VideoAdsShowError e, const std::string&) override {
        Heard("showFailed " + p + " " + std::to_string(int(e)));
    }
    void OnShowStarted(const std::string& p) override { Heard("started " + p); }
    void OnShowClicked(const std::string& p) override { Heard("clicked " + p); }
    void OnShowComplete(const std::string& p, ShowCompletionState s) override {
        Heard(std::string("complete ") + p + " " + sw::ads::ToString(s));
    }
    std::string Heard() const {
        std::string s;
        for (auto& x : heard) s += (s.empty() ? "" : ",") + x;
        return s;
    }
    using JniFixture::Heard;
    void Ready() {
        MakeVideo({2.0f, 10.0f});
        video->Initialize("game-1", true);
        VideoPlay(v(), "init", "", "init");
        h.Frames(1);
    }
    void Loaded(const std::string& p) {
        video->Load(p, this);
        VideoPlay(v(), "load", p, "loaded");
        h.Frames(1);
        heard.clear();
    }
};

// Exactly one load answer per Load, whatever the network does.
struct LoadCase {
    const char* script;  // the network's answers
    int threads;
    const char* heard;
};

TEST_F(JniVideo, EveryLoadIsAnsweredExactlyOnce) {
    const LoadCase cases[] = {
        {"loaded", 0, "loaded P"},
        {"loaded loaded", 0, "loaded P"},        // duplicated
        {"noFill loaded", 0, "loadFailed P 1"},  // the first answer counts
        {"loaded", 6, "loaded P"},               // six threads at once
        {"loadedElsewhere", 0, "loaded P"},      // the name as it was given
        {"", 0, "loadFailed P 2"},               // lost: the bridge answers after 2 s
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.script);
        heard.clear();
        Ready();
        video->Load("P", this);
        VideoPlay(v(), "load", "P", c.script, c.threads);
        h.Run(3);
        VideoPlay(v(), "load", "P", "loaded");  // late, after the bridge answered: dropped
        h.Run(3);
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_EQ(offMain, 0);
        video.reset();
    }
}

TEST_F(JniVideo, LoadsBeforeInitialisationWaitForItOrFailWithIt) {
    MakeVideo();
    video->Load("A", this);  // never initialised: failed at once, the network not asked
    h.Frames(1);
    EXPECT_EQ(Heard(), "loadFailed A 0");
    EXPECT_EQ(Calls(v()), "");
    video.reset();

    heard.clear();
    videoFake = New("FakeVideo");
    MakeVideo();
    video->Initialize("game-1", false);
    video->Load("A", this);
    video->Load("B", this);
    h.Frames(3);
    EXPECT_EQ(Calls(v()), "initialize game-1 false") << "held until the network is ready";
    VideoPlay(v(), "init", "", "init init", 2);
    h.Frames(2);
    EXPECT_EQ(Calls(v()), "initialize game-1 false\nload A\nload B");
    video.reset();

    heard.clear();
    MakeVideo();
    video->Initialize("game-1", false);
    video->Load("A", this);
    VideoPlay(v(), "init", "", "initFailed");
    h.Frames(2);
    EXPECT_EQ(Heard(), "loadFailed A 0");
}

struct ShowCase {
    const char* script;
    const char* heard;
};

TEST_F(JniVideo, AShowEndsInOneFailureOrOneStartAndOneCompletion) {
    const ShowCase cases[] = {
        {"start completed", "started P,complete P COMPLETED"},
        {"start completed completed", "started P,complete P COMPLETED"},
        {"start start click skipped completed", "started P,clicked P,complete P SKIPPED"},
        {"completed", "started P,complete P COMPLETED"},
        {"showFailed start completed", "showFailed P 2"},
        {"start showFailed", "started P,complete P UNKNOWN"},
        {"", "showFailed P 2"},  // never answered: the bridge fails it after 2 s
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.script);
        Ready();
        Loaded("P");
        video->Show("P", this);
        VideoPlay(v(), "show", "P", c.script);
        h.Run(3);
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_FALSE(sw::ads::AdScreenCover::active());
        video.reset();
    }
}

// A network answering inside the call: the listener still hears it in a later frame.
TEST_F(JniVideo, NothingIsHeardInsideTheCallThatCausedIt) {
    MakeVideo();
    SetString(v(), "inline", "init");
    video->Initialize("g", false);
    SetString(v(), "inline", "loaded");
    video->Load("P", this);  // held: the answer to Initialize is not in yet
    h.Frames(1);             // it is now, and the held load is asked for
    EXPECT_EQ(Heard(), "");
    h.Frames(1);
    EXPECT_EQ(Heard(), "loaded P");
    SetString(v(), "inline", "start completed");
    video->Show("P", this);
    EXPECT_EQ(Heard(), "loaded P");
    h.Frames(1);
    EXPECT_EQ(Heard(), "loaded P,started P,complete P COMPLETED");
}

TEST_F(JniVideo, AShownPlacementIsSpentUntilItLoadsAgain) {
    Ready();
    Loaded("P");
    video->Show("P", this);
    video->Show("P", this);
    h.Frames(1);
    EXPECT_EQ(Heard(), "showFailed P 0");
    EXPECT_EQ(Calls(v()).find("show P\nshow P"), std::string::npos);
}

TEST_F(JniVideo, PlacementNamesComeBackExactly) {
    for (const std::string& name :
         std::vector<std::string>{"Rewarded_Android", "Ünïcödé placement", "slime \xF0\x9F\xA7\xAA emoji",
                                  std::string("nul\0inside", 10), std::string()}) {
        SCOPED_TRACE(name);
        heard.clear();
        Ready();
        video->Load(name, this);
        VideoPlay(v(), "load", name, "loaded");
        h.Frames(1);
        EXPECT_EQ(heard, std::vector<std::string>{"loaded " + name});
        EXPECT_NE(Calls(v()).find("load " + name), std::string::npos) << "the network got the name as given";
        video.reset();
    }
}

}  // namespace
}  // namespace jnitest
