#include "game/services/SpawnDataDecoder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"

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
        Logger::e(std::string("Remote document: \"") + key + "\" holds " + it->dump() +
                  ", out of the integer range; read as 0");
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

// A stored or shipped document within the bounds of JsonDocument; throws with the reason when
// the text is not one, so that it falls back like any broken document.
json ParseDocument(const std::string& text) {
    std::string error;
    json document = JsonDocument::Parse(text, &error);
    if (document.is_discarded()) {
        // A syntax error says so; a document past the bounds names the bound.
        const bool syntax = error.rfind("[json.exception", 0) == 0;
        throw std::invalid_argument(syntax ? "not JSON: " + error : error);
    }
    return document;
}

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
    for (Side side :
         {Side{"Left", &rule.leftGroupIds, &rule.leftBlockIds}, Side{"Mid", &rule.midGroupIds, &rule.midBlockIds},
          Side{"Right", &rule.rightGroupIds, &rule.rightBlockIds}}) {
        *side.text = TextField(r, side.key);
        *side.ids = SideIds(*side.text, groups);
        if (side.ids->size() > idsLeft)
            throw std::length_error("the road maps list more than " + std::to_string(SpawnDataDecoder::kMaxRoadMapIds) +
                                    " shape ids");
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

std::string At(const char* what, size_t index) {
    return std::string(" (at ") + what + "[" + std::to_string(index) + "])";
}

}  // namespace

std::vector<int32_t> SpawnDataDecoder::IdList(std::string_view text) { return IntegerPieces(text); }

std::vector<BlockGroup> SpawnDataDecoder::DecodeGroups(const std::string& text) {
    json doc = ParseDocument(text);
    if (!doc.is_array()) throw std::invalid_argument("the block groups are not a JSON array");
    std::vector<BlockGroup> groups;
    for (const json& element : doc) {
        if (!element.is_object())
            throw std::invalid_argument("a block group is not a JSON object" + At("element", groups.size()));
        groups.push_back({IntField(element, "Id"), IntegerPieces(TextField(element, "BlockIds"))});
    }
    return groups;
}

void SpawnDataDecoder::DecodeRoadMaps(const std::string& text, const std::vector<BlockGroup>& groups, int32_t& id,
                                      std::vector<std::shared_ptr<RulesByDifficulty>>& roadMaps) {
    json doc = ParseDocument(text);
    id = IntField(doc, "id");
    const GroupIndex index = IndexGroups(groups);
    size_t idsLeft = kMaxRoadMapIds;
    auto maps = doc.find("roadmaps");
    if (maps == doc.end() || !maps->is_array()) return;
    for (size_t m = 0; m < maps->size(); ++m) {
        const json& mapNode = (*maps)[m];
        auto map = std::make_shared<RulesByDifficulty>();
        map->difficulty = IntField(mapNode, "difficulty");
        auto ruleNodes = mapNode.find("road_map");
        if (ruleNodes != mapNode.end() && ruleNodes->is_array()) {
            for (size_t r = 0; r < ruleNodes->size(); ++r) {
                try {
                    map->rules.push_back(DecodeRule((*ruleNodes)[r], index, idsLeft));
                } catch (const std::exception& e) {
                    throw std::invalid_argument(std::string(e.what()) + " (at roadmaps[" + std::to_string(m) +
                                                "] road_map[" + std::to_string(r) + "], difficulty " +
                                                std::to_string(map->difficulty) + ")");
                }
            }
        }
        roadMaps.push_back(std::move(map));
    }
    std::stable_sort(roadMaps.begin(), roadMaps.end(),
                     [](const auto& a, const auto& b) { return a->difficulty < b->difficulty; });
}

std::shared_ptr<RulesByDifficulty> SpawnDataDecoder::RoadMapFor(
    const std::vector<std::shared_ptr<RulesByDifficulty>>& roadMaps, int32_t difficulty) {
    for (auto it = roadMaps.rbegin(); it != roadMaps.rend(); ++it)
        if ((*it)->difficulty == difficulty) return *it;
    return nullptr;
}

}  // namespace Quarn
