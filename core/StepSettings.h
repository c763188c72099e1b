#pragma once
// What differs between the steps in their shared behaviour: the celebration, where the
// next button jumps to and which scene it leads to.
#include <string>

#include "platform/Math.h"

struct StepSettings {
    enum class Order {
        CelebrationFirst,  // sound, particles and caption, then the next button jumps in
        JumpFirst,         // the next button jumps in, and the celebration plays on landing
        None,              // the step ends with its own buttons (step 8)
    };

    int step = 0;
    Order order = Order::None;
    std::string sound;      // celebration sound object
    std::string particles;  // celebration particle object
    std::string caption;    // object whose animator shows the caption
    sw::Vec3 jumpTarget;    // world position the next button lands on
    float jumpDelay = 0;
    std::string nextScene;  // what NextButton() loads

    // The next button's jump, the same in every step.
    static constexpr float JumpPower = 2.0f;
    static constexpr int JumpCount = 3;
    static constexpr float JumpDuration = 2.0f;

    // The values of step 1 ... 8.
    static const StepSettings& ForStep(int step);
};
