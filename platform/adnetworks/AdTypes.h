#pragma once
// Plain values the two ad network clients exchange with the game.
#include <string>
#include <utility>
#include <vector>

namespace sw::ads {

// What a load asks for. The game always sends an empty one.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> extras;
    bool empty() const { return keywords.empty() && extras.empty(); }
};

// Banner sizes of the first network: standard, and full-width ("smart").
enum class AdSize { Banner, SmartBanner };

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Event payloads of the first network.
struct AdEventArgs {};
struct Reward {
    std::string type;
    double amount = 0;
};
struct InitializationStatus {
    bool ready = true;
};

// Second network: why a load or show failed, and how a show ended.
enum class VideoAdsLoadError { NotInitialized, NoFill, Internal, InvalidArgument };
enum class VideoAdsShowError { NotReady, NotInitialized, Internal, AlreadyShowing };
enum class ShowCompletionState { Skipped, Completed, Undetermined };

// Names used in content and logs ("Top", "SmartBanner", ...). Parse returns false on an unknown name.
bool ParseAdPosition(const std::string& name, AdPosition& out);
const char* ToString(AdPosition p);
const char* ToString(ShowCompletionState s);

}  // namespace sw::ads
