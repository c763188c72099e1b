#pragma once
// What game code calls: lookups, the shared helpers, services. Everything here runs on
// the main thread and goes to the current engine.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace sw {

// An active object by exact name. In strict content mode a missing one is a content error.
SceneObject* FindObject(std::string_view name);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return static_cast<T*>(Engine::Get().FindComponentOfType(typeid(T), includeInactive));
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto* c : Engine::Get().FindComponentsOfType(typeid(T), includeInactive))
        out.push_back(static_cast<T*>(c));
    return out;
}

// A button is on when both its collider and its button component are enabled.
void SetButtonInteractable(SceneObject* button, bool on);
void SetButtonInteractable(std::string_view name, bool on);
bool IsButtonInteractable(const SceneObject* button);
// Plays the audio source / particle system of the object found by name.
void PlaySound(std::string_view name);
void PlayParticles(std::string_view name);

// Show and hide a sprite through its colour (opaque or transparent white).
void ShowSprite(SceneObject* o);
void HideSprite(SceneObject* o);
void SetSpriteColor(SceneObject* o, Color c);
void SetSpriteAlpha(SceneObject* o, float a);
Color GetSpriteColor(const SceneObject* o);
void SetSortingOrder(SceneObject* o, int order);
int GetSortingOrder(const SceneObject* o);

void Log(const std::string& text);
// Uniform integer in [min, maxExclusive).
int RandomRange(int min, int maxExclusive);
// Uniform float in [min, max].
float RandomRange(float min, float max);

void LoadScene(const std::string& name);
void LoadScene(int buildIndex);
void DontDestroyOnLoad(SceneObject* o);
void Destroy(SceneObject* o);
SceneObject* Instantiate(const std::string& name, SceneObject* parent = nullptr);

// The main camera.
Camera& MainCamera();

// --- application services ---
struct App {
    static void SetFullScreen(bool on);
    static void SetOrientation(const std::string& o);  // "LandscapeLeft"
    static const std::string& orientation();
    static bool fullScreen();
    // Opens a link with the system browser or store, only for http, https and the store's own
    // scheme; anything else (and anything with control characters) is logged and refused.
    static bool OpenURL(const std::string& url);
    static void Quit();
    static int SystemMemoryMB();
    static const std::string& Identifier();
    static const std::string& Version();
    static int GetPref(const std::string& key);
    static void SetPref(const std::string& key, int value);
    // The player's sound switch: off silences every sound until it is switched on again (a
    // full-screen ad's own muting comes on top and does not switch it back on).
    static void SetSoundOn(bool on);
};

// Decides whether a link may be opened (the rule App::OpenURL applies).
bool IsOpenableLink(const std::string& url, std::string* why = nullptr);

}  // namespace sw
