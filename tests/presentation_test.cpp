// Frames drawn by the real backend, headless, checked pixel by pixel on small fixture scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Api.h"
#include "platform/BackendFactory.h"
#include "platform/FolderContent.h"
#include "platform/ImageDecode.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Button.h"
#include "platform/components/Material.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/RawImage.h"
#include "platform/sdl/PictureMaker.h"
#include "platform/sdl/SpriteCache.h"
#include "support/PresentFixture.h"

using swtest::kBackdrop;
using swtest::kLetterbox;
using swtest::PresentFixture;
using swtest::PresentOptions;
using swtest::Rgb;

namespace {

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// Builds one scene object as JSON. The extra text goes in verbatim straight after the sortingOrder
// value, so it must start with a comma, as in `, "color": [1, 1, 1, 0]`. Names and paths are not
// escaped, so they must not contain quotes or backslashes.
std::string Sprite(const std::string& name, const std::string& sprite, float x, float y, float z = 0,
                   int order = 0, const std::string& extra = "") {
    // snprintf never writes past the buffer but cuts longer text off, so name, path and extra
    // together must leave room for the rest of the JSON.
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        R"({"name": "%s", "position": [%g, %g, %g], "components": [{"type": "SpriteRenderer", "sprite": "%s", "sortingOrder": %d%s}]})",
        name.c_str(), double(x), double(y), double(z), sprite.c_str(), order, extra.c_str());
    return buf;
}

// Left half red, right half blue, `units` world units square.
void HalvesSprite(PresentFixture& f, const std::string& rel) {
    // The 100 x 100 document shows as one world unit, 20 pixels in the default window, so each
    // half is 10 pixels wide at scale 1. The tiling and scrolling tests below work out their
    // sample points from that.
    f.Write(
        rel,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        R"(<rect x="0" y="0" width="50" height="100" fill="#FF0000"/><rect x="50" y="0" width="50" height="100" fill="#0000FF"/></svg>)");
}

// Compares channel by channel with an inclusive tolerance, for blended colours whose last digit
// depends on rounding. Unblended colours are compared exactly instead.
bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace

TEST(Presentation, SpriteLandsWhereTheCameraSays) {
    struct Case {
        float x, y, camX, camY;
    };
    // The fourth case places the sprite (0.5, 2) units from the camera, which is 10 pixels right
    // of and 40 above the window centre: pixel (170, 60). The last case centres on (304, 16), so
    // even the probes 12 pixels out stay inside the 320 x 200 window.
    const Case cases[] = {
        {0, 0, 0, 0}, {2, 1, 0, 0}, {-6.5f, -3.5f, 0, 0}, {2, 1, 1.5f, -1}, {7.2f, 4.2f, 0, 0}};
    for (const Case& c : cases) {
        PresentFixture f;
        f.SquareSprite("sprites/red.svg", "#FF0000");
        f.engine().camera().position = {c.camX, c.camY, -10};
        ASSERT_TRUE(f.Load(Sprite("Red", "sprites/red.svg", c.x, c.y)));
        f.Frames(1);
        f.Capture();
        int px, py;
        f.ToPixel(c.x, c.y, px, py);
        SCOPED_TRACE(testing::Message()
                     << "sprite at " << c.x << "," << c.y << " camera " << c.camX << "," << c.camY);
        // One world unit is 20 pixels here: the square covers 10 pixels each side of its centre.
        EXPECT_EQ(f.At(px, py), kRed);
        // The square covers px - 10 to px + 9, so 9 is the largest offset that is inside on both
        // sides. The backdrop probes at 12 stay clear of the edge.
        EXPECT_EQ(f.At(px - 9, py - 9), kRed);
        EXPECT_EQ(f.At(px + 9, py + 9), kRed);
        EXPECT_EQ(f.At(px - 12, py), kBackdrop);
        EXPECT_EQ(f.At(px + 12, py), kBackdrop);
        EXPECT_EQ(f.At(px, py - 12), kBackdrop);
        EXPECT_EQ(f.At(px, py + 12), kBackdrop);
    }
}

TEST(Presentation, LetterboxKeepsTheCameraAspect) {
    // Window size -> the 1.6 viewport inside it (x, y, w, h from the top left).
    struct Case {
        int w, h, vx, vy, vw, vh;
    };
    // The tighter dimension decides the viewport and the rest is split evenly. At 400 x 200 the
    // height limits: 200 * 1.6 = 320 wide, leaving (400 - 320) / 2 = 40 on each side. At 160 x 300
    // the width limits: 160 / 1.6 = 100 high, leaving (300 - 100) / 2 = 100 above and below.
    const Case cases[] = {{320, 200, 0, 0, 320, 200},
                          {400, 200, 40, 0, 320, 200},
                          {320, 400, 0, 100, 320, 200},
                          {160, 300, 0, 100, 160, 100}};
    for (const Case& c : cases) {
        PresentFixture f({c.w, c.h});
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // A background larger than the view must stay inside the viewport.
        f.SquareSprite("sprites/big.svg", "#FF0000", 30);
        // At 30 units the square far exceeds the 16 x 10 unit view, so without clipping to the
        // viewport it would paint red over the bars too.
        ASSERT_TRUE(f.Load(Sprite("Big", "sprites/big.svg", 0, 0)));
        f.Frames(1);
        f.Capture();
        // This checks the table above, not the engine: a row with the wrong aspect would make the
        // pixel checks meaningless.
        EXPECT_NEAR(double(c.vw) / c.vh, 1.6, 1e-9);
        // The first and last pixel of the viewport, both inclusive. The bar checks below take the
        // pixels directly outside it, so a viewport off by a single pixel fails.
        EXPECT_EQ(f.At(c.vx, c.vy), kRed);
        EXPECT_EQ(f.At(c.vx + c.vw - 1, c.vy + c.vh - 1), kRed);
        if (c.vx > 0) {
            EXPECT_EQ(f.At(c.vx - 1, c.h / 2), kLetterbox);
            EXPECT_EQ(f.At(c.vx + c.vw, c.h / 2), kLetterbox);
            EXPECT_EQ(f.At(0, 0), kLetterbox);
        }
        if (c.vy > 0) {
            EXPECT_EQ(f.At(c.w / 2, c.vy - 1), kLetterbox);
            EXPECT_EQ(f.At(c.w / 2, c.vy + c.vh), kLetterbox);
            EXPECT_EQ(f.At(c.w - 1, c.h - 1), kLetterbox);
        }
    }
}

TEST(Presentation, SortingOrderThenDepthThenFileOrder) {
    // Red is listed first, blue second, both at the centre: which one is seen.
    struct Case {
        int redOrder, blueOrder;
        float redZ, blueZ;
        Rgb seen;
    };
    // Sorting order is compared first, then z, then place in the file. In the third row red is
    // farther away (z 3 against -3) and still wins through its order of 5.
    const Case cases[] = {
        {1, 0, 0, 0, kRed},                        // higher sorting order wins
        {0, 1, 0, 0, kBlue}, {5, 0, 3, -3, kRed},  // sorting order beats depth
        {0, 0, 1, 0, kBlue},                       // same order: the nearer one (smaller z) is in front
        {0, 0, -1, 0, kRed}, {0, 0, 0, 0, kBlue},  // all equal: the later object
    };
    for (const Case& c : cases) {
        PresentFixture f;
        f.SquareSprite("sprites/red.svg", "#FF0000");
        f.SquareSprite("sprites/blue.svg", "#0000FF");
        // Both squares have the same size and place, so the centre pixel shows whichever was drawn
        // last. Red stays first in the file, which is why the tie in the last row goes to blue.
        ASSERT_TRUE(f.Load(Sprite("Red", "sprites/red.svg", 0, 0, c.redZ, c.redOrder) + "," +
                           Sprite("Blue", "sprites/blue.svg", 0, 0, c.blueZ, c.blueOrder)));
        f.Frames(1);
        f.Capture();
        EXPECT_EQ(f.At(160, 100), c.seen)
            << c.redOrder << " " << c.blueOrder << " " << c.redZ << " " << c.blueZ;
    }
}

TEST(Presentation, AlphaHidesAndBlends) {
    PresentFixture f;
    f.SquareSprite("sprites/red.svg", "#FF0000");
    // At 20 pixels per unit, x = -3, 0 and 3 put the three sprites at pixel columns 100, 160 and
    // 220, far enough apart not to overlap.
    ASSERT_TRUE(f.Load(Sprite("Hidden", "sprites/red.svg", -3, 0, 0, 0, R"(, "color": [1, 1, 1, 0])") + "," +
                       Sprite("Half", "sprites/red.svg", 0, 0, 0, 0, R"(, "color": [1, 1, 1, 0.5])") + "," +
                       Sprite("Tinted", "sprites/red.svg", 3, 0, 0, 0, R"(, "color": [0.5, 1, 1, 1])")));
    f.Frames(1);
    f.Capture();
    EXPECT_EQ(f.At(100, 100), kBackdrop);  // a hidden sprite draws nothing at all
    // Half of the sprite plus half of what lies behind it. The sprite has no green or blue, so
    // those channels are just half the backdrop. The tolerance covers 0.5 having no exact 8-bit
    // value.
    EXPECT_TRUE(Near(f.At(160, 100), {(255 + kBackdrop.r) / 2, kBackdrop.g / 2, kBackdrop.b / 2}, 2));
    // The tint multiplies the picture: 255 * 0.5 is 127.5, which may round either way. Full green
    // and blue in the tint add nothing, because the picture has none.
    EXPECT_TRUE(Near(f.At(220, 100), {128, 0, 0}, 1));
    // Showing it again brings it back.
    sw::ShowSprite(f.engine().FindObject("Hidden"));
    // The file gave this sprite alpha 0, so the exact red expected below means ShowSprite leaves
    // it fully opaque, not merely drawn again.
    f.Frames(1);
    f.Capture();
    EXPECT_EQ(f.At(100, 100), kRed);
}

TEST(Presentation, ClippedSpriteShowsOnlyItsClip) {
    // A 2-unit red square (40 px, x and y 80..119 around the centre); one sample per quadrant.
    struct Case {
        float x, y, w, h;
        bool bl, br, tl, tr;
    };
    // clipRect is x, y, width and height as fractions of the sprite, measured from its bottom left
    // corner. The second row therefore keeps pixels x 160..179 and y 100..119, which holds the
    // bottom right sample and no other.
    const Case cases[] = {
        {0, 0, 1, 1, true, true, true, true},
        {0.5f, 0, 0.5f, 0.5f, false, true, false, false},  // right half, bottom half
        {0, 0.5f, 0.5f, 0.5f, false, false, true, false},  // top left
        {0, 0, 1, 0.5f, true, true, false, false},         // the bottom, like a filling container
        {0.25f, 0.25f, 0.5f, 0.5f, false, false, false, false},
    };
    for (const Case& c : cases) {
        PresentFixture f;
        f.SquareSprite("sprites/red.svg", "#FF0000", 2);
        char clip[256];
        std::snprintf(
            clip, sizeof clip,
            R"({"name": "Clip", "components": [{"type": "ClippedSprite", "sprite": "sprites/red.svg", "clipRect": [%g, %g, %g, %g]}]})",
            double(c.x), double(c.y), double(c.w), double(c.h));
        ASSERT_TRUE(f.Load(clip));
        f.Frames(1);
        f.Capture();
        SCOPED_TRACE(clip);
        auto shown = [&](int x, int y) { return f.At(x, y) == kRed; };
        // The sprite spans x 140..179 and y 80..119, so these points lie 4 to 5 pixels in from its
        // corners, one in each quadrant.
        EXPECT_EQ(shown(145, 115), c.bl);
        EXPECT_EQ(shown(175, 115), c.br);
        EXPECT_EQ(shown(145, 85), c.tl);
        EXPECT_EQ(shown(175, 85), c.tr);
        // The centred clip keeps x 150..169 and y 90..109 and misses all four corner samples.
        // Without this extra probe, a sprite that drew nothing would pass the row. The float
        // comparison is exact because 0.25 has an exact binary value.
        if (c.x == 0.25f) {
            EXPECT_TRUE(shown(160, 100));  // the middle of the centred clip
        }
        EXPECT_EQ(f.At(160, 75), kBackdrop);  // never outside the sprite
    }
}

TEST(Presentation, FillAmountDrawsTheLeftPart) {
    const float fills[] = {0, 0.25f, 0.5f, 1};
    for (float fill : fills) {
        PresentFixture f;
        f.SquareSprite("sprites/red.svg", "#FF0000", 4);  // 80 px wide, x 120..199
        char obj[256];
        std::snprintf(
            obj, sizeof obj,
            R"({"name": "Bar", "components": [{"type": "UIImage", "sprite": "sprites/red.svg", "fillAmount": %g}]})",
            double(fill));
        ASSERT_TRUE(f.Load(obj));
        f.Frames(1);
        f.Capture();
        // The first column past the filled part: a fill of 0.25 gives 120 + 20 = 140, so column
        // 139 is the last red one. A fill of 1 gives 200, the first column beyond the whole
        // sprite.
        int edge = 120 + int(std::lround(80 * fill));
        SCOPED_TRACE(testing::Message() << "fill " << fill);
        // With nothing filled, edge - 1 is column 119, which is outside the sprite and cannot be
        // red.
        if (fill > 0) EXPECT_EQ(f.At(edge - 1, 100), kRed);
        EXPECT_EQ(f.At(edge, 100), kBackdrop);
        EXPECT_EQ(f.At(119, 100), kBackdrop);
    }
}

TEST(Presentation, TiledSpriteRepeatsAndCutsTheLastTile) {
    PresentFixture f;
    HalvesSprite(f, "sprites/halves.svg");
    ASSERT_TRUE(
        f.Load(R"({"name": "Tiles", "components": [{"type": "ToolkitSprite", "sprite": "sprites/halves.svg",
        "tiled": true, "dimensions": [2.5, 1]}]})"));
    f.Frames(1);
    f.Capture();
    // 2.5 units = 50 px from x = 135: red, blue, red, blue, then half a tile of red.
    const int xs[] = {140, 150, 160, 170, 180};
    // A tile is 20 pixels wide, so the colours change at x 145, 155, 165 and 175, and the samples
    // sit mid-band. The last one also shows that the tile is cut, not squeezed: a whole tile
    // pressed into x 175..184 would be blue at 180.
    const Rgb want[] = {kRed, kBlue, kRed, kBlue, kRed};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.At(xs[i], 100), want[i]) << "x " << xs[i];
    // The strip covers x 135..184, so these two points lie just beyond its ends.
    EXPECT_EQ(f.At(186, 100), kBackdrop);
    EXPECT_EQ(f.At(133, 100), kBackdrop);
}

TEST(Presentation, MaterialOffsetScrollsThePicture) {
    PresentFixture f;
    HalvesSprite(f, "sprites/halves.svg");
    ASSERT_TRUE(f.Load(R"({"name": "Bg", "scale": [2, 2, 1], "components": [{"type": "SpriteRenderer",
        "sprite": "sprites/halves.svg", "material": "PresentScroll"}]})"));
    struct Case {
        float offset;
        Rgb left, right;
    };
    // The offset is added to the texture coordinate, and whole turns drop out, so 1.5 looks like
    // 0.5. With 0.25, the left sample reads about 0.125 + 0.25 = 0.375, and the right about 0.875
    // + 0.25 = 1.125, which wraps to 0.125. Both fall in the red half.
    const Case cases[] = {{0, kRed, kBlue}, {0.5f, kBlue, kRed}, {1.5f, kBlue, kRed}, {0.25f, kRed, kRed}};
    for (const Case& c : cases) {
        // The material is looked up by name and changed while the scene is running. The next frame
        // must pick the offset up without a reload.
        sw::Material::Get("PresentScroll").mainTextureOffset = {c.offset, 0};
        f.Frames(1);
        f.Capture();
        // The 40 px sprite spans x 140..179; sample the middle of each quarter.
        EXPECT_EQ(f.At(145, 100), c.left) << "offset " << c.offset;
        EXPECT_EQ(f.At(175, 100), c.right) << "offset " << c.offset;
    }
    // The material is reached by name and not through the fixture, so the offset is put back for
    // whatever uses that name afterwards.
    sw::Material::Get("PresentScroll").mainTextureOffset = {0, 0};
}

TEST(Presentation, ButtonDimsWhenNotInteractableAndShrinksWhenHeld) {
    PresentFixture f;
    f.SquareSprite("sprites/white.svg", "#FFFFFF", 2);
    ASSERT_TRUE(
        f.Load(R"({"name": "Btn", "components": [{"type": "SpriteRenderer", "sprite": "sprites/white.svg"},
        {"type": "BoxCollider", "size": [2, 2, 1]}, {"type": "Button", "pressScale": 0.5}]})"));
    f.Frames(1);
    f.Capture();
    EXPECT_EQ(f.At(160, 100), kWhite);
    // The sprite spans x 140..179 at full size. This point near its left edge is white now and
    // must turn to backdrop once the held button shrinks to x 150..169.
    EXPECT_EQ(f.At(142, 100), kWhite);

    // The pointer position is in window pixels and lands in the middle of the collider. The press
    // is taken up by the next frame, so held() is read only after one has run.
    f.engine().InjectPointer({160, 100}, true);
    f.Frames(1);
    ASSERT_TRUE(f.engine().FindObject("Btn")->GetComponent<sw::Button>()->held());
    f.Capture();
    EXPECT_EQ(f.At(160, 100), kWhite);
    EXPECT_EQ(f.At(142, 100), kBackdrop);  // half size while held: 20 px across
    // Releasing first, with a frame to process it, keeps the pressed size out of the dimming
    // checks that follow.
    f.engine().InjectPointer({160, 100}, false);
    f.Frames(1);

    sw::SetButtonInteractable("Btn", false);
    f.Frames(1);
    f.Capture();
    Rgb dim = f.At(160, 100);
    // A range instead of one value: the dimmed button must be clearly darker than white yet still
    // visible, whatever the exact factor. Equal red and green show that the dimming does not shift
    // the hue in those channels.
    EXPECT_LT(dim.r, 200);
    EXPECT_GT(dim.r, 100);
    EXPECT_EQ(dim.r, dim.g);
    sw::SetButtonInteractable("Btn", true);
    f.Frames(1);
    f.Capture();
    // Exact white means the dimming is taken off completely and leaves nothing behind in the
    // sprite's colour.
    EXPECT_EQ(f.At(160, 100), kWhite);
}

TEST(Presentation, WhatHangsUnderAButtonDimsWithItUnlessTheButtonKeepsItsDimToItself) {
    struct Case {
        const char* reaches;
        bool childDimmed;
    } cases[] = {{"true", true}, {"false", false}};
    for (const Case& c : cases) {
        PresentFixture f;
        f.SquareSprite("sprites/white.svg", "#FFFFFF", 2);
        // A child's position is relative to its parent: 2 - 4 puts Load at y = -2. The two squares
        // then cover rows 40..79 and 120..159, so the samples at 60 and 140 each see one of them.
        ASSERT_TRUE(f.Load(std::string(R"({"name": "Carriage", "position": [0, 2, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/white.svg"}, {"type": "BoxCollider", "size": [2, 2, 1]},
            {"type": "Button", "reachesChildren": )") +
                           c.reaches + R"(}],
            "children": [{"name": "Load", "position": [0, -4, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/white.svg"}]}]})"));
        // Switched off before any frame has run, so the very first frame drawn must already show
        // the dimming on both objects as the case expects.
        sw::SetButtonInteractable("Carriage", false);
        f.Frames(1);
        f.Capture();
        EXPECT_LT(f.At(160, 60).r, 200) << c.reaches;  // the button itself always shows it is off
        // Both sides are bools: the child must be exactly white when the dimming stays with the
        // button, and anything but white when it reaches the children.
        EXPECT_EQ(f.At(160, 140) == kWhite, !c.childDimmed) << c.reaches;
    }
}

TEST(Presentation, ParticlesAppearTintedAndFadeAway) {
    PresentFixture f;
    f.SquareSprite("sprites/dot.svg", "#FFFFFF");
    // With no speed, gravity or jitter, and with start and end values equal, all five particles
    // stay on the centre at one size and colour. That makes the pixel predictable.
    ASSERT_TRUE(
        f.Load(R"({"name": "Fx", "components": [{"type": "ParticleSystem", "sprite": "sprites/dot.svg",
        "burst": 5, "speed": 0, "speedJitter": 0, "gravity": 0, "lifetime": 0.5, "lifetimeJitter": 0,
        "startSize": 1, "endSize": 1, "startColor": [0, 1, 0, 1], "endColor": [0, 1, 0, 1]}]})"));
    f.Frames(1);
    f.Capture();
    EXPECT_EQ(f.At(160, 100), kBackdrop);  // nothing before Play
    // Play is requested between frames, so one more frame has to run before the burst can be seen.
    sw::PlayParticles("Fx");
    f.Frames(1);
    f.Capture();
    // The picture is white, so the green comes entirely from the particle colour.
    EXPECT_TRUE(Near(f.At(160, 100), {0, 255, 0}, 3));
    EXPECT_EQ(f.At(160, 80), kBackdrop);
    // Frames advance a 60 per second clock, so a lifetime of 0.5 s is 30 frames, and 40 more leave
    // a clear margin.
    f.Frames(40);  // past their lifetime
    f.Capture();
    EXPECT_EQ(f.At(160, 100), kBackdrop);
}

TEST(Presentation, RawImageShowsThePictureFromMemory) {
    PresentFixture f;
    ASSERT_TRUE(f.Load(R"({"name": "Pic", "components": [{"type": "RawImage", "size": [2, 2]}]})"));
    // 8 x 8 texels: top left red, top right green, bottom left blue, bottom right white.
    auto img = std::make_shared<sw::Image>();
    img->width = img->height = 8;
    // Texels are appended row by row from the top, four bytes each with full alpha, so the
    // finished buffer holds 8 * 8 * 4 = 256 bytes, matching the width and height set above.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            Rgb c = y < 4 ? (x < 4 ? kRed : Rgb{0, 255, 0}) : (x < 4 ? kBlue : kWhite);
            img->rgba.insert(img->rgba.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255});
        }
    f.Frames(1);
    f.Capture();
    EXPECT_EQ(f.At(160, 100), kBackdrop);  // no picture yet
    // The picture is handed over after a frame has already been drawn without one, so the
    // component must accept it at any time, not just while loading.
    f.engine().FindObject("Pic")->GetComponent<sw::RawImage>()->setPicture(img);
    f.Frames(1);
    f.Capture();
    // Eight texels over 40 pixels make each texel 5 pixels wide. The samples fall well inside
    // their quadrants, away from the seams where any smoothing between colours would show.
    EXPECT_EQ(f.At(145, 85), kRed);
    EXPECT_EQ(f.At(175, 85), Rgb({0, 255, 0}));
    EXPECT_EQ(f.At(145, 115), kBlue);
    EXPECT_EQ(f.At(175, 115), kWhite);
    EXPECT_EQ(f.At(139, 90), kBackdrop);  // the box is exactly 2 x 2 units
    EXPECT_EQ(f.At(140, 90), kRed);
    EXPECT_EQ(f.At(180, 90), kBackdrop);
}

TEST(Presentation, TextAndMeshDrawInsideTheirBounds) {
    PresentFixture f;
    ASSERT_TRUE(
        f.Load(R"({"name": "Label", "position": [-3, 0, 0], "components": [{"type": "TextLabel", "text": "HI",
        "size": 1, "color": [1, 1, 1, 1], "outline": 0.1, "outlineColor": [0, 0, 0, 1]}]},
        {"name": "Blob", "position": [3, 0, 0], "components": [{"type": "MeshFilter", "radii": [1.5, 1.5, 1]},
        {"type": "MeshRenderer", "color": [0.4, 0.8, 0.3, 1]}]})"));
    f.Frames(1);
    f.Capture();
    // Text: white capitals 20 px tall centred on (100, 100), with black outline pixels.
    int white = 0, black = 0;
    // Pixels are counted instead of probed singly, so the test does not depend on the exact letter
    // shapes. White must match exactly, which leaves smoothed edge pixels out, and the limit of 40
    // is small against the 60 x 40 area scanned.
    for (int y = 80; y < 120; ++y)
        for (int x = 70; x < 130; ++x) {
            Rgb p = f.At(x, y);
            white += p == kWhite;
            black += p.r < 40 && p.g < 40 && p.b < 40;
        }
    EXPECT_GT(white, 40);
    EXPECT_GT(black, 40);
    EXPECT_EQ(f.At(100, 80), kBackdrop);  // above the capitals
    // Mesh: green, lit from the upper left, inside an ink outline, nothing beyond its radius.
    Rgb centre = f.At(220, 100), upperLeft = f.At(208, 88), lowerRight = f.At(232, 112);
    EXPECT_GT(centre.g, centre.r);
    EXPECT_GT(centre.g, centre.b);
    // Both points are 12 pixels across and 12 down or up from the centre, so a difference in
    // brightness comes from the direction of the light and not from the distance to the edge.
    EXPECT_GT(upperLeft.g + upperLeft.r, lowerRight.g + lowerRight.r);
    int darkest = 255;
    // The blob is centred on x = 220 with a radius of 1.5 units, or 30 pixels, so its edge is near
    // 250. Taking the darkest of x 244..253 finds the outline without fixing its exact column.
    for (int x = 244; x < 254; ++x) darkest = std::min(darkest, f.At(x, 100).g);
    EXPECT_LT(darkest, 90);  // the ink outline at the radius (30 px)
    EXPECT_EQ(f.At(220 + 34, 100), kBackdrop);
}

TEST(Presentation, BrokenFilesAreReportedOnceAndDrawNothing) {
    struct Case {
        const char* file;
        const char* content;
        const char* reason;
    };
    // A null content means the file is never written. A null reason means the outcome is left
    // open: the document may draw or be reported, but not more than once.
    const Case cases[] = {
        {"sprites/none.svg", nullptr, "no such file"},
        {"sprites/garbage.svg", "\x01\x02 not xml at all \xff", "not an SVG document"},
        {"sprites/nosize.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>",
         "no width and height"},
        {"sprites/truncated.svg", "<svg width=\"100\" height=\"100\"><path d=\"M 0 0 L 100 100 C 3", nullptr},
        {"sprites/huge.svg",
         "<svg width=\"1e30\" height=\"1e30\"><rect width=\"1e30\" height=\"1e30\" fill=\"red\"/></svg>",
         "is beyond"},
        {"sprites/vast.svg",
         "<svg width=\"1e8\" height=\"1e8\"><rect width=\"1e8\" height=\"1e8\" fill=\"red\"/></svg>",
         "size 1e+08 x 1e+08 is beyond"},
        {"sprites/vastbox.svg", "<svg viewBox=\"0 0 20000 10\"><rect width=\"10\" height=\"10\"/></svg>",
         "is beyond"},
        {"sprites/negative.svg", "<svg width=\"-100\" height=\"100\"></svg>", "no width and height"},
        {"sprites/notpng.png", "\x89PNG\r\n\x1a\n broken", "not a picture"},
    };
    for (const Case& c : cases) {
        PresentFixture f;
        if (c.content) f.Write(c.file, c.content);
        f.SquareSprite("sprites/red.svg", "#FF0000");
        // The bad sprite is given the higher sorting order and the good one stands 3 units to the
        // right, at column 220, so the good one's pixel shows whether the rest of the scene was
        // drawn.
        ASSERT_TRUE(
            f.Load(Sprite("Bad", c.file, 0, 0, 0, 5) + "," + Sprite("Good", "sprites/red.svg", 3, 0)));
        // Several frames and two captures, because the sprite is wanted again in each of them: a
        // failure that was not remembered would be logged repeatedly.
        f.Frames(3);
        f.Capture();
        f.Frames(2);
        f.Capture();
        SCOPED_TRACE(c.file);
        // The quotes are part of the search text, so this counts the messages that name the file
        // in quotes.
        int lines = f.LogsContaining(std::string("\"") + c.file + "\"");
        if (c.reason) {
            EXPECT_EQ(lines, 1);
            EXPECT_EQ(f.LogsContaining(c.reason), 1);
        } else {
            EXPECT_LE(lines, 1);  // odd but drawable documents may draw; nothing may crash
        }
        // A bad asset must not end the game: the engine carries on without that picture.
        EXPECT_FALSE(f.engine().quitRequested());
        EXPECT_EQ(f.At(220, 100), kRed);  // the rest of the scene still draws
    }
}

TEST(Presentation, BadSoundsAndFontsAreReportedOnce) {
    struct Case {
        const char* file;
        const char* content;
        const char* line;
    };
    // The damaged files are matched only up to the colon, which leaves the wording of the reason
    // open. For the missing files the reason is checked too.
    const Case cases[] = {
        {"sounds/nothing.wav", nullptr, "sound \"sounds/nothing.wav\" could not be loaded: no such file"},
        {"sounds/noise.wav", "RIFF\x10\0\0\0WAVEjunkjunk",
         "sound \"sounds/noise.wav\" could not be loaded: "},
        {"fonts/Nope.ttf", nullptr, "font \"fonts/Nope.ttf\" could not be loaded: no such file"},
        {"fonts/Broken.ttf", "not a font at all", "font \"fonts/Broken.ttf\" could not be loaded: "},
    };
    for (const Case& c : cases) {
        PresentFixture f;
        if (c.content) f.Write(c.file, c.content);
        std::string file = c.file;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the path begins with "sounds/".
        bool sound = file.rfind("sounds/", 0) == 0;
        // The label takes a font name without its folder, "Nope.ttf" for "fonts/Nope.ttf", while
        // the log line is expected to carry the full path. The audio source is given the whole
        // path.
        std::string name = file.substr(file.find('/') + 1);
        ASSERT_TRUE(f.Load(
            sound ? R"({"name": "Src", "components": [{"type": "AudioSource", "clip": ")" + file + R"("}]})"
                  : R"({"name": "Src", "components": [{"type": "TextLabel", "text": "x", "font": ")" + name +
                        R"("}]})"));
        // A sound is requested three times and a font is needed in three frames, so a repeated
        // report would show up in the counts below.
        for (int i = 0; i < 3; ++i) {
            if (sound) sw::PlaySound("Src");
            f.Frames(1);
        }
        EXPECT_EQ(f.LogsContaining(c.line), 1) << c.file << ": reported by headless frames too";
        f.Capture();
        EXPECT_EQ(f.LogsContaining(c.line), 1) << c.file;
        // Counting by file name alone also catches a second message about the same file in
        // different words.
        EXPECT_EQ(f.LogsContaining(c.file), 1) << c.file;
        EXPECT_FALSE(f.engine().quitRequested());
    }
}

TEST(Presentation, HeadlessSoundsKeepTheirLengthOnTheGameClock) {
    PresentFixture f;
    // TaskSound4 is 0.9 s long.
    ASSERT_TRUE(
        f.Load(R"({"name": "Once", "components": [{"type": "AudioSource", "clip": "sounds/TaskSound4.wav"}]},
        {"name": "Loop", "components": [{"type": "AudioSource", "clip": "TaskSound4", "loop": true}]})"));
    // The two objects name the clip differently, one with folder and extension and one with
    // neither; both forms are expected to work.
    auto* once = f.engine().FindObject("Once")->GetComponent<sw::AudioSource>();
    auto* loop = f.engine().FindObject("Loop")->GetComponent<sw::AudioSource>();
    once->Play();
    loop->Play();
    // At 60 frames a second the 0.9 s sound lasts 54 frames: still playing after 48 and over after
    // 60. Time passes only through Frames, so the test never waits for real playback.
    f.Frames(48);  // 0.8 s
    EXPECT_TRUE(once->isPlaying());
    f.Frames(12);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    once->Play();  // from the start again
    // Half a second into the replay. It is still playing because Play started the finished sound
    // over from its beginning.
    f.Frames(30);
    EXPECT_TRUE(once->isPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());
}

TEST(Presentation, ScreenshotFileHasTheFramePixels) {
    PresentFixture f;
    f.SquareSprite("sprites/red.svg", "#FF0000");
    ASSERT_TRUE(f.Load(Sprite("Red", "sprites/red.svg", 2, 1)));
    f.Frames(1);
    std::string path = f.assets() + "/shot.png";
    // No frame is stepped between this and the Capture below, so both show the same moment of the
    // scene and can be compared byte for byte.
    ASSERT_TRUE(f.engine().backend().SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    sw::Image png;
    ASSERT_TRUE(sw::DecodeImage(bytes.data(), bytes.size(), png));
    const sw::Image& frame = f.Capture();
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 200);
    EXPECT_EQ(png.rgba, frame.rgba);
    // Saving into a folder that does not exist reports failure through the return value; the
    // folder is not created.
    EXPECT_FALSE(f.engine().backend().SaveScreenshot(f.assets() + "/no/such/dir/shot.png"));
}

TEST(Presentation, TurnedSpriteHeldStillDrawsTheSameEveryFrame) {
    // The first frame resamples directly, later ones copy a prepared picture: same pixels.
    PresentFixture f;
    HalvesSprite(f, "sprites/halves.svg");
    ASSERT_TRUE(
        f.Load(Sprite("Turned", "sprites/halves.svg", 0.3f, 0.2f, 0, 0, R"(, "color": [1, 1, 1, 0.8])")));
    sw::SceneObject* o = f.engine().FindObject("Turned");
    // 30 comes twice to cover setting an unchanged angle. The step to 31 is small, yet a prepared
    // picture from the old angle must not be reused for it.
    const float angles[] = {30, 30, 31, 200};
    sw::Image previous;
    for (float a : angles) {
        o->setLocalEulerAngles({0, 0, a});
        o->setLocalScale({1.7f, 1.7f, 1});
        // Copies, so a later Capture cannot alter the pictures being compared. No frames are
        // stepped in between, which makes this three drawings of one unchanged scene.
        sw::Image first = f.Capture(), second = f.Capture(), third = f.Capture();
        EXPECT_EQ(first.rgba, second.rgba) << a;
        EXPECT_EQ(first.rgba, third.rgba) << a;
        // Skipped for both 30s: the first has nothing before it, and the second should look the
        // same as the first.
        if (!previous.rgba.empty() && a != 30) EXPECT_NE(first.rgba, previous.rgba) << a;
        previous = first;
    }
    // A new colour on a still sprite shows at once.
    sw::SetSpriteColor(o, {1, 1, 1, 0});
    // The sprite's centre, (0.3, 0.2) units, is pixel (166, 96). Alpha 0 has to reach the prepared
    // picture as well, or the old one would still be drawn here.
    f.Capture();
    EXPECT_EQ(f.At(166, 96), kBackdrop);
}

TEST(PresentationCache, IdleBigPicturesAreFreedAndComeBackExact) {
    PresentFixture f;
    f.SquareSprite("sprites/big.svg", "#FF0000", 8);
    f.SquareSprite("sprites/small.svg", "#0000FF", 1);
    sw::FolderContent content(f.assets());
    sw::SpriteCache cache(content, [](const std::string&) {});
    // Find turns a path into an id for the later calls; the checks below treat a negative id as a
    // failure.
    int big = cache.Find("sprites/big.svg"), small = cache.Find("sprites/small.svg");
    ASSERT_GE(big, 0);
    ASSERT_GE(small, 0);
    float rs = 0;
    cache.BeginFrame();
    // The second argument is the wanted pixels per unit, and rs receives the scale of the picture
    // actually returned. The 8 unit sprite at 80 is 640 pixels wide, or 640 * 640 * 4 = 1,638,400
    // bytes.
    ASSERT_NE(cache.Get(big, 80, rs), nullptr);
    EXPECT_FLOAT_EQ(rs, 80);
    cache.Get(small, 80, rs);
    std::size_t inUse = cache.bytes();
    EXPECT_GE(inUse, std::size_t(640 * 640 * 4));
    // An earlier scene's sprites: nothing draws them for a while.
    for (int i = 0; i < 400; ++i) cache.BeginFrame();
    EXPECT_LT(cache.bytes(), std::size_t(640 * 640 * 4));
    const sw::Raster* back = cache.Get(big, 80, rs);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 640);  // exact again at once, not the small stand-in
    EXPECT_FLOAT_EQ(rs, 80);
}

TEST(PresentationCache, ASizeMadeWhileOthersAreEvictedIsTheOneReturned) {
    // A new big size pushes the cache over its limit: the older sizes of the same sprite go,
    // and what comes back must be the new picture, whole (a 4K or 8K window draws such sizes).
    PresentFixture f;
    f.SquareSprite("sprites/big.svg", "#FF0000", 8);
    sw::FolderContent content(f.assets());
    sw::SpriteCache cache(content, [](const std::string&) {});
    int big = cache.Find("sprites/big.svg");
    ASSERT_GE(big, 0);
    float rs = 0;
    cache.BeginFrame();
    // 3000 * 3000 * 4 bytes is 36,000,000, which fits the 64 MiB limit on its own.
    ASSERT_NE(cache.Get(big, 375, rs), nullptr);  // 3000 x 3000
    cache.BeginFrame();
    const sw::Raster* r = cache.Get(big, 512, rs);  // 4096 x 4096: over the limit with the first
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->width, 4096);
    EXPECT_EQ(r->height, 4096);
    // Asserted before indexing, so a short buffer stops the test instead of being read past its
    // end.
    ASSERT_EQ(r->pixels.size(), std::size_t(4096) * 4096);
    // The middle pixel, at row 2048 and column 2048. A pixel is one 32-bit value with alpha in the
    // top byte, then red, so this is opaque red.
    EXPECT_EQ(r->pixels[std::size_t(2048) * 4096 + 2048], 0xFFFF0000u);
    EXPECT_FLOAT_EQ(rs, 512);
    EXPECT_TRUE(cache.Opaque(big, r));
    // 4096 * 4096 * 4 bytes is exactly 64 MiB: the new picture fills the whole limit, and nothing
    // else can remain beside it.
    EXPECT_LE(cache.bytes(), std::size_t(64) << 20);
}

TEST(PresentationCache, AScaleBeingAnimatedGetsItsSizesOffTheFrameOnALadder) {
    // A sprite grows 8 % a frame, twice over: no frame rasterises, the nearest picture is drawn
    // until the worker's arrives, and the sizes it makes repeat when the animation comes again.
    PresentFixture f;
    f.SquareSprite("sprites/pulse.svg", "#00FF00", 2);
    sw::FolderContent content(f.assets());
    sw::SpriteCache cache(content, [](const std::string&) {});
    sw::PictureMaker maker(nullptr);
    // From here on, sizes that are missing go to the maker's worker, and Get returns the nearest
    // picture it already has.
    cache.SetMaker(&maker);
    int id = cache.Find("sprites/pulse.svg");
    ASSERT_GE(id, 0);
    float rs = 0;
    cache.BeginFrame();
    // There is nothing to stand in for the very first picture, so this call must produce it
    // itself, at the exact scale asked for.
    ASSERT_NE(cache.Get(id, 100, rs), nullptr);  // the first picture's own size
    EXPECT_FLOAT_EQ(rs, 100);
    // Taken after that first picture, so the comparison at the end counts only what the animation
    // caused.
    const int before = cache.rasterisations();
    std::vector<int> widths;
    for (int round = 0; round < 2; ++round) {
        // Five steps: 105, 113.4, about 122.5, 132.3 and 142.9. The next would be 154.3 and ends
        // the loop.
        for (float ppu = 105; ppu < 150; ppu *= 1.08f) {
            cache.BeginFrame();
            const sw::Raster* r = cache.Get(id, ppu, rs);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->width, int(std::lround(rs * 2))) << "a picture of its own size";
            // Waiting for the worker makes the test repeatable: the finished picture is ready
            // before the next frame instead of at some chance moment.
            maker.Wait();
        }
        cache.BeginFrame();
        // The first Get at 150 orders the size, Wait lets the worker finish it, and the Get in the
        // following frame returns it; that one's width is recorded.
        cache.Get(id, 150, rs);
        maker.Wait();
        cache.BeginFrame();
        widths.push_back(cache.Get(id, 150, rs)->width);
    }
    EXPECT_EQ(cache.rasterisations(), before) << "nothing rasterised in a frame";
    // 150 pixels per unit over 2 units is 300 pixels, and 4.5 % allows 13.5 either way, since
    // sizes come from fixed steps and not from the exact scale.
    EXPECT_NEAR(float(widths[0]), 300, 300 * 0.045f) << "a rung close enough to the size drawn";
    EXPECT_EQ(widths[0], widths[1]);
}

TEST(PresentationCache, StockScenesDrawInA5KAndAn8KWindow) {
    // Sizes this large overflow the cache's limit within a frame or two.
    struct Screen {
        int w, h;
    };
    // One window-sized picture takes 5120 * 2880 * 4 = 58,982,400 bytes, just under the 64 MiB
    // limit, while 7680 * 4320 * 4 = 132,710,400 is far over it by itself.
    for (Screen screen : {Screen{5120, 2880}, Screen{7680, 4320}}) {
        for (const char* scene : {"splash", "mainmenu", "showcase"}) {
            SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h) + " " + scene);
            sw::EngineConfig cfg;
            cfg.assetsDir = SW_ASSETS_DIR;
            cfg.headless = true;
            cfg.logToStdout = false;
            // A fixed seed keeps random choices the same from run to run.
            cfg.seed = 1;
            sw::BackendOptions bo;
            bo.headless = true;
            bo.width = screen.w;
            bo.height = screen.h;
            sw::Engine engine(cfg, sw::CreateBackend(bo));
            engine.LoadSceneNow(scene);
            sw::Image frame;
            for (int i = 0; i < 4 && !engine.quitRequested(); ++i) {
                // Fifteen steps are a quarter of a second, so the four captures spread over the
                // first second of the scene, and the cache has to serve several separate drawings.
                for (int k = 0; k < 15; ++k) engine.Step();
                ASSERT_TRUE(engine.backend().CaptureFrame(frame));
            }
            EXPECT_EQ(frame.width, screen.w);
            EXPECT_FALSE(engine.failed()) << engine.firstError();
        }
    }
}

TEST(PresentationCache, SvgSizeComesFromTheRootElement) {
    struct Case {
        const char* text;
        bool ok;
        float w, h;
    };
    // Width and height win over the viewBox, which serves as the fallback when they are absent or
    // percentages. An attribute must match by its whole name, so stroke-width does not count as
    // width. Zero, nan, inf and a viewBox with three numbers are refused. The texts stop after the
    // opening tag because nothing beyond it is needed.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="150" height="90">)", true, 150, 90},
        {R"(<?xml version="1.0"?><svg width='12.5px' height='40' viewBox="0 0 1 1">)", true, 12.5f, 40},
        {R"(<svg viewBox="0 0 1700 1060">)", true, 1700, 1060},
        {R"(<svg viewBox="-5,-5, 20, 30">)", true, 20, 30},
        {R"(<svg width="100%" height="100%" viewBox="0 0 64 32">)", true, 64, 32},
        {R"(<svg stroke-width="6" height="5">)", false, 0, 0},
        {R"(<svg width="0" height="10">)", false, 0, 0},
        {R"(<svg width="nan" height="inf">)", false, 0, 0},
        {R"(<svg viewBox="0 0 10">)", false, 0, 0},
        {"<svg", false, 0, 0},
        {"no document", false, 0, 0},
    };
    for (const Case& c : cases) {
        float w = 0, h = 0;
        EXPECT_EQ(sw::SpriteCache::SvgSize(c.text, w, h), c.ok) << c.text;
        // The size is compared only on success; after a refusal the contents of w and h are left
        // unspecified.
        if (c.ok) {
            EXPECT_FLOAT_EQ(w, c.w) << c.text;
            EXPECT_FLOAT_EQ(h, c.h) << c.text;
        }
    }
}
