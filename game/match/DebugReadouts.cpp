/*
 * Turns the values it is handed into label text. The label pointers are borrowed and may be null,
 * in which case the update for that label does nothing.
 */
#include "game/match/DebugReadouts.h"

#include "engine/render/Text.h"
#include "game/services/RemoteConfigure.h"

namespace Quarn {

void DebugReadouts::UpdateDebugSpawnedCountText(int spawnedCount) {
    if (!m_SpawnedCountText) return;
    std::string difficulty;
    // Existence is asked first because Instance() could otherwise make a second configuration.
    // With no configuration or no rule in force, the difficulty stays blank after its colon.
    if (RemoteConfigure::s_InstanceExists())
        if (const RulesByDifficulty* rule = RemoteConfigure::Instance()->pCurrentRule())
            difficulty = std::to_string(rule->difficulty);
    m_SpawnedCountText->SetText("Spawned: " + std::to_string(spawnedCount) + "\nDifficulty: " + difficulty);
}

void DebugReadouts::UpdateDebugFitBlockDataText(int blockId, int angle) {
    if (!m_BlockFitDataText) return;
    m_BlockFitDataText->SetText(blockId < 0 ? std::string()
                                            : "Fit Block Id: " + std::to_string(blockId) +
                                                  " | Angle: " + std::to_string(angle));
}

void DebugReadouts::UpdateDebugGroupIdInBottomBlock(int index, int blockId, int angle, const std::string& groupIds) {
    // Slots outside 0 to 2 are ignored.
    if (index < 0 || size_t(index) >= m_GroupIdTextInBottomBlocks.size() || !m_GroupIdTextInBottomBlocks[size_t(index)])
        return;
    m_GroupIdTextInBottomBlocks[size_t(index)]->SetText("Block " + std::to_string(blockId) + " angle " +
                                                        std::to_string(angle) + " \nIn Group " + groupIds);
}

void DebugReadouts::ReleaseMembers() {
    // The pointers are only dropped, not deleted; later updates find null and return.
    m_SpawnedCountText = m_BlockFitDataText = nullptr;
    m_GroupIdTextInBottomBlocks.fill(nullptr);
}

}  // namespace Quarn
