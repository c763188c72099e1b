#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sw {

class SceneObject;

struct ButtonCall {
    SceneObject* target = nullptr;
    std::string method;
    enum class Arg { None, Int, String } arg = Arg::None;
    int intArg = 0;
    std::string stringArg;
};

// A pressable button: a press and release on its object's collider calls `onClick` in order.
// It is interactable while this component and the object's collider are both enabled;
// the renderer dims it otherwise.
class Button : public Component {
public:
    std::vector<ButtonCall> onClick;
    float pressScale = 0.92f;  // drawn this much smaller while held
    // The press and the dimming reach the objects under it too (labels, icons). Off for a
    // button that carries things which are not part of its face, such as a machine's carriage.
    bool reachesChildren = true;
    bool interactable() const;
    bool held() const { return held_; }
    void Click();  // runs the wiring (the engine calls it on a completed press)

    void OnPointerDown() override;
    void OnPointerUp() override;
    // Switched off or hidden while held, it hears no release: it lets go here.
    void OnDisable() override;
    bool pressedInside = false;

private:
    bool held_ = false;
};

}  // namespace sw
