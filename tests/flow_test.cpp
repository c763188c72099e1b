// The game's flow through its real scenes: start-up screens, loading, music, menu, end screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PrefKeys.h"
#include "platform/components/AudioSource.h"
#include "platform/components/ClippedSprite.h"
#include "platform/components/UIImage.h"
#include "screens/BgSoundController.h"
#include "screens/PrivacyPolicy.h"
#include "screens/mainmenu.h"
#include "screens/slimeEnd.h"
#include "support/Harness.h"

namespace {

using swtest::Harness;

// Drives the game's scenes in game time and checks what is on screen, what plays and which scene
// comes next. A test builds a Harness, loads a scene by name, moves on with Run, Frames or Step,
// sends taps or the back key, and then looks objects up by name. A scene change passes through two
// stages, a name in requestedScene() and then the load itself, so some tests stop between the two.
// GameManager's exit flag outlives a Harness, which is why the menu tests reset it. BarClip
// returns a reference, so a test can set the loading bar's rectangle as well as read it.
sw::ClipRect& BarClip(Harness& h) {
    return h.Find("bar")->GetComponent<sw::ClippedSprite>()->clipRect;
}

// --------------------------------------------------------------------------- start-up

TEST(StartupScreens, PrivacyScreenContinuesByItselfAtThreeSeconds) {
    Harness h;
    sw::App::SetPref(PrefKeys::PolicyAgreed, 1);  // a stored agreement skips nothing
    ASSERT_TRUE(h.Load("splash"));
    auto* fill = h.Find("BarFill")->GetComponent<sw::UIImage>();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    // Back to 0, so that the 1 read at the end must have been written by the handover and not left
    // from the line above the load.
    sw::App::SetPref(PrefKeys::PolicyAgreed, 0);
    h.Run(1.0f);
    EXPECT_NEAR(fill->fillAmount(), 0.35f, 0.01f);
    // 2.9 s in total: the bar fills at 0.35 a second and is full at 1 / 0.35 = 2.86 s, yet the
    // scene must hold until 3 s.
    h.Run(1.9f);
    EXPECT_EQ(h.engine().sceneName(), "splash");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);  // full since about 2.86 s
    EXPECT_EQ(sw::App::GetPref(PrefKeys::PolicyAgreed), 0);
    h.Run(0.15f);
    EXPECT_EQ(h.engine().sceneName(), "mainmenu");
    EXPECT_EQ(sw::App::GetPref(PrefKeys::PolicyAgreed), 1);
}

TEST(StartupScreens, PrivacyContinueButtonLeavesAtOnce) {
    Harness h;
    ASSERT_TRUE(h.Load("splash"));
    h.Run(0.2f);
    h.TapObject("ContinueButton");
    EXPECT_EQ(h.engine().sceneName(), "mainmenu");
    // The tap came at 0.2 s, so under 0.3 s means the button does not wait for the three-second
    // timer.
    EXPECT_LT(h.engine().time(), 0.3f);
    EXPECT_EQ(sw::App::GetPref(PrefKeys::PolicyAgreed), 1);
    h.Run(3.5f);  // the old screen's routine died with it
    // Two loads are splash and mainmenu. The run passes the 3 s mark of the old wait, so a routine
    // that outlived its scene would show up as a third load.
    EXPECT_EQ(h.engine().sceneLoads(), 2);
}

TEST(StartupScreens, ContinueShowsTheOverlayAndAsksForTheMenu) {
    Harness h;
    ASSERT_TRUE(h.Load("splash"));
    EXPECT_EQ(h.Find("LoadingOverlay"), nullptr);  // inactive until then
    // Called directly, with no frame run afterwards, so the splash objects still exist and the
    // menu is only requested. A tap would run frames and carry the change through.
    h.Find("PrivacyScreen")->GetComponent<PrivacyPolicy>()->OnClickContinueButton();
    EXPECT_NE(h.Find("LoadingOverlay"), nullptr);
    EXPECT_EQ(h.engine().requestedScene(), "mainmenu");
}

// The link is pressed at 1 s and the menu must be there by about 3.1 s. A wait that started over
// at the press would last until 4 s and fail the final check.
TEST(StartupScreens, PrivacyLinkKeepsTheScreenAndItsWait) {
    Harness h;
    ASSERT_TRUE(h.Load("splash"));
    h.Run(1.0f);
    h.TapObject("PrivacyButton");
    h.Run(1.0f);
    EXPECT_EQ(h.engine().sceneName(), "splash");
    h.Run(1.1f);
    EXPECT_EQ(h.engine().sceneName(), "mainmenu");
}

TEST(StartupScreens, QuitButtonQuits) {
    Harness h;
    ASSERT_TRUE(h.Load("splash"));
    h.TapObject("QuitButton");
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(h.engine().exitStatus(), 0);
}

TEST(StartupScreens, PlainSplashHandsOverAtThreeSeconds) {
    Harness h;
    ASSERT_TRUE(h.Load("splash_plain"));
    // 2.95 s and then 3.05 s bracket the handover at 3 s from both sides.
    h.Run(2.95f);
    EXPECT_EQ(h.engine().sceneName(), "splash_plain");
    h.Run(0.1f);
    EXPECT_EQ(h.engine().sceneName(), "mainmenu");
}

// --------------------------------------------------------------------------- loading

TEST(LoadingScreen, WaitsOneSecondThenFillsAndAsksForStepOneOnce) {
    Harness h;
    // A value other than 1.6, so the check after the load proves that the loading scene sets the
    // aspect itself.
    sw::MainCamera().setAspect(2.0f);
    ASSERT_TRUE(h.Load("loading"));
    EXPECT_FLOAT_EQ(sw::MainCamera().aspect(), 1.6f);
    h.Run(0.98f);
    EXPECT_FLOAT_EQ(BarClip(h).width, 0);
    h.Run(3.0f);
    // 3.98 s have passed and the first second does not count, so the width is about 0.15 * 2.98 =
    // 0.447, within 0.01 of 0.45.
    EXPECT_NEAR(BarClip(h).width, 0.15f * 3.0f, 0.01f);
    EXPECT_EQ(sw::App::orientation(), "LandscapeLeft");
    // Stop on the frame the load is asked for, before it happens.
    while (h.engine().requestedScene().empty() && h.engine().time() < 10) h.engine().Step();
    EXPECT_EQ(h.engine().requestedScene(), "scene1");
    // One second of waiting plus 1 / 0.15 = 6.67 s of growth gives 7.67 s. The cap of 10 s in the
    // loop above keeps a bar that never asks from hanging the test.
    EXPECT_NEAR(h.engine().time(), 1 + 1 / 0.15f, 0.05f);  // about 7.7 s after the screen appeared
}

// The load is asked for when the width is above 1, not when it equals 1. From exactly 1 the next
// frame still grows the bar to 1 + 0.15 / 60 = 1.0025, and the frame after that asks for scene1.
TEST(LoadingScreen, WidthOfExactlyOneGrowsOnceMore) {
    Harness h;
    ASSERT_TRUE(h.Load("loading"));
    h.Run(1.1f);
    // Past the one-second wait, so growth is running. The odd x, y and height show that a growth
    // step rewrites the whole rectangle: x and y go to 0 and height to 1, while width carries on
    // from its old value.
    BarClip(h) = {0.3f, 0.2f, 1.0f, 0.5f};
    h.Frames(1);
    EXPECT_TRUE(h.engine().requestedScene().empty());
    EXPECT_EQ(BarClip(h).x, 0);
    EXPECT_EQ(BarClip(h).y, 0);
    EXPECT_EQ(BarClip(h).height, 1);
    EXPECT_NEAR(BarClip(h).width, 1 + 0.15f / 60, 1e-5f);
    h.engine().Step();  // the frame that finds it above 1 asks for the load; stop before it runs
    EXPECT_EQ(h.engine().requestedScene(), "scene1");
}

// --------------------------------------------------------------------------- music holder

TEST(MusicHolder, SecondHolderRemovesItselfAndTheMusicGoesOn) {
    Harness h;
    ASSERT_TRUE(h.Load("splash"));
    BgSoundController* first = BgSoundController::Instance();
    ASSERT_NE(first, nullptr);
    // This pointer is used again after several scene loads, which relies on the first holder and
    // its audio source surviving them.
    sw::AudioSource* music = BgSoundController::Music();
    EXPECT_FALSE(music->isPlaying());  // silent until the menu
    h.Run(3.1f);
    ASSERT_EQ(h.engine().sceneName(), "mainmenu");
    EXPECT_EQ(BgSoundController::Instance(), first);
    EXPECT_EQ(sw::FindObjectsOfType<BgSoundController>().size(), 1u);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->playCount(), 1);
    // Loading the menu twice in a row covers a reload straight from itself. After each load there
    // must still be one holder, and the same one.
    for (const char* scene : {"loading", "mainmenu", "mainmenu"}) {
        ASSERT_TRUE(h.Load(scene));
        h.Run(0.5f);
        EXPECT_EQ(BgSoundController::Instance(), first) << scene;
        EXPECT_EQ(sw::FindObjectsOfType<BgSoundController>().size(), 1u) << scene;
    }
    EXPECT_TRUE(music->isPlaying());
    // isPlaying() alone would also be true after a restart; the play count staying at 1 shows that
    // the track ran on.
    EXPECT_EQ(music->playCount(), 1);  // never restarted
}

TEST(MusicHolder, EndScreenSilencesItUntilTheMenu) {
    Harness h;
    ASSERT_TRUE(h.Load("mainmenu"));
    sw::AudioSource* music = BgSoundController::Music();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    ASSERT_TRUE(h.Load("Scene9"));
    EXPECT_FALSE(music->isPlaying());
    // The loading screen must not bring the music back: after the end screen it stays silent until
    // the menu starts it.
    ASSERT_TRUE(h.Load("loading"));
    EXPECT_FALSE(music->isPlaying());
    ASSERT_TRUE(h.Load("mainmenu"));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NE(BgSoundController::Instance(), nullptr);
}

// --------------------------------------------------------------------------- main menu

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag lives in a singleton, so an earlier test can leave it true. It is cleared
        // before the load so that the menu starts unarmed.
        GameManager::Instance().exit = false;
        ASSERT_TRUE(h.Load("mainmenu"));
    }
    // The two buttons are meant to switch together, and a difference fails the test here. That
    // makes a false result mean that both are off.
    bool PlayAndRate() {
        bool p = sw::IsButtonInteractable(h.Find("play")), r = sw::IsButtonInteractable(h.Find("rate"));
        EXPECT_EQ(p, r);
        return p && r;
    }
    // The popup waits off screen at x = 10.6 and stands at 0 when open.
    float PopX() { return h.Find("pop")->position().x; }
    // To the moment the back key is armed (1 s after the buttons came on).
    void RunUntilArmed() {
        // A failed ASSERT in a helper leaves only the helper: the test is marked failed, but its
        // remaining lines still run.
        ASSERT_TRUE(h.RunUntil([] { return GameManager::Instance().exit; }, 10));
    }
    Harness h;
};

TEST_F(MainMenu, EntranceEndsWithTheButtonsAtAboutSixPointSevenFive) {
    EXPECT_FALSE(PlayAndRate());
    // Events are already recorded by the load in SetUp, so the entrance sound is counted before
    // any further time passes.
    int jingles = 0;
    for (auto& ev : h.engine().events) jingles += ev.what == "sound" && ev.name == "bgsound";
    EXPECT_EQ(jingles, 1);
    // At 6.6 s the four pieces have reached their places, but the buttons come on about 0.15 s
    // later; the next wait allows up to 7.0 s.
    h.Run(6.6f);
    EXPECT_FALSE(PlayAndRate());
    EXPECT_NEAR(h.Find("man")->position().x, 4.6f, 1e-3f);
    EXPECT_NEAR(h.Find("text")->position().y, 1.77f, 1e-3f);
    EXPECT_NEAR(h.Find("play")->position().y, -1.25f, 1e-3f);
    EXPECT_NEAR(h.Find("rate")->position().x, 1.8f, 1e-3f);
    EXPECT_TRUE(h.RunUntil([&] { return PlayAndRate(); }, 0.4f));
    EXPECT_NEAR(h.engine().time(), 6.75f, 0.1f);
    EXPECT_FALSE(GameManager::Instance().exit);
    RunUntilArmed();
    EXPECT_NEAR(h.engine().time(), 7.75f, 0.1f);
}

TEST_F(MainMenu, PlayAndRateKeepPulsingAndSpinning) {
    ASSERT_TRUE(h.RunUntil([&] { return PlayAndRate(); }, 8));
    struct Range {
        // The bounds start inverted, so the first Add sets both of them.
        float lo = 1e9f, hi = -1e9f;
        void Add(float v) { lo = std::min(lo, v), hi = std::max(hi, v); }
    };
    // Two 5 s windows: the first run of each loop, and long after the loops started over.
    for (float pause : {0.0f, 8.0f}) {
        h.Run(pause);
        const char* names[] = {"play", "rate"};
        Range sx[2], sy[2], rz[2];
        // 300 frames at 60 a second make one 5 s window, sampled on each frame so that the turning
        // points of the pulse are not missed.
        for (int f = 0; f < 5 * 60; ++f) {
            h.Frames(1);
            for (int i = 0; i < 2; ++i) {
                sw::SceneObject* b = h.Find(names[i]);
                sx[i].Add(b->localScale().x), sy[i].Add(b->localScale().y),
                    rz[i].Add(b->localEulerAngles().z);
            }
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_GT(sx[i].hi, 1.08f) << names[i] << " after " << pause;  // out to 1.1 ...
            EXPECT_LT(sx[i].lo, 1.02f) << names[i] << " after " << pause;  // ... and back
            EXPECT_NEAR(sy[i].hi, sx[i].hi, 1e-3f) << names[i];
            EXPECT_FLOAT_EQ(h.Find(names[i])->localScale().z, 1) << names[i];
            // A spread above 720 means more than two full turns, which can be measured because the
            // angle is not wrapped at 360.
            EXPECT_GT(rz[i].hi - rz[i].lo, 720) << names[i] << " after " << pause;  // turns, every loop
        }
    }
}

TEST_F(MainMenu, BackKeyIgnoredUntilArmedThenOpensThePopup) {
    h.Run(3.0f);
    h.BackKey();  // mid-entrance
    // About 7 s in all, between the buttons coming on at 6.75 s and the arming at 7.75 s.
    h.Run(4.0f);  // buttons on, not yet armed
    ASSERT_TRUE(PlayAndRate());
    ASSERT_FALSE(GameManager::Instance().exit);
    h.BackKey();
    h.Run(0.6f);
    // Neither early press had an effect, and neither was kept for later: the popup is still
    // parked.
    EXPECT_FLOAT_EQ(PopX(), 10.6f);
    EXPECT_TRUE(PlayAndRate());

    RunUntilArmed();
    h.BackKey();
    // The buttons go off with the key press itself, before the popup has finished sliding in.
    EXPECT_FALSE(PlayAndRate());
    h.Run(0.6f);
    EXPECT_NEAR(PopX(), 0, 1e-4f);
    h.BackKey();  // again while open: stays in place, buttons stay off
    h.Run(0.6f);
    EXPECT_NEAR(PopX(), 0, 1e-4f);
    EXPECT_FALSE(PlayAndRate());
}

TEST_F(MainMenu, PlayAndRateStayOffUntilThePopupHasSlidOut) {
    RunUntilArmed();
    h.BackKey();
    h.Run(0.6f);
    h.TapObject("no");
    // The slide-out takes about a second. At 0.85 s the popup is more than halfway out and the
    // buttons are still off; at 1.05 s it is parked and they are back on.
    h.Run(0.85f);
    EXPECT_FALSE(PlayAndRate());
    EXPECT_GT(PopX(), 5);
    h.Run(0.2f);
    EXPECT_TRUE(PlayAndRate());
    EXPECT_NEAR(PopX(), 10.6f, 1e-4f);
    EXPECT_TRUE(GameManager::Instance().exit);  // still armed after closing
}

TEST_F(MainMenu, NoPressedTwiceRunsTwoSlideOuts) {
    RunUntilArmed();
    h.BackKey();
    h.Run(0.6f);
    auto* menu = h.Find("MainMenu")->GetComponent<mainmenu>();
    menu->no();
    h.Run(0.5f);
    // The second slide-out starts 0.5 s into the first. At 1.1 s the first is over and the buttons
    // are on; at 1.6 s the second is over too and must have changed nothing.
    menu->no();
    h.Run(0.6f);  // the first has ended
    EXPECT_TRUE(PlayAndRate());
    h.Run(0.5f);
    EXPECT_NEAR(PopX(), 10.6f, 1e-4f);
    EXPECT_TRUE(PlayAndRate());
}

TEST_F(MainMenu, BackKeyDuringTheSlideOutKeepsTheButtonsOff) {
    RunUntilArmed();
    h.BackKey();
    h.Run(0.6f);
    h.TapObject("no");
    h.Run(0.7f);
    h.BackKey();  // the popup comes back before the slide-out ends
    // 1.7 s after "no" the interrupted slide-out would long have ended. It must neither move the
    // reopened popup nor switch the buttons back on beneath it.
    h.Run(1.0f);
    EXPECT_NEAR(PopX(), 0, 1e-4f);
    EXPECT_FALSE(PlayAndRate());
}

TEST_F(MainMenu, PlayClearsTheArmAndLoadsTheLoadingScreen) {
    RunUntilArmed();
    h.TapObject("play");
    EXPECT_EQ(h.engine().sceneName(), "loading");
    // The flag would otherwise carry over into the next menu visit, where the back key has to be
    // ignored during the entrance.
    EXPECT_FALSE(GameManager::Instance().exit);
}

TEST_F(MainMenu, YesQuitsAndBadLinksAreRefused) {
    h.Find("MainMenu")->GetComponent<mainmenu>()->OpenLink("file:///etc/passwd");
    EXPECT_TRUE(h.Logged("refused to open link (scheme not allowed)"));
    RunUntilArmed();
    h.BackKey();
    h.Run(0.6f);
    h.TapObject("yes");
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(MainMenu, ReturningReplaysTheEntranceWithTheArmOff) {
    RunUntilArmed();
    ASSERT_TRUE(h.Load("mainmenu"));
    // Loading the scene directly bypasses play(), which normally clears the flag, so the test does
    // it by hand.
    GameManager::Instance().exit = false;  // as play() left it
    h.Run(7.0f);
    EXPECT_TRUE(PlayAndRate());
    EXPECT_FALSE(GameManager::Instance().exit);
    h.BackKey();
    h.Run(0.6f);
    EXPECT_FLOAT_EQ(PopX(), 10.6f);
}

TEST(BackKey, DoesNothingOutsideTheMenu) {
    for (const char* scene : {"splash", "splash_plain", "loading", "scene1", "Scene9"}) {
        Harness h;
        ASSERT_TRUE(h.Load(scene));
        // Set after the load, so the back key is tried with the flag armed in each scene.
        GameManager::Instance().exit = true;  // armed by an earlier menu visit changes nothing here
        h.Run(0.5f);
        h.BackKey();
        // 0.7 s in total stays short of the 3 s handover of the splash scenes and the 7.7 s of the
        // loading screen, so a change of scene there could only come from the key.
        h.Run(0.2f);
        EXPECT_EQ(h.engine().sceneName(), scene);
        EXPECT_TRUE(h.engine().requestedScene().empty()) << scene;
        EXPECT_FALSE(h.engine().quitRequested()) << scene;
        // Cleared again because the singleton keeps its value for the tests that follow.
        GameManager::Instance().exit = false;
    }
}

// --------------------------------------------------------------------------- end screen

std::vector<std::string> EndButtons() {
    return {"ReplayButton", "HomeButton", "RateUsButton", "Colour1", "Colour2",
            "Colour3",      "Colour4",    "Colour5",      "Colour6"};
}

TEST(EndScreen, ButtonsAppearAfterFifteenSecondsAndReplayLeadsToLoading) {
    Harness h;
    ASSERT_TRUE(h.Load("Scene9"));
    // Find does not return inactive objects, so the position is fetched through the engine. It
    // lets the test tap the spot where Replay will appear and check that a hidden button does not
    // react.
    sw::Vec3 replay = h.engine().FindObjectIncludingInactive("ReplayButton")->position();
    h.Run(14.9f);
    for (auto& b : EndButtons()) EXPECT_EQ(h.Find(b), nullptr) << b;
    h.Tap(replay);
    EXPECT_EQ(h.engine().sceneName(), "Scene9");
    h.Run(0.1f);
    for (auto& b : EndButtons()) EXPECT_NE(h.Find(b), nullptr) << b;
    h.TapObject("ReplayButton");
    EXPECT_EQ(h.engine().sceneName(), "loading");
}

TEST(EndScreen, HomeLeadsToTheMenu) {
    Harness h;
    ASSERT_TRUE(h.Load("Scene9"));
    h.Run(15.1f);
    h.TapObject("HomeButton");
    EXPECT_EQ(h.engine().sceneName(), "mainmenu");
}

TEST(EndScreen, ChangeTexturesShowsExactlyOneSlime) {
    struct Case {
        std::vector<bool> before;
        int show;
    };
    const Case cases[] = {
        {{true, false, false, false, false, false}, 0},  // the one already shown stays
        {{true, false, false, false, false, false}, 3},
        {{true, true, true, true, true, true}, 5},
        {{false, false, false, false, false, false}, 2},
    };
    for (const auto& c : cases) {
        Harness h;
        ASSERT_TRUE(h.Load("Scene9"));
        auto* end = h.Find("EndScreen")->GetComponent<slimeEnd>();
        // Forces a starting state, including several slimes or none shown, to prove that
        // changeTextures sets all six and does not just swap the last one for the new one.
        for (std::size_t i = 0; i < 6; ++i) end->allSlimes[i]->SetActive(c.before[i]);
        end->changeTextures(c.show);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(end->allSlimes[std::size_t(i)]->activeSelf(), i == c.show) << c.show << " " << i;
    }
}

TEST(EndScreen, ColourButtonsSwitchTheSlimeAndAStrayIndexChangesNothing) {
    Harness h;
    ASSERT_TRUE(h.Load("Scene9"));
    h.Run(15.1f);
    h.TapObject("Colour4");
    EXPECT_NE(h.Find("Slime4"), nullptr);
    EXPECT_EQ(h.Find("Slime1"), nullptr);
    // Valid indices are 0 to 5, so 6 is the first one past the end. The slime on show must stay,
    // not vanish.
    h.Find("EndScreen")->GetComponent<slimeEnd>()->changeTextures(6);
    EXPECT_NE(h.Find("Slime4"), nullptr);
}

TEST(EndScreen, SlimeSoundPlaysWhileHeld) {
    Harness h;
    ASSERT_TRUE(h.Load("Scene9"));
    auto* sound = h.Find("Slime1")->GetComponent<sw::AudioSource>();
    sw::Vec3 at = h.Find("Slime1")->position();
    h.PointerAt(at, true);
    h.Frames(1);
    EXPECT_TRUE(sound->isPlaying());
    h.Run(0.3f);
    EXPECT_TRUE(sound->isPlaying());
    // Released three units to the side, so the sound has to stop on the release even though the
    // pointer is no longer over the slime.
    h.PointerAt(at + sw::Vec3{3, 0, 0}, false);  // let go mid-clip, off the slime
    h.Frames(1);
    EXPECT_FALSE(sound->isPlaying());
    h.Tap(at);
    // One play for the long hold and one for the tap; holding across many frames must not add
    // more.
    EXPECT_EQ(sound->playCount(), 2);  // a new press starts it again
}

}  // namespace
