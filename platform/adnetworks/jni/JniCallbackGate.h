#pragma once
// Where the networks' callbacks, on any thread, get into a client: each client opens a gate
// under a number that Java carries back with every callback. A callback is posted to the
// main thread only while its gate is open; once Close has returned, nothing gets through,
// also what was already posted.
#include <cstdint>
#include <functional>

namespace sw {
class Engine;
}

namespace sw::ads {

class JniCallbackGate {
public:
    enum class Kind { Admob, Video };
    // A new gate for a client of `kind`; `owner` is what callbacks act on, on the main thread.
    static std::int64_t Open(Engine& engine, Kind kind, void* owner);
    // Queues `fn(owner)` for the main thread's next frame; false (refused) if the gate is
    // closed or unknown, or of another kind. Safe from any thread.
    static bool Post(std::int64_t id, Kind kind, std::function<void(void* owner)> fn);
    static void Close(std::int64_t id);
    // Callbacks refused since the start (tests).
    static std::uint64_t refused();
};

}  // namespace sw::ads
