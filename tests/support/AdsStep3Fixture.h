#pragma once
// A step-3 controller with its five lock overlays ("Lock2" ... "Lock6"), the two inlet zones
// it needs and the little its start touches (popup, buttons, the opening burst), for scenes
// that need the colouring step present.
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
    auto button = [](const std::string& name) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "BoxCollider"}, {"type": "Button"}]},)";
    };
    for (int n = 1; n <= 6; ++n) s += button("color" + std::to_string(n));
    for (int n = 1; n <= 3; ++n) s += button("Gol" + std::to_string(n));
    for (int n = 1; n <= 2; ++n) s += button("LiverUp" + std::to_string(n));
    s += button("Step3Next");
    s += R"({"name": "Step3PopUp", "scale": [0, 0, 1]},)";
    s += R"({"name": "Inlet1"}, {"name": "Inlet2"},)";
    s += R"({"name": "EndP1", "components": [{"type": "ParticleSystem"}]},)";
    s +=
        R"({"name": "scene3", "components": [{"type": "scene3", "off": [1, 1, 1, 0.25], "PopUp": "Step3PopUp", )"
        R"("NextBtn": "Step3Next", "MachineCollider1": "Inlet1", "MachineCollider2": "Inlet2", "lockImages": [)" +
        locks + "]}]}";
    return s;
}

}  // namespace swtest
