// The game's adapters and facade on the bridges for a whole round, played headless by the
// built-in player as the program plays it, with the fake Java networks of a whole round
// (timed like the simulated ones, answering from pool threads, loads twice, the reward again
// after the close). The ad lines must be those of the same round on the simulated networks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JavaTest.h"
#include "app/FrameHooks.h"
#include "app/Options.h"
#include "platform/BackendFactory.h"
#include "platform/Engine.h"
#include "platform/adnetworks/AdClients.h"
#include "platform/adnetworks/jni/JniLocalFrame.h"

namespace jnitest {
namespace {

struct Round {
    int status = -1;
    std::vector<std::string> log;
};

// One round as `slimeworks --headless --autoplay --until loading#2` plays it; `beforeFrame`
// runs before every frame.
Round PlayRound(const std::function<void(sw::Engine&)>& beforeFrame) {
    std::vector<std::string> args = {"slimeworks", "--headless", "--autoplay", "--until",
                                     "loading#2",  "--seed",     "1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Options opt;
    std::string error;
    EXPECT_TRUE(ParseOptions(int(argv.size()), argv.data(), opt, error)) << error;
    sw::EngineConfig cfg;
    cfg.headless = true;
    cfg.logToStdout = false;
    cfg.assetsDir = SW_ASSETS_DIR;
    cfg.seed = opt.seed;
    cfg.memoryMb = 4096;
    cfg.untilScene = opt.until;
    cfg.untilVisit = opt.untilVisit;
    sw::BackendOptions bo;
    bo.headless = true;
    Round r;
    {
        sw::Engine engine(cfg, sw::CreateBackend(bo));
        opt.scene = engine.buildList().at(0);
        FrameHooks hooks(engine, opt);
        engine.LoadSceneNow(opt.scene);
        while (!engine.quitRequested()) {
            hooks.BeforeFrame();
            beforeFrame(engine);
            hooks.Step();
            hooks.AfterFrame();
        }
        hooks.Finish();
        r.status = hooks.exitStatus() ? hooks.exitStatus() : engine.exitStatus();
        r.log = engine.logLines();
    }
    return r;
}

// The lines of the ad adapters, the facade, the placements and the networks, and the scene
// loads between them; without times: the bridges answer a frame or two later, and the
// simulated first network's events come back from its own thread after a varying number of
// frames.
std::vector<std::string> AdLines(const Round& r) {
    const char* prefixes[] = {"Banner Ad",
                              "Rewarded Zenta",
                              "Inters Zenta",
                              "At FT_CreateAndLoadRewardedAd",
                              "At CreateAndLoadRewardedAd",
                              "ad break",
                              "ADMOB-ZENTA",
                              "ad on screen",
                              "givereward",
                              "Exception Catch",
                              "RewardVideo Catch",
                              "scene ",
                              "admob bridge",
                              "video network bridge"};
    std::vector<std::string> out;
    for (auto& l : r.log)
        for (const char* p : prefixes)
            if (l.rfind(p, 0) == 0) {
                out.push_back(l);
                break;
            }
    return out;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += x + "\n";
    return s;
}

TEST(JniRound, AWholeRoundOnTheBridgesGivesTheAdLinesOfTheSimulatedNetworks) {
    sw::ads::SetAdClientFactories({});
    Round simulated = PlayRound([](sw::Engine&) {});
    ASSERT_EQ(simulated.status, 0);

    JNIEnv* env = Env();
    auto clock = New("FakeClock");
    auto admob = New("RoundAdmob", clock->get());
    auto video = New("RoundVideo", clock->get());
    {
        // As the Android activity hands its networks over.
        sw::ads::JniLocalFrame frame(env);
        jclass bridges = env->FindClass("com/slimeworks/ads/AdBridges");
        env->CallStaticVoidMethod(bridges,
                                  env->GetStaticMethodID(bridges, "install",
                                                         "(Lcom/slimeworks/ads/AdmobNetwork;"
                                                         "Lcom/slimeworks/ads/VideoAdsNetwork;)V"),
                                  admob->get(), video->get());
        Check(env, "install");
    }
    Round bridged = PlayRound([&](sw::Engine& e) { Advance(clock->get(), e.realTime()); });
    sw::ads::SetAdClientFactories({});
    ASSERT_EQ(bridged.status, 0);

    std::vector<std::string> expected = AdLines(simulated), got = AdLines(bridged);
    EXPECT_GE(std::count(got.begin(), got.end(), "ADMOB-ZENTA"), 3);
    EXPECT_GE(std::count(got.begin(), got.end(), "givereward 2"), 1);
    EXPECT_EQ(Joined(got), Joined(expected));
}

}  // namespace
}  // namespace jnitest
