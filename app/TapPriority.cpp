#include "app/TapPriority.h"

#include <algorithm>

namespace {

struct Row {
    const char* word;
    int priority;
};

// Later steps add their own rows here. Avoided words win over eager ones.
constexpr Row kRows[] = {
    // ad overlays are closed first
    {"close", 120},
    {"skip", 110},
    // the way forward
    {"ok", 80},
    {"continue", 80},
    {"next", 70},
    {"play", 60},
    {"start", 60},
    {"replay", 55},
    // something offered for watching a video: tried before other plain buttons
    {"video", 20},
    // links out of the game and ways to quit it
    {"rate", 0},
    {"more", 0},
    {"privacy", 0},
    {"policy", 0},
    {"link", 0},
    {"store", 0},
    {"promo", 0},
    {"tile", 0},
    {"quit", 0},
    {"exit", 0},
    {"yes", 0},
    {"no", 0},
    {"home", 0},
    // the player's settings: left as they are
    {"sound", 0},
    {"mute", 0},
    {"music", 0},
};

}  // namespace

int TapPriority::Of(const std::set<std::string>& words) {
    bool matched = false;
    int best = 0;
    for (const Row& r : kRows) {
        if (!words.count(r.word)) continue;
        if (r.priority <= 0) return r.priority;
        best = matched ? std::max(best, r.priority) : r.priority;
        matched = true;
    }
    return matched ? best : kDefault;
}
