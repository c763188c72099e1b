// The backend with a real window and audio device (SDL's dummy drivers): SDL events in,
// pointer, back key, background pause, cursor, orientation and sound out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/Api.h"
#include "platform/Input.h"
#include "platform/components/AudioSource.h"
#include "support/PresentFixture.h"
#include "support/SdlEvents.h"

using swtest::PresentFixture;
using swtest::PresentOptions;

namespace {

using swtest::PushEvent;
using swtest::PushMouse;

// The window is 320 wide and 200 high. The positions expected below are worked out from that size,
// so changing it breaks them.
constexpr PresentOptions kWindow{320, 200, true};

// SDL gives finger positions as fractions of the window, not pixels, so x and y here run from 0 to
// 1, measured from the top left. The finger id is what tells one touch from another.
void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    PushEvent(e);
}

// Only the kind of window event is filled in; the rest, the window id included, stays zero.
void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    PushEvent(e);
}

}  // namespace

TEST(PresentationWindow, MouseIsTheFingerWithTheOriginBottomLeft) {
    PresentFixture f(kWindow);
    ASSERT_FALSE(f.engine().quitRequested()) << f.engine().exitReason();
    // The box spans 1.5 to 3.5 units above the origin. The press comes at y 50, which is 50 pixels
    // above the middle of the window, so it also checks that up on the screen is up in the scene.
    ASSERT_TRUE(f.Load(
        R"({"name": "Pad", "position": [0, 2.5, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]})"));
    f.Frames(1);
    PushMouse(SDL_MOUSEBUTTONDOWN, 160, 50);
    f.Frames(1);
    EXPECT_TRUE(sw::Input::GetMouseButtonDown());
    EXPECT_TRUE(sw::Input::GetMouseButton());
    // SDL counts y down from the top and Input counts it up from the bottom: 200 - 50 = 150.
    EXPECT_EQ(sw::Input::mousePosition(), sw::Vec2(160, 150));
    EXPECT_EQ(f.engine().pressedObject(), f.engine().FindObject("Pad"));
    PushMouse(SDL_MOUSEMOTION, 200, 60);
    f.Frames(1);
    // The down flag holds for the frame of the press alone, while GetMouseButton stays true until
    // the release.
    EXPECT_FALSE(sw::Input::GetMouseButtonDown());
    EXPECT_TRUE(sw::Input::GetMouseButton());
    EXPECT_EQ(sw::Input::mousePosition(), sw::Vec2(200, 140));
    PushMouse(SDL_MOUSEBUTTONUP, 200, 60);
    f.Frames(1);
    EXPECT_TRUE(sw::Input::GetMouseButtonUp());
    EXPECT_FALSE(sw::Input::GetMouseButton());
    // A click within one frame still presses and releases.
    PushMouse(SDL_MOUSEBUTTONDOWN, 160, 50);
    // Both events wait in the queue for the same frame. Comparing the button's state from one
    // frame to the next would find it up both times and miss the click, so both flags have to come
    // from the events.
    PushMouse(SDL_MOUSEBUTTONUP, 160, 50);
    f.Frames(1);
    EXPECT_TRUE(sw::Input::GetMouseButtonDown());
    EXPECT_TRUE(sw::Input::GetMouseButtonUp());
}

TEST(PresentationWindow, OnlyTheFirstFingerPoints) {
    PresentFixture f(kWindow);
    f.Frames(1);
    // 0.5 of 320 is x 160; 0.25 of 200 is 50 from the top, which flips to y 150.
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    f.Frames(1);
    EXPECT_TRUE(sw::Input::GetMouseButtonDown());
    EXPECT_EQ(sw::Input::mousePosition(), sw::Vec2(160, 150));
    // Finger 7 is still down, so finger 8 may neither press nor move the pointer. Had its motion
    // counted, the pointer would be at (256, 40).
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    f.Frames(1);
    EXPECT_FALSE(sw::Input::GetMouseButtonDown());
    EXPECT_EQ(sw::Input::mousePosition(), sw::Vec2(160, 150));
    // Lifting finger 8 must not release the button that finger 7 holds. The motion of finger 7 in
    // the same frame still counts: 0.25 of 320 is 80, and 200 - 100 is 100.
    Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    f.Frames(1);
    EXPECT_TRUE(sw::Input::GetMouseButton());
    EXPECT_EQ(sw::Input::mousePosition(), sw::Vec2(80, 100));
    Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    f.Frames(1);
    EXPECT_TRUE(sw::Input::GetMouseButtonUp());
    // The next touch, by any finger, points again.
    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    f.Frames(1);
    EXPECT_TRUE(sw::Input::GetMouseButtonDown());
}

TEST(PresentationWindow, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    PresentFixture f(kWindow);
    struct Case {
        SDL_Keycode key;
        bool back;
    };
    // The space bar is the counter-case: without it, a backend that took any key for the back key
    // would pass.
    const Case cases[] = {{SDLK_ESCAPE, true}, {SDLK_AC_BACK, true}, {SDLK_SPACE, false}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = c.key;
        PushEvent(e);
        f.Frames(1);
        EXPECT_EQ(sw::Input::BackKeyReleased(), c.back) << SDL_GetKeyName(c.key);
        // A second frame without events shows that the release is reported for one frame only, and
        // leaves the flag down for the next case.
        f.Frames(1);
        EXPECT_FALSE(sw::Input::BackKeyReleased());
    }
}

TEST(PresentationWindow, BackgroundStopsGameTimeUntilTheAppReturns) {
    PresentFixture f(kWindow);
    // The clip loops, so it cannot run out during the test and make isPlaying false for a reason
    // other than the background.
    ASSERT_TRUE(f.Load(R"({"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/belt.wav",
        "loop": true, "playOnAwake": true}]})"));
    f.Frames(2);
    auto* music = f.engine().FindObject("Music")->GetComponent<sw::AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    struct Case {
        const char* what;
        void (*leave)();
        void (*back)();
    };
    // Each pair leaves and comes back, so every case starts in the foreground with the same scene
    // and the same music still playing.
    const Case cases[] = {
        {"focus", [] { Window(SDL_WINDOWEVENT_FOCUS_LOST); }, [] { Window(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"minimise", [] { Window(SDL_WINDOWEVENT_MINIMIZED); }, [] { Window(SDL_WINDOWEVENT_RESTORED); }},
        {"app lifecycle",
         [] {
             SDL_Event e{};
             e.type = SDL_APP_WILLENTERBACKGROUND;
             PushEvent(e);
         },
         [] {
             SDL_Event e{};
             e.type = SDL_APP_DIDENTERFOREGROUND;
             PushEvent(e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t0 = f.engine().time();
        int frame0 = f.engine().frameCount();
        c.leave();
        f.Frames(3);
        EXPECT_TRUE(f.engine().backend().Backgrounded());
        // Compared exactly, not nearly: three frames in the background may not add even a small
        // step to the game's time or count one frame.
        EXPECT_EQ(f.engine().time(), t0);
        EXPECT_EQ(f.engine().frameCount(), frame0);
        EXPECT_TRUE(music->isPlaying());  // paused, not stopped: it resumes where it was
        c.back();
        f.Frames(2);
        EXPECT_FALSE(f.engine().backend().Backgrounded());
        EXPECT_GT(f.engine().time(), t0);
    }
}

TEST(PresentationWindow, SoundsPlayStopAndEndOnTheDevice) {
    PresentFixture f(kWindow);
    ASSERT_TRUE(f.Load(
        R"({"name": "Click", "components": [{"type": "AudioSource", "clip": "sounds/ButtonSound1.wav"}]},
        {"name": "Loop", "components": [{"type": "AudioSource", "clip": "sounds/belt.wav", "loop": true, "volume": 0.2}]})"));
    auto* click = f.engine().FindObject("Click")->GetComponent<sw::AudioSource>();
    auto* loop = f.engine().FindObject("Loop")->GetComponent<sw::AudioSource>();
    loop->Play();
    click->Play();
    EXPECT_TRUE(click->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    // The click is a tenth of a second long; the device plays it in real time.
    for (int i = 0; i < 100 && click->isPlaying(); ++i) SDL_Delay(10);
    // The loop above gives up after 100 waits of 10 ms, so a click that never ends fails here
    // instead of hanging the test. No frames are run meanwhile, so the end of the sound has to
    // show without one.
    EXPECT_FALSE(click->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    f.engine().FindObject("Loop")->SetActive(false);  // disabling stops it
    EXPECT_FALSE(loop->isPlaying());
    f.engine().backend().SetMuted(true);
    click->Play();
    EXPECT_TRUE(click->isPlaying());  // muted sounds still run their course
    f.engine().backend().SetMuted(false);
}

TEST(PresentationWindow, CursorOrientationAndFrames) {
    PresentFixture f(kWindow);
    sw::Input::SetCursorVisible(false);
    // SDL_QUERY reads the cursor's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    sw::Input::SetCursorVisible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Nothing in this test has set an orientation yet, so the hint must be in place once the
    // fixture is up.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft");
    f.engine().backend().SetOrientation("Portrait");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "Portrait");
    f.engine().backend().SetOrientation("Sideways; rm -rf");  // not an orientation: ignored
    // Portrait is not the starting value, so this tells a name that is ignored from one that
    // resets the hint to LandscapeLeft.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "Portrait");
    // SDL hints belong to the whole process, not to this fixture, so the first value is put back
    // before going on.
    f.engine().backend().SetOrientation("LandscapeLeft");
    f.SquareSprite("sprites/red.svg", "#FF0000");
    ASSERT_TRUE(f.Load(
        R"({"name": "Red", "components": [{"type": "SpriteRenderer", "sprite": "sprites/red.svg"}]})"));
    f.Frames(2);  // drawn and presented through the window's renderer
    f.Capture();
    // (160, 100) is the middle of the window, where an object loaded without a position is drawn.
    EXPECT_EQ(f.At(160, 100), swtest::Rgb({255, 0, 0}));
}

// The frame recorder subtracts the pacing wait from a frame's time: a frame that loads a scene
// presents nothing and so waits for nothing, rather than reporting the wait of the frame before.
TEST(PresentationWindow, AFrameThatLoadsASceneWaitsForNothing) {
    PresentFixture f(kWindow);
    f.SquareSprite("sprites/red.svg", "#FF0000");
    f.Write(
        "scenes/next.json",
        R"({"objects": [{"name": "Red", "components": [{"type": "SpriteRenderer", "sprite": "sprites/red.svg"}]}]})");
    ASSERT_TRUE(f.Load(
        R"({"name": "Red", "components": [{"type": "SpriteRenderer", "sprite": "sprites/red.svg"}]})"));
    f.Frames(3);  // nothing changes: paced, presenting nothing
    // There must be a real wait to carry over; if it were zero already, the zero expected at the
    // end would prove nothing.
    EXPECT_GT(f.engine().backend().pacingWait(), 0.001);
    f.engine().LoadScene("next");
    f.Frames(1);
    // Shows that the one frame just run is the frame that loaded the scene, so the wait read next
    // is that frame's.
    EXPECT_EQ(f.engine().sceneName(), "next");
    EXPECT_EQ(f.engine().backend().pacingWait(), 0.0);
}
