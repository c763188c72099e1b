/*
 * Plays by polling: each Tick looks at the scene and then does one thing, which is to keep a hold
 * going, advance the current stroke, sit out a wait, start the queued follow-up, or try the rules.
 * Gestures longer than a tick are split into strokes chained through `then_`; a drag runs
 * PressItem, CarryItem, JudgeDrop this way. Counters and times are kept per object pointer, so
 * they last for one scene load and NewScene empties them. The rules rely on the lists from the
 * latest Look and on the timings WatchButtons derives from them.
 */
#include "app/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Looks.h"
#include "app/TapPriority.h"

// Order matters: the first rule that returns true ends the tick. A rule may return true without
// touching the pointer, which holds back the rules below it.
const Player::Rule Player::kRules[] = {
    {"tap a button that is eager or pointed at", &Player::TapEagerButton},
    {"wait for such a button to get ready", &Player::WaitForEagerButton},
    {"drag an item onto a zone", &Player::DragItemToZone},
    {"hold a direction button that is the only way on", &Player::HoldDirectionButton},
    {"tap any other button", &Player::TapPlainButton},
};

Player::Player(sw::Engine& engine, Config config) : engine_(engine), config_(config), sight_(engine) {}

void Player::Say(const std::string& what) {
    engine_.Log("autoplay: " + what);
}

void Player::Tick() {
    if (stuck_) return;
    float now = Now();
    // This comes before the look and the rules, so that object pointers remembered from the
    // previous scene are dropped before anything uses them.
    if (engine_.sceneLoads() != sceneLoads_) NewScene();
    // Eyes stay open while the hand moves: what stands still is known when the hand is free.
    sight_.Look();
    WatchButtons(now);
    if (holding_) {
        KeepHolding(now);
        return;
    }
    // The sample is injected before the end is tested, so the stroke's last state (usually the
    // lift) reaches the engine. The wait after it counts from this tick, not from the planned end.
    if (!stroke_.empty()) {
        float t = now - strokeStart_;
        PointerStroke::Sample s = stroke_.At(t);
        engine_.InjectPointer(s.screen, s.held);
        if (t >= stroke_.duration()) {
            stroke_.Clear();
            waitUntil_ = now + thenWait_;
        }
        return;
    }
    if (now < waitUntil_) return;
    // The follow-up is moved out before it is called because it may call Stroke, which stores a
    // new `then_`; clearing the member afterwards would lose that one.
    if (then_) {
        auto next = std::move(then_);
        then_ = nullptr;
        next();
        return;
    }
    for (const Rule& r : kRules)
        if ((this->*r.act)()) return;
    // Reached only in a tick where no rule acted. A rule that merely waits returns true and
    // postpones this test, but does not reset the clock. Once set, `stuck_` turns later ticks into
    // no-ops.
    if (now - lastProgress_ >= config_.stuckAfter) {
        stuck_ = true;
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.1f", double(now - lastProgress_));
        reason_ = "scene " + engine_.sceneName() + ": nothing to do for " + secs + " s; " + sight_.Describe();
    }
}

void Player::NewScene() {
    sceneLoads_ = engine_.sceneLoads();
    // A press left over from the old scene is released first, or the new scene would begin with
    // the pointer down.
    if (engine_.input().held) engine_.InjectPointer(engine_.input().pointer, false);
    stroke_.Clear();
    then_ = nullptr;
    carried_ = target_ = nullptr;
    holding_ = nullptr;  // the engine ended the hold with the scene
    vainUntil_.clear();
    movedSomething_.clear();
    watched_.clear();
    firstSeen_.clear();
    taps_.clear();
    fails_.clear();
    missed_.clear();
    float now = Now();
    waitUntil_ = now + config_.lookAfterLoad;
    Progress(now);
}

// Starts the gesture the caller has already built in `stroke_`. Later ticks play it; `wait`
// seconds after its end `then` runs, or the rules resume if `then` is null.
void Player::Stroke(float wait, std::function<void()> then) {
    strokeStart_ = Now();
    thenWait_ = wait;
    then_ = std::move(then);
    // The stroke's first point is injected in this same tick.
    PointerStroke::Sample s = stroke_.At(0);
    engine_.InjectPointer(s.screen, s.held);
}

// ---------------------------------------------------------------- buttons

void Player::WatchButtons(float now) {
    for (auto& b : sight_.buttons()) {
        // A button missing from the list for more than 0.1 s counts as new: both its `seen` and
        // `still` times restart. The stored position changes only on a reset, so slow drift adds
        // up: at 1 pixel a tick, the second tick is 2 pixels away, beyond 1.5, and restarts
        // `still`.
        auto [it, fresh] = watched_.try_emplace(b.object, Watch{b.screen, now, now, now});
        Watch& w = it->second;
        bool stale = !fresh && w.updated < now - 0.1f;
        if (stale) w.seen = now;
        float dx = w.screen.x - b.screen.x, dy = w.screen.y - b.screen.y;
        if (stale || dx * dx + dy * dy > 1.5f * 1.5f) {
            w.screen = b.screen;
            w.still = now;
        }
        w.updated = now;
    }
    for (auto* o : sight_.notReady()) firstSeen_.try_emplace(o, now);
    for (auto& b : sight_.buttons())
        if (b.priority >= TapPriority::kEager) firstSeen_.try_emplace(b.object, now);
}

// Returning true here does nothing except keep the later rules from running. The time counts from
// the first sighting in this scene and is not renewed, so with a `readyWait` of 3 s a button that
// stays covered blocks dragging and plain taps for 3 s in all.
bool Player::WaitForEagerButton() {
    float now = Now();
    auto fresh = [&](const sw::SceneObject* o) { return now - firstSeen_[o] < config_.readyWait; };
    for (auto* o : sight_.notReady())
        if (fresh(o)) return true;
    for (auto& b : sight_.buttons())
        if (b.priority >= TapPriority::kEager && taps_[b.object] < config_.tapsPerButton && fresh(b.object))
            return true;
    return false;
}

// The button must also have been seen in this very tick; an old record does not count. The small
// tolerance absorbs float rounding in the times.
bool Player::Still(const sw::SceneObject* o, float now, float seconds) const {
    auto it = watched_.find(o);
    return it != watched_.end() && it->second.updated >= now - 1e-4f &&
           now - it->second.still >= seconds - 1e-4f;
}

bool Player::TapEagerButton() {
    float now = Now();
    const PlayerSight::Button* best = nullptr;
    for (auto& b : sight_.buttons()) {
        if (b.priority < TapPriority::kEager || taps_[b.object] >= config_.tapsPerButton) continue;
        if (!Still(b.object, now, config_.stillFor)) continue;
        // On equal priority the earlier button in the list stays chosen.
        if (!best || b.priority > best->priority) best = &b;
    }
    return best && Tap(*best);
}

bool Player::TapPlainButton() {
    float now = Now();
    const PlayerSight::Button* best = nullptr;
    for (auto& b : sight_.buttons()) {
        if (taps_[b.object] >= config_.tapsPerButton || !Still(b.object, now, config_.stillFor)) continue;
        // Patience counts from when the button became tappable, while Still counts from its last
        // movement; both must have passed.
        if (now - watched_[b.object].seen < config_.patience) continue;
        if (!best || b.priority > best->priority) best = &b;
    }
    return best && Tap(*best);
}

bool Player::Tap(const PlayerSight::Button& b) {
    Say("tap " + b.object->name());
    // The tap is counted and taken as progress before its effect is known. A button that does
    // nothing therefore keeps the player from being stuck until `tapsPerButton` is used up.
    ++taps_[b.object];
    Progress(Now());
    stroke_.Begin(b.screen, true);
    stroke_.Hold(0.1f);
    stroke_.Lift(0);
    Stroke(config_.afterTap, nullptr);
    return true;
}

// ---------------------------------------------------------------- holding

namespace {
// +1 for a button that looks like "right", -1 for "left", 0 for anything else.
int Direction(const sw::SceneObject& o) {
    auto words = Looks::Words(o);
    if (words.count("right")) return 1;
    if (words.count("left")) return -1;
    return 0;
}
}  // namespace

// Only when every button there is to tap points a way (nothing else leads on): forward is
// to the right, so right is held first; the other way only while right has moved nothing.
bool Player::HoldDirectionButton() {
    const auto& buttons = sight_.buttons();
    if (buttons.empty()) return false;
    for (auto& b : buttons)
        if (Direction(*b.object) == 0) return false;
    float now = Now();
    bool anyMoved = false;
    for (auto& b : buttons) anyMoved = anyMoved || movedSomething_[b.object];
    const PlayerSight::Button* best = nullptr;
    for (auto& b : buttons) {
        // Example: right is held, nothing moves, and it rests for `vainRest`; the next choice is
        // left. If left does move something, right is skipped from then on in this scene, even
        // after its rest is over.
        if (vainUntil_[b.object] > now) continue;
        if (anyMoved && !movedSomething_[b.object]) continue;  // never undo what got somewhere
        if (!best || Direction(*b.object) > Direction(*best->object)) best = &b;
    }
    if (!best) return false;
    // Controls often come in one after the other: wait until none of them has moved for a while.
    for (auto& b : buttons)
        if (!Still(b.object, now, config_.holdStillFor)) return true;
    // From here KeepHolding owns each tick until LetGo, and no rule runs.
    holding_ = best->object;
    holdAt_ = best->screen;
    holdSince_ = lastMoved_ = now;
    holdMoved_ = false;
    // The result is dropped on purpose: without fresh marks, movement from before the press would
    // be credited to this hold.
    SomethingMoved();  // marks where things stand now
    Say("hold " + holding_->name());
    engine_.InjectPointer(holdAt_, true);
    return true;
}

// The press stays at the point where it began, even if the button itself shifts. Movement renews
// both the settle time and the stuck clock; `holdLongest` still runs from the start.
void Player::KeepHolding(float now) {
    engine_.InjectPointer(holdAt_, true);
    if (SomethingMoved()) {
        lastMoved_ = now;
        holdMoved_ = true;
        Progress(now);
    }
    bool shown =
        !holding_->destroyed() && PlayerSight::Drawn(*holding_) && sight_.OnScreen(holding_->position());
    if (!shown)
        LetGo(now, "it left the screen");
    else if (now - lastMoved_ >= config_.holdSettle)
        LetGo(now, "nothing moves any more");
    else if (now - holdSince_ >= config_.holdLongest)
        LetGo(now, "held long enough");
}

void Player::LetGo(float now, const std::string& why) {
    engine_.InjectPointer(holdAt_, false);
    Say("let go " + holding_->name() + ": " + why);
    // One movement during the hold is enough to mark the button as useful; otherwise it rests,
    // which gives the opposite direction its turn.
    if (holdMoved_)
        movedSomething_[holding_] = true;
    else
        vainUntil_[holding_] = now + config_.vainRest;
    holding_ = nullptr;
    waitUntil_ = now + config_.afterTap;
}

// The view (a fixed world point seen elsewhere on screen) or something an arrow points at
// has moved since the last look.
bool Player::SomethingMoved() {
    // Compares with the previous call and then replaces the marks, so each call uses up the
    // movement it reports. An object pointed at for the first time has no mark yet and does not
    // count as moved.
    bool moved = false;
    sw::Vec2 view = sight_.ToScreen({0, 0, 0});
    if (std::hypot(view.x - viewMark_.x, view.y - viewMark_.y) > 0.5f) moved = true;
    viewMark_ = view;
    std::map<const sw::SceneObject*, sw::Vec3> marks;
    for (auto* o : sight_.pointedAt()) {
        sw::Vec3 p = o->position();
        auto it = pointedMarks_.find(o);
        if (it != pointedMarks_.end() && (p - it->second).length() > 0.005f) moved = true;
        marks[o] = p;
    }
    pointedMarks_ = std::move(marks);
    return moved;
}

// ---------------------------------------------------------------- dragging

namespace {
float Clamp(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}

// A point well inside the zone, as near to `ref` as that allows.
sw::Vec3 InsideZone(const sw::Bounds& b, sw::Vec3 ref) {
    // A quarter of the size on each side of the centre leaves the middle half of the zone. For a
    // zone from x 0 to 8 the range is 2 to 6, so a `ref` at 7 becomes 6.
    sw::Vec3 c = PlayerSight::Centre(b), h = (b.max - b.min) * 0.25f;
    return {Clamp(ref.x, c.x - h.x, c.x + h.x), Clamp(ref.y, c.y - h.y, c.y + h.y), 0};
}

float Distance2D(sw::Vec3 a, sw::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

// Picks the item nearest to any zone, leaving out those that failed `triesPerItem` times. The zone
// itself is chosen in CarryItem, since pressing the item may bring up an arrow.
bool Player::DragItemToZone() {
    if (sight_.zones().empty()) return false;
    const PlayerSight::Item* best = nullptr;
    float bestDist = 0;
    for (auto& item : sight_.items()) {
        if (fails_[item.object] >= config_.triesPerItem) continue;
        float d = 1e9f;
        for (auto& z : sight_.zones())
            d = std::min(d, Distance2D(item.object->position(), PlayerSight::Centre(z.bounds)));
        // For example, a pointed-at item 12 away scores -988 and beats an unmarked one 2 away.
        if (item.pointedAt) d -= 1000;  // what an arrow shows comes first
        if (!best || d < bestDist) {
            best = &item;
            bestDist = d;
        }
    }
    if (!best) return false;
    PressItem(*best);
    return true;
}

void Player::PressItem(const PlayerSight::Item& item) {
    carried_ = item.object;
    target_ = nullptr;
    carriedFrom_ = item.object->position();
    // JudgeDrop compares the tag with this one: a change counts as the item having been taken.
    carriedTag_ = item.object->tag();
    Say("pick up " + item.object->name());
    stroke_.Begin(item.screen, true);
    stroke_.Hold(0.25f);  // long enough to see what the press shows (arrows)
    // The stroke has no lift, so the item stays gripped until CarryItem continues from the same
    // pointer position.
    Stroke(0, [this] { CarryItem(); });
}

void Player::CarryItem() {
    sw::Vec2 here = engine_.input().pointer;
    bool gone = carried_->destroyed() || !PlayerSight::Draggable(*carried_);
    sight_.Look();
    const PlayerSight::Zone* zone = nullptr;
    sw::Vec3 ref = carried_->position();
    if (!gone) {
        sw::Vec3 tip;
        const PlayerSight::Zone* pointed = sight_.ZonePointedAt(&tip);
        auto& missed = missed_[carried_];
        // An arrow's zone is preferred until this item has missed it once. After that the zone
        // with the fewest misses wins, then the nearest: one 5 away with no miss beats one 2 away
        // with one.
        if (pointed && missed[pointed->object] == 0) {
            zone = pointed;
            ref = tip;
        } else {
            float bestDist = 0;
            int bestMissed = 0;
            for (auto& z : sight_.zones()) {
                float d = Distance2D(carried_->position(), PlayerSight::Centre(z.bounds));
                int m = missed[z.object];
                if (!zone || m < bestMissed || (m == bestMissed && d < bestDist)) {
                    zone = &z;
                    bestDist = d;
                    bestMissed = m;
                }
            }
        }
    }
    stroke_.Begin(here, true);
    if (zone) {
        target_ = zone->object;
        sw::Vec3 finger = sight_.ToWorld(here);
        // The item is rarely gripped at its exact position. With the item at x 3 and the finger at
        // 2.5 the grip is 0.5, so to bring the item to 10 the finger goes to 9.5.
        sw::Vec3 grip = carried_->position() - finger;
        grip.z = 0;
        sw::Vec3 aim = InsideZone(zone->bounds, ref) - grip;
        float distance = Distance2D(finger, aim);
        Say("drag " + carried_->name() + " to " + zone->object->name());
        // Longer ways take longer, within limits: a distance of 5 takes 0.5 s, and from 7.5 on it
        // is 0.6 s.
        stroke_.MoveTo(sight_.ToScreen(aim), Clamp(0.3f + distance * 0.04f, 0.3f, 0.6f));
        stroke_.Hold(0.25f);
    }
    // With no zone to go to, or the item already gone, the stroke is just this release on the
    // spot.
    stroke_.Lift(0);
    Stroke(0.5f, [this] { JudgeDrop(); });
}

// Runs half a second after the release, to give the game time to react. Three signs count as
// taken: destroyed, no longer draggable, or a changed tag.
void Player::JudgeDrop() {
    bool taken =
        carried_->destroyed() || !PlayerSight::Draggable(*carried_) || carried_->tag() != carriedTag_;
    if (taken) {
        Progress(Now());
    } else {
        ++fails_[carried_];
        // `target_` is null when no zone was found; the failure then counts against the item
        // alone.
        if (target_) ++missed_[carried_][target_];
        Say(carried_->name() + " was not taken");
    }
    carried_ = target_ = nullptr;
}
