/*
 * Builds a new ad network client on each call, owned by the caller. Each network falls back to its
 * simulated client on its own when its factory is empty; replacing factories leaves existing
 * clients alone.
 */
#include "platform/adnetworks/AdClients.h"

#include "platform/adnetworks/SimAdmobClient.h"
#include "platform/adnetworks/SimVideoAdsClient.h"

namespace sw::ads {

namespace {
AdClientFactories g_factories;
}

std::unique_ptr<AdmobClient> CreateAdmobClient() {
    if (g_factories.admob) return g_factories.admob();
    return std::make_unique<SimAdmobClient>();
}

std::unique_ptr<VideoAdsClient> CreateVideoAdsClient() {
    if (g_factories.video) return g_factories.video();
    return std::make_unique<SimVideoAdsClient>();
}

void SetAdClientFactories(AdClientFactories factories) {
    g_factories = std::move(factories);
}

}  // namespace sw::ads
