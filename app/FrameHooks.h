#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/Engine.h"

class Player;
class Monkey;
class FrameLog;
class Gallery;
class Recorder;
class Recording;
class RoundMeter;

// What the command line adds around each frame: the screenshot, the built-in player, the
// monkey, recording or replaying a session, the gallery and the measuring.
class FrameHooks {
public:
    // With `replay`, frames step as recorded and the recorded player's lines are told again.
    FrameHooks(sw::Engine& engine, const Options& opt, std::shared_ptr<const Recording> replay = nullptr);
    ~FrameHooks();
    void BeforeFrame();
    void Step();
    void AfterFrame();
    void Finish();
    int exitStatus() const { return status_; }
    const std::string& exitReason() const { return reason_; }

private:
    void Tick();
    // An output given on the command line cannot be written: the run ends as after a bad option.
    void CannotWrite(const std::string& option, const std::string& path);

    sw::Engine& engine_;
    Options opt_;
    bool shotTaken_ = false;
    int status_ = 0;
    std::string reason_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<Monkey> monkey_;
    std::unique_ptr<Recorder> recorder_;
    std::shared_ptr<const Recording> replay_;
    std::size_t stepNext_ = 0, sayNext_ = 0;
    float replayStep_ = 0;
    std::unique_ptr<Gallery> gallery_;
    std::unique_ptr<RoundMeter> meter_;
    std::unique_ptr<FrameLog> frameLog_;
    // A window's --max-seconds also holds on the wall clock: frames in the background wait on
    // the event queue, and fixed steps (the built-in player, the monkey) would stretch it.
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};
