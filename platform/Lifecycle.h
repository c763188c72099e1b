#pragma once
// The frame, in order. Every hook and facility of the engine runs in one of these phases.
//
//  Load (when a scene is loaded, at the end of a frame):
//    every object of the file is created, object references are resolved, then for every
//    object that is active: Awake of each component (object order, then component order),
//    then OnEnable of each enabled one. Inactive objects run Awake/OnEnable when first
//    activated. "scene NAME" is logged.
//
//  Frame:
//   1. Time      game time += delta x time scale; real time advances.
//   2. Start     Start of every active, enabled component that has not started.
//   3. Input     press on the topmost collider under the pointer (OnPointerDown on its object),
//                OnPointerDrag every frame while held, OnPointerUp on release wherever it is;
//                button clicks (press and release on the same interactable button);
//                the back key and the pointer position are readable all frame.
//   4. Physics   trigger entries (OnTriggerEnter, once per beginning overlap) between enabled
//                colliders on active objects, at least one of them a trigger.
//   5. Update    Update of every active, enabled component that has one.
//   6. Scheduler delayed calls (InvokeLater) and routines whose wait has ended.
//   7. Systems   tweens, hash tweens, animators, particles, ... (EngineSystem, in order added).
//   8. Queue     callbacks posted from other threads (ad networks, web client).
//   9. Render    the backend draws and presents, unless a scene load was asked for: then
//  10. Load      takes its place: non-persistent objects get OnDisable and OnDestroy, every
//                pending call, routine, tween and callback of theirs ends, the new scene
//                loads, and the next frame is the first to draw it (the scene left is not
//                shown once more).
//  While the app is in the background a frame reads input and nothing else: time, updates
//  and drawing wait.
//
//  Removal: RemoveComponent and Destroy run OnDisable/OnDestroy at once and mark the
//  component or object destroyed; nothing calls it again, and its memory is freed with
//  the scene. Everything that fires later checks its owner first.
