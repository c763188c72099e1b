/*
 * Advances named-parameter tweens kept in three parallel columns that share one slot index, with a
 * map from each object to its slot for each kind of tween. Start stores a request in a slot; from
 * the next frame Update adds time to it, calls Begin once when the delay has passed to fix the
 * start value and duration, and has Apply write the new value to the object. Ended tweens put
 * their completion in a queue that runs after the loop, so a completion that starts or stops
 * tweens cannot disturb the walk over the slots. Slots are given back through Free, which keeps
 * the map and the columns in step.
 */
#include "platform/tween/HashTweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/tween/PrefetchObject.h"

namespace sw {

namespace {

constexpr double kEndSlack = 1e-5;  // as for the primary tweens
// These follow the order of the alternatives in Request, because Start uses the variant index both
// as the kind and as the position in Slots::of. Changing one order alone would run a tween as
// another kind.
enum : std::uint8_t { kMove, kRotate, kScale, kShake };

// The named axes of a request: `whole` for all three, then single axes over it.
std::uint8_t NamedAxes(const std::optional<Vec3>& whole, const std::optional<float>& x,
                       const std::optional<float>& y, const std::optional<float>& z, Vec3& out) {
    // With whole {1, 2, 3} and y 5, out becomes {1, 5, 3} and the mask 7. With y 5 alone the mask
    // is 2 and out.x and out.z are left untouched, to be filled from the object in Begin.
    std::uint8_t mask = 0;
    if (whole) {
        out = *whole;
        mask = 7;
    }
    if (x) {
        out.x = *x;
        mask |= 1;
    }
    if (y) {
        out.y = *y;
        mask |= 2;
    }
    if (z) {
        out.z = *z;
        mask |= 4;
    }
    return mask;
}

// A shake takes the default branch and reads a position, as a move does. Scale has only its local
// form, so `local` has no effect on it.
Vec3 Read(const SceneObject& o, std::uint8_t kind, bool local) {
    switch (kind) {
        case kRotate:
            return local ? o.localEulerAngles() : o.eulerAngles();
        case kScale:
            return o.localScale();
        default:
            return local ? o.localPosition() : o.position();
    }
}

void Write(SceneObject& o, std::uint8_t kind, bool local, Vec3 v) {
    switch (kind) {
        case kRotate:
            local ? o.setLocalEulerAngles(v) : o.setEulerAngles(v);
            break;
        case kScale:
            o.setLocalScale(v);
            break;
        default:
            local ? o.setLocalPosition(v) : o.setPosition(v);
            break;
    }
}

// One property of the object, read and written through the given accessors, so each kind's
// code is plain and free of further dispatch.
template <Vec3 (SceneObject::*Get)() const, void (SceneObject::*Set)(Vec3), class Item>
inline void Place(SceneObject& o, const Item& it, float e, bool end) {
    // The last write uses the target itself, so the object lands on it without the rounding of an
    // interpolation.
    Vec3 v = end ? it.to : Lerp(it.from, it.to, e);
    if (it.axes != 7) {
        // Other motion may own the unnamed axes.
        Vec3 cur = (o.*Get)();
        if (!(it.axes & 1)) v.x = cur.x;
        if (!(it.axes & 2)) v.y = cur.y;
        if (!(it.axes & 4)) v.z = cur.z;
    }
    (o.*Set)(v);
}

}  // namespace

HashTweenSystem::HashTweenSystem() {
    SlotPool::Reserve(256, items_, cold_, requests_);
}

// The comparison comes before any change, so a dropped request leaves the clock and the paused
// state of the present tween as they are. A replaced tween ends without its completion call.
bool HashTweenSystem::Start(SceneObject* obj, Request request) {
    if (!obj || obj->destroyed()) return false;
    const auto kind = std::uint8_t(request.index());
    if (auto f = byObject_.find(obj); f != byObject_.end()) {
        if (std::int32_t old = f->second.of[kind]; old >= 0) {
            if (requests_[std::size_t(old)] == request) return false;  // equal: the running one goes on
            Free(std::uint32_t(old));                                  // may erase the entry
        }
    }
    // Take may grow the columns and move their contents, so references into them are formed only
    // afterwards. After a replacement it hands back the slot just freed.
    const std::uint32_t slot = slots_.Take(items_, cold_, requests_);
    Item& it = items_[slot];
    Cold& cold = cold_[slot];
    // A reused slot still holds the values of its last tween.
    it = Item{};
    cold = Cold{};
    it.obj = obj;
    it.kind = kind;
    // Update skips a tween during the frame that started it, so its first step is a full frame
    // later.
    it.bornFrame = Engine::Get().frameCount();
    // Copy the parameters every kind shares into the hot data.
    std::visit(
        [&](const auto& a) {
            cold.time = a.time;
            it.delay = std::max(0.0f, a.delay);
            it.loop = a.loopType;
            // The target stays null when no method is named, which is how Update knows that there
            // is nothing to call.
            if (!a.onComplete.empty()) cold.target = a.onCompleteTarget ? a.onCompleteTarget : obj;
        },
        request);
    if (auto* m = std::get_if<MoveToArgs>(&request)) {
        it.axes = NamedAxes(m->position, m->x, m->y, m->z, it.to);
        cold.speed = m->speed, it.ease = m->easeType, it.local = m->isLocal;
    } else if (auto* r = std::get_if<RotateToArgs>(&request)) {
        it.axes = NamedAxes(r->rotation, r->x, r->y, r->z, it.to);
        cold.speed = r->speed, it.ease = r->easeType, it.local = r->isLocal;
    } else if (auto* s = std::get_if<ScaleToArgs>(&request)) {
        it.axes = NamedAxes(s->scale, s->x, s->y, s->z, it.to);
        cold.speed = s->speed, it.ease = s->easeType;
    } else if (auto* k = std::get_if<ShakeArgs>(&request)) {
        it.to = k->amount;  // the amount, for a shake
        it.axes = 7;
        it.local = k->isLocal;
    }
    // The move comes last because the branches above read the request through pointers into it.
    requests_[slot] = std::move(request);
    // The entry is looked up afresh, since Free may have erased the one found above; a new entry
    // begins with -1 for all kinds.
    byObject_[obj].of[kind] = std::int32_t(slot);
    return true;
}

// The object is the map key, so its entry is updated before obj is cleared. An entry disappears
// with its last slot, so an object found in byObject_ has at least one tween.
void HashTweenSystem::Free(std::uint32_t slot) {
    Item& it = items_[slot];
    if (auto f = byObject_.find(it.obj); f != byObject_.end()) {
        f->second.of[it.kind] = -1;
        const auto& of = f->second.of;
        if (std::all_of(of, of + kKinds, [](std::int32_t s) { return s < 0; })) byObject_.erase(f);
    }
    it.obj = nullptr;
    slots_.Give(slot);
}

// Only the flag changes. Update adds no time to a paused tween, so a remaining delay stands still
// as well.
void HashTweenSystem::SetPaused(const SceneObject* obj, bool on) {
    auto f = byObject_.find(obj);
    if (f == byObject_.end()) return;
    for (std::int32_t s : f->second.of)
        if (s >= 0) items_[std::size_t(s)].paused = on;
}

void HashTweenSystem::Stop(const SceneObject* obj) {
    auto f = byObject_.find(obj);
    if (f == byObject_.end()) return;
    Slots slots = f->second;  // Free erases the entry with its last slot
    for (std::int32_t s : slots.of)
        if (s >= 0) Free(std::uint32_t(s));
}

int HashTweenSystem::Count(const SceneObject* obj) const {
    if (!obj) return slots_.active();
    auto f = byObject_.find(obj);
    if (f == byObject_.end()) return 0;
    return int(std::count_if(f->second.of, f->second.of + kKinds, [](std::int32_t s) { return s >= 0; }));
}

bool HashTweenSystem::IsPaused(const SceneObject* obj) const {
    auto f = byObject_.find(obj);
    if (f == byObject_.end()) return false;
    for (std::int32_t s : f->second.of)
        if (s >= 0 && !items_[std::size_t(s)].paused) return false;
    // The entry exists, so there was at least one tween, and none of them was running.
    return true;
}

// A xorshift generator: a state of zero would stay zero for ever, so the seed must not be zero.
// The top 24 bits fit a float exactly; 8388608 gives 0, and the largest value gives just under 1.
float HashTweenSystem::Random() {
    rand_ ^= rand_ << 13;
    rand_ ^= rand_ >> 17;
    rand_ ^= rand_ << 5;
    return float(rand_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Reading the object here rather than in Start means that motion during the delay is already part
// of the start value.
void HashTweenSystem::Begin(Item& it, Cold& c) {
    it.started = true;
    Vec3 cur = Read(*it.obj, it.kind, it.local);
    it.from = cur;
    // For a shake, it.to holds the amount and not a destination, so the axis filling below must
    // not touch it.
    if (it.kind == kShake) {
        c.last = cur;
        it.duration = std::max(0.0f, c.time);
    } else {
        // Unnamed axes stay where they are.
        if (!(it.axes & 1)) it.to.x = cur.x;
        if (!(it.axes & 2)) it.to.y = cur.y;
        if (!(it.axes & 4)) it.to.z = cur.z;
        // A looping spin of more than a turn goes round whole turns, so each restart from
        // the start angle is seamless and a wheel never jumps back against its direction.
        if (it.kind == kRotate && it.loop == LoopType::Loop) {
            for (float Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
                float d = it.to.*axis - it.from.*axis;
                // From 10 to -1600 is -1610 degrees, or about -4.47 turns; that rounds to -4 and
                // moves the target to -1430. A difference under 360 stays as given.
                if (std::fabs(d) >= 360) it.to.*axis = it.from.*axis + std::round(d / 360) * 360;
            }
        }
        // With a speed the length follows from the distance, once, here.
        it.duration = c.speed > 0 ? (it.to - it.from).length() / c.speed : std::max(0.0f, c.time);
    }
    it.invDuration = it.duration > 0 ? 1 / it.duration : 0;
}

// Inlined into the loop, so a frame makes no call per tween.
[[gnu::always_inline]] inline void HashTweenSystem::Apply(Item& it, Cold& c, float u, bool end) {
    SceneObject& o = *it.obj;
    if (it.kind == kShake) {
        // Follow whatever else moved the object since our last write.
        Vec3 now = Read(o, kShake, it.local);
        // With the rest at 5 and the last write at 5.2, finding the object at 6.2 moves the rest
        // to 6. The shake's own offset cancels out, so it never builds up in the rest position.
        if (!(now == c.last)) it.from += now - c.last;
        Vec3 p = it.from;
        if (!end) {
            float fade = 1 - u;
            // An amount of 0.5 at u 0.75 gives at most 0.125 either way. On the last write this is
            // skipped, which puts the object back on its rest position.
            p += Vec3{it.to.x * Random(), it.to.y * Random(), it.to.z * Random()} * fade;
        }
        Write(o, kShake, it.local, p);
        c.last = p;
        return;
    }
    const float e = end ? 1.0f : it.ease == Ease::Linear ? u : Evaluate(it.ease, u);
    switch (it.kind) {
        case kRotate:
            if (it.local)
                Place<&SceneObject::localEulerAngles, &SceneObject::setLocalEulerAngles>(o, it, e, end);
            else
                Place<&SceneObject::eulerAngles, &SceneObject::setEulerAngles>(o, it, e, end);
            break;
        case kScale:
            Place<&SceneObject::localScale, &SceneObject::setLocalScale>(o, it, e, end);
            break;
        default:
            if (it.local)
                Place<&SceneObject::localPosition, &SceneObject::setLocalPosition>(o, it, e, end);
            else
                Place<&SceneObject::position, &SceneObject::setPosition>(o, it, e, end);
            break;
    }
}

void HashTweenSystem::Update(float dt, float) {
    if (slots_.active() == 0) return;
    const int frame = Engine::Get().frameCount();
    // Completions wait until after the loop, so the tweens they start do not grow the columns
    // while `it` refers into them.
    const std::size_t n = items_.size();
    for (std::uint32_t i = 0; i < n; ++i) {
        Item& it = items_[i];
        if (i + kPrefetchAhead < n)
            if (const SceneObject* next = items_[i + kPrefetchAhead].obj) PrefetchObject(next);
        if (!it.obj) continue;
        if (it.obj->destroyed()) {
            Free(i);
            continue;
        }  // paused ones too
        if (it.paused || it.bornFrame == frame) continue;
        it.elapsed += double(dt);
        double t = it.elapsed - double(it.delay);
        if (t < 0) continue;
        if (!it.started) Begin(it, cold_[i]);
        const double d = double(it.duration);
        if (it.loop == LoopType::None) {
            bool end = t >= d - kEndSlack;
            Apply(it, cold_[i], end ? 1.0f : float(t) * it.invDuration, end);
            if (end) {
                if (SceneObject* target = cold_[i].target) {
                    // The name is taken out before Free, because a completion may start a tween
                    // that reuses this slot.
                    std::string method =
                        std::visit([](auto& a) { return std::move(a.onComplete); }, requests_[i]);
                    due_.Add({target, std::move(method)});
                }
                Free(i);
            }
            continue;
        }
        // This case must also be kept away from the loop below, where subtracting a zero length
        // would never bring t down.
        if (d <= 0) {  // a loop of no length just holds the target
            Apply(it, cold_[i], 1, true);
            continue;
        }
        // With d 0.5 and t 1.2 two rounds leave t at 0.2, and a ping-pong has turned twice and
        // faces forward again. Taking the same amount off elapsed keeps the delay from being
        // counted again.
        while (t >= d - kEndSlack) {
            t -= d;
            it.elapsed -= d;
            if (it.loop == LoopType::PingPong) it.backward = !it.backward;
        }
        // A round ended within the slack leaves t slightly below zero, hence the clamp.
        float u = std::max(0.0f, float(t) * it.invDuration);
        // The way back feeds 1 - u to the ease, so it retraces the same curve in reverse.
        Apply(it, cold_[i], it.backward ? 1 - u : u, false);
    }
    due_.RunAll([](Due& c) {
        // An earlier completion in this queue may have destroyed the target, so it is tested right
        // before the call.
        if (c.target->destroyed()) return;
        if (!c.target->SendMessage(c.method)) {
            Engine& e = Engine::Get();
            e.ContentError("scene " + e.sceneName() + ": object \"" + c.target->name() + "\": no method \"" +
                           c.method + "\" for a hash-tween completion");
        }
    });
}

void HashTweenSystem::OnSceneUnload() {
    due_.SceneUnloaded();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        if (!it.obj) continue;
        if (!Engine::Kept(it.obj)) {
            Free(i);
            continue;
        }
        // A kept object's tween runs on and loses only its completion call.
        SceneObject*& target = cold_[i].target;
        if (target && !Engine::Kept(target)) target = nullptr;  // its scene is gone
    }
}

}  // namespace sw
