#pragma once
#include "platform/Component.h"

namespace sw {
class SceneObject;
}

// A button handler that shows or hides a page of content laid over a scene (the motion
// page of the showcase).
class PageToggle : public sw::Component {
public:
    sw::SceneObject* page = nullptr;

    void Toggle();
};
