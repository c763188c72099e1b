/*
 * Starting a break shows both objects and marks it as running; the routine's end hides them and
 * stamps the game time. secondsSinceLastBreak answers from that mark and that stamp.
 */
#include "ads/adsManager.h"

#include <limits>

#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Singleton.h"

adsManager* adsManager::instance = nullptr;

namespace {
constexpr float kPlacementSeconds = 3.0f;
}

void adsManager::Awake() {
    sw::ClaimInstance(instance, this);
}

void adsManager::OnDestroy() {
    sw::ReleaseInstance(instance, this);
}

void adsManager::showInterstitial_Pause(bool pausePanel) {
    if (canvasObject) canvasObject->SetActive(true);
    if (adsObject) adsObject->SetActive(true);
    breakRunning_ = true;
    StartRoutine(pausePanel ? callingPauseAd() : callingSimpleAd());
}

float adsManager::secondsSinceLastBreak() const {
    if (breakRunning_) return 0;
    // Infinity exceeds any finite gap, so a minimum-gap test passes before the first break.
    if (lastBreakEnded_ < 0) return std::numeric_limits<float>::infinity();
    return sw::Engine::Get().time() - lastBreakEnded_;
}

void adsManager::EndPlacement() {
    // Only the routine that ends a running break counts; a later overlapping one finds it over.
    if (breakRunning_) lastBreakEnded_ = sw::Engine::Get().time();
    breakRunning_ = false;
    if (canvasObject) canvasObject->SetActive(false);
    // Hiding this object leads to the show, through callingAdsFun::OnDisable; by then the break
    // already counts as over.
    if (adsObject) adsObject->SetActive(false);
}

sw::Routine adsManager::callingSimpleAd() {
    co_await sw::WaitSeconds{kPlacementSeconds};
    EndPlacement();
}

sw::Routine adsManager::callingPauseAd() {
    // Real time is polled frame by frame, since a wait on game time would not end while the game
    // is paused. Begun at 40 s, the break ends with the first frame from 43 s on.
    const float end = sw::Engine::Get().realTime() + kPlacementSeconds;
    for (;;) {
        if (sw::Engine::Get().realTime() >= end - 1e-5f) {
            EndPlacement();
            co_return;
        }
        co_await sw::NextFrame{};
    }
}

SW_COMPONENT(adsManager) {
    t.field("canvasObject", &adsManager::canvasObject)
        .field("adsObject", &adsManager::adsObject)
        .method("showInterstitial_Pause",
                static_cast<void (adsManager::*)(int)>(&adsManager::showInterstitial_Pause));
}
