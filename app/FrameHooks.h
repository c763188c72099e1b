#pragma once
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/Engine.h"

class Player;
class Monkey;
class FrameLog;

// What the command line adds around each frame: the screenshot, the built-in player, the monkey.
class FrameHooks {
public:
    FrameHooks(sw::Engine& engine, const Options& opt);
    ~FrameHooks();
    void BeforeFrame();
    void AfterFrame();
    void Finish();
    int exitStatus() const { return status_; }
    const std::string& exitReason() const { return reason_; }

private:
    sw::Engine& engine_;
    Options opt_;
    bool shotTaken_ = false;
    int status_ = 0;
    std::string reason_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<Monkey> monkey_;
    std::unique_ptr<FrameLog> frameLog_;
};
