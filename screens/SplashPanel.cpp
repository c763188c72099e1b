/*
 * Starts a routine at creation that waits ShowSeconds and then loads the main menu scene.
 */
#include "screens/SplashPanel.h"

#include "core/SceneTable.h"
#include "platform/Registry.h"

void SplashPanel::Awake() {
    StartRoutine(changeScene());
}

sw::Routine SplashPanel::changeScene() {
    co_await sw::WaitSeconds{ShowSeconds};
    sw::LoadScene(SceneTable::MainMenuBuildIndex);
}

SW_COMPONENT(SplashPanel) {}
