#pragma once
// What the first network's interstitial and rewarded video share over the bridge: the state
// of the latest load and of the latest show, kept from the network's answers as the game
// needs them whatever the network does (an answer twice, a stale one, a reward after the
// close, one for an ad already spent).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/adnetworks/AdTypes.h"
#include "platform/adnetworks/jni/JniAdmobAd.h"
#include "platform/adnetworks/jni/JniAdmobCore.h"

namespace sw::ads {

class JniFullScreenAd : public JniAdmobAd {
public:
    // How long a rewarded video's close waits for a reward the network reports after it.
    static constexpr float kLateRewardSeconds = 1.0f;

    JniFullScreenAd(std::shared_ptr<JniAdmobCore> core, std::string adUnitId, bool rewarded);
    void Attach(int id) { id_ = id; }

    void Load();
    bool IsLoaded() const { return state_.load() == State::Loaded; }
    void Show();
    void Destroy();

    // Raised on the main thread, at most once per show, the reward before the close.
    std::function<void(const Reward&)> onEarned;
    std::function<void()> onClosed;

    void OnAnswer(const JniAdmobEvent& e) override;
    void Tick(float now) override;
    void ClientGone() override;

private:
    enum class State { Idle, Loading, Loaded, Showing };
    void Appeared();
    void Dismissed();
    void FinishClose();

    std::shared_ptr<JniAdmobCore> core_;
    std::string unit_;
    bool rewarded_;
    int id_ = 0;
    std::atomic<State> state_{State::Idle};
    std::int64_t loadTicket_ = 0, showTicket_ = 0;
    // The latest show.
    bool appeared_ = false, earned_ = false, dismissed_ = false, closed_ = false, covering_ = false;
    float closeDue_ = -1;
};

}  // namespace sw::ads
