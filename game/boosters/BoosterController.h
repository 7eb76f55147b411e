// BoosterController keeps the player's boosters and drives everything of them on screen: the
// three counts (rotate, switch, bomb; stored at every change, held to 0 … kMaxBoosterCount, the
// player's and not a match's), rotate mode and the armed bomb, the three buttons, the star bar
// and the chest. Stars from cleared cells fly to the bar; every sixth opens the chest, whose
// booster icon flies to its button. Stars and the chest's booster are stored when they are
// earned; the flights only show them. A booster can also be won by watching a rewarded video
// from the offer popup. The game manager's booster entry points call in here and tie it to the
// spawner.
//
// One per scene, made by Create (or bare, by a test: every missing part skips its step); the
// game manager borrows it. The scene owns the parts it borrows; the definition's templates are
// process-wide.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/boosters/BoosterControllerDefinition.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/foundation/PrefsUtils.h"
#include "game/rules/BlockAngle.h"
#include "game/rules/BoosterType.h"

namespace engine {
class Node;
class Scene;
class SceneObject;
}  // namespace engine

namespace Quarn {

class BlockSpawner;
class ButtonBooster;
class ChestAnimator;
class ChestPopup;
class GUIRewardedVideoPopup;
class StarProgress;

class BoosterController : public BaseBehaviour {
public:
    static constexpr int STAR_AMOUNT_PER_CHEST = 6;
    static constexpr const char* PREFS_CHEST_COLLECTED_STARS = "prefs_chest_collected_stars";
    static constexpr const char* PREFS_ROTATE_COUNT = "prefs_rotate_count";
    static constexpr const char* PREFS_SWITCH_COUNT = "prefs_switch_count";
    static constexpr const char* PREFS_BOMB_COUNT = "prefs_bomb_count";
    static constexpr int kDefaultRotateCount = 3;
    static constexpr int kDefaultSwitchCount = 3;
    static constexpr int kDefaultBombCount = 1;
    // A stored count above this (an edited store) reads as this, and rewards stop adding there.
    static constexpr int kMaxBoosterCount = PrefsUtils::kMaxCount;
    // The star flight and the chest's reward.
    static constexpr float kStarFlightTime = 1.2f;
    static constexpr float kChestOpeningWait = 1.2f;
    static constexpr float kBoxOpeningWait = 0.3f;
    static constexpr float kIconRiseTime = 1;
    static constexpr float kIconRiseHeight = 0.5f;
    static constexpr float kIconRiseScale = 1.2f;
    static constexpr float kIconFlightStart = 1.5f;
    static constexpr float kIconFlightTime = 1.5f;
    static constexpr float kIconLandingScaleTime = 1;

    // --- authored ---
    const BoosterControllerDefinition* _definition = &BoosterControllerDefinition::Default();
    StarProgress* _starProgress = nullptr;
    GUIRewardedVideoPopup* _rewardedVideoPopup = nullptr;
    engine::Node* _chestRewardingPoint = nullptr;
    ChestAnimator* _chestAnimator = nullptr;
    ChestPopup* _chestPopup = nullptr;
    ButtonBooster* _boosterRotateButton = nullptr;
    ButtonBooster* _boosterSwitchButton = nullptr;
    ButtonBooster* _boosterBombButton = nullptr;

    // --- wired by the scene builder ---
    BlockSpawner* m_Spawner = nullptr;  // the tray a rotated piece is checked against
    // Whether the match is still starting up (a chest paid then opens after the loading screen).
    std::function<bool()> m_MatchStartingUp;

    // Once during start-up: reads the counts and sets up the bar, the chest, the popup and the buttons.
    void Init();
    bool initialized() const { return m_Initialized; }

    bool enabledRotate() const { return m_EnabledRotate; }
    bool enabledBomb() const { return m_EnabledBomb; }
    int rotateRemainingCount() const { return _rotateRemainingCount; }
    int switchRemainingCount() const { return _switchRemainingCount; }
    int bombRemainingCount() const { return _bombRemainingCount; }

    // All three buttons off and on (during a tutorial step).
    void DisableAllRotate();
    void EnableAllRotate();
    // The tutorial's turning step: the rotate button alone takes taps again.
    void EnableRotateButton();

    // --- rotate ---
    // Toggles rotate mode: on only while a rotate is left.
    void SelectBoosterRotate();
    // Spends one rotate; the last one ends rotate mode.
    void HandleJustUsedRotatedBlock();
    // After every placement: a piece placed at another angle than its checkpoint's spends one
    // rotate, and every placement takes a new checkpoint (through the game manager's spawner).
    void ConfirmPlacedRotatedBlock(int blockIndex, BlockAngle angle);

    // --- switch and bomb ---
    void UseBoosterSwitch();
    bool IsAvailableSwitchTurn() const { return _switchRemainingCount > 0; }
    // Arming and disarming are free; a bomb is spent only when it explodes.
    void UseBoosterBomb();
    void CancelBoosterBomb();
    void ConfirmUsedBomb();
    bool IsAvailableBombTurn() const { return _bombRemainingCount > 0; }
    // The dead end's hint: the switch and bomb buttons that hold one pulse together. Off, their
    // rings go, but for the armed bomb's (it is in use).
    void HintWayOn(bool on);

    // --- rewards ---
    void ShowRewardedVideoPopup(BoosterType boosterType);
    void RewardRotateByWatchingVideo();
    void RewardSwitchByWatchingVideo();
    void RewardBombByWatchingVideo();
    void AddOneRotateTurn();
    void AddOneSwitchTurn();
    void AddOneBombTurn();

    // --- stars and chest ---
    // Stars of cleared cells (world positions): earned now, and they fly to the bar.
    void CollectStars(std::vector<engine::Vec3> starPositions);
    // The flight alone, for a move that earns its stars once it is whole (EarnStars).
    void FlyStars(std::vector<engine::Vec3> starPositions);
    engine::Routine YieldCollectStars(std::vector<engine::Vec3> starPositions);
    // Stores `count` stars toward the chest now, and the booster of every chest they open.
    void EarnStars(int count);
    // A chest's booster is earned: stored at once, its button counts it when its icon lands.
    void HandleOnRewardingBooster(BoosterType type);
    // The bar filled on screen: the chest opens and the booster it gave flies to its button.
    void HandleOnShowingChest(BoosterType type);
    engine::Routine YieldCollectBoosterIcon(BoosterType type);
    // A tap on the chest shows or hides its bubble.
    void OnChestPressed();

    // World position of the rotate button's icon (the tutorial's hand points there).
    engine::Vec3 GetButtonRotatePosition() const;
    // Stars sent to the bar so far this run (counted when they set off).
    int collectedStars() const { return m_CollectedStars; }
    ButtonBooster* ButtonOf(BoosterType type) const;

    // Where the scene builder hangs the parts.
    struct Parts {
        engine::Node* starProgressBar = nullptr;  // the bar, centred here
        engine::Node* chest = nullptr;            // the chest, its bubble and its rewarding point
        engine::Node* bonusGroup = nullptr;       // the three buttons, in a row
    };
    static constexpr float kButtonSpacing = 2.9f;
    static constexpr engine::Vec3 kChestPopupOffset{-1.9f, 0.05f, 0};
    static constexpr engine::Vec3 kRewardingPointOffset{0, 0.55f, 0};
    // A controller with every part made and wired (the popup on its own canvas), not yet Init.
    static BoosterController* Create(engine::Scene& scene, const Parts& parts);

protected:
    void ReleaseMembers() override;

private:
    void SetCount(int& count, const char* key, ButtonBooster* button, int value);
    void SetRotateMode(bool on);
    void LogUse(const char* eventName) const;
    // Prepares one star's flight; null when there is nothing to fly.
    engine::SceneObject* LaunchStar(engine::Vec3 from);
    void AddOneTurn(BoosterType type);

    int _rotateRemainingCount = 0;
    int _switchRemainingCount = 0;
    int _bombRemainingCount = 0;
    bool m_EnabledRotate = false;
    bool m_EnabledBomb = false;
    bool m_Initialized = false;
    int m_CollectedStars = 0;
};

}  // namespace Quarn
