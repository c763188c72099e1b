/*
 * Puts fakes behind the ad client factories and counts the fake video calls by placement. Each
 * factory keeps a raw pointer to the fake it hands over, so the test can read and drive an object
 * that it does not own.
 */
#include "support/AdsFakeClients.h"

#include <algorithm>

#include "ads/AdCalls.h"
#include "platform/Engine.h"
#include "platform/adnetworks/AdClients.h"
#include "platform/adnetworks/SimulatedAdSettings.h"

namespace swtest {

void FakeAdmobClient::RunOnMainThread(std::function<void()> action) {
    sw::Engine::Get().Post(std::move(action));
}

int FakeVideoClient::LoadsOf(const std::string& p) const {
    return int(std::count_if(loads.begin(), loads.end(), [&](const Call& c) { return c.placement == p; }));
}
int FakeVideoClient::ShowsOf(const std::string& p) const {
    return int(std::count_if(shows.begin(), shows.end(), [&](const Call& c) { return c.placement == p; }));
}

AdsTestClients::AdsTestClients(Kind kind) {
    // Simulated settings and the reward event are static and outlive a test, so both are cleared
    // here and again in the destructor.
    sw::ads::SimulatedAdSettings::Reset();
    AdCalls::OnRewardCompleted.Clear();
    if (kind == Kind::Simulated) {
        sw::ads::SetAdClientFactories({});
        return;
    }
    sw::ads::AdClientFactories f;
    f.admob = [this] {
        auto c = std::make_unique<FakeAdmobClient>();
        // Read before the move, which leaves c null.
        admob = c.get();
        return std::unique_ptr<sw::ads::AdmobClient>(std::move(c));
    };
    f.video = [this] {
        auto c = std::make_unique<FakeVideoClient>();
        video = c.get();
        return std::unique_ptr<sw::ads::VideoAdsClient>(std::move(c));
    };
    sw::ads::SetAdClientFactories(std::move(f));
}

AdsTestClients::~AdsTestClients() {
    // The installed lambdas capture this, so they must be replaced before the object goes.
    sw::ads::SetAdClientFactories({});
    sw::ads::SimulatedAdSettings::Reset();
    AdCalls::OnRewardCompleted.Clear();
}

std::string AdsScene(const std::string& extraObjects) {
    return R"({"include": ["parts/ads.json"], "objects": [)" + extraObjects + "]}";
}

}  // namespace swtest
