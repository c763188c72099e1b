/*
 * Drives the simulated ads from one per-frame Update: due timers first, then the open overlays,
 * then the banners' placement. Clients delay their work with After, and the callback rolls the
 * outcome when it runs, not when the load is asked for. All rolls draw from one generator, so even
 * with a fixed seed the results depend on the order of the calls.
 */
#include "platform/adnetworks/SimAdCore.h"

#include <algorithm>

#include "platform/adnetworks/AdScreenCover.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"

namespace sw::ads {

namespace {
// Banner height in world units (50 dp on a phone) and the standard banner's width.
constexpr float kBannerHeight = 0.625f;
constexpr float kBannerWidth = 4.0f;
constexpr int kBannerOrder = 29000;
}  // namespace

SimAdCore::SimAdCore(SimulatedAdSettings settings, float noFillSeconds)
    : engine_(&Engine::Get()), settings_(settings.Normalized()), noFillSeconds_(noFillSeconds) {
    // The settings' own seed wins, then one derived from the engine's. Only when both are zero is
    // the seed random and the run not repeatable.
    unsigned seed = settings_.seed ? settings_.seed
                                   : (engine_->config().seed ? engine_->config().seed * 2654435761u + 17u
                                                             : std::random_device{}());
    rng_.seed(seed);
    engine_->AddSystem(this);
    AdOverlay::PrepareArt(engine_->backend());
}

SimAdCore::~SimAdCore() {
    // The engine may be gone or replaced by now; engine_ would then dangle, so nothing is called
    // through it.
    if (!Engine::Exists() || &Engine::Get() != engine_) return;
    engine_->RemoveSystem(this);
    overlays_.clear();
    for (auto& b : banners_)
        if (b->object && !b->object->destroyed()) engine_->Destroy(b->object);
}

void SimAdCore::After(float seconds, std::function<void()> fn) {
    timers_.push_back({now() + std::max(0.0f, seconds), seq_++, std::move(fn)});
}

// The two ends are decided without a draw, so a rate of 0 or 1 leaves the random sequence where it
// was.
bool SimAdCore::Roll(float p) {
    if (p <= 0) return false;
    if (p >= 1) return true;
    return std::uniform_real_distribution<float>(0, 1)(rng_) < p;
}

SimAdCore::LoadOutcome SimAdCore::RollLoad() {
    if (!settings_.showAds || now() < noFillSeconds_) return LoadOutcome::NoFill;
    // The error is rolled first and the fill only among the rest: failureRate 0.1 and fillRate 0.8
    // give 10% errors, 72% fills and 18% no fill.
    if (Roll(settings_.failureRate)) return LoadOutcome::Error;
    return Roll(settings_.fillRate) ? LoadOutcome::Filled : LoadOutcome::NoFill;
}

bool SimAdCore::RollShowFailure() {
    return Roll(settings_.failureRate);
}

bool SimAdCore::presenting() const {
    for (auto& o : overlays_)
        if (o->open()) return true;
    return false;
}

bool SimAdCore::Present(AdOverlay::Spec spec, std::function<void()> onWatched,
                        std::function<void(bool)> onClosed) {
    // presenting() knows this core's overlays only, so the cover is asked as well. On false, both
    // callbacks are dropped uncalled.
    if (presenting() || AdScreenCover::active()) return false;
    overlays_.push_back(
        std::make_unique<AdOverlay>(std::move(spec), std::move(onWatched), std::move(onClosed)));
    return true;
}

std::shared_ptr<SimAdCore::Banner> SimAdCore::AddBanner(const std::string& id, AdSize size,
                                                        AdPosition position) {
    auto b = std::make_shared<Banner>();
    b->adUnitId = id;
    b->size = size;
    b->position = position;
    banners_.push_back(b);
    return b;
}

void SimAdCore::BannerLoaded(Banner& b) {
    b.loaded = true;
    // A later load reuses the object made by the first.
    if (!b.object) {
        bool smart = b.size == AdSize::SmartBanner;
        b.object = engine_->CreateObject("AdBanner" + std::to_string(banners_.size()));
        auto* s = b.object->AddComponent<SpriteRenderer>();
        s->sprite = smart ? "sprites/ads/banner_smart.svg" : "sprites/ads/banner.svg";
        s->sortingOrder = kBannerOrder;
        // A real banner is a view above the game: taps on it never reach the game.
        b.object->AddComponent<BoxCollider>()->size = {smart ? 16.0f : kBannerWidth, kBannerHeight, 1};
        SceneObject* text = engine_->CreateObject("AdBannerText", b.object);
        text->setLocalPosition({smart ? 0.0f : 0.3f, 0, 0});
        auto* l = text->AddComponent<TextLabel>();
        l->text = "Bubble Bakery - free!";
        l->size = 0.19f;
        l->sortingOrder = kBannerOrder + 1;
        l->color = {0.17f, 0.14f, 0.25f, 1};
        engine_->DontDestroyOnLoad(b.object);
    }
    PlaceBanner(b);
    BannerVisibility(b);
}

void SimAdCore::BannerVisibility(Banner& b) {
    if (b.object && !b.object->destroyed()) b.object->SetActive(b.loaded && !b.hidden);
}

void SimAdCore::PlaceBanner(Banner& b) {
    if (!b.object || b.object->destroyed()) return;
    Camera& cam = engine_->camera();
    // The scale follows the camera, so the banner keeps its share of the screen height. With
    // orthographicSize 10 and aspect 0.5, s is 2 and a standard banner is 8 by 1.25; TopLeft then
    // centres it at x = -5 + 4 = -1, y = 10 - 0.625 = 9.375 from the camera.
    float s = cam.orthographicSize / 5.0f;
    float halfH = cam.orthographicSize, halfW = halfH * cam.aspect();
    float w = (b.size == AdSize::SmartBanner ? 16.0f : kBannerWidth) * s, h = kBannerHeight * s;
    float x = 0, y = 0;
    switch (b.position) {
        case AdPosition::Top:
            y = halfH - h / 2;
            break;
        case AdPosition::Bottom:
            y = -halfH + h / 2;
            break;
        case AdPosition::TopLeft:
            x = -halfW + w / 2;
            y = halfH - h / 2;
            break;
        case AdPosition::TopRight:
            x = halfW - w / 2;
            y = halfH - h / 2;
            break;
        case AdPosition::BottomLeft:
            x = -halfW + w / 2;
            y = -halfH + h / 2;
            break;
        case AdPosition::BottomRight:
            x = halfW - w / 2;
            y = -halfH + h / 2;
            break;
        case AdPosition::Center:
            break;
    }
    b.object->setLocalPosition({cam.position.x + x, cam.position.y + y, 0});
    b.object->setLocalScale({s, s, 1});
}

void SimAdCore::Update(float, float unscaledDt) {
    // Timers due now, in the order they were asked for; timers they add wait a frame.
    std::vector<Timer> due;
    float t = now();
    for (std::size_t i = 0; i < timers_.size();) {
        if (timers_[i].due <= t + 1e-5f) {
            due.push_back(std::move(timers_[i]));
            timers_.erase(timers_.begin() + long(i));
        } else {
            ++i;
        }
    }
    // The due time decides, then the order of asking: (due 2.0, seq 3), (2.0, seq 5) and (1.9, seq
    // 7) run as 7, 3, 5.
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& d : due) d.fn();

    // Indexed, because a Present made during a Tick grows the vector and would break iterators.
    // Closed overlays are erased only after the loop, so none is destroyed inside its own Tick.
    for (std::size_t i = 0; i < overlays_.size(); ++i) overlays_[i]->Tick(unscaledDt);
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [](auto& o) { return !o->open(); }),
                    overlays_.end());
    for (auto& b : banners_) PlaceBanner(*b);
}

}  // namespace sw::ads
