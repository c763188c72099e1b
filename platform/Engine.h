#pragma once
// The runtime: scenes and their objects, the frame loop (platform/Lifecycle.h), the
// scheduler, systems, services. One engine exists at a time; game code reaches it through
// the free functions of platform/Api.h.
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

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

// Something the engine updates every frame in the systems phase (tweens, animators, ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void Update(float dt, float unscaledDt) = 0;
    // The scene is unloading: drop everything whose object is not kept (see Engine::Kept).
    virtual void OnSceneUnload() {}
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
    void LoadScene(const std::string& name);  // at the end of this frame
    void LoadScene(int buildIndex);
    // Loads at once (start-up and tests). False on a content error.
    bool LoadSceneNow(const std::string& name);
    // Loads scene content from text (tests); `label` names it in errors.
    bool LoadSceneFromText(const std::string& name, const std::string& json, const std::string& label);
    const std::string& sceneName() const { return sceneName_; }
    const std::string& requestedScene() const { return requested_; }
    int sceneLoads() const { return sceneLoads_; }

    // --- objects ---
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    void Destroy(SceneObject* obj);
    void DontDestroyOnLoad(SceneObject* obj);
    // Active objects only, exact name. Nullptr if none.
    SceneObject* FindObject(std::string_view name) const;
    // Active or not.
    SceneObject* FindObjectIncludingInactive(std::string_view name) const;
    Component* FindComponentOfType(const std::type_info& ti, bool includeInactive = false) const;
    std::vector<Component*> FindComponentsOfType(const std::type_info& ti,
                                                 bool includeInactive = false) const;
    // Every live object (scene and persistent), in creation order.
    std::vector<SceneObject*> AllObjects() const;
    // Every live object, in no particular order and without building a list (drawing).
    template <class F>
    void ForEachObject(F&& f) const {
        for (auto& o : persistent_)
            if (!o->destroyed()) f(o.get());
        for (auto& o : objects_)
            if (!o->destroyed()) f(o.get());
    }
    // True if the object is alive and will survive the coming scene load.
    static bool Kept(const SceneObject* o) { return o && !o->destroyed() && o->persistent(); }

    // --- frame ---
    void Step();          // one frame (fixed step when headless, else real time)
    void Step(float dt);  // one frame of exactly dt seconds of real time
    int Run();            // until quit; returns the exit status
    // Counts a request for `name` (a load, or the start scene); true when it is the one the
    // run stops at, which has then been logged and the run ended.
    bool StopsAt(const std::string& name);
    void Quit(int status = 0, const std::string& reason = {});
    bool quitRequested() const { return quit_; }
    int exitStatus() const { return exitStatus_; }
    const std::string& exitReason() const { return exitReason_; }

    // --- time ---
    float time() const { return time_; }
    float realTime() const { return realTime_; }
    float deltaTime() const { return dt_; }
    float unscaledDeltaTime() const { return udt_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int frameCount() const { return frame_; }

    // --- input ---
    // What game code reads. While an overlay has captured input (a full-screen ad), it sees no
    // pointer activity; presses still reach the topmost collider, the overlay's own.
    InputState& input() { return inputCaptured_ ? capturedView_ : input_; }
    void setInputCaptured(bool on) {
        inputCaptured_ = on;
        capturedView_ = InputState{};
        capturedView_.pointer = input_.pointer;
        capturedView_.cursorVisible = input_.cursorVisible;
    }
    bool inputCaptured() const { return inputCaptured_; }
    // The back key released this frame, taken by an overlay (a full-screen ad closing on it)
    // so that nothing behind sees it; also while input is captured.
    bool TakeBackKey() {
        bool was = input_.backReleased;
        input_.backReleased = capturedView_.backReleased = false;
        return was;
    }
    // Tests and the built-in player feed input here instead of the backend.
    void InjectPointer(Vec2 screen, bool held);
    void InjectBackKey();
    void setInputOverride(bool on) { inputOverride_ = on; }
    // Sees each frame's raw input (and its step, size and frame number, already set) before
    // anything reacts to it: a recording keeps what a crash in that frame would need.
    std::function<void(const InputState&)> onFrameInput;
    SceneObject* pressedObject() const { return pressed_; }
    // The topmost collider under a screen point (what a press there would hit).
    Collider* PickCollider(Vec2 screen) const;
    bool Raycast(const Ray& ray, struct RaycastHit& hit) const;

    // --- services ---
    Camera& camera() { return camera_; }
    // The object that carries the view (a CameraMount); the view follows it every frame.
    void MountCamera(Component* mount);
    void UnmountCamera(Component* mount);
    PrefStore& prefs() { return *prefs_; }
    const ContentSource& content() const { return *content_; }
    std::mt19937& rng() { return rng_; }
    void Log(const std::string& text);  // control characters escaped, cut at LogText::kMaxBytes
    const std::vector<std::string>& logLines() const { return log_; }
    void ClearLog() { log_.clear(); }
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

    // Runs `fn` on the main thread during the queue phase; safe from any thread.
    void Post(std::function<void()> fn);
    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);
    // Adds a system the engine keeps and frees with itself (facilities made on first use).
    void AdoptSystem(std::unique_ptr<EngineSystem> s) {
        AddSystem(s.get());
        ownedSystems_.push_back(std::move(s));
    }

    // --- scheduler (used by Component) ---
    void Schedule(Component* owner, const std::string& method, float delay);
    void CancelInvokes(Component* owner);
    void StartRoutine(Component* owner, Routine r);
    void StopRoutines(Component* owner);
    void ResumeAfter(Routine::Handle h, float seconds, bool realTime);
    std::size_t pendingCalls() const;

    // --- engine internals used by objects and components ---
    void OnComponentAttached(Component* c, bool wake);
    void OnActivationChanged(SceneObject* o, bool active);
    void OnRenamed(SceneObject* o, const std::string& oldName);
    void RaiseDestroy(Component* c);
    void RegisterCollider(Collider* c);
    void RegisterParticles(ParticleSystem* p);
    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

private:
    int untilAsks_ = 0;
    struct Call {
        Component* owner;
        std::string method;
        float due;
    };
    struct Wake {
        Component* owner;
        Routine::Handle h;
        float due;
        bool real;
        bool started;
    };
    void RunFrame(float realDt);
    void StopAtMaxSeconds();
    void ProcessStarts();
    void ProcessInput();
    void ProcessTriggers();
    void ProcessUpdates();
    void ProcessScheduler();
    void ProcessQueue();
    void PerformSceneLoad();
    void UnloadScene();
    bool LoadSceneFile(const std::string& name);
    void Awaken(SceneObject* o);
    void Index(SceneObject* o);
    void Unindex(SceneObject* o);
    void DestroyRecursive(SceneObject* o);
    void LoadBuildList();
    void ResumeRoutine(Wake& w);
    void FollowCamera();

    EngineConfig config_;
    std::unique_ptr<Backend> backend_;
    std::shared_ptr<const ContentSource> content_;
    std::unique_ptr<PrefStore> prefs_;
    Camera camera_;
    Component* cameraMount_ = nullptr;
    std::mt19937 rng_;

    std::vector<std::string> buildList_;
    std::string sceneName_;
    std::string requested_;
    bool loadRequested_ = false;
    int sceneLoads_ = 0;

    std::vector<std::unique_ptr<SceneObject>> objects_;     // scene objects
    std::vector<std::unique_ptr<SceneObject>> persistent_;  // survive loads
    std::unordered_map<std::string, std::vector<SceneObject*>> byName_;
    std::vector<Component*> updatables_;
    std::vector<Component*> toStart_, startBatch_;
    std::vector<Collider*> colliders_;
    std::vector<ParticleSystem*> particles_;
    std::vector<std::pair<Collider*, Collider*>> overlaps_, overlapsNext_;
    std::vector<EngineSystem*> systems_;
    std::vector<Call> calls_, callsDue_;
    std::vector<Wake> wakes_;
    std::vector<Wake> wakesDue_;
    std::vector<std::function<void()>> queue_, queueRun_;
    mutable std::mutex queueMutex_;
    std::size_t nextIndex_ = 0;

    InputState input_;
    InputState capturedView_;
    bool inputCaptured_ = false;
    bool inputOverride_ = false;
    Vec2 injectedPointer_{640, 400};
    bool injectedHeld_ = false, injectedBack_ = false;
    SceneObject* pressed_ = nullptr;

    float time_ = 0, realTime_ = 0, dt_ = 0, udt_ = 0, timeScale_ = 1;
    double stepped_ = 0;  // seconds of every frame stepped, in the background or paused too
    int frame_ = 0;
    double lastNow_ = -1;

    bool quit_ = false;
    int exitStatus_ = 0;
    std::string exitReason_;
    bool failed_ = false;
    std::string firstError_;
    std::vector<std::string> log_;
    std::size_t logCap_ = 20000;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;  // last: freed first, after teardown
};

}  // namespace sw
