#pragma once
// What the scripted interstitial and rewarded stand-ins record alike; the test sets `loaded`.
#include <string>

#include "platform/adnetworks/AdTypes.h"

namespace swtest {

template <class Ad>
struct FakeFullScreenAd : Ad {
    std::string id;
    bool loaded = false;
    int loads = 0, shows = 0;
    bool lastRequestEmpty = true;
    void LoadAd(const sw::ads::AdRequest& r) override {
        ++loads;
        lastRequestEmpty = r.empty();
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }
};

}  // namespace swtest
