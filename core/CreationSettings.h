#pragma once
// What the steps, the main menu and the loading screen do first at creation and then every
// frame. The start-up screens and the end screen do neither.
struct CreationSettings {
    static constexpr float CameraAspect = 1.6f;  // width : height, whatever the screen's shape
    static constexpr const char* Orientation = "LandscapeLeft";

    // Windowed, and the camera fixed to 16 x 10.
    static void Apply();
    // Called every frame: the game is played in landscape only.
    static void LockOrientation();
};
