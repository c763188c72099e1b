#pragma once
#include <string>

#include "platform/adnetworks/AdTypes.h"

namespace sw::ads {

// Told, on the main thread, what happened to one show of a placement.
class VideoAdsShowListener {
public:
    virtual ~VideoAdsShowListener() = default;
    virtual void OnShowFailed(const std::string& placement, VideoAdsShowError error,
                              const std::string& message) = 0;
    virtual void OnShowStarted(const std::string& placement) = 0;
    virtual void OnShowClicked(const std::string& placement) = 0;
    virtual void OnShowComplete(const std::string& placement, ShowCompletionState state) = 0;
};

}  // namespace sw::ads
