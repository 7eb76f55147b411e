// TutorialController holds the tutorial's steps, loaded from the game's resources at start-up,
// and the overlay that points the player at each step's target: a navy veil over the board and
// the backdrop with a hole over the target cells, a gold highlight frame closing that hole, and
// a gloved hand that shows the gesture (drag from the tray to the frame, or press a spot) in an
// endless tween sequence. The game manager takes the steps one by one (HandleTutorial) and
// tells the controller what to show.
//
// The overlay lives in the world, between the board and the tray: the tray, the header and the
// booster buttons stay lit, so the piece and the button the hand points at read as live. Show
// is given the frame's size in units of a 720-unit-wide canvas (see CanvasUnitsPerWorldUnit)
// and turns it back into world units once, so a later resize keeps the frame on its cells.
//
// One per scene, made by Create (or bare, by a test: every missing part is skipped); the game
// manager borrows it. The scene owns the overlay's objects.
#pragma once

#include <array>
#include <deque>
#include <optional>

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/BitBoard.h"
#include "game/tutorial/TutorialData.h"

namespace engine {
class Camera;
class Node;
class Scene;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

class TutorialController : public BaseBehaviour {
public:
    static constexpr const char* TUTORIAL_FILE_NAME_LIST[] = {"Board_Tutorial_1", "Board_Tutorial_2",
                                                              "Board_Tutorial_3"};
    static constexpr const char* kHandAnimationId = "hand_animation_seq";
    // Over the board's cells and their shadow, under the tray, the header and the buttons.
    static constexpr int kDimOrder = 13;
    static constexpr int kFrameOrder = 14;
    // Over a held piece and the break effects.
    static constexpr int kHandOrder = 55;
    static constexpr float kCanvasWidth = 720;
    // World units between the target cells and the frame's hole.
    static constexpr float kFrameMargin = 0.1f;
    // The hand's scale at rest and pressed, and where it waits: one unit right of and below the
    // spot it shows.
    static constexpr float kHandScale = 1.2f, kHandPressedScale = 1.1f;
    static constexpr engine::Vec3 kHandRestOffset{1, -1, 0};

    // Builds the controller with its overlay, switched off.
    static TutorialController* Create(engine::Scene& scene);
    // Canvas units of the overlay's 720-unit-wide canvas per world unit, for the camera's view
    // (1 without a camera).
    static float CanvasUnitsPerWorldUnit(const engine::Camera* camera);

    // Switches the overlay off and loads the steps unless the tutorial was shown already.
    void Configure();
    bool DidShowTutorial() const;
    int pTutorialQueueCount() const { return int(m_TutorialQueue.size()); }
    // Removes and returns the next step; none when the queue is empty.
    std::optional<TutorialData> GetTutorial();

    // Shows the overlay with the frame centred on `targetPos` (world) around width x height
    // canvas units.
    void Show(engine::Vec3 targetPos, float width, float height);
    void Hide();
    void HideHand();
    // The hand drags from the tray slot at `blockPosition` to the frame, over and over.
    void AnimateMovingHand(engine::Vec3 blockPosition);
    // The hand presses `targetPosition`, over and over.
    void AnimatePressingHand(engine::Vec3 targetPosition);

    // --- read-outs for the state document and tests ---
    bool overlayShown() const { return m_OverlayShown; }
    bool handShown() const { return m_HandShown; }
    bool handPressed() const { return m_HandPressed; }
    // The spot the running hand animation shows: the frame for a drag, the pressed point else.
    engine::Vec3 handTarget() const { return m_HandTarget; }
    bool handDrags() const { return m_HandDrags; }
    engine::Node* highlight() const { return m_HighlightRectTrans; }
    engine::Node* hand() const { return m_HandRectTrans; }
    // The target's rectangle in world units, as Show was given it.
    engine::Vec2 highlightSize() const { return m_HighlightSize; }

protected:
    void ReleaseMembers() override;

private:
    // Reads one step file laid over `board`, the board the steps before it leave; none when it
    // is missing, broken or no drop can complete it (logged). A step taken leaves `board` as
    // its drop does.
    std::optional<TutorialData> LoadStep(const char* name, BitBoard& board);
    // Places the frame and the four veil panels around the hole `hole` (world).
    void LayOutOverlay(engine::Rect hole);
    // Kills the running hand sequence and puts the hand at rest beside `spot`.
    void PutHandAtRest(engine::Vec3 spot);
    void SetHandPose(bool pressed);

    engine::SceneObject* m_TutorialLayout = nullptr;
    engine::Node* m_HighlightRectTrans = nullptr;
    engine::Node* m_HandRectTrans = nullptr;
    std::deque<TutorialData> m_TutorialQueue;

    engine::SpriteRenderer* m_HighlightRenderer = nullptr;
    engine::SpriteRenderer* m_HandRenderer = nullptr;
    std::array<engine::Node*, 4> m_DimPanels{};
    engine::Vec2 m_HighlightSize{};
    engine::Vec3 m_HandTarget{};
    bool m_OverlayShown = false;
    bool m_HandShown = false;
    bool m_HandPressed = false;
    bool m_HandDrags = false;
};

}  // namespace Quarn
