/*
 * Simulates the second network, where ads are named placements and results go to listeners instead
 * of events. Initialize sets the time the network becomes ready, Load fills a placement after
 * that, and Show spends it. Answers go through the core's timers, so a listener is not called from
 * inside Load or Show. Listeners are held as plain pointers: a null one is skipped, any other must
 * live until its answers have come.
 */
#include "platform/adnetworks/SimVideoAdsClient.h"

#include <algorithm>

#include "platform/adnetworks/AdScreenCover.h"

namespace sw::ads {

SimVideoAdsClient::SimVideoAdsClient(SimulatedAdSettings settings)
    : core_(std::make_shared<SimAdCore>(settings, settings.videoNoFillSeconds)) {}

SimVideoAdsClient::~SimVideoAdsClient() {
    // The waiting callbacks capture `this`; they are kept in the core and go with it.
    core_.reset();
}

void SimVideoAdsClient::Initialize(const std::string& gameId, bool testMode) {
    if (initCalled_) return;
    initCalled_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    readyAt_ = core_->now() + core_->settings().initLatency;
}

// Uses find, so asking about an unknown placement gives false and adds no entry.
bool SimVideoAdsClient::loaded(const std::string& placement) const {
    auto it = loaded_.find(placement);
    return it != loaded_.end() && it->second;
}

int SimVideoAdsClient::loadsRequested(const std::string& placement) const {
    auto it = loads_.find(placement);
    return it == loads_.end() ? 0 : it->second;
}

bool SimVideoAdsClient::Rewarded(const std::string& placement) const {
    auto& r = core_->settings().rewardedPlacements;
    return std::find(r.begin(), r.end(), placement) != r.end();
}

void SimVideoAdsClient::Load(const std::string& placement, VideoAdsLoadListener* listener) {
    // Counts refused loads too.
    ++loads_[placement];
    if (!initCalled_ || placement.empty()) {
        // The flag is captured as it was at the call, so an Initialize made before the answer does
        // not change the reason given.
        core_->After(0, [listener, placement, init = initCalled_] {
            if (!listener) return;
            if (!init)
                listener->OnLoadFailed(placement, VideoAdsLoadError::NotInitialized,
                                       "the network is not initialised");
            else
                listener->OnLoadFailed(placement, VideoAdsLoadError::InvalidArgument, "no placement named");
        });
        return;
    }
    // A load asked for before the network is ready runs once it is. Every load is answered,
    // also one overtaken by a newer load of the same placement; the newest answer comes last.
    float wait = std::max(0.0f, readyAt_ - core_->now()) + core_->settings().latency;
    core_->After(wait, [this, listener, placement] {
        switch (core_->RollLoad()) {
            case SimAdCore::LoadOutcome::Filled:
                // Set before the listener hears of it, so it can call Show at once. A later load
                // that fails clears the flag again.
                loaded_[placement] = true;
                if (listener) listener->OnLoadComplete(placement);
                break;
            case SimAdCore::LoadOutcome::NoFill:
                loaded_[placement] = false;
                if (listener)
                    listener->OnLoadFailed(placement, VideoAdsLoadError::NoFill, "no fill for " + placement);
                break;
            case SimAdCore::LoadOutcome::Error:
                loaded_[placement] = false;
                if (listener) listener->OnLoadFailed(placement, VideoAdsLoadError::Internal, "network error");
                break;
        }
    });
}

void SimVideoAdsClient::Show(const std::string& placement, VideoAdsShowListener* listener) {
    // Failures are reported by a timer too, so the caller has returned from Show before its
    // listener runs.
    auto fail = [this, listener, placement](VideoAdsShowError e, std::string message) {
        core_->After(0, [listener, placement, e, message] {
            if (listener) listener->OnShowFailed(placement, e, message);
        });
    };
    if (!initCalled_ || core_->now() < readyAt_)
        return fail(VideoAdsShowError::NotInitialized, "the network is not ready");
    if (!loaded(placement))
        return fail(VideoAdsShowError::NotReady, "placement " + placement + " is not ready");
    // Checked before the placement is spent, so a show refused here leaves the video loaded for
    // another try.
    if (core_->presenting() || AdScreenCover::active())
        return fail(VideoAdsShowError::AlreadyShowing, "an ad is showing");
    // Cleared before the failure roll, so a video that fails to play is spent as well and needs a
    // new load.
    loaded_[placement] = false;  // a shown video is spent
    if (core_->RollShowFailure()) return fail(VideoAdsShowError::Internal, "the video could not be played");

    AdOverlay::Spec spec;
    bool rewarded = Rewarded(placement);
    spec.kind = rewarded ? AdOverlay::Kind::Rewarded : AdOverlay::Kind::Interstitial;
    spec.closeAfter = core_->settings().closeAfter;
    spec.videoSeconds = core_->settings().rewardedSeconds;
    spec.headline = rewarded ? "Candy Kingdom Builder" : "Tiny Truck Town";
    // No watched callback is passed: whether a reward is due is told by the final state alone. A
    // rewarded video closed early gives Skipped, an interstitial closed the same way Completed.
    bool shown = core_->Present(spec, nullptr, [this, listener, placement, rewarded](bool watched) {
        // An interstitial video counts as completed once it could be closed.
        ShowCompletionState state =
            watched || !rewarded ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
        core_->After(0, [listener, placement, state] {
            if (listener) listener->OnShowComplete(placement, state);
        });
    });
    if (shown) core_->engine().Log("ad on screen: video network " + placement);  // which network took it
    // Queued now, while the completion is queued only when the overlay closes, so the listener
    // hears of the start first.
    core_->After(0, [listener, placement] {
        if (listener) listener->OnShowStarted(placement);
    });
}

}  // namespace sw::ads
