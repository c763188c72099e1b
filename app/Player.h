#pragma once
#include <functional>
#include <map>
#include <string>

#include "app/PlayerSight.h"
#include "app/PointerStroke.h"
#include "platform/Engine.h"

// The built-in player (--autoplay): plays the game as a person would, through what can be
// seen on screen and the pointer alone. Every frame it either carries on with the gesture it
// is making or looks for the next thing to do, in the order of its rules: tap a button that
// is eager or pointed at, drag an item onto the zone that takes it, tap any other button.
// When nothing can be done for `stuckAfter` seconds it gives up and says what it waited for.
class Player {
public:
    struct Config {
        float stuckAfter = 20.0f;  // seconds without anything to do
        float lookAfterLoad = 1.0f;
        float afterTap = 0.6f;
        float stillFor = 0.25f;     // a button must have stopped moving this long
        float patience = 2.0f;      // how long a plain button waits before it is tapped
        float readyWait = 3.0f;     // how long a way-forward button is waited for to get ready
        int tapsPerButton = 10;     // per scene visit; then the button is taken as doing nothing
        int triesPerItem = 3;       // failed drags of one item before it is left alone
        float holdStillFor = 1.0f;  // the controls have all come in: none has moved for this long
        float holdSettle = 0.5f;    // a hold ends when nothing has moved for this long
        float holdLongest = 60.0f;
        float vainRest = 3.0f;  // a hold that moved nothing is not tried again for this long
    };

    explicit Player(sw::Engine& engine) : Player(engine, Config{}) {}
    Player(sw::Engine& engine, Config config);
    void Tick();
    bool stuck() const { return stuck_; }
    const std::string& stuckReason() const { return reason_; }

private:
    struct Rule {
        const char* what;
        bool (Player::*act)();
    };
    static const Rule kRules[];

    bool TapEagerButton();
    bool WaitForEagerButton();
    bool DragItemToZone();
    bool HoldDirectionButton();
    bool TapPlainButton();
    bool Tap(const PlayerSight::Button& b);
    void Stroke(float wait, std::function<void()> then);

    void PressItem(const PlayerSight::Item& item);
    void CarryItem();
    void JudgeDrop();

    void KeepHolding(float now);
    void LetGo(float now, const std::string& why);
    bool SomethingMoved();

    void NewScene();
    void WatchButtons(float now);
    bool Still(const sw::SceneObject* o, float now, float seconds) const;
    void Progress(float now) { lastProgress_ = now; }
    float Now() const { return engine_.realTime(); }
    void Say(const std::string& what);

    sw::Engine& engine_;
    Config config_;
    PlayerSight sight_;
    PointerStroke stroke_;
    float strokeStart_ = 0;
    std::function<void()> then_;  // what follows the stroke and the wait after it
    float thenWait_ = 0;
    float waitUntil_ = 0;
    float lastProgress_ = 0;
    int sceneLoads_ = -1;

    struct Watch {
        sw::Vec2 screen;
        float still;    // since when it stands where it is
        float seen;     // since when it has been tappable
        float updated;  // when it was last looked at
    };
    std::map<const sw::SceneObject*, Watch> watched_;
    std::map<const sw::SceneObject*, float> firstSeen_;  // way-forward buttons, since when shown
    std::map<const sw::SceneObject*, int> taps_;
    std::map<const sw::SceneObject*, int> fails_;

    // The drag in progress.
    sw::SceneObject* carried_ = nullptr;
    sw::SceneObject* target_ = nullptr;
    sw::Vec3 carriedFrom_;
    std::string carriedTag_;
    std::map<const sw::SceneObject*, std::map<const sw::SceneObject*, int>> missed_;  // item -> zone -> times

    // The hold in progress: a direction button kept down while what is on screen moves.
    sw::SceneObject* holding_ = nullptr;
    sw::Vec2 holdAt_;
    float holdSince_ = 0, lastMoved_ = 0;
    bool holdMoved_ = false;
    sw::Vec2 viewMark_;
    std::map<const sw::SceneObject*, sw::Vec3> pointedMarks_;
    std::map<const sw::SceneObject*, float> vainUntil_;  // held, nothing moved: rest until then
    std::map<const sw::SceneObject*, bool> movedSomething_;

    bool stuck_ = false;
    std::string reason_;
};
