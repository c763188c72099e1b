/*
 * Makes a throwaway assets folder, starts an engine on it and hands tests the pixels it draws. The
 * constructor prepares the folder and the SDL driver variables before it creates the engine. A
 * test then writes files, loads objects, steps frames and captures; At reads the picture of the
 * last Capture, so stepping on changes nothing it returns until the next one.
 */
#include "support/PresentFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/BackendFactory.h"

namespace fs = std::filesystem;

namespace swtest {

PresentFixture::PresentFixture(PresentOptions o) {
    // mkdtemp overwrites the six X in place, so the template has to be a writable array and not a
    // literal.
    char tmpl[] = "/tmp/sw_present_XXXXXX";
    char* dir = mkdtemp(tmpl);
    assets_ = dir ? dir : "/tmp";
    fs::create_directories(assets_ + "/sprites");
    fs::create_directories(assets_ + "/scenes");
    // Links to the game's own files, one by one, so fixtures written beside them stay here.
    for (const char* sub : {"fonts", "sounds"}) {
        std::error_code ec;
        fs::create_directories(assets_ + "/" + sub);
        for (auto& entry : fs::directory_iterator(fs::path(SW_ASSETS_DIR) / sub, ec))
            fs::create_symlink(entry.path(), fs::path(assets_) / sub / entry.path().filename(), ec);
    }
    if (o.window) {
        // SDL reads these when its subsystems start, so they must be set before CreateBackend; the
        // 1 overrides values from the caller's environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    sw::EngineConfig cfg;
    cfg.assetsDir = assets_;
    cfg.headless = !o.window;
    cfg.logToStdout = false;
    cfg.seed = 7;
    sw::BackendOptions bo;
    bo.headless = !o.window;
    bo.width = o.width;
    bo.height = o.height;
    engine_ = std::make_unique<sw::Engine>(cfg, sw::CreateBackend(bo));
    engine_->setInputOverride(!o.window);
}

PresentFixture::~PresentFixture() {
    // Reset by hand, since as a member the engine would outlive this body and lose its assets
    // folder while still running.
    engine_.reset();
    std::error_code ec;
    // Symlinks are deleted as links, so the files they point to survive.
    fs::remove_all(assets_, ec);
}

void PresentFixture::Write(const std::string& rel, const std::string& content) {
    fs::path p = fs::path(assets_) / rel;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the content is on disk when
    // Write returns.
    std::ofstream(p, std::ios::binary) << content;
}

void PresentFixture::SquareSprite(const std::string& rel, const std::string& color, float units) {
    // 100 picture pixels make one unit: 0.5 gives a 50x50 SVG. Rounding keeps a product just under
    // a whole number from losing a pixel.
    int n = int(std::lround(units * 100));
    std::string s = std::to_string(n);
    Write(rel, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s +
                   "\" viewBox=\"0 0 " + s + " " + s + "\"><rect x=\"0\" y=\"0\" width=\"" + s +
                   "\" height=\"" + s + "\" fill=\"" + color + "\"/></svg>");
}

bool PresentFixture::Load(const std::string& objects) {
    bool ok = engine_->LoadSceneFromText("fixture", "{\"objects\": [" + objects + "]}", "fixture.json");
    // EXPECT lets the test go on after a failure, so callers that need the scene should check the
    // result.
    EXPECT_TRUE(ok) << engine_->firstError();
    return ok;
}

void PresentFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60.0f);
}

const sw::Image& PresentFixture::Capture() {
    EXPECT_TRUE(engine_->backend().CaptureFrame(frame_));
    return frame_;
}

Rgb PresentFixture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= frame_.width || y >= frame_.height) return {-1, -1, -1};
    // Four bytes per pixel, row after row: at width 320, pixel (5, 2) starts at byte (2 * 320 + 5)
    // * 4 = 2580. Alpha is left out.
    const std::uint8_t* p = &frame_.rgba[(std::size_t(y) * std::size_t(frame_.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

void PresentFixture::ToPixel(float wx, float wy, int& x, int& y) {
    sw::Vec3 s = engine_->camera().WorldToScreenPoint({wx, wy, 0});
    x = int(std::floor(s.x));
    // Screen y counts up from the bottom and picture rows count down, hence the flip: with height
    // 200, a screen y of 150 lands on row 50.
    y = int(std::floor(float(engine_->camera().screenHeight()) - s.y));
}

int PresentFixture::LogsContaining(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (auto& l : engine_->logLines()) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace swtest
