// GUITodayOffer is what a watched replay ends on: a panel over the bottom of the screen saying
// the replay is over, with a button to today's challenge. The button hands over to m_Play, which
// the scene builder wires to leave the watching (the player's own store back) and open the
// daily screen. One per scene that watches a replay; the scene owns it.
#pragma once

#include <functional>

#include "engine/tween/Sequence.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Scene;
}  // namespace engine

namespace Quarn {

class GUITodayOffer : public BaseBehaviour {
public:
    static constexpr int kSortingOrder = 125;  // over the game-over and the high-score cheer
    static constexpr float kFadeIn = 0.3f;

    std::function<void()> m_Play;
    engine::CanvasGroup* m_Group = nullptr;
    engine::RectTransform* m_Panel = nullptr;

    void Show();
    bool showing() const { return m_Showing; }
    void PressedPlay();

    static GUITodayOffer* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    engine::Sequence m_Animation;
    bool m_Showing = false;
};

}  // namespace Quarn
