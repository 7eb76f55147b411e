/*
 * Counts the seconds since the last touch and lets registered loops pause themselves at a round's
 * end once resting() holds. Update only resets the count and wakes the loops; the pausing happens
 * in the callback that Add attaches, so a loop does not stop in mid-movement. Loops that are no
 * longer active are dropped from the list in Add and Wake.
 */
#include "game/ui/IdleDecorations.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/foundation/Motion.h"

namespace Quarn {

IdleDecorations* IdleDecorations::Find(engine::Scene& scene) { return scene.FindObjectOfType<IdleDecorations>(); }

void IdleDecorations::Add(engine::Sequence loop) {
    std::erase_if(m_Loops, [](const engine::Sequence& s) { return !s.IsActive(); });
    // Update may not have run yet, so the switch is read here, before m_Still decides whether the
    // loop starts.
    FollowSettings();
    // Not started yet: still at its resting pose.
    if (m_Still) loop.Pause();
    // At the end of a round the pose is the loop's own resting one (scale 1, no glow).
    loop.OnStepComplete([this, loop]() mutable {
        if (resting()) loop.Pause();
    });
    m_Loops.push_back(loop);
}

int IdleDecorations::restingLoops() const {
    return int(std::count_if(m_Loops.begin(), m_Loops.end(),
                             [](const engine::Sequence& s) { return s.IsActive() && !s.IsPlaying(); }));
}

bool IdleDecorations::Touched() const {
    const engine::Input& input = scene().input();
    return input.touchCount() > 0 || input.backPressed();
}

void IdleDecorations::FollowSettings() {
    if (m_SettingsVersion == PlayerSettings::Version()) return;
    m_SettingsVersion = PlayerSettings::Version();
    const bool wasStill = m_Still;
    m_Still = Motion::Reduced();
    // Switching reduced motion off 4 seconds after a touch wakes the loops at once; after 12
    // seconds they wait for the next touch.
    if (wasStill && !m_Still && m_Untouched < kRestAfterSeconds) Wake();
}

void IdleDecorations::Update() {
    FollowSettings();
    if (!Touched()) {
        m_Untouched += scene().time().unscaledDeltaTime();
        return;
    }
    // A finger held down keeps the count at 0, so the loops do not rest during a long press.
    m_Untouched = 0;
    if (!m_Still) Wake();
}

void IdleDecorations::Wake() {
    std::erase_if(m_Loops, [](const engine::Sequence& s) { return !s.IsActive(); });
    for (engine::Sequence& loop : m_Loops) loop.Play();
}

void IdleDecorations::ReleaseMembers() {
    for (engine::Sequence& loop : m_Loops) loop.OnStepComplete(nullptr);  // they may outlive this
    m_Loops.clear();
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
