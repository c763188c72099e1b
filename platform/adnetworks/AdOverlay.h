#pragma once
// One simulated full-screen ad in the game window: a shade that takes every press, the
// creative, a countdown and a close button on top of everything. Interstitials can be
// closed after `closeAfter`; rewarded videos count down, report "watched" once at the
// end, and can be closed at any time (early: no reward).
//
// Objects: root "AdInterstitial" or "AdRewarded"; children "AdShade", "AdCreative",
// "AdHeadline", "AdBadge", "AdCountdown", "AdProgress" (rewarded), "AdClose".
// The countdown reads "Close in N" / "Reward in N", then "Reward earned" when a rewarded
// video has been watched to the end.
#include <functional>
#include <string>

namespace sw {
class Backend;
class SceneObject;
}  // namespace sw

namespace sw::ads {

class AdOverlay {
public:
    enum class Kind { Interstitial, Rewarded };
    struct Spec {
        Kind kind = Kind::Interstitial;
        float closeAfter = 2;     // interstitial: seconds until the close button appears
        float videoSeconds = 5;   // rewarded: seconds to watch for the reward
        std::string headline;     // the fake ad's text
        int sortingBase = 30000;  // above every scene sprite
    };
    // onWatched: once, when a rewarded video reached its end. onClosed(watched): once.
    AdOverlay(Spec spec, std::function<void()> onWatched, std::function<void(bool watched)> onClosed);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Real seconds since the last tick: counts down and keeps the ad over the camera's view;
    // the back key closes a closable ad.
    void Tick(float realDt);
    // The close button (or the network) ends the ad.
    void Close();
    bool open() const { return open_; }
    bool watched() const { return watched_; }
    bool closable() const;
    SceneObject* root() const { return root_; }
    // The engine removed the objects (shutdown): nothing to remove any more.
    void ObjectsGone();
    // Tells the backend which pictures an ad will show, so the first ad does not wait for them.
    static void PrepareArt(Backend& backend);

private:
    void Build();
    void FollowCamera();
    void UpdateCountdown();
    void Finish();

    Spec spec_;
    std::function<void()> onWatched_;
    std::function<void(bool)> onClosed_;
    SceneObject* root_ = nullptr;
    SceneObject* close_ = nullptr;
    SceneObject* countdown_ = nullptr;
    SceneObject* progress_ = nullptr;
    float elapsed_ = 0;
    bool open_ = true;
    bool watched_ = false;
    bool covering_ = false;
};

}  // namespace sw::ads
