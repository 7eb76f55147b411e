// GridElementBreakingFXWoodyStyle is the "woody" break flash of one cell: a splinter sprite
// chosen by the cell's breaking order and the number of lines cleared, which flashes in, fades
// out and shrinks away, then returns its object to the pool. It lives on a pooled effect object
// (EffectTemplates::WoodyBreakingEffect) next to the sprite renderer it borrows; the board places
// it, sets its starting colour and scale, calls Init and then Break.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "game/board/GridElementBreakingFXWoodyStyleSettings.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

class GridElementBreakingFXWoodyStyle : public BaseBehaviour {
public:
    // The flash's time unit is its duration split in this many parts.
    static constexpr float kUnits = 34;

    engine::SpriteRenderer* _renderer = nullptr;  // filled from the own object when not wired
    // Borrowed authored table; the shipped one when not wired.
    const GridElementBreakingFXWoodyStyleSettings* _settings = nullptr;

    void Awake() override;
    // Given back early: the flash stops, so it cannot cut a later life short.
    void OnDespawn() override;

    engine::SpriteRenderer* pRenderer() const { return _renderer; }
    // Shows the sprite for breaking order `order` of a clear of `brokenLines` lines.
    void Init(int order, int brokenLines);
    // Plays the flash over `duration` seconds, then returns to the pool.
    void Break(float duration);

protected:
    void ReleaseMembers() override;

private:
    engine::Routine WaitAndReturn();

    engine::Node* m_Transform = nullptr;
    engine::Sequence m_Sequence;  // the running flash
};

}  // namespace Quarn
