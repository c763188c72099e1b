/*
 * Builds one simulated full-screen ad out of scene objects and runs it to its end. The constructor
 * starts the screen cover, creates the objects and places them; Tick then adds real time, follows
 * the camera, updates the countdown and reports the reward. Close, ObjectsGone or the destructor
 * ends the ad, and covering_ makes sure the cover is ended just once between them. The overlay and
 * the control on its root point at each other, so whichever goes first must cut the link.
 */
#include "platform/adnetworks/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/Api.h"
#include "platform/Backend.h"
#include "platform/adnetworks/AdOverlayControl.h"
#include "platform/adnetworks/AdScreenCover.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/ClippedSprite.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"

namespace sw::ads {

namespace {

SceneObject* Child(SceneObject* parent, const std::string& name, Vec3 at) {
    SceneObject* o = Engine::Get().CreateObject(name, parent);
    o->setLocalPosition(at);
    return o;
}

SpriteRenderer* Sprite(SceneObject* o, const std::string& path, int order, Color c = {1, 1, 1, 1}) {
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = path;
    s->sortingOrder = order;
    s->color = c;
    return s;
}

TextLabel* Label(SceneObject* o, const std::string& text, float size, int order, Color c = {1, 1, 1, 1}) {
    auto* l = o->AddComponent<TextLabel>();
    l->text = text;
    l->size = size;
    l->sortingOrder = order;
    l->color = c;
    l->outline = 0.05f;
    return l;
}

// Every picture an ad shows, with the scale it is drawn at (the shade has the view's shape, so
// its picture is made at the size it covers and copied as it is).
constexpr const char* kShade = "sprites/ads/shade.svg";
constexpr float kShadeScale = 10;
constexpr const char* kArt[] = {"sprites/ads/rewarded.svg",      "sprites/ads/interstitial.svg",
                                "sprites/ads/badge.svg",         "sprites/ads/close.svg",
                                "sprites/ads/progress_back.svg", "sprites/ads/progress_fill.svg",
                                "sprites/ads/countdown.svg"};

int SecondsLeft(float total, float elapsed) {
    // Rounds up, so 1.5 seconds left reads 2. The small tolerance absorbs float error: 1.00005
    // left reads 1, not 2.
    return std::max(0, int(std::ceil(total - elapsed - 1e-4f)));
}

}  // namespace

AdOverlay::AdOverlay(Spec spec, std::function<void()> onWatched, std::function<void(bool)> onClosed)
    : spec_(std::move(spec)), onWatched_(std::move(onWatched)), onClosed_(std::move(onClosed)) {
    AdScreenCover::Begin();
    covering_ = true;
    Build();
    FollowCamera();
    UpdateCountdown();
}

AdOverlay::~AdOverlay() {
    if (root_ && Engine::Exists()) {
        // The link is cut before Destroy, so the control's OnDestroy cannot call back into an
        // overlay that is going away. onClosed_ is not called on this path.
        if (auto* c = root_->GetComponent<AdOverlayControl>()) c->overlay = nullptr;
        Engine::Get().Destroy(root_);
    }
    root_ = nullptr;
    if (covering_) AdScreenCover::End();
}

bool AdOverlay::closable() const {
    // Uses the same tolerance as the countdown: with closeAfter at 2, an interstitial can be
    // closed from about 1.9999 seconds.
    return spec_.kind == Kind::Rewarded || elapsed_ >= spec_.closeAfter - 1e-4f;
}

void AdOverlay::Build() {
    const bool rewarded = spec_.kind == Kind::Rewarded;
    // All layers are offsets from this base: the shade at 0, the creative at 1, texts mostly at 3
    // and the close button at 10. With the default base of 30000 the button is drawn at 30010.
    const int base = spec_.sortingBase;
    Engine& e = Engine::Get();
    root_ = e.CreateObject(rewarded ? "AdRewarded" : "AdInterstitial");
    root_->AddComponent<AdOverlayControl>()->overlay = this;

    // The shade covers more than the view and takes every press that misses the close button.
    SceneObject* shade = Child(root_, "AdShade", {0, 0, 0});
    shade->setLocalScale({kShadeScale, kShadeScale, 1});
    Sprite(shade, kShade, base, {0.09f, 0.07f, 0.16f, 0.88f});
    shade->AddComponent<BoxCollider>()->size = {1.8f, 1.2f, 1};

    SceneObject* creative = Child(root_, "AdCreative", {0, 0.2f, 0});
    Sprite(creative, rewarded ? "sprites/ads/rewarded.svg" : "sprites/ads/interstitial.svg", base + 1);
    Label(Child(root_, "AdHeadline", {0, 2.95f, 0}), spec_.headline, 0.5f, base + 3);
    Label(Child(root_, "AdCta", {3.5f, -2.2f, 0}), rewarded ? "WATCH" : "PLAY FREE", 0.32f, base + 3,
          {0.17f, 0.14f, 0.25f, 1});
    SceneObject* badge = Child(root_, "AdBadge", {-5.35f, 3.35f, 0});
    Sprite(badge, "sprites/ads/badge.svg", base + 2);
    Label(badge, "Ad", 0.26f, base + 3, {0.17f, 0.14f, 0.25f, 1})->outline = 0;

    close_ = Child(root_, "AdClose", {7.2f, 4.4f, 0});
    Sprite(close_, "sprites/ads/close.svg", base + 10);
    close_->AddComponent<BoxCollider>()->size = {0.9f, 0.9f, 1};
    auto* button = close_->AddComponent<Button>();
    ButtonCall call;
    // The button finds its handler by name on the root, so "Close" must match the method
    // AdOverlayControl registers.
    call.target = root_;
    call.method = "Close";
    button->onClick.push_back(call);

    if (rewarded) {
        SceneObject* back = Child(root_, "AdProgressBack", {0, -3.75f, 0});
        Sprite(back, "sprites/ads/progress_back.svg", base + 2);
        progress_ = Child(root_, "AdProgress", {0, -3.75f, 0});
        auto* fill = progress_->AddComponent<ClippedSprite>();
        fill->sprite = "sprites/ads/progress_fill.svg";
        fill->sortingOrder = base + 3;
        // Starts with no width; UpdateCountdown widens it as the video runs.
        fill->clipRect = {0, 0, 0, 1};
        countdown_ = Child(root_, "AdCountdown", {0, -4.4f, 0});
        Label(countdown_, "", 0.34f, base + 4);
    } else {
        // Until the ad can be closed, a countdown stands where the close button will be.
        close_->SetActive(false);
        countdown_ = Child(root_, "AdCountdown", {7.2f, 4.4f, 0});
        Sprite(countdown_, "sprites/ads/countdown.svg", base + 9);
        Label(countdown_, "", 0.36f, base + 10, {0.17f, 0.14f, 0.25f, 1})->outline = 0;
    }
    e.DontDestroyOnLoad(root_);
}

void AdOverlay::PrepareArt(Backend& backend) {
    // These scales must match what Build draws: a new picture there belongs in kArt, and a new
    // shade scale in kShadeScale.
    backend.PrepareArt(kShade, kShadeScale);
    for (const char* sprite : kArt) backend.PrepareArt(sprite, 1);
}

void AdOverlay::FollowCamera() {
    if (!root_) return;
    Camera& cam = Engine::Get().camera();
    root_->setLocalPosition({cam.position.x, cam.position.y, 0});
    // The layout is laid out for an orthographic size of 5. A camera at 7.5 gives a scale of 1.5,
    // so the ad fills the same share of the view.
    float s = cam.orthographicSize / 5.0f;
    root_->setLocalScale({s, s, 1});
}

void AdOverlay::UpdateCountdown() {
    if (!countdown_) return;
    auto* label = countdown_->GetComponent<TextLabel>();
    if (spec_.kind == Kind::Rewarded) {
        if (label)
            label->text = watched_ ? "Reward earned"
                                   : "Reward in " + std::to_string(SecondsLeft(spec_.videoSeconds, elapsed_));
        if (progress_)
            if (auto* fill = progress_->GetComponent<ClippedSprite>())
                fill->clipRect.width = std::clamp(elapsed_ / spec_.videoSeconds, 0.0f, 1.0f);
        return;
    }
    // Never shows 0: with closeAfter at 2 it reads 2, then 1, and then the close button takes its
    // place.
    if (label) label->text = std::to_string(std::max(1, SecondsLeft(spec_.closeAfter, elapsed_)));
    if (closable()) {
        countdown_->SetActive(false);
        if (close_) close_->SetActive(true);
    }
}

void AdOverlay::Tick(float realDt) {
    if (!open_) return;
    // As on a phone: the back key closes the ad once its close button has shown, and is never
    // the game's while the ad covers the screen.
    const bool closeShown = close_ && close_->activeSelf();
    // closeShown was read before time is added, so a back press in the very tick that reveals the
    // button is swallowed and does not close the ad.
    const bool back = Engine::Get().TakeBackKey();
    elapsed_ += realDt;
    FollowCamera();
    if (spec_.kind == Kind::Rewarded && !watched_ && elapsed_ >= spec_.videoSeconds - 1e-4f) {
        // Set before the callback, so the reward is reported once and a Close made from inside the
        // callback already passes on watched = true. Such a Close is also why open_ is tested
        // again below.
        watched_ = true;
        UpdateCountdown();
        if (onWatched_) onWatched_();
    } else {
        UpdateCountdown();
    }
    if (back && closeShown && open_) Close();
}

void AdOverlay::Close() {
    if (!open_ || !closable()) return;
    // Cleared first, so a second Close, even one made from onClosed_, returns at the check above.
    open_ = false;
    if (root_) {
        if (auto* c = root_->GetComponent<AdOverlayControl>()) c->overlay = nullptr;
        SceneObject* r = root_;
        // The members are cleared and the link is cut before Destroy, so nothing here still points
        // at the objects, and OnDestroy does not run ObjectsGone for an ordinary close.
        root_ = close_ = countdown_ = progress_ = nullptr;
        Engine::Get().Destroy(r);
    }
    Finish();
    // Comes last, once this ad's cover has ended. The argument is true only for a rewarded video
    // seen to its end; an interstitial always passes false.
    if (onClosed_) onClosed_(watched_);
}

void AdOverlay::ObjectsGone() {
    // The objects are already being destroyed, so they are only forgotten here. The cover still
    // has to end, but onClosed_ is not called.
    root_ = close_ = countdown_ = progress_ = nullptr;
    open_ = false;
    Finish();
}

void AdOverlay::Finish() {
    if (covering_) {
        covering_ = false;
        AdScreenCover::End();
    }
}

}  // namespace sw::ads
