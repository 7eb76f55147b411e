// GUIMenu is the header above the board: the current score big in the middle, the best
// score beside a crown at the left and the round pause button at the right, all drawn in
// the world. The score label counts smoothly towards each new score (longer counts for
// bigger jumps); a new best counts up together with it. The pause button is a collider
// tagged "Pause Button": touch input reports the tap through the game manager, which calls
// PressedPause. The header's object and children own the parts; this borrows them.
#pragma once

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Node;
class Scene;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace Quarn {

class MatchControls;
class GUIMenu : public BaseBehaviour {
public:
    static constexpr engine::Vec3 kPosition{0, 7.75f, 0};
    static constexpr const char* kPauseButtonTag = "Pause Button";
    static constexpr int kSortingOrder = 20;

    // --- authored parts ---
    // The match the buttons act on; wired by the scene builder.
    MatchControls* m_Match = nullptr;
    engine::SpriteRenderer* _backgroundRenderer = nullptr;
    engine::Text* _highScoreText = nullptr;
    engine::Text* _scoreText = nullptr;

    // Nothing to prepare; kept for the start-up sequence.
    void Configure() {}
    // The score to show and the best reported with it; forced: both labels at once, no count.
    void UpdateScore(int score, int highScore, bool forceUpdate);
    // Advances a running count.
    void Update() override;
    // The pause button: click sound, then the pause popup unless the tutorial is running.
    void PressedPause();

    float currentScore() const { return _currentScore; }
    float targetScore() const { return _targetScore; }
    float movingDuration() const { return _movingDuration; }
    bool isCounting() const { return _currentScore != _targetScore; }

    // The count's length for a rise of `difference` points.
    static float DurationFor(float difference);
    // The header at kPosition under `parent`.
    static GUIMenu* Create(engine::Scene& scene, engine::Node* parent = nullptr);

protected:
    void ReleaseMembers() override;

private:
    static void SetLabel(engine::Text* label, float value);

    float _currentScore = 0;
    float _targetScore = 0;
    float _targetHighScore = 0;
    float _movingDuration = 0;
    float _currentMovingTime = 0;
    float _startMovingScore = 0;
};

}  // namespace Quarn
