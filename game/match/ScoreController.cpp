/*
 * Carries the score through a match: LoadSavedData restores it, AddScore raises it, and HandleLose
 * and Reset zero it. The best score is held twice, once as a live value that rises with the score
 * and once as it stood at the last load or reset. AddScore stores a beaten best at once, while the
 * running score reaches the preferences through SaveData, or as 0 on a loss or reset. Loading,
 * adding and resetting push both numbers to the menu; HandleLose leaves the menu as it is.
 */
#include "game/match/ScoreController.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/board/EffectTemplates.h"
#include "game/board/HighlightText.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/NewBestBadge.h"
#include "game/sound/SoundManager.h"

namespace Quarn {

// Fills in only what is still unset, so a prefab or sprite wired earlier wins.
void ScoreController::Awake() {
    const ArtBook& art = ArtBook::Shared();
    if (!m_HighlightTextPrefab) m_HighlightTextPrefab = &EffectTemplates::PraiseBanner();
    if (!m_GoodSprite) m_GoodSprite = art.Praise(2);
    if (!m_GreatSprite) m_GreatSprite = art.Praise(3);
    if (!m_PerfectSprite) m_PerfectSprite = art.Praise(4);
}

// The larger of the two wins: a score of 120 over a stored 90 gives 120.
int32_t ScoreController::StoredBest(int32_t atLeast) {
    return std::max(atLeast, PrefsUtils::GetIntInRange(Consts::PREFS_HIGH_SCORE, 0, 0, kMaxScore));
}

void ScoreController::LoadSavedData() {
    m_CurrentScore = PrefsUtils::GetIntInRange(Consts::PREFS_LAST_SCORE, 0, 0, kMaxScore);
    // A score above the stored best is itself the best.
    m_HighScore = StoredBest(m_CurrentScore);
    m_EarlierHighScore = m_HighScore;
    UpdateGUI(true);
    // A resumed match that already holds the best has had its celebration.
    if (m_CurrentScore == m_HighScore) m_HasShownNewBestScore = true;
}

void ScoreController::AddScore(int bonusScore) {
    // Clamping to the room left keeps the sum from overflowing: at 999,999,990 a bonus of 25 adds
    // 9. A negative bonus adds nothing.
    m_CurrentScore += std::clamp(bonusScore, 0, kMaxScore - m_CurrentScore);
    if (m_CurrentScore > m_HighScore) {
        // The test needs the earlier best, not the live one. From a best of 0, a first 5 points
        // make the live best 5, and the next 4 would then celebrate a record on a fresh install.
        if (!m_HasShownNewBestScore && m_EarlierHighScore >= 1) {
            m_HasShownNewBestScore = true;
            if (m_NewBestAnimator) m_NewBestAnimator->Play(NewBestBadge::kShowState);
            SoundManager::Instance()->PlayHighscore();
        }
        m_HighScore = m_CurrentScore;
        PrefsUtils::SetInt(Consts::PREFS_HIGH_SCORE, m_HighScore);
    }
    UpdateGUI(false);
}

// Keeps the whole word in view, not just its centre. With a half view of 5 and a half width of
// 1.5, x is held within -3 to 3, so a landing at -4 moves to -3.
engine::Vec3 ScoreController::PraisePosition(engine::Vec3 position, float halfWidth, float halfViewWidth) {
    float x = position.x;
    const float left = halfWidth - halfViewWidth + kPraiseInset;
    const float right = halfViewWidth - halfWidth - kPraiseInset;
    if (x < left)
        x = left;
    else if (x > right)
        x = right;
    return {x, position.y - kPraiseDrop, position.z};
}

void ScoreController::AddHighlightText(int brokenRowColCount, engine::Vec3 position) {
    if (brokenRowColCount < 2) return;
    SoundManager* sound = SoundManager::Instance();
    SpritePtr sprite;
    if (brokenRowColCount == 2) {
        sprite = m_GoodSprite;
        sound->PlayVoiceGood();
    } else if (brokenRowColCount == 3) {
        sprite = m_GreatSprite;
        sound->PlayVoiceGreat();
    } else {
        sprite = m_PerfectSprite;
        sound->PlayVoicePerfect();
    }
    // The voice has already played by now, so a missing prefab costs only the banner.
    if (!m_HighlightTextPrefab) return;

    engine::Camera* camera = Camera();
    const float halfView = camera ? camera->orthographicSize * camera->aspect() : 0;
    const float halfWidth = sprite ? sprite->size().x * 0.5f : 0;
    // Without a camera the view's sides are unknown, so only the drop is applied.
    const engine::Vec3 at = camera ? PraisePosition(position, halfWidth, halfView)
                                   : engine::Vec3{position.x, position.y - kPraiseDrop, position.z};
    engine::SceneObject* banner = scene().pool().Spawn(*m_HighlightTextPrefab, at);
    if (auto* text = banner ? banner->GetComponent<HighlightText>() : nullptr) text->Show(sprite);
}

void ScoreController::SaveData(int32_t score) {
    PrefsUtils::SetInt(Consts::PREFS_LAST_SCORE, score);
    // This is the live best, which may already count points that `score` leaves out.
    PrefsUtils::SetInt(Consts::PREFS_HIGH_SCORE, m_HighScore);
    Logger::d({"ScoreController save data: Current score: ", score, "; High score: ", m_HighScore});
}

// The earlier best and the badge flag keep their values here; Reset renews them for the next
// match.
void ScoreController::HandleLose() {
    m_CurrentScore = 0;
    PrefsUtils::SetInt(Consts::PREFS_LAST_SCORE, 0);
    PrefsUtils::SetInt(Consts::PREFS_HIGH_SCORE, m_HighScore);
}

void ScoreController::Reset(bool hardReset) {
    m_CurrentScore = 0;
    PrefsUtils::SetInt(Consts::PREFS_LAST_SCORE, 0);
    if (hardReset) {
        m_HighScore = 0;
        PrefsUtils::SetInt(Consts::PREFS_HIGH_SCORE, 0);
    } else {
        m_HighScore = StoredBest(m_HighScore);  // the best only grows, but for the hard reset
    }
    // Must follow the choice of best above, as it becomes the next match's baseline.
    m_EarlierHighScore = m_HighScore;
    UpdateGUI(true);
    m_HasShownNewBestScore = false;
}

void ScoreController::UpdateGUI(bool forceUpdate) {
    if (m_Menu) m_Menu->UpdateScore(m_CurrentScore, m_HighScore, forceUpdate);
}

// Looked up on first use and then kept; a null result is looked up again on the next call.
engine::Camera* ScoreController::Camera() {
    if (!_camera) _camera = scene().mainCamera();
    return _camera;
}

void ScoreController::ReleaseMembers() {
    _camera = nullptr;
    m_NewBestAnimator = nullptr;
    m_HighlightTextPrefab = nullptr;
    m_GoodSprite.reset();
    m_GreatSprite.reset();
    m_PerfectSprite.reset();
    m_Menu = nullptr;
    BaseBehaviour::ReleaseMembers();
}

ScoreController* ScoreController::Create(engine::Scene& scene, engine::Node* parent, GUIMenu* menu) {
    engine::SceneObject* object = scene.CreateObject("ScoreController", parent);
    auto* score = object->AddComponent<ScoreController>();
    score->m_Menu = menu;
    const engine::Vec3 badgeAt = GUIMenu::kPosition + engine::Vec3{0, -1.25f, 0};
    // The badge hangs under the same parent as the controller's object, not under the controller.
    score->m_NewBestAnimator = NewBestBadge::Create(scene, parent, badgeAt);
    return score;
}

}  // namespace Quarn
