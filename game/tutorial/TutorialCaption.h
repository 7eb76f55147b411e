// TutorialCaption is the line of words under the board that says what a tutorial step asks for,
// and the short "You're ready!" when the last step is done. It is drawn in the header's lettering
// (bold, white on a dark outline and shadow) over the tutorial's veil, between the board and the
// booster buttons, where neither the target frame nor the tray is. The game manager chooses the
// words and the place; the read-outs feed the state document.
//
// One per scene, made by Create; the game manager borrows it. The scene owns its label.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/foundation/Translate.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class TutorialCaption : public BaseBehaviour {
public:
    // TRANSLATORS: tutorial captions over the board, on one line: keep them short.
    static constexpr const char* kDragCaption = TrNoop("Drag the piece onto the glowing cells");
    static constexpr const char* kRowAndColumnCaption = TrNoop("Clear a row and a column at once");
    // TRANSLATORS: "Rotate" is the booster's name, as on its button.
    static constexpr const char* kRotateCaption = TrNoop("Tap Rotate, then tap the piece to turn it");
    static constexpr const char* kReadyCaption = TrNoop("You're ready!");
    // Over the veil and the frame, under a held piece and the hand.
    static constexpr int kSortingOrder = 30;
    static constexpr float kFontSize = 0.4f, kReadyFontSize = 0.75f;
    // How long "You're ready!" stays, and its fade at the end (game seconds).
    static constexpr float kReadySeconds = 1.6f, kReadyFade = 0.3f;

    // The caption's label, switched off.
    static TutorialCaption* Create(engine::Scene& scene);

    // Shows `words` centred on `at` (world) until the next Show or Hide.
    void Show(const std::string& words, engine::Vec3 at);
    // "You're ready!" at `at`: it pops in, stays kReadySeconds and fades away.
    void ShowReady(engine::Vec3 at);
    void Hide();

    // The words on screen now; empty when none.
    const std::string& caption() const { return m_Caption; }

protected:
    void ReleaseMembers() override;

private:
    void Put(const std::string& words, engine::Vec3 at, float fontSize, engine::Color color);
    engine::Routine DoReady();

    engine::Text* m_Label = nullptr;
    std::string m_Caption;
    engine::RoutineHandle m_ReadyRoutine;
};

}  // namespace Quarn
