#pragma once
// Runs the primary tweens (platform/tween/Tween.h): a pool of slots reused as tweens end,
// so a frame with nothing starting or ending allocates nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/tween/CompletionQueue.h"
#include "platform/tween/CurrentSystem.h"
#include "platform/tween/SlotPool.h"
#include "platform/tween/Tween.h"

namespace sw {

class TweenSystem final : public CurrentSystem<TweenSystem> {
public:
    enum class Kind : std::uint8_t {
        Move,
        MoveX,
        MoveY,
        LocalMoveX,
        LocalMoveY,
        Rotate,
        LocalRotate,
        Scale,
        Punch,
        Jump
    };

    TweenSystem();
    ~TweenSystem() override { Forget(); }

    Tween Start(SceneObject* obj, Kind kind, Vec3 target, float duration);
    // Punch: vibrato and elasticity; jump: power and number of jumps.
    void SetShape(Tween h, float a, float b);
    void SetDelay(Tween h, float seconds);
    void SetEase(Tween h, Ease e);
    void SetCallback(Tween h, Component* owner, std::function<void()> fn);
    void Kill(Tween h);
    bool IsActive(Tween h) const;
    int KillAll(const SceneObject* obj);
    int active() const { return slots_.active(); }

    void Update(float dt, float unscaledDt) override;
    void OnSceneUnload() override;

private:
    // What a frame touches, in one cache line; the rest lives in Shape and Callback.
    struct Item {
        SceneObject* obj = nullptr;  // nullptr: free slot
        double elapsed = 0;
        std::uint32_t gen = 0;
        int bornFrame = 0;
        float duration = 0, invDuration = 0, delay = 0;
        Vec3 from, to;
        Kind kind = Kind::Move;
        Ease ease = Ease::OutQuad;
        bool started = false;
    };
    static_assert(sizeof(Item) <= 64);
    struct Shape {
        Vec3 target;         // as given (a punch: the punch vector)
        Vec3 last;           // a punch's last written position
        float a = 0, b = 0;  // see SetShape
    };
    struct Callback {
        Component* owner = nullptr;
        std::function<void()> fn;
    };
    Item* Find(Tween h);
    const Item* Find(Tween h) const;
    void Free(std::uint32_t slot);
    static void Begin(Item& it, Shape& sh);
    static void Apply(Item& it, Shape& sh, float u, bool end);

    std::vector<Item> items_;
    std::vector<Shape> shapes_;        // by slot, apart from the hot data
    std::vector<Callback> callbacks_;  // by slot
    SlotPool slots_;
    CompletionQueue<Callback> due_;
};

}  // namespace sw
