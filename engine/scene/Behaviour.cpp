#include "engine/scene/Behaviour.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace engine {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (destroyed_) return {};
    // Its first step runs at once, maybe outside a frame: destructions it requests wait until it
    // suspends, as from a hook, so the step never goes on with its owner freed under it.
    Scene::HookGuard guard(scene());
    return scene().routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) { scene().routines().Stop(handle); }

void Behaviour::StopAllRoutines() { scene().routines().StopAll(this); }

const Time& Behaviour::time() const { return scene().time(); }

void Behaviour::OnEnableChanged(bool nowActive) {
    if (destroyed_) return;
    if (nowActive) {
        if (!started_) scene().startsMayBePending_ = true;
        if (!awoken_) return;  // a scene build is still collecting Awake calls
        if (!enabledHookActive_) {
            enabledHookActive_ = true;
            OnEnable();
        }
    } else if (enabledHookActive_) {
        enabledHookActive_ = false;
        OnDisable();
    }
}

}  // namespace engine
