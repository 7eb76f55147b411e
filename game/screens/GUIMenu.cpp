/*
 * Builds the score header from world-space sprites and labels and animates the numbers on it.
 * UpdateScore stores the targets and either writes both labels at once or sets up a timed count,
 * which Update then advances each frame until the current score equals the target. Create wires
 * the labels and the band, while the match the pause button acts on has to be set from outside.
 */
#include "game/screens/GUIMenu.h"

#include <algorithm>
#include <string>

#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Motion.h"
#include "game/foundation/PrefsUtils.h"
#include "game/screens/MatchControls.h"
#include "game/sound/SoundManager.h"

namespace Quarn {

// The bounds are exclusive and tested from the largest down: a rise of 90 takes 0.5 s, 91 takes
// 1.2 s and 700 takes 1.5 s. A fall gives a negative difference and so also takes 0.5 s.
float GUIMenu::DurationFor(float difference) {
    if (difference > 1000) return 2.0f;
    if (difference > 600) return 1.5f;
    if (difference > 90) return 1.2f;
    return 0.5f;
}

void GUIMenu::UpdateScore(int score, int highScore, bool forceUpdate) {
    _targetScore = float(score);
    _targetHighScore = float(highScore);
    // With motion reduced the header shows the new numbers at once.
    if (forceUpdate || Motion::Reduced()) {
        // Making the current score equal to the target also ends a count in progress, since Update
        // returns as soon as the two match.
        _currentScore = _targetScore;
        SetLabel(_scoreText, _targetScore);
        SetLabel(_highScoreText, _targetHighScore);
        return;
    }
    // A count starts from the value on screen, not from the previous target, so a score arriving
    // mid-count causes no jump. If the label stands at 150 on its way to 200 and 1300 arrives, the
    // rise is 1150 and the new count takes 2 s.
    _startMovingScore = _currentScore;
    _movingDuration = DurationFor(_targetScore - _currentScore);
    _currentMovingTime = 0;
}

void GUIMenu::Update() {
    // Exact float comparison works here because the last step assigns the target itself instead of
    // relying on the interpolation to land on it.
    if (_currentScore == _targetScore) return;
    if (_currentMovingTime < _movingDuration) {
        _currentMovingTime += scene().time().deltaTime();
        // From 100 to 200 the count lasts 1.2 s; after 0.6 s t is 0.5 and the score 150. The clamp
        // stops a long frame from overshooting, and the frame after time runs out takes the other
        // branch and settles the value.
        const float t = std::clamp(_currentMovingTime / _movingDuration, 0.0f, 1.0f);
        _currentScore = _startMovingScore + (_targetScore - _startMovingScore) * t;
    } else {
        _currentScore = _targetScore;
    }
    SetLabel(_scoreText, _currentScore);
    // A new best counts up with the score.
    if (_targetScore == _targetHighScore) SetLabel(_highScoreText, _currentScore);
}

void GUIMenu::PressedPause() {
    SoundManager::Instance()->PlayClick();
    // The click has already sounded, so a tap during the tutorial is heard but opens nothing. A
    // preference that was never saved reads as false and blocks the popup as well.
    if (!PrefsUtils::GetBool(Consts::PREFS_SHOWN_TUTORIAL, false)) return;
    if (m_Match) m_Match->MatchShowPausePopup();
}

void GUIMenu::PressedCalendar() {
    SoundManager::Instance()->PlayClick();
    if (!PrefsUtils::GetBool(Consts::PREFS_SHOWN_TUTORIAL, false)) return;
    if (m_OnCalendar) m_OnCalendar();
}

void GUIMenu::SetLabel(engine::Text* label, float value) {
    if (label) label->SetText(std::to_string(int(value)));  // truncated toward zero
}

void GUIMenu::ReleaseMembers() {
    m_Match = nullptr;
    _backgroundRenderer = nullptr;
    _highScoreText = nullptr;
    _scoreText = nullptr;
    m_OnCalendar = nullptr;
    BaseBehaviour::ReleaseMembers();
}

namespace {

engine::Text* AddWorldLabel(engine::Scene& scene, engine::Node& parent, const char* name, engine::Vec3 at, float size,
                            engine::Color color, engine::TextAlign align) {
    engine::SceneObject* object = scene.CreateObject(name, &parent);
    object->node().SetLocalPosition(at);
    // The starting text "0" agrees with the initial current and target scores, so the header is
    // right before the first UpdateScore.
    auto* text = object->AddComponent<engine::Text>("0", size);
    text->SetColor(color);
    text->SetAlignment(align);
    text->SetOutline(ArtPalette::kInk.WithAlpha(0.55f), 0.06f);
    text->SetShadow(ArtPalette::kLetterShadow.WithAlpha(0.45f), {0, -0.07f});
    // One above the header's sprites, which use kSortingOrder, and two above the band, so the
    // numbers are drawn over both.
    text->SetSortingOrder(GUIMenu::kSortingOrder + 1);
    return text;
}

engine::SpriteRenderer* AddSprite(engine::Scene& scene, engine::Node& parent, const char* name, engine::Vec3 at,
                                  SpritePtr sprite, int order) {
    engine::SceneObject* object = scene.CreateObject(name, &parent);
    object->node().SetLocalPosition(at);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer->SetSortingOrder(order);
    return renderer;
}

}  // namespace

GUIMenu* GUIMenu::Create(engine::Scene& scene, engine::Node* parent) {
    const ArtBook& art = ArtBook::Shared();
    engine::SceneObject* object = scene.CreateObject("GUIMenu", parent);
    object->node().SetLocalPosition(kPosition);
    auto* menu = object->AddComponent<GUIMenu>();

    // A faint band that lifts the numbers off the backdrop.
    menu->_backgroundRenderer =
        AddSprite(scene, object->node(), "Background", {0, 0, 0}, art.HeaderBand(), kSortingOrder - 1);

    menu->_scoreText = AddWorldLabel(scene, object->node(), "Score", {0, 0, 0}, 1.45f, engine::Color::White(),
                                     engine::TextAlign::Center);
    AddSprite(scene, object->node(), "Crown", {-4.4f, 0.04f, 0}, art.Crown(), kSortingOrder);
    menu->_highScoreText = AddWorldLabel(scene, object->node(), "HighScore", {-3.85f, 0, 0}, 0.62f,
                                         ArtPalette::kHeaderGold, engine::TextAlign::Left);

    engine::SpriteRenderer* pause =
        AddSprite(scene, object->node(), "PauseButton", {4.45f, 0, 0}, art.PauseButton(), kSortingOrder);
    // Touch input recognises the button by this tag and its collider, so both must stay on the
    // same object as the sprite.
    pause->sceneObject().SetTag(kPauseButtonTag);
    pause->sceneObject().AddComponent<engine::CircleCollider2D>(0.55f);
    engine::SpriteRenderer* calendar =
        AddSprite(scene, object->node(), "CalendarButton", {3.3f, 0, 0}, art.CalendarButton(), kSortingOrder);
    calendar->sceneObject().SetTag(kCalendarButtonTag);
    // The two buttons' centres are 1.15 apart and their radii add up to 1.10, so the touch circles
    // just miss each other; a larger radius or a closer position would make them overlap.
    calendar->sceneObject().AddComponent<engine::CircleCollider2D>(0.55f);
    return menu;
}

}  // namespace Quarn
