/*
 * Maps numbers to gates, so that Java carries a number and not a pointer to the client. Posting
 * queues the work under the gate's mutex and the work tests the gate again when it runs; closing
 * clears the flag under the same mutex, then drops the number. The table's mutex and a gate's
 * mutex are never held together.
 */
#include "platform/adnetworks/jni/JniCallbackGate.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Engine.h"

namespace sw::ads {

namespace {

struct Gate {
    std::mutex mutex;
    std::atomic<bool> open{true};
    Engine* engine;
    JniCallbackGate::Kind kind;
    void* owner;
};

std::mutex g_mutex;
std::map<std::int64_t, std::shared_ptr<Gate>> g_gates;
std::int64_t g_next = 0;  // numbers are never given twice
std::atomic<std::uint64_t> g_refused{0};

std::shared_ptr<Gate> Find(std::int64_t id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_gates.find(id);
    return it == g_gates.end() ? nullptr : it->second;
}

}  // namespace

std::int64_t JniCallbackGate::Open(Engine& engine, Kind kind, void* owner) {
    auto gate = std::make_shared<Gate>();
    gate->engine = &engine;
    gate->kind = kind;
    gate->owner = owner;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_gates[++g_next] = gate;
    return g_next;
}

bool JniCallbackGate::Post(std::int64_t id, Kind kind, std::function<void(void*)> fn) {
    std::shared_ptr<Gate> gate = Find(id);
    // The owner is an untyped pointer, so a number of the wrong kind is refused before fn can take
    // it for another type.
    if (gate && gate->kind == kind) {
        // Held while posting: Close waits for a callback that is between the test and the post.
        std::lock_guard<std::mutex> lock(gate->mutex);
        if (gate->open) {
            gate->engine->Post([gate, fn = std::move(fn)] {
                // The captured gate outlives its table entry: work queued before Close finds the
                // flag false and leaves the owner, which may be gone, untouched.
                if (gate->open) fn(gate->owner);
            });
            return true;
        }
    }
    ++g_refused;
    return false;
}

void JniCallbackGate::Close(std::int64_t id) {
    std::shared_ptr<Gate> gate = Find(id);
    if (!gate) return;
    {
        std::lock_guard<std::mutex> lock(gate->mutex);
        gate->open = false;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_gates.erase(id);
}

std::uint64_t JniCallbackGate::refused() {
    return g_refused;
}

}  // namespace sw::ads
