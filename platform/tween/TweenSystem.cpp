/*
 * Advances the primary tweens, held in parallel columns for hot data, shape and callback under one
 * slot index. Start fills a slot and returns a handle with a generation number, which Find checks
 * before an option or a kill touches the slot. Update waits out the delay, lets Begin read the
 * start value, and has Apply write each step. Callbacks of ended tweens are queued and run after
 * the loop. Tweens do not replace one another: two that write the same property both run, and the
 * one in the higher slot writes last.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/tween/PrefetchObject.h"

namespace sw {

namespace {

// Across engines too, so a handle from an earlier engine never matches a new tween.
std::uint32_t g_nextGen = 1;

// Ends count as reached within this much, so a duration that is a whole number of frames
// ends on that frame despite float steps.
constexpr double kEndSlack = 1e-5;

// The result lies above -180 and up to 180. From 10 to 350 the difference of 340 becomes -20, and
// an exact half turn comes out as +180.
float ShortestDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

bool OwnerLive(const Component* c) {
    return !c->destroyed() && !c->object().destroyed();
}

}  // namespace

TweenSystem::TweenSystem() {
    SlotPool::Reserve(256, items_, shapes_, callbacks_);
}

Tween TweenSystem::Start(SceneObject* obj, Kind kind, Vec3 target, float duration) {
    if (!obj || obj->destroyed()) return {};
    const std::uint32_t slot = slots_.Take(items_, shapes_, callbacks_);
    Item& it = items_[slot];
    it = Item{};
    it.obj = obj;
    // Each start takes a new number, so a handle to an ended tween does not match the next user of
    // its slot. Zero is skipped on wrap-around because it marks an empty handle.
    it.gen = g_nextGen++;
    if (g_nextGen == 0) g_nextGen = 1;
    it.kind = kind;
    // The shape is reset here, while the callback was already cleared when Free gave the slot
    // back.
    shapes_[slot] = Shape{};
    shapes_[slot].target = target;
    // A negative duration counts as zero, and such a tween reaches its target on its first step
    // after the delay.
    it.duration = std::max(0.0f, duration);
    it.bornFrame = Engine::Get().frameCount();
    return Tween(slot, it.gen);
}

// The pointer refers into items_ and holds only until the next Start, which may grow the column.
TweenSystem::Item* TweenSystem::Find(Tween h) {
    if (h.gen_ == 0 || h.slot_ >= items_.size()) return nullptr;
    Item& it = items_[h.slot_];
    return it.obj && it.gen == h.gen_ ? &it : nullptr;
}
const TweenSystem::Item* TweenSystem::Find(Tween h) const {
    return const_cast<TweenSystem*>(this)->Find(h);
}

void TweenSystem::SetShape(Tween h, float a, float b) {
    if (Find(h)) {
        shapes_[h.slot_].a = a;
        shapes_[h.slot_].b = b;
    }
}
void TweenSystem::SetDelay(Tween h, float seconds) {
    // Once the tween has started the delay is fixed, since changing it would shift the time
    // already played and make the object jump.
    if (Item* it = Find(h); it && !it->started) it->delay = std::max(0.0f, seconds);
}
void TweenSystem::SetEase(Tween h, Ease e) {
    if (Item* it = Find(h)) it->ease = e;
}
void TweenSystem::SetCallback(Tween h, Component* owner, std::function<void()> fn) {
    if (Find(h)) callbacks_[h.slot_] = Callback{owner, std::move(fn)};
}
void TweenSystem::Kill(Tween h) {
    if (Find(h)) Free(h.slot_);
}
bool TweenSystem::IsActive(Tween h) const {
    return Find(h) != nullptr;
}

int TweenSystem::KillAll(const SceneObject* obj) {
    int n = 0;
    // Free slots have a null obj, so without the test a null argument would match them and give
    // them back a second time.
    for (std::uint32_t i = 0; i < items_.size(); ++i)
        if (obj && items_[i].obj == obj) {
            Free(i);
            ++n;
        }
    return n;
}

// Clearing the callback releases whatever the function captured, and the null obj makes Find
// reject remaining handles.
void TweenSystem::Free(std::uint32_t slot) {
    items_[slot].obj = nullptr;
    callbacks_[slot] = Callback{};
    slots_.Give(slot);
}

void TweenSystem::Begin(Item& it, Shape& sh) {
    SceneObject& o = *it.obj;
    it.started = true;
    switch (it.kind) {
        case Kind::Move:
        case Kind::MoveX:
        case Kind::MoveY:
        case Kind::Jump:
            it.from = o.position();
            it.to = sh.target;
            break;
        case Kind::LocalMoveX:
        case Kind::LocalMoveY:
            it.from = o.localPosition();
            it.to = sh.target;
            break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            it.from = it.kind == Kind::Rotate ? o.eulerAngles() : o.localEulerAngles();
            Vec3 t = sh.target;
            // The end angle may leave the usual range: from 350 to a target of 10 it is 370, so
            // the interpolation passes smoothly through 360.
            it.to = {it.from.x + ShortestDelta(it.from.x, t.x), it.from.y + ShortestDelta(it.from.y, t.y),
                     it.from.z + ShortestDelta(it.from.z, t.z)};
            break;
        }
        case Kind::Scale:
            it.from = o.localScale();
            it.to = sh.target;
            break;
        // A punch has no destination; its target stays in the shape as the direction and size of
        // the swing.
        case Kind::Punch:
            it.from = o.position();  // the resting place, carried along by other motion
            sh.last = it.from;
            break;
    }
}

// Inlined into the one loop that runs it, so a frame makes no call per tween.
[[gnu::always_inline]] inline void TweenSystem::Apply(Item& it, Shape& sh, float u, bool end) {
    SceneObject& o = *it.obj;
    float e = end ? 1.0f : it.ease == Ease::Linear ? u : Evaluate(it.ease, u);
    switch (it.kind) {
        case Kind::Move:
            o.setPosition(end ? it.to : Lerp(it.from, it.to, e));
            break;
        case Kind::MoveX: {
            // The position is read again on each step and only x changed, so a MoveY or other
            // motion can run at the same time.
            Vec3 p = o.position();
            p.x = end ? it.to.x : Lerp(it.from.x, it.to.x, e);
            o.setPosition(p);
            break;
        }
        case Kind::MoveY: {
            Vec3 p = o.position();
            p.y = end ? it.to.y : Lerp(it.from.y, it.to.y, e);
            o.setPosition(p);
            break;
        }
        case Kind::LocalMoveX: {
            Vec3 p = o.localPosition();
            p.x = end ? it.to.x : Lerp(it.from.x, it.to.x, e);
            o.setLocalPosition(p);
            break;
        }
        case Kind::LocalMoveY: {
            Vec3 p = o.localPosition();
            p.y = end ? it.to.y : Lerp(it.from.y, it.to.y, e);
            o.setLocalPosition(p);
            break;
        }
        case Kind::Rotate:
            // The last write uses the angles as requested, 10 rather than the 370 that the
            // interpolation heads for.
            o.setEulerAngles(end ? sh.target : Lerp(it.from, it.to, e));
            break;
        case Kind::LocalRotate:
            o.setLocalEulerAngles(end ? sh.target : Lerp(it.from, it.to, e));
            break;
        case Kind::Scale:
            o.setLocalScale(end ? it.to : Lerp(it.from, it.to, e));
            break;
        case Kind::Punch: {
            // Follow whatever else moved the object since our last write.
            Vec3 now = o.position();
            if (!(now == sh.last)) it.from += now - sh.last;
            Vec3 p = it.from;
            if (!end) {
                // Swings on raw time: a spring looks wrong when eased.
                int swings = std::max(1, int(sh.a));
                float s = sw::Sin(kPi * float(swings) * u);
                if (s < 0) s *= sh.b;
                p += sh.target * (s * (1 - u));
            }
            o.setPosition(p);
            sh.last = p;
            break;
        }
        case Kind::Jump: {
            if (end) {
                o.setPosition(it.to);
                break;
            }
            Vec3 p = Lerp(it.from, it.to, e);
            int hops = std::max(1, int(sh.b));
            // The travel is eased but the hops follow raw time, so they all last equally long.
            // With three hops, u 0.5 gives 1.5, whose fraction 0.5 is the top of the second hop: 4
            // * 0.5 * 0.5 is 1, the full height.
            float f = u * float(hops);
            f -= std::floor(f);
            p.y += sh.a * 4 * f * (1 - f);
            o.setPosition(p);
            break;
        }
    }
}

void TweenSystem::Update(float dt, float) {
    if (slots_.active() == 0) return;
    const int frame = Engine::Get().frameCount();
    const std::size_t n = items_.size();
    for (std::uint32_t i = 0; i < n; ++i) {
        Item& it = items_[i];
        if (i + kPrefetchAhead < n)
            if (const SceneObject* next = items_[i + kPrefetchAhead].obj) PrefetchObject(next);
        if (!it.obj || it.bornFrame == frame) continue;
        if (it.obj->destroyed()) {
            Free(i);
            continue;
        }
        it.elapsed += double(dt);
        double t = it.elapsed - double(it.delay);
        if (t < 0) continue;
        // The start value is read on the first step past the delay, so it includes motion that
        // happened while waiting.
        if (!it.started) {
            Begin(it, shapes_[i]);
            it.invDuration = it.duration > 0 ? 1 / it.duration : 0;
        }
        bool end = t >= double(it.duration) - kEndSlack;
        Apply(it, shapes_[i], end ? 1.0f : float(t) * it.invDuration, end);
        if (end) {
            Callback& cb = callbacks_[i];
            // The callback is moved out before Free clears it. It runs after the loop because it
            // may start tweens, which can grow the columns and leave `it` dangling.
            if (cb.fn) due_.Add(std::move(cb));
            Free(i);
        }
    }
    due_.RunAll([](Callback& cb) {
        // The owner is tested at the moment of the call, as an earlier callback in the queue may
        // have destroyed it.
        if (!cb.owner || OwnerLive(cb.owner)) cb.fn();
    });
}

void TweenSystem::OnSceneUnload() {
    due_.SceneUnloaded();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].obj) continue;
        if (!Engine::Kept(items_[i].obj)) {
            Free(i);
            continue;
        }
        // A kept object's tween outlives its scene, but not a callback into that scene.
        Callback& cb = callbacks_[i];
        // Both tests are needed: an owner can be alive now and still belong to an object that is
        // not kept. The tween itself goes on without its callback.
        if (cb.owner && (!OwnerLive(cb.owner) || !Engine::Kept(&cb.owner->object()))) cb = Callback{};
    }
}

}  // namespace sw
