#pragma once
// The end screen: the finished slime, the music silenced, and after 15 s the buttons to
// play again, go home or rate.
#include <string>
#include <vector>

#include "platform/Api.h"

class slimeEnd : public sw::Component {
public:
    static constexpr float ButtonsAfterSeconds = 15.0f;

    std::vector<sw::SceneObject*> allBtns;    // inactive until 15 s after creation
    std::vector<sw::SceneObject*> allSlimes;  // changeTextures shows exactly one
    std::string StoreAddress;                 // the store's address (a setting)

    void Awake() override;

    void changeTextures(int ID);
    void ReplayButton();
    void HomeButton();
    void RateUsButton();

private:
    sw::Routine delay();
};
