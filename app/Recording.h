#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/Options.h"

// A recorded session: what the run was started with, and every input event with the frame it
// reached the game in. The text form is described in docs/record-replay.md.
class Recording {
public:
    static constexpr int kVersion = 1;

    struct Event {
        enum Kind { Step, Pointer, Back, Size, Quit, Say, Press } kind = Step;
        int frame = 0;
        float x = 0, y = 0;  // Step: x is the step in seconds; Pointer, Press: the position; Size: w, h
        bool held = false, pressed = false, released = false;
        std::string text;  // Say
    };

    // How the recorded run was started.
    unsigned seed = 0;
    std::string scene;
    std::string until;
    int untilVisit = 1;
    float maxSeconds = 0;
    int memoryMb = 0;
    float adFill = -1, adFailure = -1, adLatency = -1;
    bool noAds = false;
    int width = 1280, height = 800;
    std::map<std::string, int> prefs;  // the preference store as the run found it

    std::vector<Event> events;  // in frame order
    int endFrame = 0;

    // Reads the text form; on a damaged or foreign text returns false with a one-line reason.
    static bool Parse(const std::string& text, Recording& out, std::string& error);
    static bool Load(const std::string& path, Recording& out, std::string& error);

    // The lines before the first event, and one event's line (each ends with a newline).
    std::string HeaderText() const;
    static std::string EventLine(const Event& e);
    static std::string EndLine(int frame);

    // Takes the run's settings from the recording into `opt`. Settings that shape the game
    // must match when also given; stop settings given beside it replace the recorded ones.
    bool ApplyTo(Options& opt, std::string& error) const;

private:
    class Reader;
};
