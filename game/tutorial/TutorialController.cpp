/*
 * Checks, queues and illustrates the tutorial steps. Configure loads the step files in list order
 * and replays each one on a scratch board that carries the results of the accepted steps before
 * it; GetTutorial then hands the queue out from the front. Show places the frame and four veil
 * panels, while the hand runs as one looping tween sequence under a shared id, so starting another
 * animation or hiding the hand stops the last. Call Show before AnimateMovingHand, which takes its
 * goal from the frame's position. Overlay parts that are null are skipped, but the read-out flags
 * are still set.
 */
#include "game/tutorial/TutorialController.h"

#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/TextResources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/TutorialPainter.h"
#include "game/board/BlockConfigures.h"
#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

namespace {

// Far enough past any view that the veil covers the screen whatever its shape.
constexpr float kVeilReach = 60;

// A target's coordinate: an integer that fits, nothing else.
std::optional<int32_t> TargetCoordinate(const nlohmann::json& target, const char* key) {
    if (!target.is_object()) return std::nullopt;
    auto it = target.find(key);
    // A missing key and a number written as 3.0 both give none. Unlike RecordInt there is no
    // fallback, so a target has to spell out both coordinates.
    if (it == target.end() || !it->is_number_integer()) return std::nullopt;
    return JsonDocument::ToInt32(*it);
}

// An integer of a step's record the way the loaders read it: `fallback` when absent, none when
// it is no number or out of range.
std::optional<int32_t> RecordInt(const nlohmann::json& record, const char* key, int32_t fallback) {
    auto it = record.find(key);
    if (it == record.end()) return fallback;
    // Fractions pass this test too; what becomes of them is left to ToInt32.
    if (!it->is_number()) return std::nullopt;
    return JsonDocument::ToInt32(*it);
}

// Lays a step's board record over `board` as the board loads it: record by record, up to the
// first that names no cell of the board.
void LayBoardRecord(const nlohmann::json& boardData, BitBoard& board) {
    auto grid = boardData.is_object() ? boardData.find("grid") : boardData.end();
    if (!boardData.is_object() || grid == boardData.end() || !grid->is_array()) return;
    for (const nlohmann::json& record : *grid) {
        // A coordinate missing from an object reads as 0, so an empty object fills (0,0). An entry
        // that is not an object gives none and ends the loop below.
        const auto x = record.is_object() ? RecordInt(record, "coordX", 0) : std::nullopt;
        const auto y = record.is_object() ? RecordInt(record, "coordY", 0) : std::nullopt;
        // Cells filled so far stay filled. For example, records (0,0), (-1,0), (2,0) fill (0,0)
        // and stop at the second, so (2,0) is never reached.
        if (!x || !y || !BitBoard::Inside(*x, *y)) return;
        board.Fill(*x, *y);
    }
}

// The middle piece's shape of a step's tray record; null when it names none of the catalogue.
const BlockData* MiddleShape(const nlohmann::json& blockData) {
    auto blocks = blockData.is_object() ? blockData.find("blocks") : blockData.end();
    // The size test guards the index below: a tray list too short to reach the middle slot counts
    // as having no middle piece.
    if (!blockData.is_object() || blocks == blockData.end() || !blocks->is_array() ||
        blocks->size() <= size_t(BlockSpawner::kMiddleSlot))
        return nullptr;
    const nlohmann::json& entry = (*blocks)[size_t(BlockSpawner::kMiddleSlot)];
    // An entry without numberId means shape 1, while an entry that is not an object, or an id of
    // zero or less, gives no shape.
    const auto id = entry.is_object() ? RecordInt(entry, "numberId", 1) : std::nullopt;
    if (!id || *id <= 0) return nullptr;
    for (const BlockData& shape : BlockConfigures::Default().blocks)
        if (shape.id == *id) return &shape;
    return nullptr;
}

// Whether the middle piece, at some angle the rotate booster can turn it to, covers exactly
// the targets on `board`; on success `board` is left as the drop leaves it (lines cleared).
std::string WhyNoDropCompletes(const TutorialData& step, BitBoard& board) {
    // The result is the reason for the log, and an empty string means success. On failure the
    // board is untouched, because the only changes to it come right before the successful return.
    const BlockData* shape = MiddleShape(step.blockData);
    if (!shape) return "the middle slot holds no piece of the catalogue";
    const auto& targets = step.targetPositions;
    for (size_t i = 0; i < targets.size(); ++i) {
        // This bounds test has to come before IsFilled, which is then asked only about cells on
        // the board.
        if (!BitBoard::Inside(targets[i].x, targets[i].y)) return "a target lies off the board";
        if (board.IsFilled(targets[i].x, targets[i].y)) return "a target cell is filled";
        // The search covers just the targets before this one. A repeat would inflate the count
        // compared with the piece below: (2,0), (2,0), (3,0) counts three but spans two cells.
        if (std::find(targets.begin(), targets.begin() + long(i), targets[i]) != targets.begin() + long(i))
            return "a target cell is named twice";
    }
    auto isTarget = [&](GridCoordinate c) { return std::find(targets.begin(), targets.end(), c) != targets.end(); };
    for (const ChildrenCoordinateByAngle& turned : shape->childrenCoordinateByAngleList) {
        // Equal counts turn "each piece cell lies on a target" into "the piece covers exactly the
        // targets"; without this a smaller piece lying inside the targets would pass.
        if (turned.childrenCoordinate.size() != targets.size()) continue;
        for (GridCoordinate anchor : targets) {
            // The piece must fit the free cells and each of its offsets must land on a target.
            // With targets (2,0), (3,0), (4,0) and offsets (0,0), (1,0), (2,0), anchor (2,0)
            // matches, while anchor (3,0) reaches (5,0) and fails.
            bool covers = board.Fits(turned.mask, anchor.x, anchor.y);
            for (GridCoordinate offset : turned.childrenCoordinate)
                covers = covers && isTarget({anchor.x + offset.x, anchor.y + offset.y});
            if (!covers) continue;
            // The completed lines are worked out while the piece is still off the board, then the
            // piece is placed and those lines are cleared. The next step is checked against this
            // result.
            const LineSet lines = board.LinesCompletedBy(turned.mask, anchor.x, anchor.y);
            board.Place(turned.mask, anchor.x, anchor.y);
            board.Clear(lines);
            // The first match can end the search, since another match would cover the same target
            // cells.
            return {};
        }
    }
    return "the targets are not the middle piece's shape at any angle";
}

// A null parent leaves the object outside the layout. Callers reach the new object's node through
// the returned renderer.
engine::SpriteRenderer* AddSprite(engine::Scene& scene, engine::Node* parent, const char* name, SpritePtr sprite,
                                  int order) {
    engine::SceneObject* object = scene.CreateObject(name, parent);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer->SetSortingOrder(order);
    return renderer;
}

}  // namespace

TutorialController* TutorialController::Create(engine::Scene& scene) {
    const ArtBook& art = ArtBook::Shared();
    auto* tutorial = scene.CreateObject("TutorialController")->AddComponent<TutorialController>();
    engine::SceneObject* layout = scene.CreateObject("Tutorial Layout");
    tutorial->m_TutorialLayout = layout;
    // The loop variable is a reference to the array slot, so the assignment at the end of the body
    // fills m_DimPanels itself.
    for (engine::Node*& panel : tutorial->m_DimPanels) {
        engine::SpriteRenderer* veil = AddSprite(scene, &layout->node(), "Dim", art.TutorialVeil(), kDimOrder);
        veil->SetColor(ArtPalette::kTutorialDim);
        panel = &veil->sceneObject().node();
    }
    tutorial->m_HighlightRenderer = AddSprite(scene, &layout->node(), "Highlight", art.HighlightFrame(), kFrameOrder);
    tutorial->m_HighlightRenderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
    tutorial->m_HighlightRectTrans = &tutorial->m_HighlightRenderer->sceneObject().node();
    // The hand has no parent, unlike the veil and frame, so switching the layout off does not hide
    // it and it can be shown without the overlay. That is why Hide also has to call HideHand.
    tutorial->m_HandRenderer = AddSprite(scene, nullptr, "Tutorial Hand", art.Hand(false), kHandOrder);
    tutorial->m_HandRectTrans = &tutorial->m_HandRenderer->sceneObject().node();
    layout->SetActive(false);
    tutorial->m_HandRenderer->sceneObject().SetActive(false);
    return tutorial;
}

// Divides the canvas width by the width of the camera's view. With aspect 0.5625 and
// orthographicSize 10 the canvas is 1280 high, its half is 640, and 640 / 10 gives 64 canvas units
// per world unit. A camera without a positive size or aspect yields 1, which also keeps Show from
// dividing by zero.
float TutorialController::CanvasUnitsPerWorldUnit(const engine::Camera* camera) {
    if (!camera || camera->orthographicSize <= 0 || camera->aspect() <= 0) return 1;
    return kCanvasWidth / camera->aspect() * 0.5f / camera->orthographicSize;
}

// ---------------------------------------------------------------- the steps

void TutorialController::Configure() {
    if (m_TutorialLayout) m_TutorialLayout->SetActive(false);
    m_OverlayShown = false;
    HideHand();
    m_TutorialQueue.clear();
    // The queue has been emptied by now, so a player who has seen the tutorial gets no steps even
    // if Configure runs again.
    if (DidShowTutorial()) return;
    // Each step is laid over the board the step before it leaves, from an empty one.
    BitBoard board;
    // A step that fails to load is left out and the rest keep their order, so the queue can be
    // shorter than the list.
    for (const char* name : TUTORIAL_FILE_NAME_LIST)
        if (auto step = LoadStep(name, board)) m_TutorialQueue.push_back(std::move(*step));
}

std::optional<TutorialData> TutorialController::LoadStep(const char* name, BitBoard& board) {
    std::optional<std::string> text = scene().resources().Load(name);
    if (!text) {
        // A shipped file gone missing is a broken build: say so, and teach with the others.
        Logger::e({"Tutorial step file is missing: ", name});
        return std::nullopt;
    }
    // This preset gives the log a reason when Parse leaves the string alone, as for text that is
    // valid JSON but an array.
    std::string error = "not an object";
    nlohmann::json root = JsonDocument::Parse(*text, &error);
    if (!root.is_object()) {
        Logger::e({"Tutorial step is not a JSON object: ", name, error});
        return std::nullopt;
    }
    TutorialData step;
    // A missing key becomes an empty object. A value of another type is kept as it is, and
    // LayBoardRecord and MiddleShape check for that themselves.
    step.boardData = root.value("board", nlohmann::json::object());
    step.blockData = root.value("blocks", nlohmann::json::object());
    const nlohmann::json targets = root.value("targetPositions", nlohmann::json::array());
    if (!targets.is_array()) {
        Logger::e({"Tutorial step has no target list: ", name});
        return std::nullopt;
    }
    for (const nlohmann::json& t : targets) {
        // One bad target rejects the whole step, since the remaining cells would describe a
        // different drop.
        const auto x = TargetCoordinate(t, "coordX"), y = TargetCoordinate(t, "coordY");
        if (!x || !y) {
            Logger::e({"Tutorial step has a bad target: ", name});
            return std::nullopt;
        }
        step.targetPositions.push_back({*x, *y});
    }
    if (step.targetPositions.empty()) {
        // Nothing could ever be dropped on the step: the player would be stuck on it.
        Logger::e({"Tutorial step has no target cells: ", name});
        return std::nullopt;
    }
    // A step no drop can complete would hold the player on it at every launch.
    BitBoard after = board;
    LayBoardRecord(step.boardData, after);
    if (const std::string why = WhyNoDropCompletes(step, after); !why.empty()) {
        Logger::e({"Tutorial step cannot be completed, it is skipped: ", name, why});
        return std::nullopt;
    }
    // The caller's board changes only here, once the step is accepted. A rejected step returns
    // earlier, so the next one is checked against the board of the last accepted step.
    board = after;
    Logger::d("Target: " + targets.dump());
    return step;
}

// The default of false makes a player with no stored value count as new, so Configure loads the
// steps.
bool TutorialController::DidShowTutorial() const { return PrefsUtils::GetBool(Consts::PREFS_SHOWN_TUTORIAL, false); }

// Steps are moved out, so each can be taken once; running Configure again is what refills the
// queue.
std::optional<TutorialData> TutorialController::GetTutorial() {
    if (m_TutorialQueue.empty()) return std::nullopt;
    TutorialData step = std::move(m_TutorialQueue.front());
    m_TutorialQueue.pop_front();
    return step;
}

// ---------------------------------------------------------------- the overlay

void TutorialController::Show(engine::Vec3 targetPos, float width, float height) {
    const float perUnit = CanvasUnitsPerWorldUnit(scene().mainCamera());
    // m_HighlightSize leaves out the margin, which is added to the hole only. At 64 canvas units
    // per world unit a width of 128 gives 2 world units, and the hole becomes 2.2 wide.
    m_HighlightSize = {width / perUnit, height / perUnit};
    m_OverlayShown = true;
    if (!m_TutorialLayout || !m_HighlightRectTrans) return;
    m_TutorialLayout->SetActive(true);
    m_HighlightRectTrans->SetPosition({targetPos.x, targetPos.y, 0});
    const engine::Vec2 hole{m_HighlightSize.x + 2 * kFrameMargin, m_HighlightSize.y + 2 * kFrameMargin};
    LayOutOverlay({targetPos.x - hole.x / 2, targetPos.y - hole.y / 2, hole.x, hole.y});
}

// Takes a rectangle given by its lower left corner. The frame itself gets its size here but its
// position in Show, so both are needed to line it up with the hole.
void TutorialController::LayOutOverlay(engine::Rect hole) {
    if (m_HighlightRenderer) {
        const float pad = TutorialPainter::kFramePad;
        m_HighlightRenderer->SetSize({hole.width + 2 * pad, hole.height + 2 * pad});
    }
    // Above, below, left and right of the hole: together they veil everything else.
    const float far = kVeilReach;
    // For a hole at x -2, y 1, 4 wide and 1 high, the upper panel spans y 2 to 62 and the lower
    // one y -60 to 1, both across x -60 to 60. The side panels are only as high as the hole and
    // span x -60 to -2 and 2 to 60, so no two panels overlap and darken the veil twice.
    const engine::Rect panels[] = {{-far, hole.yMax(), 2 * far, far},
                                   {-far, -far, 2 * far, far + hole.y},
                                   {-far, hole.y, far + hole.x, hole.height},
                                   {hole.xMax(), hole.y, far - hole.xMax(), hole.height}};
    for (size_t i = 0; i < m_DimPanels.size(); ++i) {
        if (!m_DimPanels[i]) continue;
        const engine::Rect& r = panels[i];
        m_DimPanels[i]->SetPosition({r.center().x, r.center().y, 0});
        // The scale is set straight to the size in world units, which treats the veil sprite as
        // one unit square.
        m_DimPanels[i]->SetLocalScale({r.width, r.height, 1});
    }
}

void TutorialController::Hide() {
    HideHand();
    m_OverlayShown = false;
    if (m_TutorialLayout) m_TutorialLayout->SetActive(false);
}

void TutorialController::HideHand() {
    // The sequence loops without end, so it has to be killed by id; deactivating the hand is a
    // separate step.
    scene().tweens().Kill(kHandAnimationId);
    m_HandShown = false;
    if (m_HandRectTrans) m_HandRectTrans->sceneObject()->SetActive(false);
}

// ---------------------------------------------------------------- the hand

void TutorialController::PutHandAtRest(engine::Vec3 spot) {
    // The old sequence goes first, or two of them would move the same node. Pose and scale are
    // then reset because it may have been stopped in the middle of a press.
    scene().tweens().Kill(kHandAnimationId);
    m_HandShown = true;
    SetHandPose(false);
    if (!m_HandRectTrans) return;
    m_HandRectTrans->sceneObject()->SetActive(true);
    m_HandRectTrans->SetPosition(spot + kHandRestOffset);
    m_HandRectTrans->SetLocalScale(kHandScale);
}

void TutorialController::SetHandPose(bool pressed) {
    m_HandPressed = pressed;
    if (m_HandRenderer) m_HandRenderer->SetSprite(ArtBook::Shared().Hand(pressed));
}

// Flattens the start to z 0 and copies the frame's position once, so moving the frame later does
// not redirect a running drag. Without a frame the goal falls back to the start.
void TutorialController::AnimateMovingHand(engine::Vec3 blockPosition) {
    const engine::Vec3 from{blockPosition.x, blockPosition.y, 0};
    const engine::Vec3 frame = m_HighlightRectTrans ? m_HighlightRectTrans->position() : from;
    PutHandAtRest(from);
    m_HandDrags = true;
    m_HandTarget = frame;
    if (!m_HandRectTrans) return;
    engine::TweenManager& tweens = scene().tweens();
    engine::Node& hand = *m_HandRectTrans;
    // One round is: move onto the piece, press, drag to the frame, release, return; the durations
    // add up to 5.5. It ends at the rest offset, scale and pose that PutHandAtRest set, so the
    // next round starts without a jump. Both ends of the drag must therefore use the same offset.
    tweens.CreateSequence()
        .Append(engine::DOMove(tweens, hand, from, 1))
        .AppendCallback([this] { SetHandPose(true); })
        .Append(engine::DOScale(tweens, hand, kHandPressedScale, 0.5f).SetEase(engine::Ease::OutBack))
        .Append(engine::DOMove(tweens, hand, frame, 1.5f))
        .AppendCallback([this] { SetHandPose(false); })
        .Append(engine::DOScale(tweens, hand, kHandScale, 0.5f).SetEase(engine::Ease::OutBack))
        .Append(engine::DOMove(tweens, hand, from + kHandRestOffset, 2))
        .SetLoops(-1)
        .SetId(kHandAnimationId);
}

// Unlike the drag, this needs no frame: the goal is the given point, flattened to z 0.
void TutorialController::AnimatePressingHand(engine::Vec3 targetPosition) {
    const engine::Vec3 spot{targetPosition.x, targetPosition.y, 0};
    PutHandAtRest(spot);
    m_HandDrags = false;
    m_HandTarget = spot;
    if (!m_HandRectTrans) return;
    engine::TweenManager& tweens = scene().tweens();
    engine::Node& hand = *m_HandRectTrans;
    // The hand presses and releases on the spot, then backs off to the rest offset where the round
    // began; the durations add up to 3.
    tweens.CreateSequence()
        .Append(engine::DOMove(tweens, hand, spot, 1))
        .AppendCallback([this] { SetHandPose(true); })
        .Append(engine::DOScale(tweens, hand, kHandPressedScale, 0.5f).SetEase(engine::Ease::OutBack))
        .AppendCallback([this] { SetHandPose(false); })
        .Append(engine::DOScale(tweens, hand, kHandScale, 0.5f).SetEase(engine::Ease::OutBack))
        .Append(engine::DOMove(tweens, hand, spot + kHandRestOffset, 1))
        .SetLoops(-1)
        .SetId(kHandAnimationId);
}

// Only forgets the pointers and destroys none of the overlay objects. Methods that test these
// pointers skip the missing parts afterwards.
void TutorialController::ReleaseMembers() {
    m_TutorialQueue.clear();
    m_TutorialLayout = nullptr;
    m_HighlightRectTrans = nullptr;
    m_HandRectTrans = nullptr;
    m_HighlightRenderer = nullptr;
    m_HandRenderer = nullptr;
    m_DimPanels = {};
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
