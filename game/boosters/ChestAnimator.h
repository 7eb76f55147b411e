// ChestAnimator plays the chest's two states by name, as an authored animator would:
// "chest_idle" (closed, breathing gently) and "chest_open" (a wobble, the lid bursts open with
// light and the chest pops; after kOpenHoldTime it closes and goes back to idle on its own).
// Unknown states are ignored. It also carries the chest's touch area, tagged "Chest".
//
// A scene behaviour made by Create; the booster controller plays it. Its object owns the
// renderer; the two chest sprites are shared.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Node;
class Scene;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

class ChestAnimator : public BaseBehaviour {
public:
    static constexpr const char* kIdleState = "chest_idle";
    static constexpr const char* kOpenState = "chest_open";
    static constexpr float kLidOpensAt = 0.9f;
    static constexpr float kOpenHoldTime = 4.8f;
    static constexpr int kSortingOrder = 21;

    // --- authored ---
    engine::SpriteRenderer* m_Renderer = nullptr;
    engine::Node* m_Body = nullptr;  // the node that wobbles and breathes
    std::shared_ptr<engine::Sprite> m_ClosedSprite, m_OpenSprite;

    void Play(const std::string& state);
    const std::string& currentState() const { return m_State; }
    bool lidOpen() const;

    // A chest under `parent` (at its origin) with its tagged touch area, idle not yet played.
    static ChestAnimator* Create(engine::Scene& scene, engine::Node* parent);

protected:
    void ReleaseMembers() override;

private:
    void PlayIdle();
    void PlayOpen();
    void Restart(engine::Sequence sequence);

    std::string m_State;
    engine::Sequence m_Sequence;
};

}  // namespace Quarn
