/*
 * Turns the spawn texts in the preference store into the id lists, block groups and road maps the
 * spawner reads. Text comes from the store or, failing that, from a shipped resource that is also
 * written back to the store, and goes through SpawnDataDecoder into the members. Order matters:
 * rules are resolved against the decoded groups, and the rule in force is chosen from the decoded
 * road maps.
 */
#include "game/services/RemoteConfigure.h"

#include <stdexcept>

#include "engine/resources/TextResources.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/SpawnDataDecoder.h"

namespace Quarn {

namespace {

std::vector<int32_t> FetchIdList(const char* key, const char* defaultText) {
    // The decoder skips pieces that are not integers, so "4,x,7" gives 4 and 7.
    std::string text = PrefsUtils::GetString(key, defaultText);
    if (text.empty()) return {};
    return SpawnDataDecoder::IdList(text);
}

}  // namespace

void RemoteConfigure::ReleaseMembers() {
    m_BlockGroups.clear();
    _rulesByDifficulty.clear();
    _currentRule.reset();
    canFitBlockIdArray.clear();
    uniqueBlockIdInOneSpawnArray.clear();
    // FetchData wraps a callback holding `this` in this guard, so it is revoked before the base
    // class's release runs.
    m_Guard.Revoke();
    Singleton<RemoteConfigure>::ReleaseMembers();
}

void RemoteConfigure::FetchBlockSpawningData() {
    FetchCanFitBlockIdArray();
    FetchUniqueBlockIdInOneSpawnArray();
    FetchBlockGroups();
    FetchSpawnRules();
    UpdateCurrentSpawnRule();
}

void RemoteConfigure::FetchCanFitBlockIdArray() {
    canFitBlockIdArray = FetchIdList(Consts::PREFS_BLOCK_FOR_FIT_STRING, DEFAULT_FIT_BLOCK_IDS);
}

void RemoteConfigure::FetchUniqueBlockIdInOneSpawnArray() {
    uniqueBlockIdInOneSpawnArray = FetchIdList(Consts::PREFS_NOT_MORE_BLOCK_IN_ONE_SPAWN, DEFAULT_UNIQUE_BLOCK_IDS);
}

std::string RemoteConfigure::LoadShipped(const char* resourceName) const {
    auto text = const_cast<RemoteConfigure*>(this)->scene().resources().Load(resourceName);
    if (!text) {
        Logger::e(std::string("Missing shipped resource: ") + resourceName);
        return {};
    }
    return *text;
}

void RemoteConfigure::FetchBlockGroups() {
    m_BlockGroups.clear();
    std::string text = PrefsUtils::GetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, "");
    // Records that the text already is the shipped one, so a failed decode is not retried with the
    // same text.
    bool shipped = false;
    if (text.empty()) {
        text = LoadShipped("block_group_data");
        PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, text);
        PrefsUtils::Save();
        shipped = true;
    }
    if (text.empty()) return;
    try {
        m_BlockGroups = SpawnDataDecoder::DecodeGroups(text);
    } catch (const std::exception& e) {
        // A broken stored document gives way to the shipped groups, as a broken road map does.
        Logger::e(std::string("Parse group error: ") + e.what());
        m_BlockGroups.clear();
        if (shipped) return;
        text = LoadShipped("block_group_data");
        // Replaces the broken stored text, so the next load does not start from it again.
        PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, text);
        PrefsUtils::Save();
        try {
            m_BlockGroups = SpawnDataDecoder::DecodeGroups(text);
        } catch (const std::exception& again) {
            Logger::e(std::string("Parse group error: ") + again.what());
            m_BlockGroups.clear();
        }
    }
}

void RemoteConfigure::FetchSpawnRules() {
    _rulesByDifficulty.clear();
    // Road maps name groups by id, so without groups every side would decode to no shapes.
    if (m_BlockGroups.empty()) return;
    std::string text = PrefsUtils::GetString(Consts::PREFS_SPAWN_ROADMAP, "");
    // A text that decodes to no road maps, such as {"roadmaps":[]}, counts as a failure too and is
    // replaced.
    if (!text.empty() && DecodeRules(text)) return;
    text = LoadShipped("block_spawn_roadmap");
    PrefsUtils::SetString(Consts::PREFS_SPAWN_ROADMAP, text);
    PrefsUtils::Save();
    DecodeRules(text);
}

const BlockGroup* RemoteConfigure::GetBlockGroupById(int32_t id) const {
    // The first group wins when ids repeat, as in the decoder's own index. The pointer holds only
    // until m_BlockGroups changes.
    for (const auto& g : m_BlockGroups)
        if (g.id == id) return &g;
    return nullptr;
}

bool RemoteConfigure::DecodeRules(const std::string& spawnRulesString) {
    // The decoder appends maps one by one and can throw midway, so each attempt must start from an
    // empty list.
    _rulesByDifficulty.clear();
    try {
        SpawnDataDecoder::DecodeRoadMaps(spawnRulesString, m_BlockGroups, spawnRuleId, _rulesByDifficulty);
        return !_rulesByDifficulty.empty();
    } catch (const std::exception& e) {
        Logger::e(std::string("Parse rule error: ") + e.what());
        return false;
    }
}

void RemoteConfigure::UpdateCurrentSpawnRule() {
    int32_t d = PrefsUtils::GetInt(Consts::PREFS_DIFFICULTY, 0);
    if (auto found = SpawnDataDecoder::RoadMapFor(_rulesByDifficulty, d)) {
        Logger::d("Update current spawn rules by difficulty. Difficulty: " + std::to_string(d) +
                  " | From number: " + std::to_string(found->difficulty));
        // Shared ownership keeps this map alive when a later fetch clears the list.
        _currentRule = std::move(found);
        return;
    }
    Logger::w("No spawn road map for difficulty " + std::to_string(d));
}

const std::vector<SpawnByTurnRule>* RemoteConfigure::GetCurrentSpawnRules() const {
    return _currentRule ? &_currentRule->rules : nullptr;
}

}  // namespace Quarn
