#pragma once
// Where the ad adapters get their network clients. On desktop and in tests these are the
// simulated networks; an Android build plugs its bridges to the real clients in here.
#include <functional>
#include <memory>

#include "platform/adnetworks/AdmobClient.h"
#include "platform/adnetworks/VideoAdsClient.h"

namespace sw::ads {

std::unique_ptr<AdmobClient> CreateAdmobClient();
std::unique_ptr<VideoAdsClient> CreateVideoAdsClient();

// Replaces what the two functions above return (tests); an empty function restores the default.
struct AdClientFactories {
    std::function<std::unique_ptr<AdmobClient>()> admob;
    std::function<std::unique_ptr<VideoAdsClient>()> video;
};
void SetAdClientFactories(AdClientFactories factories);

}  // namespace sw::ads
