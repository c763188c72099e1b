#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"

// --gallery DIR: while the built-in player plays, takes the pictures listed in DIR/shots.txt
// at the moments it names and writes them with an index page, DIR/index.md. Every line of
// the list waits for a log line, in order, so a moment that happens twice (a second ad) is
// told apart by what came before it:
//
//   shot | LOG LINE START or then | SECONDS LATER | PICTURE NAME | CAPTION
//   tap  | LOG LINE START or then | SECONDS LATER | BUTTON OBJECT NAME
//
// "then" counts from the line before. A tap is a short press on a button a person could tap
// (a moment the built-in player never goes to, such as a panel it has no reason to open);
// the player waits until the taps scheduled have been made. Lines starting "##" are headings
// of the index page, other lines starting "#" are notes. The run ends after the last line.
class Gallery {
public:
    Gallery(sw::Engine& engine, std::string dir);
    ~Gallery();
    // False (with a one-line reason) when the list cannot be read.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void BeforeFrame();
    void AfterFrame();
    // Writes the index of the pictures taken; false (with a reason) if some were not.
    bool Finish();
    // While true the built-in player keeps its hands off.
    bool holdsPlayer() const;

private:
    enum class Kind { Shot, Tap };
    struct Entry {
        Kind kind;
        std::string trigger;  // empty: "then"
        float delay;
        std::string name;  // picture or button
        std::string caption;
        std::string heading;  // index heading before it, if any
        bool taken = false;
    };
    struct Due {
        std::size_t entry;
        float at;
    };

    bool Read();
    void OnLog(const std::string& text);
    std::vector<Due>::iterator NextDue(Kind kind, float now);
    void Press(const Entry& e);
    void Take(Entry& e);
    void WriteIndex() const;

    sw::Engine& engine_;
    std::string dir_;
    std::string error_;
    std::vector<Entry> entries_;
    std::size_t next_ = 0;  // the first entry still waiting for its log line
    float lastDue_ = 0;
    std::vector<Due> due_;  // met, not yet done
    bool pressing_ = false;
    float releaseAt_ = 0;
    sw::Vec2 pressedAt_;
    bool quitAsked_ = false;
};
