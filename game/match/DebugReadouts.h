// DebugReadouts shows the spawner's read-outs in a debug run (--debug): the deal count and
// difficulty, the last best fit, and under each tray slot the shape, angle and group it was dealt
// from. The scene builder adds it, with its labels, only in a debug run, and wires the spawner's
// read-outs straight to it; the game manager borrows it too. The scene owns the labels.
#pragma once

#include <array>
#include <string>

#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Text;
}  // namespace engine

namespace Quarn {

class DebugReadouts : public BaseBehaviour {
public:
    engine::Text* m_SpawnedCountText = nullptr;
    engine::Text* m_BlockFitDataText = nullptr;
    std::array<engine::Text*, 3> m_GroupIdTextInBottomBlocks{};

    // The deal count, with the difficulty rule in force.
    void UpdateDebugSpawnedCountText(int spawnedCount);
    // The last best fit; a negative id clears it.
    void UpdateDebugFitBlockDataText(int blockId, int angle);
    // What tray slot `index` was dealt from.
    void UpdateDebugGroupIdInBottomBlock(int index, int blockId, int angle, const std::string& groupIds);

protected:
    void ReleaseMembers() override;
};

}  // namespace Quarn
