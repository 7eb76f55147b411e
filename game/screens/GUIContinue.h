// GUIContinue offers to go on after a dead end in exchange for a rewarded video: over a dim
// backdrop, a panel shows the score and a countdown from WAITING_DURATION seconds, a button to
// watch the video and a "No thanks". The screen ends at whichever comes first: the video's
// outcome (the answer is its success flag), the decline (false) or the countdown reaching 0
// (false); the caller hears through the callback given to Show, at most once per showing.
//
// Our labels draw no markup, so the score line's text (with its colour tag) is kept on
// m_ScoreText, which is not drawn, and shown through two plain labels: the caption and the
// value in the tag's colour. One per scene; the game manager borrows it. The canvas and its
// children own the parts; this borrows them.
#pragma once

#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Canvas;
class CanvasScaler;
class GraphicRaycaster;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class GUIContinue : public BaseBehaviour {
public:
    static constexpr int WAITING_DURATION = 8;
    static constexpr float kShadowAlpha = 0.65f;
    static constexpr int kSortingOrder = 110;
    static constexpr float kPopTime = 0.3f;

    // --- authored parts ---
    engine::Image* m_ShadowImage = nullptr;
    engine::Text* m_ScoreText = nullptr;  // the score line with its markup; not drawn
    engine::Text* m_TimeCountText = nullptr;
    engine::Canvas* m_Canvas = nullptr;                      // the own object's, when not wired
    engine::GraphicRaycaster* m_GraphicRaycaster = nullptr;  // the own object's, when not wired
    engine::CanvasScaler* m_CanvasScaler = nullptr;          // optional; the own object's, when not wired
    // Optional: the drawn score line, and the panel that pops in.
    engine::Text* m_ScoreCaptionText = nullptr;
    engine::Text* m_ScoreValueText = nullptr;
    engine::RectTransform* m_PanelRectTrans = nullptr;

    // Looks up missing parts; canvas, input receiver and scaler off.
    void Configure();
    // Opens the screen with `currentScore` and starts the countdown; `onGotRewarded` gets the answer.
    void Show(int currentScore, std::function<void(bool)> onGotRewarded);
    // The watch button: listens for the video's outcome, then asks for the video.
    void WatchVideo();
    // The video's outcome: stops listening, hides, answers `succeed`.
    void HandleOnWatchVideoReward(bool succeed);
    // The decline button: hides, answers false.
    void NoThanks();
    // Stops the tick sound and the countdown (and listening for a video); all off.
    void Hide();

    bool isCountingDown() const;
    bool isWaitingForVideo() const { return m_RewardToken != 0; }

    // "Score  <color=#FFEF00>{score}</color>".
    static std::string ScoreLine(int score);

    // The screen on its own canvas, not configured yet.
    static GUIContinue* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    engine::Routine DoCountdown();
    void FindParts();
    void SetCanvasEnabled(bool enabled);
    void SetScoreLine(const std::string& line);
    void ShowCount(int count);
    void StopCountdown();
    void StopListening();
    // Hands the answer to the caller once; later answers of the same showing are dropped.
    void Answer(bool rewarded);

    std::function<void(bool)> m_OnGotRewarded;
    engine::RoutineHandle m_Countdown{};
    int m_RewardToken = 0;  // the reward event subscription, 0 when none
    engine::Tween m_PanelPop, m_CountPop;
};

}  // namespace Quarn
