// BoosterDemoAnimator plays the rewarded-video offer's little demonstration of each booster, by
// state name as an authored animator would: "rewards_tutorial_idle" (a piece turning),
// "rewards_tutorial_switch" (the piece swapped for another) and "rewards_tutorial_bomb" (a bomb
// dropping on the piece). Unknown states are ignored.
//
// A behaviour on a UI element of the offer popup, made by Create; the popup plays it. Its
// object owns the images.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Image;
class Node;
class RectTransform;
class Scene;
}  // namespace engine

namespace Quarn {

class BoosterDemoAnimator : public BaseBehaviour {
public:
    static constexpr const char* kRotateState = "rewards_tutorial_idle";
    static constexpr const char* kSwitchState = "rewards_tutorial_switch";
    static constexpr const char* kBombState = "rewards_tutorial_bomb";

    // --- authored ---
    engine::RectTransform* m_Piece = nullptr;
    std::array<engine::Image*, 3> m_PieceCells{};
    engine::Image* m_Icon = nullptr;
    std::array<std::shared_ptr<engine::Sprite>, 3> m_IconSprites;  // rotate, switch, bomb
    std::array<std::shared_ptr<engine::Sprite>, 2> m_CellSprites;  // the piece before and after a switch

    void Play(const std::string& state);
    const std::string& currentState() const { return m_State; }

    // The demonstration stage under `parent`, `size` canvas units.
    static BoosterDemoAnimator* Create(engine::Scene& scene, engine::Node& parent, engine::Vec2 at, engine::Vec2 size);

protected:
    void ReleaseMembers() override;

private:
    void Reset(int icon, engine::Vec2 iconAt);
    void PaintPiece(int look);
    void Restart(engine::Sequence sequence);

    std::string m_State;
    engine::Sequence m_Sequence;
};

}  // namespace Quarn
