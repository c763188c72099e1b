/*
 * Follows granted rewards between OnEnable and OnDisable and turns the reward's name into label
 * text. A reward other than "x2" or "x4" leaves the label unchanged.
 */
#include "ads/testReward.h"

#include "ads/AdCalls.h"
#include "platform/Registry.h"

void testReward::OnEnable() {
    // A nonzero number means subscribed, so enabling twice adds no second handler.
    if (subscription_) return;
    subscription_ = AdCalls::OnRewardCompleted.Subscribe([this](const std::string& r) { GiveReward(r); });
}

void testReward::OnDisable() {
    if (subscription_) AdCalls::OnRewardCompleted.Unsubscribe(subscription_);
    subscription_ = 0;
}

void testReward::Reward() {
    if (AdCalls::instance) AdCalls::instance->RewardVideo("x2");
}

void testReward::GiveReward(std::string rewardvalue) {
    if (!cashs) return;
    if (rewardvalue == "x2")
        cashs->text = "cash x2";
    else if (rewardvalue == "x4")
        cashs->text = "cash x4";
}

SW_COMPONENT(testReward) {
    t.field("cashs", &testReward::cashs)
        .method("Reward", &testReward::Reward)
        .method("GiveReward", &testReward::GiveReward);
}
