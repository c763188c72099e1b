// Eight threads of the first network raise 100,000 earned-reward events each: every one is
// handed to the main thread and runs there exactly once. Run it under ThreadSanitizer too
// (docs/ads.md).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ads/AdCalls.h"
#include "ads/AdmobAds.h"
#include "platform/adnetworks/SimAdmobClient.h"
#include "support/AdsFakeClients.h"
#include "support/Harness.h"

namespace {

TEST(AdsStress, EventsFromEightThreadsEachRunOnceOnTheMainThread) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 100000;
    swtest::AdsTestClients clients;
    swtest::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"objects": [{"name": "AdCalls", "components": [{"type": "AdCalls"}]},
        {"name": "AdmobAds", "components": [{"type": "AdmobAds", "TestAds": true}]}]})"));
    clients.admob->CompleteInit();
    h.Run(6.1f);
    auto& video = *clients.admob->rewardeds.at(0);
    const std::thread::id main = std::this_thread::get_id();

    const std::size_t total = std::size_t(kThreads) * kPerThread;
    std::size_t grants = 0;
    int offMain = 0;
    AdCalls::OnRewardCompleted.Subscribe([&](const std::string&) {
        if (std::this_thread::get_id() != main) ++offMain;
        ++grants;
    });
    std::atomic<int> raised{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                video.OnUserEarnedReward.Raise(&video, sw::ads::Reward{"coins", double(t * kPerThread + i)});
                raised.fetch_add(1, std::memory_order_relaxed);
            }
        });
    // The main thread keeps running frames while the events pour in.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while ((raised.load() < kThreads * kPerThread || grants < total) &&
           std::chrono::steady_clock::now() < deadline)
        h.Frames(1);
    for (auto& th : threads) th.join();
    h.Frames(3);

    EXPECT_EQ(grants, total) << "no event lost, none granted twice";
    EXPECT_EQ(offMain, 0);
}

// The simulated network's executor itself: each queued action, told apart by its number,
// runs exactly once, on the main thread, while the main thread keeps stepping frames.
TEST(AdsStress, TheExecutorRunsEachActionOnceOnTheMainThread) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 100000;
    swtest::Harness h;
    sw::ads::SimAdmobClient client;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> ran(std::size_t(kThreads) * kPerThread, 0);
    std::size_t done = 0;
    int offMain = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                std::size_t id = std::size_t(t) * kPerThread + std::size_t(i);
                client.RunOnMainThread([&, id] {
                    if (std::this_thread::get_id() != main) ++offMain;
                    ++ran[id];
                    ++done;
                });
            }
        });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (done < ran.size() && std::chrono::steady_clock::now() < deadline) h.Frames(1);
    for (auto& th : threads) th.join();
    h.Frames(2);
    EXPECT_EQ(done, ran.size());
    EXPECT_EQ(offMain, 0);
    int wrong = 0;
    for (int n : ran) wrong += n != 1;
    EXPECT_EQ(wrong, 0);
}

}  // namespace
