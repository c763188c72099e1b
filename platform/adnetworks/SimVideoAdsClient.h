#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/adnetworks/SimAdCore.h"
#include "platform/adnetworks/VideoAdsClient.h"

namespace sw::ads {

// The simulated video network (desktop and tests). Every listener call comes from the
// engine's systems phase on the main thread. Listeners must outlive the client.
class SimVideoAdsClient : public VideoAdsClient {
public:
    explicit SimVideoAdsClient(SimulatedAdSettings settings = SimulatedAdSettings::Current());
    ~SimVideoAdsClient() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    void Load(const std::string& placement, VideoAdsLoadListener* listener) override;
    void Show(const std::string& placement, VideoAdsShowListener* listener) override;

    SimAdCore& core() { return *core_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    bool loaded(const std::string& placement) const;
    int loadsRequested(const std::string& placement) const;

private:
    bool Rewarded(const std::string& placement) const;

    std::shared_ptr<SimAdCore> core_;
    bool initCalled_ = false;
    float readyAt_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    std::map<std::string, bool> loaded_;
    std::map<std::string, int> loads_;
};

}  // namespace sw::ads
