/*
 * Replays a recorded daily match by pressing, dragging and lifting a finger of its own through the
 * engine's input. Update is a state machine: Start opens the daily, each move runs through Ready,
 * Take, Glide, Hold, Settle and Drop, and the last move leads to Done. m_PhaseTime counts from the
 * entry into the current phase and drives both the waits and the timeouts. A move counts only once
 * the game's own record has grown, and at the end the recorded score is compared with the
 * document's. Failures also end in Done, where the next update calls m_OnEnded.
 */
#include "game/match/ReplayPlayback.h"

#include <utility>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/foundation/Logger.h"
#include "game/match/DailyMode.h"
#include "game/match/GameManager.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

namespace {

// A finger of its own, apart from the mouse and the script's.
constexpr int kFinger = 7;

// Moves are counted from 1 in messages but slots stay zero-based: index 0 with slot 2, x 3, y 5
// reads "move 1 (slot 2 at 3,5)".
std::string MoveText(int index, const ReplayMove& m) {
    return "move " + std::to_string(index + 1) + " (slot " + std::to_string(m.slot) + " at " + std::to_string(m.x) +
           "," + std::to_string(m.y) + ")";
}

}  // namespace

// The day is parsed before any object is created, so a bad challenge id returns null and leaves
// nothing in the scene.
ReplayPlayback* ReplayPlayback::Create(engine::Scene& scene, ReplayDocument document) {
    const auto day = DailyChallenge::DayOfId(document.challenge);
    if (!day) {
        Logger::e({"[Replay] no day in", document.challenge});
        return nullptr;
    }
    auto* playback = scene.CreateObject("Replay Playback")->AddComponent<ReplayPlayback>();
    playback->m_Document = std::move(document);
    playback->m_Day = *day;
    return playback;
}

void ReplayPlayback::ReleaseMembers() {
    m_Document = {};
    m_Error.clear();
    m_OnEnded = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// Does not call m_OnEnded itself; the update after this one does. Callers must return at once,
// since the phase has already changed.
void ReplayPlayback::Fail(const std::string& why) {
    m_Error = why;
    m_Phase = Phase::Done;
    Logger::e({"[Replay] playback stopped:", why});
}

engine::Vec2 ReplayPlayback::ToScreen(engine::Vec3 world) {
    if (engine::Camera* cam = scene().mainCamera()) return cam->WorldToScreenPoint({world.x, world.y, 0}).xy();
    // Without a camera the world origin is taken as the screen's centre, one unit to a pixel: on a
    // screen 1000 wide, x = 100 becomes 600.
    return {world.x + float(scene().screen().width) * 0.5f, world.y + float(scene().screen().height) * 0.5f};
}

bool ReplayPlayback::ReadyForMove(const GameManager& gm) const {
    return gm.dailyMode() && gm.dailyMode()->playing() && gm.pState() == GameState::Playing && !gm.placingBlock();
}

void ReplayPlayback::Update() {
    if (m_Phase == Phase::Done) {
        // The callback is emptied before it runs, so it is called once even though Done is visited
        // on every later frame.
        if (m_OnEnded) std::exchange(m_OnEnded, nullptr)();
        return;
    }
    GameManager* gm = scene().FindObjectOfType<GameManager>();
    if (!gm) return;
    m_PhaseTime += time().deltaTime();
    engine::Input& input = scene().input();
    // Phases are entered through this so that the clock restarts; otherwise a wait would be cut
    // short by time spent in the phase before.
    auto enter = [this](Phase phase) {
        m_Phase = phase;
        m_PhaseTime = 0;
    };
    switch (m_Phase) {
        case Phase::Start:
            // The watched daily starts once the match is in play (after the start-up).
            if (gm->pState() != GameState::Playing || gm->placingBlock() || gm->currentTutorialData()) {
                if (m_PhaseTime > kReadyTimeoutSeconds) Fail("the match never came into play");
                return;
            }
            if (!gm->PlayDaily(m_Day, true)) return Fail("the daily " + m_Document.challenge + " cannot be played");
            Logger::d({"[Replay] playing", m_Document.challenge, int(m_Document.moves.size()), "moves"});
            // A document without moves goes straight to Done, and its score is not compared.
            enter(m_Document.moves.empty() ? Phase::Done : Phase::Ready);
            return;
        case Phase::Ready: {
            // Tested before readiness, because a lost match is never ready and would otherwise end
            // in a less telling timeout.
            if (gm->pState() == GameState::Lose)
                return Fail("the match ended after " + std::to_string(m_Move) + " of " +
                            std::to_string(m_Document.moves.size()) + " moves");
            if (!ReadyForMove(*gm) || m_PhaseTime < kPauseSeconds) {
                if (m_PhaseTime > kReadyTimeoutSeconds)
                    Fail("the game was never ready for move " + std::to_string(m_Move + 1));
                return;
            }
            const ReplayMove& move = m_Document.moves[size_t(m_Move)];
            BlockSpawner* spawner = gm->spawner();
            Block* block = spawner && move.slot >= 0 && move.slot < 3 ? spawner->GetBlock(move.slot) : nullptr;
            if (!block || !gm->board() || size_t(move.slot) >= spawner->spawningPositions().size())
                return Fail(MoveText(m_Move, move) + ": the slot holds no piece");
            // The recorded cell is that of the piece's first element, so a piece turned
            // differently would cover other cells.
            if (Degrees(block->blockAngle()) != move.angle)
                return Fail(MoveText(m_Move, move) + ": the piece lies at " +
                            std::to_string(Degrees(block->blockAngle())) + ", not " + std::to_string(move.angle));
            if (move.x < 0 || move.y < 0 || move.x >= Board::GRID_NUMBER || move.y >= Board::GRID_NUMBER)
                return Fail(MoveText(m_Move, move) + ": the cell is off the board");
            m_From = spawner->spawningPositions()[size_t(move.slot)]->position();
            // A first estimate of where to let go: the piece floats Block::kLift above the finger,
            // so the finger aims that far below the cell. Hold corrects what is left.
            m_Finger = gm->board()->GetWorldPositionByGridIndex(move.x, move.y) - engine::Vec3{0, Block::kLift, 0};
            // Drop compares against this count to tell whether the move was recorded, so it must
            // be read before the finger goes down.
            m_MovesBefore = gm->dailyMode()->replay().moves.size();
            input.PointerDown(kFinger, ToScreen(m_From));
            enter(Phase::Take);
            return;
        }
        case Phase::Take:
            if (m_PhaseTime >= kTakeSeconds) enter(Phase::Glide);
            return;
        case Phase::Glide: {
            // Capped at 1 so that a long frame cannot overshoot. At t = 0.5, going from x = 0 to x
            // = 200, the finger is at 100.
            const float t = std::min(1.0f, m_PhaseTime / kGlideSeconds);
            input.PointerMove(kFinger, ToScreen(m_From + (m_Finger - m_From) * t));
            if (t >= 1) enter(Phase::Hold);
            return;
        }
        case Phase::Hold: {
            if (m_PhaseTime < kHoldSeconds) return;
            // The piece hangs a little off the finger: the finger moves so that its cell 0 lies
            // over the centre of the move's cell, then lets go.
            const ReplayMove& move = m_Document.moves[size_t(m_Move)];
            Block* block = gm->spawner() ? gm->spawner()->GetBlock(move.slot) : nullptr;
            // The error is measured on the piece itself: if cell 0 hangs at x = 112 and the target
            // is 100, the finger moves 12 to the left. With no piece in the slot the finger stays
            // where it is.
            if (block && !block->elementTransforms().empty())
                m_Finger = m_Finger + (gm->board()->GetWorldPositionByGridIndex(move.x, move.y) -
                                       block->elementTransforms().front()->position());
            input.PointerMove(kFinger, ToScreen(m_Finger));
            enter(Phase::Settle);
            return;
        }
        case Phase::Settle:
            // A second wait, giving the piece time to follow the correction before it is released.
            if (m_PhaseTime < kHoldSeconds) return;
            input.PointerUp(kFinger, ToScreen(m_Finger));
            enter(Phase::Drop);
            return;
        case Phase::Drop: {
            const DailyMode* mode = gm->dailyMode();
            // Checked ahead of the failures below, so a move that was recorded is never reported
            // as one that did not fit.
            if (mode && mode->replay().moves.size() > m_MovesBefore) {
                ++m_Move;
                if (size_t(m_Move) < m_Document.moves.size()) return enter(Phase::Ready);
                // Done is entered before the score check; on a mismatch Fail only adds the error,
                // so both outcomes end the same way.
                enter(Phase::Done);
                // What the game recorded for the move: the score shown may already be the next match's.
                const int score = mode->replay().score;
                if (score != m_Document.score)
                    return Fail("the moves scored " + std::to_string(score) + ", the replay claims " +
                                std::to_string(m_Document.score));
                Logger::d({"[Replay] done:", m_Move, "moves,", score, "points"});
                return;
            }
            // The piece went back to its slot: the move does not fit here.
            if (m_PhaseTime > kPauseSeconds && ReadyForMove(*gm))
                return Fail(MoveText(m_Move, m_Document.moves[size_t(m_Move)]) + ": the piece does not fit there");
            // Covers a match that neither records the move nor becomes ready again, which would
            // otherwise leave the playback waiting forever.
            if (m_PhaseTime > kReadyTimeoutSeconds)
                Fail(MoveText(m_Move, m_Document.moves[size_t(m_Move)]) + ": never landed");
            return;
        }
        case Phase::Done:
            return;
    }
}

}  // namespace Quarn
