// GUIQuit is the panel asking whether to leave the application: it slides in from the left
// over a dim backdrop and pops its buttons in one after another with a squash and stretch;
// leaving, the buttons pop out from the last to the first before the panel slides away.
// Resume closes it; Quit asks the app to close as a player would (in an app that cannot close
// itself, a browser page, there is no Quit button and the panel says how to leave). The back key opens it
// (BackKeyHandler). Its hint says what leaving keeps: the board while a match is in play (it
// is saved on the way out), only the best score once the match is lost.
//
// A scene behaviour on its own canvas; its object owns the panel, backdrop and buttons, and
// this borrows them.
#pragma once

#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/foundation/Translate.h"

namespace engine {
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class MatchControls;
class GUIQuit : public BaseBehaviour {
public:
    enum class State { SHOWING = 0, HIDING = 1 };

    static constexpr int kSortingOrder = 140;
    static constexpr float kParkedX = -1000;  // the panel's anchored x while away
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kShadowAlpha = 0.7f;
    static constexpr float kButtonStagger = 0.2f;
    static constexpr float kPopStepTime = 0.1f;
    static constexpr float kButtonRestScale = 0.75f;
    static constexpr const char* kBoardKeptHint = TrNoop("Your board is kept for next time");
    static constexpr const char* kBestKeptHint = TrNoop("Your best score is kept");
    static constexpr const char* kQuestion = TrNoop("Leave the game now?");
    // TRANSLATORS: in the browser, where the game cannot close itself.
    static constexpr const char* kNoQuitQuestion = TrNoop("Close the tab to leave");

    // --- authored ---
    // The match the buttons act on; wired by the scene builder.
    MatchControls* m_Match = nullptr;
    engine::RectTransform* m_ContainerRectTrans = nullptr;   // the panel
    engine::Image* m_ShadowImage = nullptr;                  // the backdrop
    std::vector<engine::RectTransform*> m_ButtonTransArray;  // the buttons, in order
    engine::EaseFunction m_OutBackEase = engine::ease::OutBack;
    engine::EaseFunction m_InBackEase = engine::ease::InBack;
    engine::Text* m_HintText = nullptr;  // what leaving keeps, set on every Show

    // Slides the panel in and pops the buttons in; SHOWING once it has all played.
    void Show();
    // Pops the buttons out, last first, and slides the panel away; HIDING once it has all played.
    void Hide();
    void Resume() { Hide(); }
    // Ends the application.
    void Quit();

    State state() const { return m_State; }

    // The panel on its own canvas, away and hidden; without `canQuit` (an app that cannot close
    // itself) it offers only to play on.
    static GUIQuit* Create(engine::Scene& scene, bool canQuit = true);

protected:
    void ReleaseMembers() override;

private:
    void Restart(engine::Sequence sequence);
    const char* Hint() const;

    State m_State = State::HIDING;
    engine::Sequence m_Sequence;
};

}  // namespace Quarn
