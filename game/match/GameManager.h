// GameManager is the hub of a match: it holds the board, the spawner, input, score, screens
// and boosters, and the other subsystems read its state. This is its first slice: the
// authored references the board and the pieces reach through it. The match flow grows here.
#pragma once

#include "engine/scene/ObjectPool.h"
#include "game/board/GridElementTypeConfigures.h"
#include "game/foundation/Singleton.h"

namespace Quarn {

class Board;

class GameManager : public Singleton<GameManager> {
public:
    // --- authored references (set by the scene builder) ---
    Board* m_Board = nullptr;
    const GridElementTypeConfigures* m_GridElementTypeConfigures = nullptr;
    // The fragment effect used when a whole piece bursts.
    const engine::Prefab* m_BreakingEffectPrefab = nullptr;

    Board* board() const { return m_Board; }
    const GridElementTypeConfigures* gridElementTypeConfigures() const { return m_GridElementTypeConfigures; }
    const engine::Prefab* breakingEffectPrefab() const { return m_BreakingEffectPrefab; }

    // The tray fit check: dims the tray pieces that fit nowhere. Counted until the match flow
    // exists, so tests can see that it was asked for.
    void CheckAvailableSpaceForBlocks() { ++m_FitCheckRequests; }
    int fitCheckRequests() const { return m_FitCheckRequests; }
    // Opens the pause popup once the popups exist; counted until then.
    void ShowPausePopup() { ++m_PausePopupRequests; }
    int pausePopupRequests() const { return m_PausePopupRequests; }

protected:
    void ReleaseMembers() override {
        m_Board = nullptr;
        m_GridElementTypeConfigures = nullptr;
        m_BreakingEffectPrefab = nullptr;
    }

private:
    int m_FitCheckRequests = 0;
    int m_PausePopupRequests = 0;
};

}  // namespace Quarn
