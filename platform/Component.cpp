/*
 * Raises a component's enable and disable hooks, passes its delayed calls and routines to the one
 * running engine, and calls registered methods by name through its type record. The Call overloads
 * fit the argument they are given to the one the method takes. The awaitables at the end hand a
 * suspended routine to the engine together with its delay.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace sw {

const std::string& Component::typeName() const {
    static const std::string unknown = "component";
    return type_ ? type_->name : unknown;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so before Awake or after destruction it changes without raising
    // a hook.
    if (destroyed_ || !object_ || object_->destroyed() || !awoken_) return;
    if (on && object_->activeInHierarchy() && !enableRaised_) {
        // Set before the hook runs: an OnEnable that calls setEnabled(false) then gets its
        // matching OnDisable from the nested call.
        enableRaised_ = true;
        OnEnable();
    } else if (!on && enableRaised_) {
        enableRaised_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

void Component::InvokeLater(std::string_view method, float seconds) {
    if (destroyed_) return;
    Engine::Get().Schedule(this, std::string(method), seconds);
}

void Component::CancelInvokes() {
    Engine::Get().CancelInvokes(this);
}

void Component::StartRoutine(Routine routine) {
    if (destroyed_) return;
    Engine::Get().StartRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() {
    Engine::Get().StopRoutines(this);
}

// A method that takes an argument still runs, with 0 or an empty string.
bool Component::Call(std::string_view method) {
    const MethodInfo* m = type_ ? type_->findMethod(method) : nullptr;
    if (!m) return false;
    switch (m->arg) {
        case MethodInfo::Arg::None:
            m->call0(*this);
            break;
        case MethodInfo::Arg::Int:
            m->callInt(*this, 0);
            break;
        case MethodInfo::Arg::String:
            m->callString(*this, std::string());
            break;
    }
    return true;
}

// A method taking text gets the number in decimal, so 7 arrives as "7".
bool Component::Call(std::string_view method, int arg) {
    const MethodInfo* m = type_ ? type_->findMethod(method) : nullptr;
    if (!m) return false;
    if (m->arg == MethodInfo::Arg::Int)
        m->callInt(*this, arg);
    else if (m->arg == MethodInfo::Arg::None)
        m->call0(*this);
    else
        m->callString(*this, std::to_string(arg));
    return true;
}

// Text is not parsed into a number: for a method that takes an int this returns false without
// calling it, just as for an unknown name.
bool Component::Call(std::string_view method, const std::string& arg) {
    const MethodInfo* m = type_ ? type_->findMethod(method) : nullptr;
    if (!m) return false;
    if (m->arg == MethodInfo::Arg::String)
        m->callString(*this, arg);
    else if (m->arg == MethodInfo::Arg::None)
        m->call0(*this);
    else
        return false;
    return true;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Engine::Get().ResumeAfter(h, seconds, false);
}
// True selects real time, which the engine advances without applying the time scale.
void WaitRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Engine::Get().ResumeAfter(h, seconds, true);
}
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Engine::Get().ResumeAfter(h, 0.0f, false);
}

}  // namespace sw
