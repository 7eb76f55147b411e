#include "engine/scene/Behaviour.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace engine {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (destroyed_) return {};
    return scene().routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) { scene().routines().Stop(handle); }

void Behaviour::StopAllRoutines() { scene().routines().StopAll(this); }

const Time& Behaviour::time() const { return scene().time(); }

void Behaviour::OnEnableChanged(bool nowActive) {
    if (destroyed_) return;
    if (nowActive) {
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
