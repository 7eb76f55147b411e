// ReplayPlayback plays a daily's replay back as a player would watch it: once the match is in
// play it starts the replay's day as a watched daily (always practice), then moves each piece with
// a finger through the real input path: it takes the piece from its tray slot, glides it to the
// move's cell and lets go, so the game's own placing, clears and effects run. Moves follow one
// another at a watchable pace on the engine's clock. When the moves are done the board is the
// replay's final one (with the game-over if the replay ended the match). A move that cannot be
// made (no piece in the slot, another angle, a cell it does not fit) stops the playback with a
// logged error.
//
// One per scene, made by the scene builder when the run was given a replay.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/Replay.h"

namespace engine {
class Scene;
}

namespace Quarn {

class GameManager;

class ReplayPlayback : public BaseBehaviour {
public:
    // The pace of one move, in game seconds: the finger takes the piece, glides, holds still
    // over the cell, moves so the piece's cell 0 lies on it, holds again and lets go; then a
    // pause before the next one. About 0.8 s a move, with the placing itself.
    static constexpr float kTakeSeconds = 0.12f;
    static constexpr float kGlideSeconds = 0.35f;
    static constexpr float kHoldSeconds = 0.15f;
    static constexpr float kPauseSeconds = 0.15f;
    // How long a move may wait for the game to be ready for it before the playback gives up.
    static constexpr float kReadyTimeoutSeconds = 20.0f;

    // Null when the document names no day.
    static ReplayPlayback* Create(engine::Scene& scene, ReplayDocument document);

    // Called once, the frame after the playback ends (played through or stopped).
    std::function<void()> m_OnEnded;

    bool playing() const { return m_Phase != Phase::Done; }
    bool done() const { return m_Phase == Phase::Done && m_Error.empty(); }
    int move() const { return m_Move; }  // moves made so far
    int moves() const { return int(m_Document.moves.size()); }
    const std::string& error() const { return m_Error; }
    const ReplayDocument& document() const { return m_Document; }

    void Update() override;

protected:
    void ReleaseMembers() override;

private:
    enum class Phase { Start, Ready, Take, Glide, Hold, Settle, Drop, Done };

    void Fail(const std::string& why);
    engine::Vec2 ToScreen(engine::Vec3 world);
    // Whether the game waits for the next move: the daily in play and no piece on its way.
    bool ReadyForMove(const GameManager& gm) const;

    ReplayDocument m_Document;
    CalendarDay m_Day{};
    Phase m_Phase = Phase::Start;
    int m_Move = 0;
    float m_PhaseTime = 0;
    size_t m_MovesBefore = 0;  // the daily's recorded moves before this one's drop
    engine::Vec3 m_From{}, m_Finger{};
    std::string m_Error;
};

}  // namespace Quarn
