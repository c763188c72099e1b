#pragma once
// The second ad network's client: a video network addressed by a game id and named
// placements. Every listener call arrives on the main thread; a bridge to a real network keeps
// the promises in BRIDGES.md (one answer per load, none after the client is destroyed).
#include <string>

#include "platform/adnetworks/VideoAdsLoadListener.h"
#include "platform/adnetworks/VideoAdsShowListener.h"

namespace sw::ads {

class VideoAdsClient {
public:
    virtual ~VideoAdsClient() = default;
    // No listener: loads asked for before the network is ready wait for it.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // Later exactly one of the listener's load calls for this placement.
    virtual void Load(const std::string& placement, VideoAdsLoadListener* listener) = 0;
    virtual void Show(const std::string& placement, VideoAdsShowListener* listener) = 0;
};

}  // namespace sw::ads
