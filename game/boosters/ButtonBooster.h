// ButtonBooster is one booster button under the board: the booster's icon on a disc, its count
// in a red badge, a green plus that offers one more for a video, a dimming veil while it cannot
// be used, a pulsing ring while its booster is in use, a cancel mark on the armed bomb and a
// short glow when a booster arrives. It decides nothing: the booster controller drives it and
// touch input routes taps on its tagged colliders ("Use …" on the disc, "Buy …" on the plus).
//
// A scene behaviour made by Create (the scene builder or a test); its object owns the parts,
// this borrows them. The three buttons share one highlight tween id, so one pulse runs at a time.
#pragma once

#include <initializer_list>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/BoosterType.h"

namespace engine {
class Collider2D;
class Node;
class Scene;
class SceneObject;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace Quarn {

class ButtonBooster : public BaseBehaviour {
public:
    static constexpr const char* kHighlightTweenId = "button_booster_highlight";
    // The dead end's hint, apart from the one in-use pulse: it may run beside rotate mode's.
    static constexpr const char* kHintTweenId = "button_booster_hint";
    static constexpr float kHighlightFadeTime = 1;
    static constexpr float kReceivedGlowTime = 1.5f;
    static constexpr int kSortingOrder = 22;

    // --- authored ---
    engine::Collider2D* m_Collider = nullptr;
    engine::Node* _boosterIconTransform = nullptr;
    engine::SceneObject* m_PlusObject = nullptr;  // may be absent
    engine::SpriteRenderer* m_DisableRenderer = nullptr;
    engine::SpriteRenderer* m_HighlightRenderer = nullptr;
    engine::SceneObject* m_InfoGroupObject = nullptr;
    engine::SpriteRenderer* m_CancelButtonRenderer = nullptr;
    engine::Text* _rotateCountText = nullptr;
    engine::SceneObject* _receivedEffect = nullptr;

    void Init();
    // The player's count; the badge leaves out the boosters still flying here.
    void UpdateBoosterRemainingCount(int count);
    // A booster already counted is on its way here: the badge adds it when it lands.
    void AwaitBooster();
    void ReceiveAwaitedBooster();
    void Enable();
    void Disable();
    void TurnOnHighlight();
    void TurnOffHighlight();
    // The hint pulse on `buttons` together, one sequence under kHintTweenId; any earlier hint stops.
    static void PulseHint(engine::Scene& scene, std::initializer_list<ButtonBooster*> buttons);
    // Stops the hint pulse; the rings stay as they are until HideHighlight.
    static void StopHint(engine::Scene& scene);
    void HideHighlight();
    void UseBomb();
    void CancelBomb();
    void UseRotate() { TurnOnHighlight(); }
    void CancelRotate() { TurnOffHighlight(); }
    void AnimateReceivingBoosterIcon();
    engine::Routine YieldAnimateReceivingBoosterIcon();

    engine::Node* pBoosterIconTransform() const { return _boosterIconTransform; }
    // The collider is on exactly while the button is enabled.
    bool enabled() const;

    // The tag of the disc ("Use Rotate", …) and of the plus ("Buy Rotate", …).
    static const char* UseTag(BoosterType type);
    static const char* BuyTag(BoosterType type);

    // A button of `type` under `parent` at `localPosition`, wired and tagged, not yet Init.
    static ButtonBooster* Create(engine::Scene& scene, engine::Node* parent, BoosterType type,
                                 engine::Vec3 localPosition);

protected:
    void ReleaseMembers() override;

private:
    void ShowCount();

    int m_Count = 0;
    int m_Awaited = 0;
};

}  // namespace Quarn
