#pragma once
// Runs the hash tweens (platform/tween/HashTween.h). Slots are reused as tweens end and
// each object keeps one slot per kind, which is what the replacement rule needs.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/tween/CompletionQueue.h"
#include "platform/tween/CurrentSystem.h"
#include "platform/tween/HashTweenArgs.h"
#include "platform/tween/SlotPool.h"

namespace sw {

class HashTweenSystem final : public CurrentSystem<HashTweenSystem> {
public:
    using Request = std::variant<MoveToArgs, RotateToArgs, ScaleToArgs, ShakeArgs>;

    HashTweenSystem();
    ~HashTweenSystem() override { Forget(); }

    // False if dropped: an equal request of the same kind is running on the object.
    bool Start(SceneObject* obj, Request request);
    void Pause(const SceneObject* obj) { SetPaused(obj, true); }
    void Resume(const SceneObject* obj) { SetPaused(obj, false); }
    void Stop(const SceneObject* obj);
    int Count(const SceneObject* obj) const;
    bool IsPaused(const SceneObject* obj) const;

    void Update(float dt, float unscaledDt) override;
    void OnSceneUnload() override;

private:
    static constexpr int kKinds = 4;  // the request's variant index
    // What a frame touches, in one cache line (Ease and LoopType are a byte each); the rest
    // lives in Cold.
    struct Item {
        SceneObject* obj = nullptr;  // nullptr: free slot
        double elapsed = 0;
        float delay = 0, duration = 0, invDuration = 0;
        int bornFrame = 0;
        Vec3 from, to;
        std::uint8_t kind = 0;
        std::uint8_t axes = 0;  // bit 0 x, 1 y, 2 z
        LoopType loop = LoopType::None;
        Ease ease = Ease::OutExpo;
        bool paused = false, started = false, local = false, backward = false;
    };
    static_assert(sizeof(Item) <= 64);
    struct Cold {
        SceneObject* target = nullptr;  // completion target; nullptr: call nothing
        float time = 0, speed = 0;
        Vec3 last;  // a shake's last written position
    };
    struct Slots {
        std::int32_t of[kKinds] = {-1, -1, -1, -1};
    };
    struct Due {
        SceneObject* target;
        std::string method;
    };
    void SetPaused(const SceneObject* obj, bool on);
    void Free(std::uint32_t slot);
    static void Begin(Item& it, Cold& c);
    void Apply(Item& it, Cold& c, float u, bool end);
    float Random();  // in [-1, 1]

    std::vector<Item> items_;
    std::vector<Cold> cold_;         // by slot, apart from the hot data
    std::vector<Request> requests_;  // by slot
    SlotPool slots_;
    std::unordered_map<const SceneObject*, Slots> byObject_;
    CompletionQueue<Due> due_;
    std::uint32_t rand_ = 0x9E3779B9u;  // own source: shaking must not shift the game's random draws
};

}  // namespace sw
