/*
 * Surrounds each engine step with optional helpers, created in the constructor when their option
 * is set and tested for null wherever they are used. A frame runs BeforeFrame, Step and AfterFrame
 * in that order, and Finish follows the last frame. The first two number the coming frame as
 * frameCount() + 1, while AfterFrame looks at what the step produced. Failures end up in status_
 * and reason_, which the caller reads as the exit status.
 */
#include "app/FrameHooks.h"

#include <vector>

#include "app/FrameLog.h"
#include "app/Gallery.h"
#include "app/Monkey.h"
#include "app/Player.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/RoundMeter.h"
#include "platform/PrefStore.h"

FrameHooks::FrameHooks(sw::Engine& engine, const Options& opt, std::shared_ptr<const Recording> replay)
    : engine_(engine), opt_(opt), replay_(std::move(replay)) {
    // The player and the monkey both drive the input, so only one is made; autoplay wins if both
    // are asked for.
    if (opt.autoplay) {
        engine.setInputOverride(true);
        player_ = std::make_unique<Player>(engine);
    } else if (opt.monkey > 0) {
        engine.setInputOverride(true);
        monkey_ = std::make_unique<Monkey>(engine, opt.monkey, opt.seed);
    }
    if (replay_) {
        // The replay starts from the preferences the recorded run found.
        engine.prefs().DeleteAll();
        for (auto& [key, value] : replay_->prefs) engine.prefs().SetInt(key, value);
    }
    if (!opt.record.empty()) {
        // The input alone would not repeat a run, so the seed, the start, the end and the
        // simulated ads' settings go into the recording too.
        Recording header;
        header.seed = opt.seed;
        header.scene = opt.scene;
        header.until = opt.until, header.untilVisit = opt.untilVisit;
        header.maxSeconds = opt.maxSeconds;
        header.adFill = opt.adFill, header.adFailure = opt.adFailure, header.adLatency = opt.adLatency;
        header.noAds = opt.noAds;
        recorder_ = std::make_unique<Recorder>(engine, opt.record, header);
        if (!recorder_->ok()) CannotWrite("--record", opt.record);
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
    if (!opt.frameLog.empty()) {
        frameLog_ = std::make_unique<FrameLog>(engine, opt.frameLog);
        if (!frameLog_->ok()) CannotWrite("--frame-log", opt.frameLog);
    }
}

// Defined here because the unique_ptr members need the complete helper types, which the header
// only declares.
FrameHooks::~FrameHooks() = default;

void FrameHooks::CannotWrite(const std::string& option, const std::string& path) {
    // The first failure keeps its status and reason; later calls only ask to quit again with the
    // same ones.
    if (status_ == 0) {
        status_ = 64;
        reason_ = option + ": cannot write " + path;
    }
    engine_.Quit(status_, reason_);
}

void FrameHooks::BeforeFrame() {
    if (replay_) {
        const auto& events = replay_->events;
        int frame = engine_.frameCount() + 1;
        for (; sayNext_ < events.size() && events[sayNext_].frame <= frame; ++sayNext_)
            if (events[sayNext_].kind == Recording::Event::Say) engine_.Log(events[sayNext_].text);
    }
    if (!recorder_) {
        Tick();
        return;
    }
    // What the player says before a frame is not the game's doing: keep it for the replay.
    std::vector<std::string> said;
    // The sink is swapped for the length of Tick only and must be put back, since the lambda
    // refers to the local `said`.
    auto sink = engine_.onLog;
    engine_.onLog = [&](const std::string& s) {
        said.push_back(s);
        if (sink) sink(s);
    };
    Tick();
    engine_.onLog = sink;
    for (auto& s : said) recorder_->Said(s);
}

void FrameHooks::Tick() {
    // The gallery goes first, so holdsPlayer() is asked after its turn in this frame.
    if (gallery_) gallery_->BeforeFrame();
    if (player_ && !(gallery_ && gallery_->holdsPlayer())) player_->Tick();
    if (monkey_) monkey_->Tick();
    if (player_ && player_->stuck()) {
        status_ = 4;
        reason_ = player_->stuckReason();
        engine_.Log("autoplay: stuck: " + reason_);
        engine_.Quit(4, reason_);
    }
    // Started last, so the helpers' turns above stay out of the measured time.
    if (frameLog_) frameLog_->Begin();
}

void FrameHooks::Step() {
    if (!replay_) {
        engine_.Step();
        return;
    }
    int frame = engine_.frameCount() + 1;
    // With endFrame 600, frame 600 is still stepped; the next call computes 601 and quits without
    // stepping.
    if (frame > replay_->endFrame) {
        engine_.Quit(0, "the recording ends here");
        return;
    }
    const auto& events = replay_->events;
    // A step length holds until the next Step event: one given for frame 1 also serves frame 2 if
    // no other comes. This walk has its own cursor because BeforeFrame goes through the same list
    // for the Say events.
    for (; stepNext_ < events.size() && events[stepNext_].frame <= frame; ++stepNext_)
        if (events[stepNext_].kind == Recording::Event::Step) replayStep_ = events[stepNext_].x;
    engine_.Step(replayStep_);
}

void FrameHooks::AfterFrame() {
    if (meter_) meter_->AfterFrame();
    if (gallery_) gallery_->AfterFrame();
    if (frameLog_) frameLog_->End();
    if (!opt_.headless && opt_.maxSeconds > 0 && !engine_.quitRequested()) {
        const double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        if (real >= double(opt_.maxSeconds))
            engine_.Quit(0, "stopped after " + std::to_string(real) + " s of real time");
    }
    if (recorder_ && !recorder_->ok()) CannotWrite("--record", opt_.record);
    if (frameLog_ && !frameLog_->ok()) CannotWrite("--frame-log", opt_.frameLog);
    // The small slack absorbs rounding in the summed game time, which could otherwise put the
    // picture one frame late.
    if (!opt_.screenshot.empty() && !shotTaken_ && engine_.time() >= opt_.screenshotAt - 1e-4f) {
        // Set before saving, so a failed write is not tried again on every frame or in Finish.
        shotTaken_ = true;
        if (!engine_.backend().SaveScreenshot(opt_.screenshot)) {
            status_ = 5;
            reason_ = "could not write the screenshot " + opt_.screenshot;
            engine_.Quit(5, reason_);
        } else {
            engine_.Log("screenshot " + opt_.screenshot);
            // A headless run for a picture has nothing left to do once it is written.
            bool more = opt_.maxSeconds > 0 || !opt_.until.empty() || opt_.autoplay || opt_.monkey > 0 ||
                        replay_ || gallery_ || !opt_.record.empty();
            if (opt_.headless && !more) engine_.Quit(0, "the screenshot is written");
        }
    }
}

void FrameHooks::Finish() {
    if (!opt_.screenshot.empty() && !shotTaken_) {
        // The run ended first: take the last frame.
        shotTaken_ = engine_.backend().SaveScreenshot(opt_.screenshot);
    }
    if (recorder_ && !recorder_->Finish()) CannotWrite("--record", opt_.record);
    if (frameLog_ && !frameLog_->Close()) CannotWrite("--frame-log", opt_.frameLog);
    if (meter_) meter_->Finish();
    // Reported only if nothing failed earlier, so an output that could not be written keeps its
    // own status.
    if (gallery_ && !gallery_->Finish() && status_ == 0) {
        status_ = 5;
        reason_ = gallery_->error();
    }
}
