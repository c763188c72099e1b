#pragma once
// A headless engine on the real SDL backend, drawing small frames of fixture scenes so tests
// can read exact pixels. Fixture files live in a temporary assets folder that also links the
// game's fonts and sounds.
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Image.h"

namespace swtest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct PresentOptions {
    int width = 320, height = 200;  // 20 pixels per world unit
    bool window = false;            // a real (dummy-driver) window and audio device
};

class PresentFixture {
public:
    explicit PresentFixture(PresentOptions o = {});
    ~PresentFixture();
    sw::Engine& engine() { return *engine_; }
    const std::string& assets() const { return assets_; }

    // Writes a file under the fixture's assets folder (before or after the engine starts).
    void Write(const std::string& rel, const std::string& content);
    // A plain square SVG sprite of `units` world units, one colour ("#FF0000").
    void SquareSprite(const std::string& rel, const std::string& color, float units = 1);
    // Loads {"objects": [...]}; fails the test on a content error.
    bool Load(const std::string& objects);
    void Frames(int n);
    // Draws the current frame; At reads a pixel of it (x right, y down from the top left).
    const sw::Image& Capture();
    Rgb At(int x, int y) const;
    // Where the camera puts a world point, in the captured picture's pixels.
    void ToPixel(float wx, float wy, int& x, int& y);
    int LogsContaining(const std::string& text) const;

private:
    std::string assets_;
    std::unique_ptr<sw::Engine> engine_;
    sw::Image frame_;
};

// Colours the backend paints where nothing is drawn.
inline constexpr Rgb kBackdrop{0xDD, 0xF3, 0xFF};
inline constexpr Rgb kLetterbox{0x12, 0x0E, 0x1C};

}  // namespace swtest
