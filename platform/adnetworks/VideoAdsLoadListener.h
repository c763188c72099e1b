#pragma once
#include <string>

#include "platform/adnetworks/AdTypes.h"

namespace sw::ads {

// Told, on the main thread, how one load of a placement ended: exactly one call per load.
class VideoAdsLoadListener {
public:
    virtual ~VideoAdsLoadListener() = default;
    virtual void OnLoadComplete(const std::string& placement) = 0;
    virtual void OnLoadFailed(const std::string& placement, VideoAdsLoadError error,
                              const std::string& message) = 0;
};

}  // namespace sw::ads
