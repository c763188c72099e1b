/*
 * Animates a scene's objects from the clock and paints one picture in memory. Start hands that
 * picture to its object and dims a button; Update then derives the fill, clip height, texture
 * offset and squash afresh from the current time, so these hold no state between frames. The burst
 * timer is the exception, kept in nextBurst_. Objects are looked up by name, and one that is
 * absent, or lacks the component asked for, is passed over.
 */
#include "platform/render/ShowcaseDriver.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Api.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/components/ClippedSprite.h"
#include "platform/components/Material.h"
#include "platform/components/RawImage.h"
#include "platform/components/UIImage.h"

namespace sw {

SW_COMPONENT(ShowcaseDriver) {
    t.field("burstEvery", &ShowcaseDriver::burstEvery).method("Tap", &ShowcaseDriver::Tap);
}

namespace {

// A candy tile drawn in memory, standing in for a picture fetched from the web.
std::shared_ptr<Image> MakePicture(int n) {
    auto img = std::make_shared<Image>();
    img->width = img->height = n;
    img->rgba.resize(std::size_t(n) * std::size_t(n) * 4);
    float r = float(n) * 0.5f, corner = float(n) * 0.22f, ink = float(n) * 0.035f;
    // Eases from 0 at e0 to 1 at e1, flat at both ends; halfway gives 0.5.
    auto smooth = [](float e0, float e1, float x) {
        float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float px = float(x) + 0.5f - r, py = float(y) + 0.5f - r;
            // Distance to a rounded square.
            float qx = std::fabs(px) - (r - corner - 1), qy = std::fabs(py) - (r - corner - 1);
            // Signed distance to the outline, negative inside. For n = 160 the straight sides lie
            // 79 from the centre, one pixel within the picture: px = 79.5, py = 0.5 gives 35.7 -
            // 35.2 = 0.5, just outside.
            float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                      corner;
            float t = float(y) / float(n);
            float cr = 1.0f - 0.35f * t, cg = 0.49f + 0.1f * t, cb = 0.71f + 0.29f * t;  // pink to lilac
            // Bubbles and a highlight.
            float b1 = std::hypot(px + r * 0.3f, py + r * 0.35f) - r * 0.16f;
            float b2 = std::hypot(px - r * 0.35f, py - r * 0.2f) - r * 0.1f;
            float b3 = std::hypot(px + r * 0.05f, py - r * 0.45f) - r * 0.07f;
            // The smallest of the three distances joins the bubbles into one shape.
            float white = 1.0f - smooth(-1, 1, std::min({b1, b2, b3}));
            cr += (1 - cr) * white * 0.85f, cg += (1 - cg) * white * 0.85f, cb += (1 - cb) * white * 0.85f;
            float edge = smooth(-ink - 1, -ink + 1, d);  // 0 inside, 1 on the ink ring
            cr += (0.17f - cr) * edge, cg += (0.14f - cg) * edge, cb += (0.25f - cb) * edge;
            // Colour is not multiplied by alpha, so the fading rim stays ink-coloured.
            float alpha = 1.0f - smooth(-1, 1, d);
            std::uint8_t* p = &img->rgba[(std::size_t(y) * std::size_t(n) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(cr * 255), p[1] = std::uint8_t(cg * 255), p[2] = std::uint8_t(cb * 255);
            p[3] = std::uint8_t(alpha * 255);
        }
    return img;
}

// Runs 0 to 1 and back once per period, starting at 0: with period 3, t = 1.5 gives 1.
float Wave(float t, float period) {
    return 0.5f - 0.5f * sw::Cos(t * 2 * kPi / period);
}

}  // namespace

void ShowcaseDriver::Start() {
    if (SceneObject* o = FindObject("Picture"))
        if (auto* raw = o->GetComponent<RawImage>()) raw->setPicture(MakePicture(160));
    SetButtonInteractable("DimButton", false);
}

void ShowcaseDriver::Update() {
    float t = Time::time();
    // Fills over 3.2 s, then stays full for 0.8 s before restarting: t = 1.6 gives 0.5, t = 3.6 is
    // capped at 1.
    if (SceneObject* o = FindObject("FillBar"))
        if (auto* img = o->GetComponent<UIImage>())
            img->setFillAmount(std::min(1.0f, std::fmod(t, 4.0f) / 3.2f));
    if (SceneObject* o = FindObject("ClipWindow"))
        if (auto* c = o->GetComponent<ClippedSprite>()) c->clipRect = {0, 0, 1, 0.2f + 0.8f * Wave(t, 3.0f)};
    Material::Get("ShowcaseScroll").mainTextureOffset = {std::fmod(t * 0.25f, 1.0f),
                                                         std::fmod(t * 0.15f, 1.0f)};
    if (SceneObject* o = FindObject("Blob")) {
        // Width and height change by opposite amounts, at most 7%, so the shape squashes rather
        // than grows.
        float s = 0.07f * sw::Sin(t * 3.2f);
        o->setLocalScale({1 + s, 1 - s, 1});
    }
    if (t >= nextBurst_) {
        // Counted from now, not from the time it was due, so a long stall brings one burst and no
        // backlog.
        nextBurst_ = t + burstEvery;
        PlayParticles("Burst");
    }
}

// Leaves nextBurst_ alone, so tapping does not shift the timed bursts.
void ShowcaseDriver::Tap() {
    PlaySound("TapSound");
    PlayParticles("Burst");
}

}  // namespace sw
