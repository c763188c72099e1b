// Partial frames: only what changed is drawn again, and the canvas then holds exactly the
// pixels a whole redraw gives, frame after frame, on real scenes and on a fixture where each
// kind of change happens on its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Api.h"
#include "platform/FolderContent.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/TextLabel.h"
#include "platform/render/Canvas.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "support/Harness.h"

namespace {

// One renderer with its own caches, as the window has.
struct Screen {
    sw::FolderContent content{SW_ASSETS_DIR};
    sw::SpriteCache sprites{content, [](const std::string&) {}};
    sw::TextCache text{content, [](const std::string&) {}};
    sw::SceneRenderer renderer{sprites, text};
    sw::Canvas canvas;
    explicit Screen(bool partial, int w, int h) {
        renderer.SetPartialFrames(partial);
        canvas.Resize(w, h);
    }
};

// Draws `frames` frames both ways; returns how many were drawn partly and how many not at all.
struct Tally {
    int partial = 0, unchanged = 0, whole = 0;
};

Tally Compare(swtest::Harness& h, int frames, int w = 1280, int ht = 800,
              const std::function<void(int)>& change = {}) {
    h.engine().camera().setScreenSize(w, ht);
    Screen kept(true, w, ht), fresh(false, w, ht);
    Tally t;
    for (int i = 0; i < frames; ++i) {
        if (change) change(i);
        h.Frames(1);
        h.engine().camera().setScreenSize(w, ht);
        kept.renderer.Draw(h.engine(), kept.canvas);
        fresh.renderer.Draw(h.engine(), fresh.canvas);
        if (!kept.renderer.changed())
            ++t.unchanged;
        else if (kept.renderer.wholeCanvas())
            ++t.whole;
        else
            ++t.partial;
        const auto& a = kept.canvas.target().pixels;
        const auto& b = fresh.canvas.target().pixels;
        if (a != b) {
            std::size_t k = 0;
            while (a[k] == b[k]) ++k;
            ADD_FAILURE() << "frame " << i << ": pixel (" << k % std::size_t(w) << ", " << k / std::size_t(w)
                          << ") is " << std::hex << a[k] << " kept, " << b[k] << " redrawn";
            break;
        }
    }
    return t;
}

std::string Obj(const std::string& name, const std::string& where, const std::string& component) {
    return R"({"name": ")" + name + R"(", "position": )" + where + R"(, "components": [)" + component + "]}";
}

}  // namespace

TEST(PartialFrames, RealScenesMatchAWholeRedrawEveryFrame) {
    struct Case {
        const char* scene;
        int frames, w, h;
    };
    // The menu's pulsing button, the loading bar, step 1's belt, the end screen's soft
    // slimes; one letterboxed window.
    const Case cases[] = {{"mainmenu", 150, 1280, 800},
                          {"loading", 120, 1280, 800},
                          {"scene1", 120, 1280, 800},
                          {"Scene9", 90, 1280, 800},
                          {"mainmenu", 60, 1000, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        swtest::Harness h;
        ASSERT_TRUE(h.Load(c.scene));
        Tally t = Compare(h, c.frames, c.w, c.h);
        EXPECT_GT(t.partial + t.unchanged, c.frames / 2) << "most frames should not redraw everything";
    }
}

TEST(PartialFrames, AMovingViewRedrawsWhatItShows) {
    // Step 2 pans left in its first 4.5 s; step 8 pans from 2 s to 6.5 s.
    const std::pair<const char*, int> cases[] = {{"scene2", 330}, {"scene8", 420}};
    for (auto& [scene, frames] : cases) {
        SCOPED_TRACE(scene);
        swtest::Harness h;
        ASSERT_TRUE(h.Load(scene));
        Compare(h, frames, 1280, 800);
    }
}

TEST(PartialFrames, EachKindOfChangeRedrawsOnlyItsPlace) {
    swtest::Harness h;
    std::string json =
        R"({"objects": [)" +
        Obj("Bg", "[0, 0, 0]",
            R"({"type": "SpriteRenderer", "sprite": "sprites/scene1/bg.svg", "sortingOrder": -10})") +
        "," +
        Obj("Mover", "[-6, 2, 0]", R"({"type": "SpriteRenderer", "sprite": "sprites/common/btn_ok.svg"})") +
        "," +
        Obj("Turned", "[3, -2, 0]",
            R"({"type": "SpriteRenderer", "sprite": "sprites/common/btn_play.svg"})") +
        "," +
        Obj("Label", "[0, 3.5, 0]", R"({"type": "TextLabel", "text": "1", "size": 0.6, "outline": 0.05})") +
        "," +
        Obj("Toggled", "[5, 2, 0]", R"({"type": "SpriteRenderer", "sprite": "sprites/common/lock.svg"})") +
        "," +
        Obj("Fx", "[-3, -3, 0]",
            R"({"type": "ParticleSystem", "sprite": "sprites/common/particle_star.svg", "rate": 0, "burst": 12, "lifetime": 0.5, "speed": 2, "spread": 90, "startSize": 0.3, "endSize": 0.1})") +
        "]}";
    ASSERT_TRUE(h.LoadText(json));
    sw::SceneObject* mover = sw::FindObject("Mover");
    sw::SceneObject* turned = sw::FindObject("Turned");
    sw::SceneObject* label = sw::FindObject("Label");
    sw::SceneObject* toggled = sw::FindObject("Toggled");
    sw::SceneObject* fx = sw::FindObject("Fx");
    ASSERT_TRUE(mover && turned && label && toggled && fx);
    Tally t = Compare(h, 140, 1280, 800, [&](int i) {
        if (i < 30) mover->setLocalPosition({-6 + 0.1f * float(i), 2, 0});  // moves, then rests
        if (i == 40) turned->setLocalEulerAngles({0, 0, 23});               // turns once, held still
        if (i == 60) label->GetComponent<sw::TextLabel>()->text = "12";     // new text
        if (i == 70) toggled->SetActive(false);                             // goes
        if (i == 80) toggled->SetActive(true);                              // comes back
        if (i == 90) fx->GetComponent<sw::ParticleSystem>()->Play();        // a burst that fades
        if (i == 120) sw::SetSpriteColor(mover, {1, 0.5f, 0.5f, 1});        // recoloured
    });
    EXPECT_GT(t.partial, 30);
    EXPECT_GT(t.unchanged, 40) << "frames where nothing moves draw nothing";
}
