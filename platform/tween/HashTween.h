#pragma once
// The hash tween facility: tweens configured by named parameters (HashTweenArgs.h) that
// belong to their object, not to whoever started them.
//
//   HashTween::MoveTo(bus, {.position = Vec3{2, 0.33f, 0}, .speed = 4, .delay = 0.1f,
//                           .easeType = Ease::Linear, .onComplete = "AddDragBox",
//                           .onCompleteTarget = FindObject("scene7")});
//   HashTween::Pause(tyre);   // every hash tween of the object
//
// Rules:
// - One tween per kind (move, rotate, scale, shake) per object. A new request of a kind
//   that is running (or paused, or waiting for its delay) replaces it, starting from where
//   the object is now; if every parameter is equal the new request is dropped instead and
//   the running one goes on.
// - Completion calls a method by name on the target object (any of its components that
//   registered it); an unknown name is a content error. Looping tweens never complete.
// - Removing the component that started a tween does not stop it; destroying the object
//   ends it silently; scene loads end every one whose object is not kept.
// - Runs in the systems phase on game time, like the primary tweens.
#include "platform/tween/HashTweenArgs.h"

namespace sw {

class SceneObject;

class HashTween {
public:
    // Each returns true if the request started, false if it was dropped (equal to the
    // running one) or the object is null.
    static bool MoveTo(SceneObject* obj, const MoveToArgs& args);
    static bool RotateTo(SceneObject* obj, const RotateToArgs& args);
    static bool ScaleTo(SceneObject* obj, const ScaleToArgs& args);
    static bool ShakePosition(SceneObject* obj, const ShakeArgs& args);

    // The turn of a pressed dial: rotate-to z -1600, 2 s, delay 0.1 s, linear, once, world.
    static bool DialTurn(SceneObject* dial);

    // Act on every hash tween of the object. A paused tween resumes exactly where it stood.
    static void Pause(SceneObject* obj);
    static void Resume(SceneObject* obj);
    static void Stop(SceneObject* obj);  // no completion calls

    // Hash tweens of the object (running, paused or delayed); all objects with nullptr.
    static int Count(const SceneObject* obj = nullptr);
    static bool IsPaused(const SceneObject* obj);  // true if it has any and all are paused
};

}  // namespace sw
