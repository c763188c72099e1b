#pragma once
// Reward test: its button asks for a rewarded video with the reward "x2"; the label shows
// the last reward received while the object is active.
#include <string>

#include "platform/Component.h"
#include "platform/components/TextLabel.h"

class testReward : public sw::Component {
public:
    sw::TextLabel* cashs = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Reward();
    void GiveReward(std::string rewardvalue);

private:
    int subscription_ = 0;
};
