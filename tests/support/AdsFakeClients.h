#pragma once
// Scripted stand-ins for the two ad network clients: they record what the adapters ask for,
// and the test decides what is loaded and raises the events. The main-thread executor is
// the engine's own queue, as with the real clients.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnetworks/AdmobClient.h"
#include "platform/adnetworks/VideoAdsClient.h"
#include "support/FakeFullScreenAd.h"

namespace swtest {

struct FakeInterstitial : FakeFullScreenAd<sw::ads::InterstitialAd> {
    int destroys = 0;
    void Destroy() override {
        ++destroys;
        loaded = false;
    }
};

struct FakeRewarded : FakeFullScreenAd<sw::ads::RewardedAd> {};

struct FakeBanner : sw::ads::BannerView {
    std::string id;
    sw::ads::AdSize size{};
    sw::ads::AdPosition position{};
    int loads = 0, hides = 0, showsCalled = 0;
    bool hidden = false;
    void LoadAd(const sw::ads::AdRequest&) override { ++loads; }
    void Hide() override {
        ++hides;
        hidden = true;
    }
    void Show() override {
        ++showsCalled;
        hidden = false;
    }
};

class FakeAdmobClient : public sw::ads::AdmobClient {
public:
    int initializeCalls = 0;
    std::function<void(const sw::ads::InitializationStatus&)> onInit;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    std::vector<std::shared_ptr<FakeRewarded>> rewardeds;
    std::vector<std::shared_ptr<FakeBanner>> banners;

    // Finishes initialisation now, on the calling (main) thread.
    void CompleteInit() {
        if (onInit) onInit(sw::ads::InitializationStatus{});
    }

    void Initialize(std::function<void(const sw::ads::InitializationStatus&)> h) override {
        ++initializeCalls;
        onInit = std::move(h);
    }
    std::shared_ptr<sw::ads::InterstitialAd> CreateInterstitial(const std::string& id) override {
        auto a = std::make_shared<FakeInterstitial>();
        a->id = id;
        interstitials.push_back(a);
        return a;
    }
    std::shared_ptr<sw::ads::RewardedAd> CreateRewarded(const std::string& id) override {
        auto a = std::make_shared<FakeRewarded>();
        a->id = id;
        rewardeds.push_back(a);
        return a;
    }
    std::shared_ptr<sw::ads::BannerView> CreateBanner(const std::string& id, sw::ads::AdSize s,
                                                      sw::ads::AdPosition p) override {
        auto b = std::make_shared<FakeBanner>();
        b->id = id;
        b->size = s;
        b->position = p;
        banners.push_back(b);
        return b;
    }
    void RunOnMainThread(std::function<void()> action) override;
};

class FakeVideoClient : public sw::ads::VideoAdsClient {
public:
    struct Call {
        std::string placement;
        const void* listener;
    };
    int initializeCalls = 0;
    std::string gameId;
    bool testMode = false;
    std::vector<Call> loads, shows;

    void Initialize(const std::string& id, bool test) override {
        ++initializeCalls;
        gameId = id;
        testMode = test;
    }
    void Load(const std::string& p, sw::ads::VideoAdsLoadListener* l) override { loads.push_back({p, l}); }
    void Show(const std::string& p, sw::ads::VideoAdsShowListener* l) override { shows.push_back({p, l}); }
    int LoadsOf(const std::string& p) const;
    int ShowsOf(const std::string& p) const;
};

// Installs the fakes (or the simulated networks) as what the adapters get, for one test.
class AdsTestClients {
public:
    enum class Kind { Fake, Simulated };
    explicit AdsTestClients(Kind kind = Kind::Fake);
    ~AdsTestClients();
    FakeAdmobClient* admob = nullptr;  // the last fake made
    FakeVideoClient* video = nullptr;
};

// A scene with the real ad singletons (parts/ads.json) and extra objects after them.
std::string AdsScene(const std::string& extraObjects = "");

}  // namespace swtest
