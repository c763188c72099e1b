// Cost of the first network's hand-over (an event raised on its own thread, run on the main
// thread), and of a frame while a simulated full-screen ad covers the game.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/Engine.h"
#include "platform/adnetworks/SimAdmobClient.h"

namespace {

sw::EngineConfig Headless() {
    sw::EngineConfig cfg;
    cfg.headless = true;
    cfg.logToStdout = false;
    cfg.assetsDir = SW_SOURCE_DIR "/assets";
    return cfg;
}

// A batch of 1000 events raised on the network's own thread and drained by main-thread frames.
void BM_AdEventHandOver(benchmark::State& state) {
    sw::Engine engine(Headless());
    sw::ads::SimulatedAdSettings settings;
    settings.latency = 0;
    sw::ads::SimAdmobClient client(settings);
    auto video = client.CreateRewarded("r");
    long ran = 0;
    video->OnUserEarnedReward.Subscribe(
        [&](const void*, const sw::ads::Reward&) { client.RunOnMainThread([&ran] { ++ran; }); });
    for (auto _ : state) {
        long target = ran + 1000;
        std::thread network([&] {
            for (int i = 0; i < 1000; ++i) video->OnUserEarnedReward.Raise(video.get(), sw::ads::Reward{});
        });
        network.join();
        while (ran < target) engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AdEventHandOver)->Unit(benchmark::kMicrosecond);

// One frame with a rewarded video on screen (countdown, progress bar, objects following the camera).
void BM_FrameWithRewardedAd(benchmark::State& state) {
    sw::Engine engine(Headless());
    sw::ads::SimulatedAdSettings settings;
    settings.latency = 0;
    settings.rewardedSeconds = 1e6f;
    sw::ads::SimAdmobClient client(settings);
    auto video = client.CreateRewarded("r");
    video->LoadAd({});
    engine.Step();
    video->Show();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameWithRewardedAd)->Unit(benchmark::kMicrosecond);

}  // namespace
