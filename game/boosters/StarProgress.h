// StarProgress is the star bar above the board: every star a cleared cell sends here fills one
// sixth of it, five ticks mark the sixths, and the sixth star opens the chest, after which the
// bar empties and the next kind is drawn.
//
// A star is the player's the moment it is earned (EarnStars): the count, a chest it opens
// (onRewardingBooster, with the kind drawn in advance) and the next kind are stored then, so a
// stop at any frame of the show loses nothing and a star is never counted twice. The bar only
// shows them: earned stars wait until their flight arrives (CollectedStars), then one counting
// routine fills the bar a star at a time and raises onShowingChest when it is full. The waiting
// stars live only in memory.
//
// A scene behaviour made by Create (the scene builder or a test); the booster controller owns
// the subscription and calls Init. Its object owns the renderers and nodes it borrows here.
#pragma once

#include <functional>
#include <queue>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/boosters/CollectingStarCommand.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/BoosterType.h"

namespace engine {
class Node;
class Scene;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

class StarProgress : public BaseBehaviour {
public:
    static constexpr int STAR_AMOUNT_PER_CHEST = 6;
    static constexpr float PROGRESS_SPEED = 4.0f;  // world units a second
    static constexpr const char* PREFS_CHEST_COLLECTED_STARS = "prefs_chest_collected_stars";
    static constexpr const char* PREFS_CHEST_REWARD_BOOSTER_TYPE = "prefs_chest_reward_booster_type";
    static constexpr float kCountingDelay = 0.8f;
    static constexpr float kEmptyingDelay = 0.5f;
    static constexpr float kReceivedGlowTime = 1.5f;
    static constexpr float kStarRestHeight = 0.076f;
    static constexpr int kSortingOrder = 20;

    // Raised the moment the sixth star is earned, with the kind the chest gives: the booster is
    // the player's from then on (the booster controller stores it).
    std::function<void(BoosterType)> onRewardingBooster;
    // Raised when the bar has filled on screen: the chest opens to show the booster it gave.
    std::function<void(BoosterType)> onShowingChest;

    // --- authored ---
    engine::SpriteRenderer* _containerRenderer = nullptr;
    engine::SpriteRenderer* _progressRenderer = nullptr;
    engine::Node* _starTransform = nullptr;
    engine::SceneObject* _receivedStarEffectObject = nullptr;
    engine::Node* _indicatorContainer = nullptr;

    // Measures the bar, lays the ticks, draws the next kind when none is stored and shows the
    // stored stars at once. Subscribe to both events first: a chest still owed from an earlier
    // run (six stored stars) is paid and shown here.
    void Init();
    // `count` stars are earned: counted and stored now, chests opened now; shown when they arrive.
    void EarnStars(int count);
    // `count` stars reached the bar: the bar shows as many earned stars, one by one.
    void CollectedStars(int count);
    // Sets the bar to `progress` (0 … 1) at once.
    void UpdateProgress(float progress);
    // Grows the bar to `progress` at PROGRESS_SPEED, replacing a growth in progress.
    void AnimateProgress(float progress);

    engine::Vec3 currentStarPosition() const;
    BoosterType currentBoosterType() const { return _currentBoosterType; }
    // The stored stars toward the next chest (0 … 5).
    int chestCollectedStars() const { return _chestCollectedStars; }
    // The stars the bar shows now (0 … 6): behind the stored count while stars fly.
    int shownStars() const { return m_ShownStars; }
    bool isAnimating() const { return _isAnimating; }
    int queuedStars() const { return int(_collectingStarCommandQueue.size()); }
    float containerWidth() const { return _containerWidth; }
    float progressWidth() const { return m_ProgressWidth; }
    const std::vector<engine::Node*>& indicatorTransformList() const { return _indicatorTransformList; }

    // A bar centred on `parent`'s origin, wired, not yet Init.
    static StarProgress* Create(engine::Scene& scene, engine::Node* parent);

protected:
    void ReleaseMembers() override;

private:
    engine::Routine YieldCollectedStars();
    engine::Routine YieldAnimateProgress(float progress);
    engine::Routine YieldShowReceivedStarEffect();
    void SpawnIndicators();
    void DrawNextBoosterType();
    // One star earned: counted, and the chest opened when it is the sixth.
    CollectingStarCommand EarnStar();
    void PayOwedChest();
    void StartCounting();
    void SetProgressWidth(float width);
    void ShowStar(bool show);

    std::vector<engine::Node*> _indicatorTransformList;
    float _containerWidth = 0;
    engine::RoutineHandle _progressCoroutine;
    engine::RoutineHandle m_GlowRoutine;
    int _chestCollectedStars = 0;
    BoosterType _currentBoosterType = BoosterType::UNKNOWN;
    // Arrived and waiting to be shown.
    std::queue<CollectingStarCommand> _collectingStarCommandQueue;
    // Earned, still flying; and arrived before being earned (the next earned show at once).
    std::queue<CollectingStarCommand> m_FlyingStars;
    int m_ArrivedUnearned = 0;
    int m_ShownStars = 0;
    bool _isAnimating = false;
    float m_ProgressWidth = 0;
};

}  // namespace Quarn
