// TutorialController holds the tutorial's steps, loaded from the game's resources at start-up,
// and the overlay that points the player at each step's target. The game manager takes the
// steps one by one (HandleTutorial) and tells the controller what to show.
//
// The step files and the overlay's art come with the tutorial itself; until then the queue
// loads empty, so the first HandleTutorial of a fresh install ends the tutorial at once and the
// match starts normally. The overlay calls only record what they would show.
//
// One per scene, authored in the game scene; the game manager borrows it.
#pragma once

#include <deque>
#include <optional>

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/tutorial/TutorialData.h"

namespace Quarn {

class TutorialController : public BaseBehaviour {
public:
    static constexpr const char* TUTORIAL_FILE_NAME_LIST[] = {"Board_Tutorial_1", "Board_Tutorial_2",
                                                              "Board_Tutorial_3"};
    static constexpr const char* kHandAnimationId = "hand_animation_seq";

    // Switches the overlay off and loads the steps unless the tutorial was shown already.
    void Configure();
    bool DidShowTutorial() const;
    int pTutorialQueueCount() const { return int(m_TutorialQueue.size()); }
    // Removes and returns the next step; none when the queue is empty.
    std::optional<TutorialData> GetTutorial();

    void Show(engine::Vec3 targetPos, float width, float height);
    void Hide();
    void HideHand();
    void AnimateMovingHand(engine::Vec3 blockPosition);
    void AnimatePressingHand(engine::Vec3 targetPosition);

    bool overlayShown() const { return m_OverlayShown; }
    bool handShown() const { return m_HandShown; }

protected:
    void ReleaseMembers() override;

private:
    // Reads one step file; none when it is missing or broken (logged).
    std::optional<TutorialData> LoadStep(const char* name);

    std::deque<TutorialData> m_TutorialQueue;
    bool m_OverlayShown = false;
    bool m_HandShown = false;
};

}  // namespace Quarn
