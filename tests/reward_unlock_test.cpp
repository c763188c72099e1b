// The colour unlock a watched video pays for: the ad layer announces the earned reward, step 3
// (only while it is loaded) writes the unlock, and the adapter's log line comes after the write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ads/AdCalls.h"
#include "core/EarnedRewards.h"
#include "platform/PrefStore.h"
#include "platform/components/SpriteRenderer.h"
#include "steps/scene3.h"
#include "support/AdsFakeClients.h"
#include "support/AdsStep3Fixture.h"
#include "support/Harness.h"

using swtest::AdsScene;
using swtest::AdsTestClients;
using swtest::Harness;
using swtest::HarnessOptions;

namespace {

// What the preference file on disk holds under `key` now (what a kill at this moment keeps).
int OnDisk(const std::string& dir, const std::string& key) {
    std::ifstream f(dir + "/" + sw::PrefStore::kCurrentFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << f.rdbuf();
    std::map<std::string, int> values;
    std::string why;
    if (!sw::PrefStore::Decode(bytes.str(), values, why)) return -1;
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

TEST(RewardUnlock, TheUnlockIsOnDiskWhenTheGrantIsLogged) {
    // Of this process alone: other checkouts may run the suite at the same time.
    std::string dir = ::testing::TempDir() + "reward_unlock_durable_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    HarnessOptions o;
    o.prefsDir = dir;
    AdsTestClients clients;
    Harness h(o);
    ASSERT_TRUE(h.LoadText(AdsScene(swtest::AdsStep3Objects()), "scene3"));
    h.Frames(1);
    clients.admob->CompleteInit();
    h.Run(6.1f);
    sw::App::SetPref("ID2", 1);  // the file exists and holds something else
    int atLogLine = -2;
    h.engine().onLog = [&](const std::string& line) {
        if (line == "givereward 2") atLogLine = OnDisk(dir, "ID4");
    };
    scene3::instance->slimeID = 4;
    auto& rewarded = *clients.admob->rewardeds.at(0);
    rewarded.loaded = true;
    AdCalls::instance->RewardVideo("UnlockSlime");
    ASSERT_EQ(rewarded.shows, 1);
    std::thread([&] { rewarded.OnUserEarnedReward.Raise(&rewarded, sw::ads::Reward{"coins", 1}); }).join();
    h.Frames(1);
    EXPECT_EQ(atLogLine, 2) << "a kill right after the line must keep the unlock";
    EXPECT_EQ(OnDisk(dir, "ID4"), 2);
    std::filesystem::remove_all(dir);
}

TEST(RewardUnlock, StepThreeListensOnlyWhileItIsLoaded) {
    AdsTestClients clients;
    HarnessOptions o;
    o.memoryMb = 1000;  // rewards are granted at once
    Harness h(o);
    std::size_t before = EarnedRewards::listeners();
    ASSERT_TRUE(h.LoadText(AdsScene(swtest::AdsStep3Objects()), "scene3"));
    EXPECT_EQ(EarnedRewards::listeners(), before + 1);

    // The facade's own subscribers hear the grant first, then the step writes the unlock.
    int prefWhenSubscribed = -1;
    AdCalls::OnRewardCompleted.Subscribe(
        [&](const std::string&) { prefWhenSubscribed = sw::App::GetPref("ID5"); });
    scene3::instance->slimeID = 5;
    AdCalls::instance->RewardVideo("UnlockSlime");
    EXPECT_EQ(prefWhenSubscribed, 0);
    EXPECT_EQ(sw::App::GetPref("ID5"), 2);
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Lock5")).a, 0.25f) << "the overlay repaints at once";

    // Another reward name unlocks nothing; the step hears the core's notice without any ad.
    scene3::instance->slimeID = 6;
    EarnedRewards::Raise("x2");
    EXPECT_EQ(sw::App::GetPref("ID6"), 0);
    EarnedRewards::Raise("UnlockSlime");
    EXPECT_EQ(sw::App::GetPref("ID6"), 2);

    // Once the scene is gone, nothing listens and a grant writes nothing.
    ASSERT_TRUE(h.LoadText(R"({"objects": []})", "scene4"));
    EXPECT_EQ(EarnedRewards::listeners(), before);
    scene3* gone = nullptr;
    EXPECT_EQ(scene3::instance, gone);
    EarnedRewards::Raise("UnlockSlime");
    AdCalls::instance->RewardVideo("UnlockSlime");
    EXPECT_EQ(sw::App::GetPref("ID4") + sw::App::GetPref("ID3") + sw::App::GetPref("ID2"), 0);
}

}  // namespace
