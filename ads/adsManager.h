#pragma once
// The persistent placement scheduler: raises the ad overlay for 3 s; its ad object asks the
// facade to load an interstitial when it appears and to show one when it goes.
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class adsManager : public sw::Component {
public:
    static adsManager* instance;

    sw::SceneObject* canvasObject = nullptr;  // the overlay; kept with the scheduler
    sw::SceneObject* adsObject = nullptr;     // carries callingAdsFun

    void Awake() override;
    void OnDestroy() override;

    // One interstitial placement; with pausePanel it runs on real time (ends while paused).
    void showInterstitial_Pause(bool pausePanel);
    void showInterstitial_Pause(int pausePanel) { showInterstitial_Pause(pausePanel != 0); }
    sw::Routine callingSimpleAd();
    sw::Routine callingPauseAd();

    // Game time since the last placement ended (0 while one runs; infinite before the first).
    // The game stands still while an interstitial covers it, so this also counts from its close.
    float secondsSinceLastBreak() const;

private:
    void EndPlacement();
    bool breakRunning_ = false;
    float lastBreakEnded_ = -1;  // game time; -1: none yet
};
