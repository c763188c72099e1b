#pragma once
// An engine system with one instance per engine, made and handed to the engine on first use.
#include <memory>

#include "platform/Engine.h"

namespace sw {

template <class System>
class CurrentSystem : public EngineSystem {
public:
    // The current engine's system, made on first use; nullptr without an engine.
    static System* Get() {
        if (!current_ && Engine::Exists()) {
            auto s = std::make_unique<System>();
            current_ = s.get();
            Engine::Get().AdoptSystem(std::move(s));
        }
        return Current();
    }
    // Only if it exists already.
    static System* Current() { return static_cast<System*>(current_); }

protected:
    CurrentSystem() = default;
    ~CurrentSystem() override { Forget(); }
    // First thing in the system's destructor: what its members release on the way out must
    // not reach a half-destroyed system.
    void Forget() {
        if (current_ == this) current_ = nullptr;
    }

private:
    static inline CurrentSystem* current_ = nullptr;
};

}  // namespace sw
