/*
 * Silences the music at creation and holds the buttons back with a routine. After that the screen
 * reacts to its handlers: changeTextures swaps the visible slime, and the others load a scene or
 * open the store page.
 */
#include "screens/slimeEnd.h"

#include "core/SceneTable.h"
#include "core/StoreLink.h"
#include "platform/Registry.h"
#include "screens/BgSoundController.h"

void slimeEnd::Awake() {
    StartRoutine(delay());
    // The holder stays alive; the main menu switches the music on again.
    if (sw::AudioSource* music = BgSoundController::Music()) music->setEnabled(false);
}

sw::Routine slimeEnd::delay() {
    co_await sw::WaitSeconds{ButtonsAfterSeconds};
    for (auto* b : allBtns)
        if (b) b->SetActive(true);
}

void slimeEnd::changeTextures(int ID) {
    // IDs count from 0: with four slimes, 0 to 3 pass, while 4 or -1 is logged and the slime on
    // show stays.
    if (ID < 0 || std::size_t(ID) >= allSlimes.size()) {
        // Hiding every slime for a mis-wired button would leave an empty stage.
        sw::Log("changeTextures: no slime " + std::to_string(ID));
        return;
    }
    // Hiding them all first means the handler need not know which one was showing.
    for (auto* s : allSlimes)
        if (s) s->SetActive(false);
    if (allSlimes[std::size_t(ID)]) allSlimes[std::size_t(ID)]->SetActive(true);
}

void slimeEnd::ReplayButton() {
    sw::LoadScene(SceneTable::Loading);
}

void slimeEnd::HomeButton() {
    sw::LoadScene(SceneTable::MainMenu);
}

void slimeEnd::RateUsButton() {
    StoreLink::Open(StoreAddress);
}

SW_COMPONENT(slimeEnd) {
    t.required("allBtns", &slimeEnd::allBtns)
        .required("allSlimes", &slimeEnd::allSlimes)
        .field("StoreAddress", &slimeEnd::StoreAddress)
        .method("changeTextures", &slimeEnd::changeTextures)
        .method("ReplayButton", &slimeEnd::ReplayButton)
        .method("HomeButton", &slimeEnd::HomeButton)
        .method("RateUsButton", &slimeEnd::RateUsButton);
}
