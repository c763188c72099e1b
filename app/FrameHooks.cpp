#include "app/FrameHooks.h"

#include "app/Gallery.h"
#include "app/Monkey.h"
#include "app/Player.h"
#include "app/RoundMeter.h"

FrameHooks::FrameHooks(sw::Engine& engine, const Options& opt) : engine_(engine), opt_(opt) {
    if (opt.autoplay) {
        engine.setInputOverride(true);
        player_ = std::make_unique<Player>(engine);
    } else if (opt.monkey > 0) {
        engine.setInputOverride(true);
        monkey_ = std::make_unique<Monkey>(engine, opt.monkey, opt.seed);
    }
    if (opt.measure) meter_ = std::make_unique<RoundMeter>(engine);
    if (!opt.gallery.empty()) {
        gallery_ = std::make_unique<Gallery>(engine, opt.gallery);
        if (!gallery_->ok()) {
            status_ = 2;
            reason_ = gallery_->error();
            engine.Quit(2, reason_);
        }
    }
}

FrameHooks::~FrameHooks() = default;

void FrameHooks::BeforeFrame() {
    if (gallery_) gallery_->BeforeFrame();
    if (player_ && !(gallery_ && gallery_->holdsPlayer())) player_->Tick();
    if (monkey_) monkey_->Tick();
    if (player_ && player_->stuck()) {
        status_ = 4;
        reason_ = player_->stuckReason();
        engine_.Log("autoplay: stuck: " + reason_);
        engine_.Quit(4, reason_);
    }
}

void FrameHooks::AfterFrame() {
    if (meter_) meter_->AfterFrame();
    if (gallery_) gallery_->AfterFrame();
    if (!opt_.screenshot.empty() && !shotTaken_ && engine_.time() >= opt_.screenshotAt - 1e-4f) {
        shotTaken_ = true;
        if (!engine_.backend().SaveScreenshot(opt_.screenshot)) {
            status_ = 5;
            reason_ = "could not write the screenshot " + opt_.screenshot;
            engine_.Quit(5, reason_);
        } else {
            engine_.Log("screenshot " + opt_.screenshot);
        }
    }
}

void FrameHooks::Finish() {
    if (!opt_.screenshot.empty() && !shotTaken_) {
        // The run ended first: take the last frame.
        shotTaken_ = engine_.backend().SaveScreenshot(opt_.screenshot);
    }
    if (meter_) meter_->Finish();
    if (gallery_ && !gallery_->Finish() && status_ == 0) {
        status_ = 5;
        reason_ = gallery_->error();
    }
}
