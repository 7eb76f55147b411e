// ChestPopup is the bubble beside the chest that names the booster the next chest gives and how
// many ("x1"). It pops in and out by scale; while it shows, any touch that begins hides it, and
// after a chest opens it shows the new kind for a few seconds on its own.
//
// A scene behaviour made by Create; the booster controller drives it. Its object owns the icon
// renderer and label; the three icon sprites are shared.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/BoosterType.h"

namespace engine {
class Node;
class Scene;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace Quarn {

class ChestPopup : public BaseBehaviour {
public:
    static constexpr float kShowTime = 0.5f;
    static constexpr float kHideTime = 0.3f;
    static constexpr float kAutomaticHideDelay = 3;
    static constexpr int kSortingOrder = 30;

    // --- authored ---
    engine::SpriteRenderer* _iconRenderer = nullptr;
    engine::Text* _amountText = nullptr;
    std::shared_ptr<engine::Sprite> _iconRotateSprite, _iconSwitchSprite, _iconBombSprite;

    void Init();
    void UpdateInfo(BoosterType type, int amount);
    void Show();
    void Hide();
    void ShowThenAutomaticHide();
    bool pIsShowing() const { return _showing; }
    void Update() override;

    // A bubble under `parent` at `localPosition`, not yet Init.
    static ChestPopup* Create(engine::Scene& scene, engine::Node* parent, engine::Vec3 localPosition);

protected:
    void ReleaseMembers() override;

private:
    engine::Routine YieldShowThenAutomaticHide();
    engine::Tween m_ScaleTween;
    engine::RoutineHandle m_AutomaticHide;
    bool _showing = false;
};

}  // namespace Quarn
