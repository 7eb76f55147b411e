// RemoteConfigure holds the remotely configured settings of the game. Its decoding side turns
// the stored spawn data (fit and once-per-tray shape lists, block groups, road maps per
// difficulty) into the rules the spawner deals by, falling back to the shipped resources when
// the stored texts are empty or broken. Its fetching side asks the remote configuration
// service once per launch and copies the 18 remote values into the preference store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/Singleton.h"
#include "game/rules/SpawnByTurnRule.h"
#include "game/services/BlockGroup.h"
#include "game/services/PlatformServices.h"

namespace Quarn {

class RemoteConfigure : public Singleton<RemoteConfigure> {
public:
    static constexpr const char* DEFAULT_FIT_BLOCK_IDS = "2,3,4,5,6,7,8,9,18,10,11,12,13,14,15,16";
    static constexpr const char* DEFAULT_UNIQUE_BLOCK_IDS = "4,5,7,8";

    // --- decoding side ---
    // Loads every list, the groups and the road maps, then chooses the road map in force.
    void FetchBlockSpawningData();
    // Chooses the last road map whose difficulty is the stored difficulty; keeps the current one
    // when none matches.
    void UpdateCurrentSpawnRule();
    // The rules of the road map in force; null when none is.
    const std::vector<SpawnByTurnRule>* GetCurrentSpawnRules() const;

    const std::vector<BlockGroup>& blockGroups() const { return m_BlockGroups; }
    const RulesByDifficulty* pCurrentRule() const { return _currentRule.get(); }
    const std::vector<std::shared_ptr<RulesByDifficulty>>& rulesByDifficulty() const { return _rulesByDifficulty; }

    int32_t spawnRuleId = 0;
    std::vector<int32_t> canFitBlockIdArray;
    std::vector<int32_t> uniqueBlockIdInOneSpawnArray;

    // Steps of FetchBlockSpawningData, in its order.
    void FetchCanFitBlockIdArray();
    void FetchUniqueBlockIdInOneSpawnArray();
    void FetchBlockGroups();
    void FetchSpawnRules();
    bool DecodeRules(const std::string& spawnRulesString);
    const BlockGroup* GetBlockGroupById(int32_t id) const;

    // --- fetching side (RemoteConfigureFetch.cpp) ---
    bool hasFetched() const { return m_HasFetched; }
    // Asks the remote configuration service for its values, always from the source;
    // hasFetched is false until the answer has been handled, whatever it is.
    void FetchData();
    // Logs how the fetch went and, after a successful one, activates and stores the values.
    void FetchComplete(FetchTaskState fetchTask);
    // Every remote value into its preference key, in the table's order; a key the remote side
    // lacks stores 0, false or the empty text.
    void SaveRemoteData();

protected:
    void ReleaseMembers() override;

private:
    std::string LoadShipped(const char* resourceName) const;

    std::vector<BlockGroup> m_BlockGroups;
    std::vector<std::shared_ptr<RulesByDifficulty>> _rulesByDifficulty;
    std::shared_ptr<RulesByDifficulty> _currentRule;
    bool m_HasFetched = false;
    CallbackGuard m_Guard;
};

}  // namespace Quarn
