// AutoDespawn gives its object back to the pool a fixed time after the object became active,
// every time it does: the timed end of effects that do not end by themselves (particle bursts).
// Waits in scaled time, so a paused game keeps its effects. It lives on the effect's root object.
#pragma once

#include "engine/routine/Routine.h"
#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class AutoDespawn : public BaseBehaviour {
public:
    float m_DelayTime = 4;  // seconds

    void OnEnable() override;
    // A wait left over from an earlier life must not cut a later one short.
    void OnDisable() override;

private:
    engine::Routine DoDespawn();

    engine::RoutineHandle m_Routine;
};

}  // namespace Quarn
