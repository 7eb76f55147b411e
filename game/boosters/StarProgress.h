// StarProgress is the star bar above the board: every star a cleared cell sends here fills one
// sixth of it, five ticks mark the sixths, and the sixth star opens the chest (onRewardingBooster,
// with the kind drawn in advance), after which the bar empties and the next kind is drawn.
// Arriving stars queue up (CollectingStarCommand) and one counting routine drains the queue, so
// stars from several flights are counted one at a time. The star count and the next kind are
// stored at every change; the queue lives only in memory.
//
// A scene behaviour made by Create (the scene builder or a test); the booster controller owns
// the subscription and calls Init. Its object owns the renderers and nodes it borrows here.
#pragma once

#include <functional>
#include <queue>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/boosters/BoosterType.h"
#include "game/boosters/CollectingStarCommand.h"
#include "game/foundation/BaseBehaviour.h"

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

    // Raised when the chest opens, with the kind it gives (the booster controller listens).
    std::function<void(BoosterType)> onRewardingBooster;

    // --- authored ---
    engine::SpriteRenderer* _containerRenderer = nullptr;
    engine::SpriteRenderer* _progressRenderer = nullptr;
    engine::Node* _starTransform = nullptr;
    engine::SceneObject* _receivedStarEffectObject = nullptr;
    engine::Node* _indicatorContainer = nullptr;

    // Measures the bar, lays the ticks, draws the next kind when none is stored and shows the
    // stored stars at once. Subscribe to onRewardingBooster first: a chest still owed from the
    // last run opens here.
    void Init();
    // `count` stars reached the bar: they are queued and counted one by one.
    void CollectedStars(int count);
    // Sets the bar to `progress` (0 … 1) at once.
    void UpdateProgress(float progress);
    // Grows the bar to `progress` at PROGRESS_SPEED, replacing a growth in progress.
    void AnimateProgress(float progress);

    engine::Vec3 currentStarPosition() const;
    BoosterType currentBoosterType() const { return _currentBoosterType; }
    int chestCollectedStars() const { return _chestCollectedStars; }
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
    void PayOwedChest();
    void SetProgressWidth(float width);
    void ShowStar(bool show);

    std::vector<engine::Node*> _indicatorTransformList;
    float _containerWidth = 0;
    engine::RoutineHandle _progressCoroutine;
    engine::RoutineHandle m_GlowRoutine;
    int _chestCollectedStars = 0;
    BoosterType _currentBoosterType = BoosterType::UNKNOWN;
    std::queue<CollectingStarCommand> _collectingStarCommandQueue;
    bool _isAnimating = false;
    float m_ProgressWidth = 0;
};

}  // namespace Quarn
