// The main menu's sound switch: what it keeps, what it silences, and that the built-in
// player leaves it alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Player.h"
#include "platform/Backend.h"
#include "platform/PrefStore.h"
#include "platform/components/SpriteRenderer.h"
#include "screens/SoundButton.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using swtest::Harness;

// Remembers what the game last told the sound device about the player's switch.
struct SwitchBackend : sw::Backend {
    explicit SwitchBackend(int& off) : off_(off) {}
    void SetSoundOff(bool off) override { off_ = off ? 1 : 0; }
    int& off_;
};

struct Menu {
    explicit Menu(const std::string& prefs = "") {
        swtest::HarnessOptions o;
        o.prefsDir = prefs;
        o.backend = [this] { return std::make_unique<SwitchBackend>(off); };
        h = std::make_unique<Harness>(o);
    }
    std::string Sprite() { return h->Find("SoundBtn")->GetComponent<sw::SpriteRenderer>()->sprite; }
    int off = -1;  // -1: never told
    std::unique_ptr<Harness> h;
};

TEST(SoundButton, ATapSwitchesEverySoundOffAndTheChoiceOutlastsTheLaunch) {
    fs::path prefs = fs::temp_directory_path() / ("sw_sound_" + std::to_string(::getpid()));
    fs::remove_all(prefs);
    {
        Menu m(prefs.string());
        ASSERT_TRUE(m.h->Load("mainmenu"));
        m.h->Run(1);
        EXPECT_EQ(m.off, 0);
        EXPECT_EQ(m.Sprite(), "sprites/mainmenu/btn_sound_on.svg");
        m.h->TapObject("SoundBtn");
        m.h->Frames(3);
        EXPECT_EQ(m.off, 1);
        EXPECT_EQ(m.Sprite(), "sprites/mainmenu/btn_sound_off.svg");
        EXPECT_GT(m.h->Find("SoundBtn")->localScale().x, 1.01f) << "the tap shows";
        EXPECT_EQ(m.h->engine().prefs().GetInt(SoundButton::kPrefKey), 1);
    }
    {
        // The next launch: silent from the first scene on, before the menu is reached.
        Menu m(prefs.string());
        ASSERT_TRUE(m.h->Load("splash"));
        m.h->Frames(1);
        EXPECT_EQ(m.off, 1);
        m.h->Run(4);
        ASSERT_EQ(m.h->engine().sceneName(), "mainmenu");
        EXPECT_EQ(m.Sprite(), "sprites/mainmenu/btn_sound_off.svg");
        m.h->TapObject("SoundBtn");
        m.h->Frames(1);
        EXPECT_EQ(m.off, 0);
        EXPECT_EQ(m.h->engine().prefs().GetInt(SoundButton::kPrefKey), 0);
        // Only the new key was written.
        for (auto& [key, value] : m.h->engine().prefs().values())
            EXPECT_TRUE(key == SoundButton::kPrefKey || key == "PolicyAgreed") << key;
    }
    fs::remove_all(prefs);
}

TEST(SoundButton, TheBuiltInPlayerLeavesItAlone) {
    Menu m;
    ASSERT_TRUE(m.h->Load("mainmenu"));
    m.h->engine().setInputOverride(true);
    Player player(m.h->engine());
    while (m.h->engine().sceneName() == "mainmenu" && m.h->engine().time() < 30) {
        player.Tick();
        m.h->engine().Step();
    }
    EXPECT_EQ(m.h->engine().sceneName(), "loading") << "the player did not play";
    EXPECT_FALSE(m.h->Logged("autoplay: tap SoundBtn"));
    EXPECT_NE(m.off, 1);
}

}  // namespace
