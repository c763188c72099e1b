#pragma once
// While a network's own full-screen ad is up, the game is paused and muted as under the
// simulated ads, and an invisible shield above every sprite takes every press: on a device
// the ad's own screen takes them, and nothing may reach the game's buttons underneath.
// Main thread only; shields nest.
namespace sw::ads {

class JniAdShield {
public:
    static void Raise();
    static void Lower();
};

}  // namespace sw::ads
