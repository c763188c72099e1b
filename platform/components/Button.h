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
// Buttons that are held (an accelerator, a drive arrow) wire `onPress`, called as the finger
// goes down, and `onRelease`, called once when the hold ends: wherever the finger is let go,
// or when the button is switched off, deactivated or destroyed while held. A scene load ends
// a hold silently. It is interactable while this component and the object's collider are both
// enabled; the renderer dims it otherwise.
class Button : public Component {
public:
    std::vector<ButtonCall> onClick;
    std::vector<ButtonCall> onPress;
    std::vector<ButtonCall> onRelease;
    float pressScale = 0.92f;  // drawn this much smaller while held
    // The press and the dimming reach the objects under it too (labels, icons). Off for a
    // button that carries things which are not part of its face, such as a machine's carriage.
    bool reachesChildren = true;
    bool interactable() const;
    bool held() const { return held_; }
    void Click();  // runs the wiring (the engine calls it on a completed press)

    void OnPointerDown() override;
    // Clicks when the press ends on the button again.
    void OnPointerRelease(bool endedOnThisObject) override;
    // The scene is going: forget the hold without calling anything.
    void OnPointerCancel() override { held_ = false; }
    // Switched off or hidden while held, it hears no release: it lets go here.
    void OnDisable() override;

    // Calls one wiring list in order; stops if a call ends the run.
    static void Call(const std::vector<ButtonCall>& calls);

private:
    void Release();
    bool held_ = false;
};

}  // namespace sw
