// Behaviour is a component with lifecycle hooks, driven by the scene in this fixed order:
//   Awake      once, when the object is first active (at once when added outside a scene build)
//   OnEnable / OnDisable   whenever it becomes active-and-enabled or stops being so
//   Start      once, before its first Update
//   Update     every frame; then routines; then tweens
//   LateUpdate every frame after tweens (motion that follows what others moved)
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit   from the platform
//   OnScreenResize  when the screen's size or safe area changed (a resized or turned window)
//   OnDestroy  once, when destroyed; its routines and tweens stop first
// Frame order and its rationale are documented in Scene.h.
#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {

class Time;

class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The screen (scene().screen()) has a new size or safe area; fit what was fitted at creation.
    virtual void OnScreenResize() {}
    virtual void OnDestroy() {}
    // Pool hooks: after an instance is taken from / given back to an object pool.
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}

    // Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    const Time& time() const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

protected:
    void OnEnableChanged(bool nowActive) override;

private:
    friend class Scene;
    friend class SceneObject;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledHookActive_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace engine
