// HighlightText is the praise banner of a multi-line clear ("Good", "Great", "Perfect"): it
// springs up from nothing, holds, tilts, hops and drops away while fading, then returns its
// object to the pool at scale 0 and opaque white. It lives on a pooled effect object
// (EffectTemplates::PraiseBanner) next to the sprite renderer it borrows; the score controller
// places it and calls Show once.
#pragma once

#include "engine/tween/Sequence.h"
#include "game/art/ArtBook.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

class HighlightText : public BaseBehaviour {
public:
    static constexpr float kGrowTime = 0.7f;
    static constexpr float kHoldTime = 0.5f;
    static constexpr float kTiltDegrees = 7;
    static constexpr float kRise = 1.5f, kRiseTime = 0.2f;
    static constexpr float kFall = 10, kFallTime = 0.5f;
    static constexpr float kFadeStart = 1.2f, kFadeTime = 0.5f;

    engine::SpriteRenderer* m_Renderer = nullptr;  // filled from the own object when not wired

    void Awake() override;
    // Given back early: the sequence stops, so it cannot cut a later life short.
    void OnDespawn() override;

    // Plays the banner with `sprite` as its image.
    void Show(SpritePtr sprite);

protected:
    void ReleaseMembers() override;

private:
    engine::Node& Transform();
    void ResetAndReturn();

    engine::Node* m_Transform = nullptr;
    engine::Sequence m_Sequence;  // the running banner
};

}  // namespace Quarn
