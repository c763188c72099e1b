#pragma once
// A step-3 controller with its five lock overlays ("Lock2" ... "Lock6"), for scenes that
// need the colouring step present.
#include <string>

namespace swtest {

inline std::string AdsStep3Objects() {
    std::string s;
    std::string locks;
    for (int n = 2; n <= 6; ++n) {
        std::string name = "Lock" + std::to_string(n);
        s += R"({"name": ")" + name +
             R"(", "components": [{"type": "SpriteRenderer", "sprite": "sprites/common/lock.svg"}]},)";
        locks += (n > 2 ? ", \"" : "\"") + name + "\"";
    }
    s += R"({"name": "scene3", "components": [{"type": "scene3", "off": [1, 1, 1, 0.25], "lockImages": [)" +
         locks + "]}]}";
    return s;
}

}  // namespace swtest
