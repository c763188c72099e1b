#pragma once
// The runtime, one at a time; game code reaches it through the free functions of
// platform/Api.h. The engine runs the frame (platform/Lifecycle.h) and owns the rooms that do
// the work:
//   SceneGraph       the objects, lookup by name, the components' hooks
//   SceneLoading     load requests, `--until`, the unload (SceneLoader.cpp reads the files)
//   Scheduler        delayed calls, routines, systems (tweens), callbacks posted from threads
//   PointerDispatch  input, picking the collider under the pointer, press, drag and release
//   TriggerContacts  the colliders and their trigger entries
// and the services: backend, camera, preferences, random source, log, clocks.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/EngineLog.h"
#include "platform/EngineSystem.h"
#include "platform/FrameClock.h"
#include "platform/Input.h"
#include "platform/PointerDispatch.h"
#include "platform/Routine.h"
#include "platform/SceneGraph.h"
#include "platform/SceneLoading.h"
#include "platform/SceneObject.h"
#include "platform/Scheduler.h"
#include "platform/TriggerContacts.h"

namespace sw {

class PrefStore;
class ContentSource;
class Collider;
class ParticleSystem;

struct EngineConfig {
    std::string assetsDir = "assets";              // a folder or a .zip, read when `content` is unset
    std::shared_ptr<const ContentSource> content;  // where every content read goes
    std::string prefsDir;                          // empty: keep preferences in memory only
    unsigned seed = 0;                             // 0: from the clock
    int memoryMb = 0;                              // 0: ask the system
    bool headless = false;                         // fixed 1/60 s steps, log lines "T TEXT" on stdout
    bool strict = true;                            // names the code looks up must exist
    bool logToStdout = true;
    float fixedStep = 1.0f / 60.0f;  // used when headless (and by tests)
    std::string appId = "com.slimeworks.factory";
    std::string untilScene;  // stop as soon as this scene is asked for ...
    int untilVisit = 1;      // ... for this many times
    float maxSeconds = 0;    // stop after frames of this many seconds were stepped, whatever the
                             // time scale (paused frames count): 0 no limit
};

class Engine {
public:
    explicit Engine(EngineConfig config, std::unique_ptr<Backend> backend = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& Get();
    static bool Exists();

    const EngineConfig& config() const { return config_; }
    Backend& backend() { return *backend_; }

    // --- scenes ---
    // The build list: index 0 is the start-up scene, 1 the main menu (assets/scenes/build.json).
    const std::vector<std::string>& buildList() const { return buildList_; }
    void LoadScene(const std::string& name) { scenes_.Request(name); }  // at the end of this frame
    void LoadScene(int buildIndex) { scenes_.Request(buildIndex); }
    // Loads at once (start-up and tests). False on a content error.
    bool LoadSceneNow(const std::string& name) { return scenes_.LoadNow(name); }
    // Loads scene content from text (tests); `label` names it in errors.
    bool LoadSceneFromText(const std::string& name, const std::string& json, const std::string& label);
    const std::string& sceneName() const { return sceneName_; }
    const std::string& requestedScene() const { return scenes_.requestedScene(); }
    int sceneLoads() const { return scenes_.loads(); }

    // --- objects ---
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr) {
        return graph_.CreateObject(name, parent);
    }
    void Destroy(SceneObject* obj) { graph_.Destroy(obj); }
    void DontDestroyOnLoad(SceneObject* obj) { graph_.DontDestroyOnLoad(obj); }
    // Active objects only, exact name. Nullptr if none.
    SceneObject* FindObject(std::string_view name) const { return graph_.FindObject(name); }
    // Active or not.
    SceneObject* FindObjectIncludingInactive(std::string_view name) const {
        return graph_.FindObjectIncludingInactive(name);
    }
    Component* FindComponentOfType(const std::type_info& ti, bool includeInactive = false) const {
        return graph_.FindComponentOfType(ti, includeInactive);
    }
    std::vector<Component*> FindComponentsOfType(const std::type_info& ti,
                                                 bool includeInactive = false) const {
        return graph_.FindComponentsOfType(ti, includeInactive);
    }
    // Every live object (scene and persistent), in creation order.
    std::vector<SceneObject*> AllObjects() const { return graph_.AllObjects(); }
    // Every live object, in no particular order and without building a list (drawing).
    template <class F>
    void ForEachObject(F&& f) const {
        graph_.ForEachObject(std::forward<F>(f));
    }
    // True if the object is alive and will survive the coming scene load.
    static bool Kept(const SceneObject* o) { return o && !o->destroyed() && o->persistent(); }

    // --- frame ---
    void Step();          // one frame (fixed step when headless, else real time)
    void Step(float dt);  // one frame of exactly dt seconds of real time
    int Run();            // until quit; returns the exit status
    // Counts a request for `name` (a load, or the start scene); true when it is the one the
    // run stops at, which has then been logged and the run ended.
    bool StopsAt(const std::string& name) { return scenes_.StopsAt(name); }
    void Quit(int status = 0, const std::string& reason = {});
    bool quitRequested() const { return quit_; }
    int exitStatus() const { return exitStatus_; }
    const std::string& exitReason() const { return exitReason_; }

    // --- time ---
    float time() const { return clock_.time; }
    float realTime() const { return clock_.realTime; }
    float deltaTime() const { return clock_.dt; }
    float unscaledDeltaTime() const { return clock_.udt; }
    float timeScale() const { return clock_.timeScale; }
    void setTimeScale(float s) { clock_.timeScale = s < 0 ? 0 : s; }
    int frameCount() const { return clock_.frame; }

    // --- input (PointerDispatch) ---
    // What game code reads. While an overlay has captured input (a full-screen ad), it sees no
    // pointer activity; presses still reach the topmost collider, the overlay's own.
    InputState& input() { return pointer_.input(); }
    void setInputCaptured(bool on) { pointer_.setCaptured(on); }
    bool inputCaptured() const { return pointer_.captured(); }
    // The back key released this frame, taken by an overlay (a full-screen ad closing on it)
    // so that nothing behind sees it; also while input is captured.
    bool TakeBackKey() { return pointer_.TakeBackKey(); }
    // Tests and the built-in player feed input here instead of the backend.
    void InjectPointer(Vec2 screen, bool held) { pointer_.InjectPointer(screen, held); }
    void InjectBackKey() { pointer_.InjectBackKey(); }
    void setInputOverride(bool on) { pointer_.setOverride(on); }
    // Sees each frame's raw input (and its step, size and frame number, already set) before
    // anything reacts to it: a recording keeps what a crash in that frame would need.
    std::function<void(const InputState&)> onFrameInput;
    SceneObject* pressedObject() const { return pointer_.pressed(); }
    // The topmost collider under a screen point (what a press there would hit).
    Collider* PickCollider(Vec2 screen) const { return pointer_.Pick(screen); }
    bool Raycast(const Ray& ray, RaycastHit& hit) const { return pointer_.Raycast(ray, hit); }

    // --- services ---
    Camera& camera() { return camera_; }
    // The object that carries the view (a CameraMount); the view follows it every frame.
    void MountCamera(Component* mount);
    void UnmountCamera(Component* mount);
    PrefStore& prefs() { return *prefs_; }
    const ContentSource& content() const { return *content_; }
    std::mt19937& rng() { return rng_; }
    void Log(const std::string& text);  // control characters escaped, cut at LogText::kMaxBytes
    const std::vector<std::string>& logLines() const { return log_.lines(); }
    void ClearLog() { log_.Clear(); }
    std::function<void(const std::string&)> onLog;  // extra sink (tests)
    // A content error: logged once as "content error: ...", fails the run (exit 2).
    void ContentError(const std::string& message);
    bool failed() const { return failed_; }
    const std::string& firstError() const { return firstError_; }
    int memoryMb() const;
    // The list of sounds and particle systems started, with the frame's game time (tests).
    struct Event {
        float time;
        std::string what, name;
    };
    std::vector<Event> events;

    // --- scheduler (Scheduler) ---
    // Runs `fn` on the main thread during the queue phase; safe from any thread.
    void Post(std::function<void()> fn) { scheduler_.Post(std::move(fn)); }
    void AddSystem(EngineSystem* s) { scheduler_.AddSystem(s); }
    void RemoveSystem(EngineSystem* s) { scheduler_.RemoveSystem(s); }
    // Adds a system the engine keeps and frees with itself (facilities made on first use).
    void AdoptSystem(std::unique_ptr<EngineSystem> s) { scheduler_.AdoptSystem(std::move(s)); }
    // Used by Component.
    void Schedule(Component* owner, const std::string& method, float delay) {
        scheduler_.Schedule(owner, method, delay);
    }
    void CancelInvokes(Component* owner) { scheduler_.CancelInvokes(owner); }
    void StartRoutine(Component* owner, Routine r) { scheduler_.StartRoutine(owner, std::move(r)); }
    void StopRoutines(Component* owner) { scheduler_.StopRoutines(owner); }
    void ResumeAfter(Routine::Handle h, float seconds, bool realTime) {
        scheduler_.ResumeAfter(h, seconds, realTime);
    }
    std::size_t pendingCalls() const { return scheduler_.pendingCalls(); }

    // --- used by objects and components (SceneGraph, TriggerContacts) ---
    void OnComponentAttached(Component* c, bool wake) { graph_.OnComponentAttached(c, wake); }
    void OnActivationChanged(SceneObject* o, bool active) { graph_.OnActivationChanged(o, active); }
    void OnRenamed(SceneObject* o, const std::string& oldName) { graph_.OnRenamed(o, oldName); }
    void RaiseDestroy(Component* c) { graph_.RaiseDestroy(c); }
    void RegisterCollider(Collider* c) { contacts_.Register(c); }
    void RegisterParticles(ParticleSystem* p) { graph_.RegisterParticles(p); }
    const std::vector<Collider*>& colliders() const { return contacts_.colliders(); }
    const std::vector<ParticleSystem*>& particleSystems() const { return graph_.particleSystems(); }

private:
    friend class SceneGraph;
    friend class SceneLoading;

    void RunFrame(float realDt);
    void StopAtMaxSeconds();
    void FollowCamera();
    // Read by platform/SceneLoader.cpp.
    void UnloadScene() { scenes_.Unload(); }
    void Awaken(SceneObject* o) { graph_.Awaken(o); }
    bool LoadSceneFile(const std::string& name);
    void LoadBuildList();

    EngineConfig config_;
    std::unique_ptr<Backend> backend_;
    std::shared_ptr<const ContentSource> content_;
    std::unique_ptr<PrefStore> prefs_;
    Camera camera_;
    Component* cameraMount_ = nullptr;
    std::mt19937 rng_;
    std::vector<std::string> buildList_;
    std::string sceneName_;
    FrameClock clock_;
    EngineLog log_;

    bool quit_ = false;
    int exitStatus_ = 0;
    std::string exitReason_;
    bool failed_ = false;
    std::string firstError_;

    // The rooms; the scheduler last, so the systems it keeps are freed first, after teardown.
    TriggerContacts contacts_{quit_};
    PointerDispatch pointer_{camera_, contacts_, quit_};
    SceneGraph graph_{*this};
    SceneLoading scenes_{*this};
    Scheduler scheduler_{*this, clock_};
};

}  // namespace sw
