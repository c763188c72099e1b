#pragma once
// Timed routines as C++20 coroutines:
//
//   sw::Routine Blink() {
//       for (;;) { Hide(); co_await sw::WaitSeconds(0.2f); Show(); co_await sw::WaitSeconds(0.2f); }
//   }
//   StartRoutine(Blink());
//
// A routine belongs to the component that started it and is destroyed with it
// (and with its scene); a destroyed routine never resumes.
#include <coroutine>
#include <exception>

namespace sw {

class Component;

class Routine {
public:
    struct promise_type {
        Component* owner = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// Suspends the routine for `seconds` of game time (scaled; a time scale of 0 holds it).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Suspends the routine for `seconds` of real time (runs on while the time scale is 0).
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace sw
