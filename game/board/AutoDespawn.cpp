/*
 * Starts a delayed despawn on each enable and cancels it on disable, with m_Routine as the link
 * between them.
 */
#include "game/board/AutoDespawn.h"

#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"

namespace Quarn {

void AutoDespawn::OnEnable() { m_Routine = StartRoutine(DoDespawn()); }

void AutoDespawn::OnDisable() {
    if (m_Routine) StopRoutine(m_Routine);
    m_Routine = {};
}

engine::Routine AutoDespawn::DoDespawn() {
    co_await engine::Seconds(m_DelayTime);
    // Cleared first, so an OnDisable reached through Despawn does not stop the coroutine still
    // running here.
    m_Routine = {};
    scene().pool().Despawn(&sceneObject());
}

}  // namespace Quarn
