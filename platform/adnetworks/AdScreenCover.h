#pragma once
// While a full-screen ad covers the screen the game is paused (time scale 0), muted, and
// game code polling the pointer sees nothing; presses land on the ad's own colliders, which
// sit above everything. Covers nest: the game resumes when the last one ends.
namespace sw::ads {

class AdScreenCover {
public:
    static void Begin();
    static void End();
    static bool active();
};

}  // namespace sw::ads
