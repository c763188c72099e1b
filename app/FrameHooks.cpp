#include "app/FrameHooks.h"

#include "app/FrameLog.h"
#include "app/Monkey.h"
#include "app/Player.h"

FrameHooks::FrameHooks(sw::Engine& engine, const Options& opt) : engine_(engine), opt_(opt) {
    if (opt.autoplay) {
        engine.setInputOverride(true);
        player_ = std::make_unique<Player>(engine);
    } else if (opt.monkey > 0) {
        engine.setInputOverride(true);
        monkey_ = std::make_unique<Monkey>(engine, opt.monkey, opt.seed);
    }
    if (!opt.frameLog.empty()) {
        frameLog_ = std::make_unique<FrameLog>(engine, opt.frameLog);
        if (!frameLog_->ok()) {
            status_ = 5;
            reason_ = "could not write the frame log " + opt.frameLog;
            engine.Quit(5, reason_);
        }
    }
}

FrameHooks::~FrameHooks() = default;

void FrameHooks::BeforeFrame() {
    if (player_) player_->Tick();
    if (monkey_) monkey_->Tick();
    if (player_ && player_->stuck()) {
        status_ = 4;
        reason_ = player_->stuckReason();
        engine_.Log("autoplay: stuck: " + reason_);
        engine_.Quit(4, reason_);
    }
    if (frameLog_) frameLog_->Begin();
}

void FrameHooks::AfterFrame() {
    if (frameLog_) frameLog_->End();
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
}
