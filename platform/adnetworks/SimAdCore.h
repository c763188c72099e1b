#pragma once
// What both simulated networks share: their settings and dice, timers on the engine's real
// clock (the network's latency does not stop while the game is paused), the full-screen ads
// they show and the banners they draw. It is an engine system and runs on the main thread.
// Headless and in a replay that clock is the frames stepped, never the wall clock, so a seed
// (or a recording) gives one run.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/adnetworks/AdOverlay.h"
#include "platform/adnetworks/AdTypes.h"
#include "platform/adnetworks/SimulatedAdSettings.h"

namespace sw::ads {

class SimAdCore : public EngineSystem {
public:
    // `noFillSeconds`: the network's loads get no fill until then (on now()'s clock).
    SimAdCore(SimulatedAdSettings settings, float noFillSeconds);
    ~SimAdCore() override;
    SimAdCore(const SimAdCore&) = delete;
    SimAdCore& operator=(const SimAdCore&) = delete;

    const SimulatedAdSettings& settings() const { return settings_; }
    Engine& engine() { return *engine_; }
    float now() const { return engine_->realTime(); }

    // Runs `fn` on the main thread once `seconds` have passed on now()'s clock (0: next frame).
    void After(float seconds, std::function<void()> fn);
    // The outcome of one load: filled, or not (no fill, or an error).
    enum class LoadOutcome { Filled, NoFill, Error };
    LoadOutcome RollLoad();
    // True if a show fails with an error.
    bool RollShowFailure();

    // A full-screen ad; false if another one is on screen.
    bool Present(AdOverlay::Spec spec, std::function<void()> onWatched, std::function<void(bool)> onClosed);
    bool presenting() const;

    // A banner drawn at its anchor once loaded; kept until the core goes.
    struct Banner {
        std::string adUnitId;
        AdSize size = AdSize::Banner;
        AdPosition position = AdPosition::Top;
        bool loaded = false, hidden = false;
        SceneObject* object = nullptr;
    };
    std::shared_ptr<Banner> AddBanner(const std::string& id, AdSize size, AdPosition position);
    void BannerLoaded(Banner& b);
    void BannerVisibility(Banner& b);
    const std::vector<std::shared_ptr<Banner>>& banners() const { return banners_; }

    void Update(float dt, float unscaledDt) override;

private:
    struct Timer {
        float due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    void PlaceBanner(Banner& b);
    bool Roll(float p);

    Engine* engine_;
    SimulatedAdSettings settings_;
    float noFillSeconds_;
    std::mt19937 rng_;
    std::vector<Timer> timers_;
    std::uint64_t seq_ = 0;
    std::vector<std::unique_ptr<AdOverlay>> overlays_;
    std::vector<std::shared_ptr<Banner>> banners_;
};

}  // namespace sw::ads
