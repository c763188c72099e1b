#pragma once
// A web GET awaited inside a timed routine:
//
//   sw::WebResult r = co_await sw::WebGet::Picture(url);
//   if (r.ok) Show(r.picture);
//
// The request goes through WebClient::Shared(); its result is handed to the routine on the
// main thread, in the scheduler phase of a later frame. If the routine's component goes away
// first (removed, destroyed, its scene unloaded, the engine shut down), the routine is
// destroyed without resuming and the request is cancelled.
#include <coroutine>
#include <memory>
#include <string>

#include "platform/Routine.h"
#include "platform/WebClient.h"

namespace sw {

class WebGet {
public:
    static WebGet Text(std::string url) { return WebGet(std::move(url), false, 0); }
    // `fitSide`: the picture's drawn size in pixels, which a larger picture is decoded into.
    static WebGet Picture(std::string url, int fitSide = 0) { return WebGet(std::move(url), true, fitSide); }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    WebResult await_resume();

    struct State;  // shared with the request's callback and the routine that waits for it

private:
    WebGet(std::string url, bool picture, int fit) : url_(std::move(url)), picture_(picture), fit_(fit) {}
    std::string url_;
    bool picture_;
    int fit_;
    std::shared_ptr<State> state_;
};

}  // namespace sw
