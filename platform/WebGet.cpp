#include "platform/WebGet.h"

#include "platform/Engine.h"

namespace sw {

struct WebGet::State {
    WebClient* client = nullptr;
    int id = 0;
    bool done = false;
    WebResult result;
    ~State() {
        if (!done && client) client->Cancel(id);
    }
};

namespace {

// Destroys the waiting routine unless it was handed back to the scheduler: the waiter is in
// no wait list while its request runs, so this keeps it from outliving its owner.
struct WaiterGuard {
    Routine::Handle h;
    ~WaiterGuard() {
        if (h) h.destroy();
    }
};

// Runs as a routine of the same owner, so the engine ends it exactly when it would end the
// waiter. Each frame it moves finished results to the main thread, until its own is there.
Routine Relay(Routine::Handle waiter, std::shared_ptr<WebGet::State> state) {
    WaiterGuard guard{waiter};
    for (;;) {
        state->client->Pump();
        if (state->done) break;
        co_await NextFrame{};
    }
    guard.h = {};
    Engine::Get().ResumeAfter(waiter, 0.0f, false);
}

}  // namespace

void WebGet::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    state_ = std::make_shared<State>();
    WebClient& web = WebClient::Shared();
    state_->client = &web;
    std::weak_ptr<State> weak = state_;
    auto done = [weak](WebResult& r) {
        if (auto s = weak.lock()) {
            s->result = std::move(r);
            s->done = true;
        }
    };
    auto alive = [weak] { return !weak.expired(); };
    state_->id = picture_ ? web.GetPicture(url_, done, alive, fit_) : web.GetText(url_, done, alive);
    Engine::Get().StartRoutine(h.promise().owner, Relay(h, state_));
}

WebResult WebGet::await_resume() {
    return std::move(state_->result);
}

}  // namespace sw
