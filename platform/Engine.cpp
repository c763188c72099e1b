#include "platform/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <stdexcept>

#include "platform/Api.h"
#include "platform/ContentSource.h"
#include "platform/FolderContent.h"
#include "platform/LogText.h"
#include "platform/PrefStore.h"
#include "platform/Registry.h"
#include "platform/components/Button.h"
#include "platform/components/Collider.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/SpriteRenderer.h"

namespace sw {

namespace {
Engine* g_engine = nullptr;
}

double Backend::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Engine& Engine::Get() {
    if (!g_engine) throw std::logic_error("no engine");
    return *g_engine;
}
bool Engine::Exists() {
    return g_engine != nullptr;
}

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)), backend_(std::move(backend)) {
    if (g_engine) throw std::logic_error("only one engine may exist at a time");
    g_engine = this;
    if (!backend_) backend_ = std::make_unique<Backend>();
    content_ = config_.content;
    if (!content_) {
        std::string error;
        content_ = ContentSource::Open(config_.assetsDir, error);
        if (!content_) {
            // Read as a folder, an archive file that cannot be opened holds nothing.
            content_ = std::make_shared<FolderContent>(config_.assetsDir);
            ContentError(error);
        }
    }
    unsigned seed =
        config_.seed ? config_.seed : unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    rng_.seed(seed);
    prefs_ = std::make_unique<PrefStore>(config_.prefsDir, [this](const std::string& s) { Log(s); });
    updatables_.reserve(1024);
    calls_.reserve(256);
    wakes_.reserve(256);
    wakesDue_.reserve(256);
    overlaps_.reserve(256);
    overlapsNext_.reserve(256);
    LoadBuildList();
    if (!backend_->Init(*this)) Quit(3, "the display or audio device could not start");
    int w, h;
    backend_->ScreenSize(w, h);
    camera_.setScreenSize(w, h);
}

Engine::~Engine() {
    // Tear the scene down with its hooks, then persistent objects, newest first.
    UnloadScene();
    for (auto it = persistent_.rbegin(); it != persistent_.rend(); ++it) DestroyRecursive(it->get());
    for (auto& w : wakes_)
        if (w.h) w.h.destroy();
    wakes_.clear();
    persistent_.clear();
    objects_.clear();
    g_engine = nullptr;
}

// ---------------------------------------------------------------- logging

void Engine::Log(const std::string& raw) {
    // One line per call, whatever the text holds (server texts reach the log too).
    const std::string text = LogText::Safe(raw);
    if (log_.size() < logCap_) log_.push_back(text);
    if (config_.logToStdout) {
        std::fputs(fmt::format("{:.3f} {}\n", time_, text).c_str(), stdout);
        if (config_.headless) std::fflush(stdout);
    }
    if (onLog) onLog(text);
}

void Engine::ContentError(const std::string& message) {
    if (!failed_) {
        failed_ = true;
        firstError_ = message;
        Log("content error: " + message);
        if (config_.strict) Quit(2, "content error: " + message);
    }
}

int Engine::memoryMb() const {
    if (config_.memoryMb > 0) return config_.memoryMb;
    return 0;  // filled by App::SystemMemoryMB from the system
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(const std::string& name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(name);
    SceneObject* raw = o.get();
    raw->index = nextIndex_++;
    objects_.push_back(std::move(o));
    Index(raw);
    if (parent) raw->SetParent(parent, false);
    return raw;
}

void Engine::Index(SceneObject* o) {
    byName_[o->name()].push_back(o);
}

void Engine::Unindex(SceneObject* o) {
    auto it = byName_.find(o->name());
    if (it == byName_.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
    if (v.empty()) byName_.erase(it);
}

void Engine::OnRenamed(SceneObject* o, const std::string& oldName) {
    auto it = byName_.find(oldName);
    if (it != byName_.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), o), v.end());
        if (v.empty()) byName_.erase(it);
    }
    Index(o);
}

SceneObject* Engine::FindObject(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    for (auto* o : it->second)
        if (!o->destroyed() && o->activeInHierarchy()) return o;
    return nullptr;
}

SceneObject* Engine::FindObjectIncludingInactive(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    for (auto* o : it->second)
        if (!o->destroyed()) return o;
    return nullptr;
}

std::vector<SceneObject*> Engine::AllObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size() + persistent_.size());
    for (auto& o : persistent_)
        if (!o->destroyed()) out.push_back(o.get());
    for (auto& o : objects_)
        if (!o->destroyed()) out.push_back(o.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index < b->index; });
    return out;
}

Component* Engine::FindComponentOfType(const std::type_info& ti, bool includeInactive) const {
    for (auto* o : AllObjects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (auto* c = detail::FindComponentOf(o, ti)) return c;
    }
    return nullptr;
}

std::vector<Component*> Engine::FindComponentsOfType(const std::type_info& ti, bool includeInactive) const {
    std::vector<Component*> out;
    for (auto* o : AllObjects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (!c->destroyed() && typeid(*c) == ti) out.push_back(c.get());
    }
    return out;
}

void Engine::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj || obj->destroyed()) return;
    SceneObject* root = obj;
    while (root->parent()) root = root->parent();
    if (root->persistentRoot_) return;
    root->persistentRoot_ = true;
    // Move the root and its whole subtree to the persistent list.
    std::vector<SceneObject*> subtree{root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->children_) subtree.push_back(ch);
    for (auto* s : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [s](auto& p) { return p.get() == s; });
        if (it != objects_.end()) {
            persistent_.push_back(std::move(*it));
            objects_.erase(it);
        }
    }
}

void Engine::Destroy(SceneObject* obj) {
    if (!obj || obj->destroyed()) return;
    if (pressed_ == obj) pressed_ = nullptr;
    DestroyRecursive(obj);
    if (obj->parent()) obj->parent()->RemoveChild(obj);
}

void Engine::DestroyRecursive(SceneObject* o) {
    if (o->destroyed_) return;
    // By index: the hooks below may add children and components as they go.
    for (std::size_t i = 0; i < o->children_.size(); ++i) DestroyRecursive(o->children_[i]);
    bool wasActive = o->activeInHierarchy();
    o->destroyed_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (wasActive && c->enableRaised_) {
            c->enableRaised_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
    }
    if (pressed_ == o) pressed_ = nullptr;
    Unindex(o);
}

void Engine::RaiseDestroy(Component* c) {
    if (c->destroyed_) return;
    if (c->enableRaised_) {
        c->enableRaised_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
}

void Engine::OnComponentAttached(Component* c, bool wake) {
    if (c->type_ && c->type_->hasUpdate) updatables_.push_back(c);
    toStart_.push_back(c);
    SceneObject& o = c->object();
    if (wake && !o.destroyed() && o.activeInHierarchy() && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!c->destroyed_ && c->enabled_ && !c->enableRaised_ && o.activeInHierarchy()) {
            c->enableRaised_ = true;
            c->OnEnable();
        }
    }
}

void Engine::Awaken(SceneObject* o) {
    if (o->destroyed() || !o->activeInHierarchy()) return;
    // Components may add components while waking: iterate by index.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_ || c->awoken_) continue;
        c->awoken_ = true;
        c->Awake();
        if (o->destroyed()) return;
    }
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_ || !c->enabled_ || c->enableRaised_) continue;
        if (!o->activeInHierarchy()) return;
        c->enableRaised_ = true;
        c->OnEnable();
        if (o->destroyed()) return;
    }
}

void Engine::OnActivationChanged(SceneObject* o, bool active) {
    std::vector<SceneObject*> subtree{o};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->children_)
            if (ch->activeSelf()) subtree.push_back(ch);
    for (auto* s : subtree) {
        if (s->destroyed()) continue;
        if (active) {
            Awaken(s);
        } else {
            for (std::size_t i = 0; i < s->components_.size(); ++i) {
                Component* c = s->components_[i].get();
                if (!c->destroyed_ && c->enableRaised_) {
                    c->enableRaised_ = false;
                    c->OnDisable();
                }
            }
        }
    }
}

void Engine::RegisterCollider(Collider* c) {
    colliders_.push_back(c);
}
void Engine::RegisterParticles(ParticleSystem* p) {
    particles_.push_back(p);
}

// ---------------------------------------------------------------- scheduler

void Engine::Schedule(Component* owner, const std::string& method, float delay) {
    if (!owner->type_ || !owner->type_->findMethod(method)) {
        ContentError(fmt::format("scene {}: object \"{}\": no method \"{}\" on {}", sceneName_,
                                 owner->object().name(), method, owner->typeName()));
        return;
    }
    calls_.push_back({owner, method, time_ + std::max(0.0f, delay)});
}

void Engine::CancelInvokes(Component* owner) {
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [owner](const Call& c) { return c.owner == owner; }),
        calls_.end());
    // Calls already taken as due this frame, not yet run.
    for (auto& c : callsDue_)
        if (c.owner == owner) c.owner = nullptr;
}

void Engine::StartRoutine(Component* owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    h.promise().owner = owner;
    Wake w{owner, h, time_, false, true};
    ResumeRoutine(w);
}

void Engine::ResumeRoutine(Wake& w) {
    Routine::Handle h = w.h;
    h.resume();  // runs to its next wait, which re-registers through ResumeAfter
    if (h.done()) h.destroy();
}

void Engine::ResumeAfter(Routine::Handle h, float seconds, bool realTime) {
    Component* owner = h.promise().owner;
    float due = (realTime ? realTime_ : time_) + std::max(0.0f, seconds);
    wakes_.push_back({owner, h, due, realTime, true});
}

void Engine::StopRoutines(Component* owner) {
    // Also the ones waking later this frame; the routine running now is in neither list.
    for (auto* list : {&wakes_, &wakesDue_})
        for (auto& w : *list)
            if (w.owner == owner && w.h) {
                w.h.destroy();
                w.h = {};
            }
}

std::size_t Engine::pendingCalls() const {
    std::size_t n = calls_.size();
    for (auto& w : wakes_)
        if (w.h) ++n;
    return n;
}

static bool OwnerLive(const Component* c) {
    return c && !c->destroyed() && !c->object().destroyed();
}

void Engine::ProcessScheduler() {
    // Delayed calls: take the due ones first, so calls they schedule wait for the next frame.
    callsDue_.clear();
    auto notDue = std::stable_partition(calls_.begin(), calls_.end(),
                                        [this](const Call& c) { return c.due > time_ + 1e-6f; });
    std::move(notDue, calls_.end(), std::back_inserter(callsDue_));
    calls_.erase(notDue, calls_.end());
    for (auto& c : callsDue_)
        if (OwnerLive(c.owner) && !quit_) c.owner->Call(c.method);
    callsDue_.clear();
    wakesDue_.clear();
    for (std::size_t i = 0; i < wakes_.size();) {
        Wake& w = wakes_[i];
        if (!w.h) {
            wakes_[i] = wakes_.back();
            wakes_.pop_back();
            continue;
        }
        float now = w.real ? realTime_ : time_;
        if (w.due <= now + 1e-6f) {
            wakesDue_.push_back(w);
            wakes_[i] = wakes_.back();
            wakes_.pop_back();
        } else {
            ++i;
        }
    }
    for (auto& due : wakesDue_) {
        // Taken out of the list before it runs: a stop from here on cannot reach it twice.
        Wake w = due;
        due.h = {};
        if (!w.h) continue;  // stopped by a routine or call earlier this frame
        if (!OwnerLive(w.owner)) {
            w.h.destroy();
            continue;
        }
        // A routine on an inactive object waits until the object is active again.
        if (!w.owner->object().activeInHierarchy()) {
            wakes_.push_back(w);
            continue;
        }
        ResumeRoutine(w);
    }
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Engine::ProcessQueue() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queueRun_.swap(queue_);
    }
    for (auto& fn : queueRun_) fn();
    queueRun_.clear();
}

void Engine::AddSystem(EngineSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void Engine::RemoveSystem(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// ---------------------------------------------------------------- frame

void Engine::InjectPointer(Vec2 screen, bool held) {
    injectedPointer_ = screen;
    injectedHeld_ = held;
}
void Engine::InjectBackKey() {
    injectedBack_ = true;
}

void Engine::Step() {
    if (config_.headless || inputOverride_) {
        Step(config_.fixedStep);
        return;
    }
    double now = backend_->Now();
    float dt = lastNow_ < 0 ? config_.fixedStep : float(now - lastNow_);
    lastNow_ = now;
    Step(std::min(dt, 0.1f));
}

void Engine::Step(float realDt) {
    RunFrame(realDt);
}

void Engine::RunFrame(float realDt) {
    bool quitEvent = false;
    InputState raw = input_;
    raw.pressed = raw.released = raw.backReleased = false;
    backend_->PollEvents(raw, quitEvent);
    if (quitEvent) Quit(0, "window closed");
    if (inputOverride_) {
        bool was = input_.held;
        raw.pointer = injectedPointer_;
        raw.held = injectedHeld_;
        raw.pressed = injectedHeld_ && !was;
        raw.released = !injectedHeld_ && was;
        raw.backReleased = injectedBack_;
        injectedBack_ = false;
    }
    input_ = raw;
    stepped_ += double(realDt);
    if (backend_->Backgrounded()) {
        // The app is in the background: time, updates and drawing wait.
        StopAtMaxSeconds();
        return;
    }
    ++frame_;
    udt_ = realDt;
    realTime_ += realDt;
    dt_ = realDt * timeScale_;
    time_ += dt_;
    int w, h;
    backend_->ScreenSize(w, h);
    camera_.setScreenSize(w, h);
    if (onFrameInput) onFrameInput(input_);

    ProcessStarts();
    FollowCamera();
    if (!quit_) ProcessInput();
    if (!quit_) ProcessTriggers();
    if (!quit_) ProcessUpdates();
    if (!quit_) ProcessScheduler();
    if (!quit_)
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update(dt_, udt_);
    if (!quit_) ProcessQueue();
    FollowCamera();
    // A scene asked for is loaded in this frame, without first showing the scene it leaves
    // once more; the next frame draws the new one.
    if (loadRequested_ && !quit_)
        PerformSceneLoad();
    else if (!quit_)
        backend_->Render(*this);
    // A damaged entry, met by any reader on any thread, ends the run: the content is broken.
    if (content_->damaged() && !quit_) {
        ContentError(content_->damage());
        Quit(2, "content error: " + firstError_);
    }
    StopAtMaxSeconds();
}

void Engine::StopAtMaxSeconds() {
    // Frames stepped, not game time: an ad left open pauses game time for ever.
    if (config_.maxSeconds > 0 && stepped_ >= double(config_.maxSeconds) - 1e-6 && !quit_)
        Quit(0, fmt::format("stopped after {:.3f} s", stepped_));
}

void Engine::ProcessStarts() {
    if (toStart_.empty()) return;
    // Both lists keep their capacity: components waiting on inactive objects cost no allocation.
    std::vector<Component*>& batch = startBatch_;
    batch.clear();
    batch.swap(toStart_);
    for (auto* c : batch) {
        if (c->destroyed_ || c->object().destroyed()) continue;
        if (c->started_) continue;
        if (!c->awoken_ || !c->enabled_ || !c->object().activeInHierarchy()) {
            toStart_.push_back(c);  // starts when it first becomes active
            continue;
        }
        c->started_ = true;
        c->Start();
        if (quit_) return;
    }
}

void Engine::ProcessUpdates() {
    std::size_t n = updatables_.size();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updatables_[i];
        // Components live apart in memory: ask for the ones a few steps ahead early.
        if (i + 4 < n) __builtin_prefetch(updatables_[i + 4]);
        if (c->destroyed_) continue;
        updatables_[keep++] = c;
        if (c->started_ && c->enabled_ && c->enableRaised_) c->Update();
        if (quit_) {
            // keep the rest of the list intact
            for (std::size_t j = i + 1; j < updatables_.size(); ++j) updatables_[keep++] = updatables_[j];
            updatables_.resize(keep);
            return;
        }
    }
    // Components added during the loop sit after n.
    for (std::size_t j = n; j < updatables_.size(); ++j) updatables_[keep++] = updatables_[j];
    updatables_.resize(keep);
}

Collider* Engine::PickCollider(Vec2 screen) const {
    // The bars beside or above the letterboxed view show nothing, so they press nothing:
    // objects waiting just off the view must not be reachable there.
    float vx, vy, vw, vh;
    camera_.viewport(vx, vy, vw, vh);
    if (screen.x < vx || screen.x > vx + vw || screen.y < vy || screen.y > vy + vh) return nullptr;
    Ray ray = camera_.ScreenPointToRay(screen);
    Collider* best = nullptr;
    int bestOrder = 0;
    float bestDist = 0;
    for (auto* c : colliders_) {
        if (c->destroyed() || !c->enabled() || c->object().destroyed() || !c->object().activeInHierarchy())
            continue;
        if (c->isTrigger) continue;
        RaycastHit hit;
        if (!c->Raycast(ray, hit)) continue;
        int order = GetSortingOrder(&c->object());
        if (!best || order > bestOrder || (order == bestOrder && hit.distance < bestDist)) {
            best = c;
            bestOrder = order;
            bestDist = hit.distance;
        }
    }
    return best;
}

bool Engine::Raycast(const Ray& ray, RaycastHit& out) const {
    bool any = false;
    for (auto* c : colliders_) {
        if (c->destroyed() || !c->enabled() || c->object().destroyed() || !c->object().activeInHierarchy())
            continue;
        RaycastHit hit;
        if (c->Raycast(ray, hit) && (!any || hit.distance < out.distance)) {
            out = hit;
            any = true;
        }
    }
    return any;
}

void Engine::ProcessInput() {
    if (input_.pressed) {
        Collider* c = PickCollider(input_.pointer);
        pressed_ = c ? &c->object() : nullptr;
        if (pressed_) {
            // A press hook may destroy the pressed object (pressed_ clears): test it first.
            for (std::size_t i = 0; pressed_ && i < pressed_->components_.size(); ++i) {
                Component* comp = pressed_->components_[i].get();
                if (!comp->destroyed_ && comp->enabled_ && comp->enableRaised_) comp->OnPointerDown();
            }
        }
    }
    if (pressed_ && input_.held && !input_.pressed) {
        for (std::size_t i = 0; pressed_ && i < pressed_->components_.size(); ++i) {
            Component* comp = pressed_->components_[i].get();
            if (!comp->destroyed_ && comp->enabled_ && comp->enableRaised_) comp->OnPointerDrag();
        }
    }
    if (input_.released && pressed_) {
        SceneObject* o = pressed_;
        pressed_ = nullptr;
        // A button clicks when the release lands on it again.
        Collider* under = PickCollider(input_.pointer);
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* comp = o->components_[i].get();
            if (!comp->destroyed_ && comp->enabled_ && comp->enableRaised_) {
                if (auto* b = dynamic_cast<Button*>(comp)) b->pressedInside = under && &under->object() == o;
                comp->OnPointerUp();
            }
            if (o->destroyed() || quit_) break;
        }
    }
    if (input_.released) pressed_ = nullptr;
}

void Engine::ProcessTriggers() {
    overlapsNext_.clear();
    std::size_t n = colliders_.size();
    // Drop colliders that are gone for good.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!colliders_[i]->destroyed()) colliders_[keep++] = colliders_[i];
    colliders_.resize(keep);
    n = keep;
    auto live = [](Collider* c) { return c->enabled() && c->isActiveAndEnabled(); };
    for (std::size_t i = 0; i < n; ++i) {
        Collider* t = colliders_[i];
        if (!t->isTrigger || !live(t)) continue;
        Bounds tb = t->worldBounds();
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            Collider* o = colliders_[j];
            if (o->isTrigger && j < i) continue;  // trigger pairs once
            if (&o->object() == &t->object() || !live(o)) continue;
            if (tb.Overlaps(o->worldBounds())) overlapsNext_.emplace_back(t, o);
        }
    }
    std::sort(overlapsNext_.begin(), overlapsNext_.end());
    // New pairs raise entries on both objects, zone first.
    for (auto& p : overlapsNext_) {
        if (std::binary_search(overlaps_.begin(), overlaps_.end(), p)) continue;
        auto raise = [](Collider* self, Collider* other) {
            SceneObject& so = self->object();
            for (std::size_t k = 0; k < so.components().size(); ++k) {
                Component* c = so.components()[k].get();
                if (c->destroyed() || !c->enabled() || !so.activeInHierarchy()) continue;
                if (self->destroyed() || other->destroyed()) return;
                c->OnTriggerEnter(*other);
            }
        };
        raise(p.first, p.second);
        if (!p.first->destroyed() && !p.second->destroyed()) raise(p.second, p.first);
        if (quit_) break;
    }
    overlaps_.swap(overlapsNext_);
}

// ---------------------------------------------------------------- loop

void Engine::Quit(int status, const std::string& reason) {
    if (quit_) return;
    quit_ = true;
    exitStatus_ = status;
    exitReason_ = reason;
}

int Engine::Run() {
    while (!quit_) Step();
    return exitStatus_;
}

// ---------------------------------------------------------------- scene loading

void Engine::LoadScene(const std::string& name) {
    if (StopsAt(name)) return;
    requested_ = name;
    loadRequested_ = true;
}

bool Engine::StopsAt(const std::string& name) {
    if (config_.untilScene.empty() || name != config_.untilScene) return false;
    if (++untilAsks_ < config_.untilVisit) return false;
    Log("scene " + name + " asked for");
    Quit(0, "reached scene " + name);
    return true;
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || std::size_t(buildIndex) >= buildList_.size()) {
        ContentError(
            fmt::format("scene {}: build index {} is not in the build list", sceneName_, buildIndex));
        return;
    }
    LoadScene(buildList_[std::size_t(buildIndex)]);
}

void Engine::PerformSceneLoad() {
    loadRequested_ = false;
    std::string name = requested_;
    LoadSceneNow(name);
    if (!quit_) backend_->SceneLoaded(*this);
}

void Engine::MountCamera(Component* mount) {
    cameraMount_ = mount;
    FollowCamera();
}

void Engine::UnmountCamera(Component* mount) {
    if (cameraMount_ == mount) cameraMount_ = nullptr;
}

void Engine::FollowCamera() {
    if (cameraMount_ && !cameraMount_->destroyed()) camera_.position = cameraMount_->object().position();
}

void Engine::UnloadScene() {
    // A hold ends with the scene, without its release: nothing may run on the old scene.
    if (pressed_)
        for (auto& c : pressed_->components_)
            if (auto* b = dynamic_cast<Button*>(c.get())) b->DropHold();
    pressed_ = nullptr;
    // Each scene starts looking from the middle unless a camera mount of its own moves it.
    camera_.position = Camera{}.position;
    // Objects taken off a kept parent belong to the scene again.
    for (auto& o : persistent_)
        if (!o->destroyed() && !o->persistent()) objects_.push_back(std::move(o));
    persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), nullptr), persistent_.end());
    // Objects parented under a kept object after it was marked stay with it.
    for (auto& o : objects_)
        if (o && !o->destroyed() && o->persistent()) persistent_.push_back(std::move(o));
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Hooks first, for every scene object (persistent ones stay); by index, so objects the
    // hooks make go with the scene too.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (!o->parent() || !o->parent()->persistent()) DestroyRecursive(o);
    }
    for (auto* s : systems_) s->OnSceneUnload();
    // Pending calls and routines of everything that is not kept end here.
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(),
                       [](const Call& c) { return !OwnerLive(c.owner) || !Kept(&c.owner->object()); }),
        calls_.end());
    for (auto& w : wakes_)
        if (w.h && (!OwnerLive(w.owner) || !Kept(&w.owner->object()))) {
            w.h.destroy();
            w.h = {};
        }
    wakes_.erase(std::remove_if(wakes_.begin(), wakes_.end(), [](const Wake& w) { return !w.h; }),
                 wakes_.end());
    auto dead = [](Component* c) { return c->destroyed() || c->object().destroyed(); };
    updatables_.erase(std::remove_if(updatables_.begin(), updatables_.end(), dead), updatables_.end());
    toStart_.erase(std::remove_if(toStart_.begin(), toStart_.end(), dead), toStart_.end());
    colliders_.erase(
        std::remove_if(colliders_.begin(), colliders_.end(), [&](Collider* c) { return dead(c); }),
        colliders_.end());
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [&](ParticleSystem* p) { return dead(p); }),
        particles_.end());
    overlaps_.clear();
    // Persistent objects destroyed during the scene go too, and removed components of kept ones.
    persistent_.erase(
        std::remove_if(persistent_.begin(), persistent_.end(), [](auto& o) { return o->destroyed(); }),
        persistent_.end());
    for (auto& o : persistent_) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed(); }), cs.end());
        auto& ch = o->children_;
        ch.erase(std::remove_if(ch.begin(), ch.end(), [](auto* c) { return c->destroyed(); }), ch.end());
    }
    objects_.clear();
    byName_.clear();
    for (auto& o : persistent_) Index(o.get());
    if (!cameraMount_) camera_.position = Camera{}.position;
}

bool Engine::LoadSceneNow(const std::string& name) {
    UnloadScene();
    sceneName_ = name;
    bool ok = LoadSceneFile(name);
    ++sceneLoads_;
    if (ok) Log("scene " + name);
    return ok;
}

}  // namespace sw
