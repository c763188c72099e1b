// Behaviour of the engine's own components that needs no device.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Api.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/components/Animator.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Button.h"
#include "platform/components/CameraMount.h"
#include "platform/components/Collider.h"
#include "platform/components/Material.h"
#include "platform/components/MeshFilter.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/SpriteAnimation.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/ToolkitSprite.h"

namespace sw {

// ---------------------------------------------------------------- time and input
float Time::deltaTime() {
    // Time and Input hold no state of their own. Each call asks the engine, so values change when
    // the engine updates them and a caller should not expect a private copy.
    return Engine::Get().deltaTime();
}
float Time::unscaledDeltaTime() {
    return Engine::Get().unscaledDeltaTime();
}
float Time::time() {
    return Engine::Get().time();
}
float Time::realtimeSinceStartup() {
    return Engine::Get().realTime();
}
float Time::timeScale() {
    return Engine::Get().timeScale();
}
void Time::setTimeScale(float s) {
    Engine::Get().setTimeScale(s);
}
int Time::frameCount() {
    return Engine::Get().frameCount();
}

Vec2 Input::mousePosition() {
    return Engine::Get().input().pointer;
}
bool Input::GetMouseButton() {
    return Engine::Get().input().held;
}
bool Input::GetMouseButtonDown() {
    return Engine::Get().input().pressed;
}
bool Input::GetMouseButtonUp() {
    return Engine::Get().input().released;
}
bool Input::BackKeyReleased() {
    return Engine::Get().input().backReleased;
}
void Input::SetCursorVisible(bool on) {
    // Both writes are needed: the flag is what cursorVisible() reads back, and the backend call
    // changes the real cursor.
    Engine::Get().input().cursorVisible = on;
    Engine::Get().backend().SetCursorVisible(on);
}
bool Input::cursorVisible() {
    return Engine::Get().input().cursorVisible;
}

// ---------------------------------------------------------------- materials
Material& Material::Get(const std::string& name) {
    static std::unordered_map<std::string, Material> all;
    // An unknown name creates a material instead of failing. References into an unordered_map
    // survive rehashing and nothing is erased here, so callers may keep the address.
    auto& m = all[name];
    m.name = name;
    return m;
}

Material* SpriteRenderer::sharedMaterial() const {
    return material.empty() ? nullptr : &Material::Get(material);
}

// ---------------------------------------------------------------- camera
void CameraMount::OnEnable() {
    Engine::Get().MountCamera(this);
}

void CameraMount::OnDisable() {
    Engine::Get().UnmountCamera(this);
}

// ---------------------------------------------------------------- button
bool Button::interactable() const {
    // Switching off the collider alone is enough to make the button dead, as is having none.
    auto* c = object().GetComponent<Collider>();
    return enabled() && c && c->enabled();
}

void Button::OnPointerDown() {
    if (!interactable()) return;
    // Set before the handlers run: if one of them disables the button, OnDisable sees the press
    // and still sends the matching release.
    held_ = true;
    Call(onPress);
}

void Button::OnPointerRelease(bool endedOnThisObject) {
    // A press that a switch-off ended is over: switched on again, it clicks nothing.
    bool click = held_ && endedOnThisObject && interactable();
    // The click was decided above because Release clears held_. A press that ends elsewhere still
    // runs the release handlers but not the click, and onRelease comes before onClick.
    if (held_) Release();
    if (click) Click();
}

void Button::OnDisable() {
    if (held_) Release();
}

void Button::Release() {
    // Cleared first: a release handler that switches the button off must not release twice.
    held_ = false;
    Call(onRelease);
}

void Button::Click() {
    Call(onClick);
}

void Button::Call(const std::vector<ButtonCall>& wiring) {
    // Copy: a handler may load a scene or rewire buttons.
    auto calls = wiring;
    for (auto& call : calls) {
        // Checked at each step, not once up front, since an earlier call in the same list may have
        // destroyed this target.
        if (!call.target || call.target->destroyed()) continue;
        switch (call.arg) {
            case ButtonCall::Arg::None:
                call.target->SendMessage(call.method);
                break;
            case ButtonCall::Arg::Int:
                call.target->SendMessage(call.method, call.intArg);
                break;
            case ButtonCall::Arg::String:
                call.target->SendMessage(call.method, call.stringArg);
                break;
        }
        // A handler that asks to quit ends the list; later calls are not sent.
        if (Engine::Get().quitRequested()) return;
    }
}

// ---------------------------------------------------------------- audio
void AudioSource::Play() {
    Engine& e = Engine::Get();
    // The old voice is stopped first, otherwise its channel number would be overwritten and
    // nothing could stop it later.
    if (channel >= 0) e.backend().StopSound(channel);
    channel = e.backend().PlaySound(*this);
    startedAt = e.time();
    ++playCount_;
    e.events.push_back({e.time(), "sound", object().name()});
}

void AudioSource::Stop() {
    if (channel >= 0) Engine::Get().backend().StopSound(channel);
    channel = -1;
    startedAt = -1;
}

bool AudioSource::isPlaying() const {
    // A negative start time means stopped. With no channel, a one-shot started at 10.0 counts as
    // playing at 10.9 and not at 11.0, while a looping one plays until Stop.
    if (startedAt < 0) return false;
    if (channel >= 0) return Engine::Get().backend().IsPlaying(channel);
    // Without a device a one-shot counts as playing for a second.
    return loop || Engine::Get().time() - startedAt < 1.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}
void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

// ---------------------------------------------------------------- particles
void ParticleSystem::Awake() {
    Engine::Get().RegisterParticles(this);
    // Reserves for the burst plus two lifetimes of steady emission. Burst 20, rate 40 and lifetime
    // 1.5 give 20 + 120 + 8 = 148; small systems get 64.
    particles.reserve(std::size_t(std::max(64, burst + int(rate * lifetime * 2) + 8)));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    // The clock and the emitted count restart together because Simulate subtracts one from the
    // other. Particles still alive from an earlier play are kept.
    emitClock_ = 0;
    emitted_ = 0;
    ++playCount_;
    Engine& e = Engine::Get();
    e.events.push_back({e.time(), "particles", object().name()});
    Emit(burst);
}

void ParticleSystem::Stop() {
    // Only emission ends; living particles go on in Simulate until their lifetime runs out.
    playing_ = false;
}

void ParticleSystem::Emit(int n) {
    Vec3 origin = object().position();
    for (int i = 0; i < n; ++i) {
        // A hard cap. Simulate counts the skipped particles as emitted, so they are not made up
        // for later.
        if (particles.size() >= 4096) break;
        Particle p;
        p.position =
            origin + Vec3{RandomRange(-0.5f, 0.5f) * boxSize.x, RandomRange(-0.5f, 0.5f) * boxSize.y, 0};
        // The spread is the full width around the angle: 90 with a spread of 40 gives 70 to 110
        // degrees.
        float a = (angle + RandomRange(-0.5f, 0.5f) * spread) * kDeg2Rad;
        float sp = speed * (1.0f + RandomRange(-speedJitter, speedJitter));
        p.velocity = {sw::Cos(a) * sp, sw::Sin(a) * sp, 0};
        // The floor keeps a jitter of 1 or more from producing a zero or negative lifetime.
        p.lifetime = std::max(0.05f, lifetime * (1.0f + RandomRange(-lifetimeJitter, lifetimeJitter)));
        p.size = startSize * (1.0f + RandomRange(-0.3f, 0.3f));
        p.rotation = RandomRange(0.0f, 360.0f);
        p.spin = RandomRange(-180.0f, 180.0f);
        particles.push_back(p);
        // Tints run parallel to particles, so both must grow and shrink together.
        tints.push_back(palette.empty() ? 0 : std::uint8_t(RandomRange(0, int(palette.size()))));
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (playing_ && rate > 0) {
        emitClock_ += dt;
        // Fractions carry over between frames. At rate 10, a clock of 0.096 wants 0.96 and emits
        // nothing; at 0.112 it wants 1.12, emits one and leaves 0.12.
        float want = emitClock_ * rate - emitted_;
        int n = int(want);
        if (n > 0) {
            Emit(n);
            emitted_ += float(n);
        }
        if (!looping && emitClock_ >= duration) playing_ = false;
    } else if (playing_ && rate <= 0) {
        playing_ = false;  // a burst is done once emitted
    }
    // Compacts in place and keeps the order. If the second of four has expired, the others move to
    // slots 0, 1 and 2, each with its tint. Particles emitted above are aged in this same step.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        particles[keep] = p;
        tints[keep] = tints[i];
        ++keep;
    }
    particles.resize(keep);
    tints.resize(keep);
}

// ---------------------------------------------------------------- animator
void Animator::OnEnable() {
    clock_ = 0;
    // Applies the first pose at once instead of waiting for the next Update.
    Sample(0);
}

void Animator::Update() {
    if (keys.empty()) return;
    clock_ += Time::deltaTime();
    // For a two-second clip at clock 2.5, looping samples 0.5 and a one-shot holds 2. The check on
    // d avoids fmod by zero when a loop has a single key at time 0.
    float d = duration();
    float t = clock_;
    if (loop && d > 0) t = std::fmod(clock_, d);
    Sample(std::min(t, d));
}

void Animator::Sample(float t) {
    if (keys.empty()) return;
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    // With keys at 0, 1 and 3, t = 1.5 picks the second and third, and u = 0.25 is eased to about
    // 0.156. On the last key both are the same and the span is zero.
    const AnimKey& a = keys[i];
    const AnimKey& b = i + 1 < keys.size() ? keys[i + 1] : keys[i];
    float span = b.time - a.time;
    float u = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 1.0f;
    // Smoothstep between keys reads as eased motion without per-key curves.
    u = u * u * (3 - 2 * u);
    SceneObject& o = object();
    // The earlier key decides whether a channel is written. If only the later one has it, the
    // object is left alone until that key is reached.
    if (a.hasPosition) o.setLocalPosition(b.hasPosition ? Lerp(a.position, b.position, u) : a.position);
    if (a.hasScale) o.setLocalScale(b.hasScale ? Lerp(a.scale, b.scale, u) : a.scale);
    if (a.hasRotation) {
        // Only z is replaced, so x and y rotation set elsewhere survive.
        Vec3 e = o.localEulerAngles();
        e.z = b.hasRotation ? Lerp(a.rotation, b.rotation, u) : a.rotation;
        o.setLocalEulerAngles(e);
    }
    if (a.hasColor) SetSpriteColor(&o, b.hasColor ? Lerp(a.color, b.color, u) : a.color);
}

// ---------------------------------------------------------------- sprite animation
const std::string& SpriteAnimation::currentClip() const {
    static const std::string none;
    return current_ >= 0 ? clips[std::size_t(current_)].name : none;
}

void SpriteAnimation::Play(const std::string& name) {
    // The first clip of that name wins. An unknown name is reported and leaves the current clip
    // running.
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) {
            current_ = int(i);
            clock_ = 0;
            ShowFrame();
            return;
        }
    Engine::Get().ContentError("scene " + Engine::Get().sceneName() + ": \"" + object().name() +
                               "\" has no animation clip \"" + name + "\"");
}

void SpriteAnimation::Play() {
    Play(defaultClip.empty() && !clips.empty() ? clips[0].name : defaultClip);
}
void SpriteAnimation::Stop() {
    // The last shown frame stays on the sprite.
    current_ = -1;
}

void SpriteAnimation::Start() {
    // A clip already started before Start is not restarted.
    if (playAutomatically && !clips.empty() && current_ < 0) Play();
}

void SpriteAnimation::Update() {
    if (current_ < 0) return;
    clock_ += Time::deltaTime();
    ShowFrame();
}

void SpriteAnimation::ShowFrame() {
    const SpriteClip& c = clips[std::size_t(current_)];
    if (c.frames.empty()) return;
    int n = int(c.frames.size());
    // With 6 frames at 8 fps, clock 0.9 gives 7: a loop shows frame 1, a one-shot stays on frame 5
    // and ends.
    int f = int(clock_ * c.fps);
    if (c.loop)
        f %= n;
    else if (f >= n) {
        f = n - 1;
        current_ = -1;  // a one-shot clip ends on its last frame
    }
    const std::string& frame = c.frames[std::size_t(f)];
    if (auto* s = object().GetComponent<SpriteRenderer>()) {
        // The cached texture is dropped only when the frame changes, so holding a frame costs no
        // new lookup.
        if (s->sprite != frame) {
            s->sprite = frame;
            s->textureCache = -1;
        }
    } else if (auto* t = object().GetComponent<ToolkitSprite>()) {
        if (t->sprite != frame) {
            t->sprite = frame;
            t->textureCache = -1;
        }
    }
}

// ---------------------------------------------------------------- mesh filter
void MeshFilter::Awake() {
    // A mesh filled in beforehand is kept. Radii are half sizes, so a quad with 1 and 2 measures 2
    // by 4, and an unrecognized shape becomes a blob.
    if (!mesh.vertices.empty()) return;
    if (shape == "quad")
        mesh = Mesh::Quad(radii.x * 2, radii.y * 2);
    else if (shape == "gumdrop")
        mesh = Mesh::Gumdrop(radii.x, radii.y, radii.z, rings, segments);
    else
        mesh = Mesh::Blob(radii.x, radii.y, radii.z, rings, segments);
}

}  // namespace sw
