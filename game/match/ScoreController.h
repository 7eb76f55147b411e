// ScoreController keeps the score of the match and the best score: a placement adds the
// piece's cell count, passing the best of earlier matches shows the "New Best!" badge once
// a match, multi-line clears get a praise banner and voice, and both scores are written to
// the preference store when the game manager asks; a best is written the moment it is beaten,
// so no replay or relaunch can take it back. Stored scores are read within 0 to kMaxScore. Every change goes to the
// header, which draws and counts the numbers. The scene builder wires the camera, the badge and the header (borrowed);
// the praise template and words default to the shipped ones.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/ObjectPool.h"
#include "game/art/ArtBook.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Camera;
class Node;
class Scene;
}  // namespace engine

namespace Quarn {

class GUIMenu;
class NewBestBadge;

class ScoreController : public BaseBehaviour {
public:
    static constexpr float kPraiseDrop = 1.6f;   // the banner sits below the landing point
    static constexpr float kPraiseInset = 0.5f;  // and this far inside the view's sides
    // Scores stop here instead of overflowing: nine digits, far beyond any real match.
    static constexpr int32_t kMaxScore = 999'999'999;

    // --- authored ---
    engine::Camera* _camera = nullptr;  // the main camera when not wired
    NewBestBadge* m_NewBestAnimator = nullptr;
    const engine::Prefab* m_HighlightTextPrefab = nullptr;   // EffectTemplates::PraiseBanner() when not wired
    SpritePtr m_GoodSprite, m_GreatSprite, m_PerfectSprite;  // the art book's words when not wired
    // The header the numbers go to. Until the game manager holds it, the builder wires it here.
    GUIMenu* m_Menu = nullptr;

    void Awake() override;

    void LoadSavedData();
    void AddScore(int bonusScore);
    void AddHighlightText(int brokenRowColCount, engine::Vec3 position);
    void SaveData() { SaveData(m_CurrentScore); }
    // Writes `score` as the match's score, with the best: the save of a position the match has
    // just left (a placement under way saves the position before it).
    void SaveData(int32_t score);
    void HandleLose();
    void Reset(bool hardReset);
    void UpdateGUI(bool forceUpdate);

    int32_t currentScore() const { return m_CurrentScore; }
    int32_t highScore() const { return m_HighScore; }
    bool hasShownNewBestScore() const { return m_HasShownNewBestScore; }

    // Where a praise word of half width `halfWidth` goes for a landing at `position`, in a
    // view of half width `halfViewWidth` centred on x 0.
    static engine::Vec3 PraisePosition(engine::Vec3 position, float halfWidth, float halfViewWidth);

    // A controller under `parent` with its badge just below the header, wired to `menu`.
    static ScoreController* Create(engine::Scene& scene, engine::Node* parent, GUIMenu* menu);

protected:
    void ReleaseMembers() override;

private:
    engine::Camera* Camera();
    // The best as stored, within range; never below `atLeast`.
    static int32_t StoredBest(int32_t atLeast);

    int32_t m_CurrentScore = 0;
    int32_t m_HighScore = 0;
    // The best of earlier matches: the badge celebrates passing it, and a fresh install (0) never does.
    int32_t m_EarlierHighScore = 0;
    bool m_HasShownNewBestScore = false;
};

}  // namespace Quarn
