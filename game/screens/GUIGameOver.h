// GUIGameOver is the screen at the end of a match: the "Game Over" banner over a score card
// whose number counts up from zero to the final score, the best score beside a crown, a big
// replay button and three round ones (leaderboard, rating, share), over a dim backdrop.
//
// Its animator is Play(state): each state is a tween sequence over the panel (its group's alpha,
// its position and scale) and the backdrop. "game_over_hided" is the resting hidden pose,
// "game_over_show" slides and scales the panel in and pops the buttons, "game_over_hide" fades
// it out and ends with the OnHided animation event, delivered through the GUIGameOverEvent on
// the panel. ShowBackdrop dims the board ahead of the screen, so the new-best celebration plays
// over that dim and hands over to the screen without the board showing through between them.
// One per scene; the game manager borrows it. The canvas and its children own the
// parts; this borrows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Canvas;
class CanvasGroup;
class CanvasScaler;
class GraphicRaycaster;
class Image;
class Node;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class MatchControls;
class GUIGameOverEvent;

class GUIGameOver : public BaseBehaviour {
public:
    static constexpr const char* kShowState = "game_over_show";
    static constexpr const char* kHideState = "game_over_hide";
    static constexpr const char* kHidedState = "game_over_hided";
    static constexpr int kSortingOrder = 100;
    static constexpr float kScoreStepSeconds = 0.02f;
    static constexpr float kShadowAlpha = 0.72f;
    static constexpr float kShowTime = 0.45f, kHideTime = 0.3f, kBackdropTime = 0.3f;

    // --- authored parts ---
    // The match the buttons act on; wired by the scene builder.
    MatchControls* m_Match = nullptr;
    engine::Canvas* m_Canvas = nullptr;  // the own object's, when not wired
    engine::Text* m_HighscoreText = nullptr;
    engine::Text* m_CurrentScoreText = nullptr;
    engine::GraphicRaycaster* m_GraphicRaycaster = nullptr;  // the own object's, when not wired
    engine::CanvasScaler* m_CanvasScaler = nullptr;          // optional; the own object's, when not wired
    // What the animator moves: the panel (child "Panel", with its group and event receiver),
    // the backdrop (the own object's image) and the buttons that pop in after the panel.
    engine::RectTransform* m_PanelRectTrans = nullptr;
    engine::CanvasGroup* m_PanelCanvasGroup = nullptr;
    GUIGameOverEvent* m_AnimationEvents = nullptr;
    engine::Image* m_ShadowImage = nullptr;
    std::vector<engine::Node*> m_PopInNodes;

    // Looks up missing parts; input receiver, scaler and canvas off; the hidden pose.
    void Configure();
    // Dims the board (the backdrop alone, fading in) until Show brings the panel over it.
    void ShowBackdrop();
    // Opens the screen and counts the score up from zero; shows the best as it is. A backdrop
    // already up stays up.
    void Show(int score, int highscore);
    // Plays the hide animation; OnHided follows at its end.
    void Hide();
    // The buttons. Each plays the click sound first.
    void Replay();
    void ShowLeaderboard();
    void ShowRating();
    void Share();
    // End of the hide animation: stops the count-up; canvas, scaler and input receiver off.
    void OnHided();

    // The animator: plays one of the three states; other names are ignored.
    void Play(std::string_view stateName);
    const std::string& animatorState() const { return m_AnimatorState; }
    bool isCountingUp() const;
    int score() const { return m_Score; }
    int highscore() const { return m_Highscore; }

    // The screen on its own canvas, not configured yet.
    static GUIGameOver* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    engine::Routine DoAnimateScore();
    void FindParts();
    void SetCanvasEnabled(bool enabled);
    void StopCountUp();
    void SetPanelInteractive(bool on);
    void PlayHided();
    engine::Sequence PlayShow();
    engine::Sequence PlayHide();

    int m_Score = 0;
    int m_Highscore = 0;
    engine::RoutineHandle m_CountUp{};
    engine::Sequence m_Animation;
    std::string m_AnimatorState;
};

}  // namespace Quarn
