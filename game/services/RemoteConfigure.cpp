#include "game/services/RemoteConfigure.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/resources/TextResources.h"
#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"

namespace Quarn {

namespace {

using nlohmann::json;

std::string_view Trim(std::string_view s) {
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Whole-text integers, surrounding blanks allowed, as the documents' authors write them.
bool TryParseInt(std::string_view text, int32_t& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

int32_t ParseIntOrThrow(std::string_view text) {
    int32_t v = 0;
    if (!TryParseInt(text, v)) throw std::invalid_argument("'" + std::string(text) + "' is not an integer");
    return v;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::vector<int32_t> IntegerPieces(std::string_view text) {
    std::vector<int32_t> ids;
    for (auto piece : Split(text, ',')) {
        int32_t v;
        if (TryParseInt(piece, v)) ids.push_back(v);
    }
    return ids;
}

// A field read the lenient way the documents are written: numbers may come as text and text
// as numbers; an absent or unreadable value is 0 or the empty text. A number outside int32 is
// unreadable too, as the same number written as text is.
int32_t IntField(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return 0;
    if (it->is_number()) {
        if (auto v = JsonDocument::ToInt32(*it)) return *v;
        Logger::e(std::string("Remote document: \"") + key + "\" holds " + it->dump() + ", out of the integer range; read as 0");
        return 0;
    }
    int32_t v = 0;
    if (it->is_string() && TryParseInt(it->get_ref<const std::string&>(), v)) return v;
    return 0;
}

std::string TextField(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

std::vector<int32_t> FetchIdList(const char* key, const char* defaultText) {
    std::string text = PrefsUtils::GetString(key, defaultText);
    if (text.empty()) return {};
    return IntegerPieces(text);
}

// A stored or shipped document within the bounds of JsonDocument; throws with the reason when
// the text is not one, so that it falls back like any broken document.
json ParseDocument(const std::string& text) {
    std::string error;
    json document = JsonDocument::Parse(text, &error);
    if (document.is_discarded()) throw std::invalid_argument(error);
    return document;
}

// Every rule side holds its own copy of its groups' ids, so a small document naming a big group
// many times could ask for more memory than there is.
constexpr size_t kMaxRoadMapIds = size_t(1) << 20;

// The first group of each id, for the lookups of every side of every rule.
using GroupIndex = std::unordered_map<int32_t, const BlockGroup*>;

GroupIndex IndexGroups(const std::vector<BlockGroup>& groups) {
    GroupIndex index;
    index.reserve(groups.size());
    for (const BlockGroup& g : groups) index.emplace(g.id, &g);
    return index;
}

// The shape ids of the groups a side's text names, in text order. Several groups merge into a
// set, keeping the first occurrence of each id; one group keeps its own repeats as weights.
std::vector<int32_t> SideIds(std::string_view text, const GroupIndex& groups) {
    const auto pieces = Split(text, ',');
    const bool merge = pieces.size() > 1;
    std::unordered_set<int32_t> mergedGroups, mergedIds;
    std::vector<int32_t> ids;
    for (auto piece : pieces) {
        int32_t groupId;
        if (!TryParseInt(piece, groupId)) continue;
        auto group = groups.find(groupId);
        if (group == groups.end()) continue;
        if (merge && !mergedGroups.insert(groupId).second) continue;  // adds nothing to the set
        for (int32_t id : group->second->childrenIdArray)
            if (!merge || mergedIds.insert(id).second) ids.push_back(id);
    }
    return ids;
}

}  // namespace

void RemoteConfigure::ReleaseMembers() {
    m_BlockGroups.clear();
    _rulesByDifficulty.clear();
    _currentRule.reset();
    canFitBlockIdArray.clear();
    uniqueBlockIdInOneSpawnArray.clear();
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

namespace {
// Groups from their JSON array; throws on a text that is not one.
std::vector<BlockGroup> DecodeGroups(const std::string& text) {
    json doc = ParseDocument(text);
    if (!doc.is_array()) throw std::invalid_argument("the block groups are not a JSON array");
    std::vector<BlockGroup> groups;
    for (const json& element : doc) {
        if (!element.is_object()) throw std::invalid_argument("a block group is not a JSON object");
        groups.push_back({IntField(element, "Id"), IntegerPieces(TextField(element, "BlockIds"))});
    }
    return groups;
}
}  // namespace

void RemoteConfigure::FetchBlockGroups() {
    m_BlockGroups.clear();
    std::string text = PrefsUtils::GetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, "");
    bool shipped = false;
    if (text.empty()) {
        text = LoadShipped("block_group_data");
        PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, text);
        PrefsUtils::Save();
        shipped = true;
    }
    if (text.empty()) return;
    try {
        m_BlockGroups = DecodeGroups(text);
    } catch (const std::exception& e) {
        // A broken stored document gives way to the shipped groups, as a broken road map does.
        Logger::e(std::string("Parse group error: ") + e.what());
        m_BlockGroups.clear();
        if (shipped) return;
        text = LoadShipped("block_group_data");
        PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, text);
        PrefsUtils::Save();
        try {
            m_BlockGroups = DecodeGroups(text);
        } catch (const std::exception& again) {
            Logger::e(std::string("Parse group error: ") + again.what());
            m_BlockGroups.clear();
        }
    }
}

void RemoteConfigure::FetchSpawnRules() {
    _rulesByDifficulty.clear();
    if (m_BlockGroups.empty()) return;
    std::string text = PrefsUtils::GetString(Consts::PREFS_SPAWN_ROADMAP, "");
    if (!text.empty() && DecodeRules(text)) return;
    text = LoadShipped("block_spawn_roadmap");
    PrefsUtils::SetString(Consts::PREFS_SPAWN_ROADMAP, text);
    PrefsUtils::Save();
    DecodeRules(text);
}

const BlockGroup* RemoteConfigure::GetBlockGroupById(int32_t id) const {
    for (const auto& g : m_BlockGroups)
        if (g.id == id) return &g;
    return nullptr;
}

namespace {
// One rule of a road map; throws on a "BlockNumber" part that is not an integer and when the
// sides would take more than `idsLeft` ids.
SpawnByTurnRule DecodeRule(const json& r, const GroupIndex& groups, size_t& idsLeft) {
    SpawnByTurnRule rule;
    rule.startTurn = IntField(r, "Start");
    rule.endTurn = IntField(r, "End");
    rule.repeatOnTurn = IntField(r, "Repeat");
    rule.spawnCountForFit = IntField(r, "Interval_spwan_turn");
    struct Side {
        const char* key;
        std::string* text;
        std::vector<int32_t>* ids;
    };
    for (Side side : {Side{"Left", &rule.leftGroupIds, &rule.leftBlockIds},
                      Side{"Mid", &rule.midGroupIds, &rule.midBlockIds},
                      Side{"Right", &rule.rightGroupIds, &rule.rightBlockIds}}) {
        *side.text = TextField(r, side.key);
        *side.ids = SideIds(*side.text, groups);
        if (side.ids->size() > idsLeft)
            throw std::length_error("the road maps list more than " + std::to_string(kMaxRoadMapIds) + " shape ids");
        idsLeft -= side.ids->size();
    }
    if (r.contains("BlockNumber")) {
        const std::string limits = TextField(r, "BlockNumber");  // the pieces view it
        for (auto piece : Split(limits, ',')) {
            auto parts = Split(piece, '-');
            if (parts.size() != 2) continue;
            rule.spawnCountLimitByIdArray.push_back({ParseIntOrThrow(parts[0]), ParseIntOrThrow(parts[1])});
        }
    }
    return rule;
}
}  // namespace

bool RemoteConfigure::DecodeRules(const std::string& spawnRulesString) {
    _rulesByDifficulty.clear();
    try {
        json doc = ParseDocument(spawnRulesString);
        spawnRuleId = IntField(doc, "id");
        const GroupIndex groups = IndexGroups(m_BlockGroups);
        size_t idsLeft = kMaxRoadMapIds;
        auto maps = doc.find("roadmaps");
        if (maps != doc.end() && maps->is_array()) {
            for (const json& mapNode : *maps) {
                auto map = std::make_shared<RulesByDifficulty>();
                map->difficulty = IntField(mapNode, "difficulty");
                auto ruleNodes = mapNode.find("road_map");
                if (ruleNodes != mapNode.end() && ruleNodes->is_array())
                    for (const json& r : *ruleNodes) map->rules.push_back(DecodeRule(r, groups, idsLeft));
                _rulesByDifficulty.push_back(std::move(map));
            }
        }
        std::stable_sort(_rulesByDifficulty.begin(), _rulesByDifficulty.end(),
                         [](const auto& a, const auto& b) { return a->difficulty < b->difficulty; });
        return !_rulesByDifficulty.empty();
    } catch (const std::exception& e) {
        Logger::e(std::string("Parse rule error: ") + e.what());
        return false;
    }
}

void RemoteConfigure::UpdateCurrentSpawnRule() {
    int32_t d = PrefsUtils::GetInt(Consts::PREFS_DIFFICULTY, 0);
    for (auto it = _rulesByDifficulty.rbegin(); it != _rulesByDifficulty.rend(); ++it) {
        if ((*it)->difficulty != d) continue;
        Logger::d("Update current spawn rules by difficulty. Difficulty: " + std::to_string(d) +
                  " | From number: " + std::to_string((*it)->difficulty));
        _currentRule = *it;
        return;
    }
    Logger::w("No spawn road map for difficulty " + std::to_string(d));
}

const std::vector<SpawnByTurnRule>* RemoteConfigure::GetCurrentSpawnRules() const {
    return _currentRule ? &_currentRule->rules : nullptr;
}

}  // namespace Quarn
