/*
 * Turns the three shipped texts into one value from which a day's deal can be made. Load fetches
 * the texts and FromTexts checks the challenge document field by field, stopping at the first
 * fault; the spawn data is decoded after that, because the version and difficulty it must match
 * come from the document. ChallengeFor then needs nothing but a day, and its result borrows from
 * the loaded value, which must outlive it.
 */
#include "game/supply/DailySpawnData.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/resources/TextResources.h"
#include "game/board/BlockConfigures.h"
#include "game/foundation/JsonDocument.h"
#include "game/services/SpawnDataDecoder.h"
#include "game/supply/BlockSpawnDataOf.h"

namespace Quarn {

namespace {

// A whole number is required, so 5.0 is refused like a missing key; both ends of the range count
// as inside. `out` is written only on success.
bool IntIn(const nlohmann::json& root, const char* key, int lo, int hi, int& out) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_number_integer()) return false;
    const auto v = JsonDocument::ToInt32(*it);
    if (!v || *v < lo || *v > hi) return false;
    out = *v;
    return true;
}

bool Fail(std::string& error, std::string why) {
    error = std::string(DailySpawnData::kDocumentName) + ": " + std::move(why);
    return false;
}

}  // namespace

// Fills `out` as it goes, so after a false return it may hold some new fields and some old ones
// and must not be used.
bool DailySpawnData::FromTexts(const std::string& daily, const std::string& groups, const std::string& roadMaps,
                               DailySpawnData& out, std::string& error) {
    std::string parseError = "not an object";
    const nlohmann::json root = JsonDocument::Parse(daily, &parseError);
    if (root.is_discarded() || !root.is_object()) return Fail(error, parseError);
    auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != kFormat)
        return Fail(error, std::string("\"format\" is not \"") + kFormat + "\"");
    int version = 0;
    if (!IntIn(root, "version", 1, 1 << 30, version) || version != kVersion)
        return Fail(error, "unknown version (this build reads version " + std::to_string(kVersion) + ")");
    // The date is only a probe: Seed gives no value for a function number it does not know, so
    // such a document is refused while loading.
    if (!IntIn(root, "seedFunction", 1, 1 << 30, out.seedFunction) ||
        !DailyChallenge::Seed("daily-2000-01-01", out.seedFunction))
        return Fail(error, "unknown \"seedFunction\"");
    if (!IntIn(root, "difficulty", 0, 1000, out.difficulty)) return Fail(error, "no \"difficulty\" in 0 ... 1000");
    if (!IntIn(root, "spawnDataVersion", 0, 1 << 30, out.spawnDataVersion))
        return Fail(error, "no \"spawnDataVersion\"");
    if (!IntIn(root, "opens", 0, 1 << 20, out.opens)) return Fail(error, "no \"opens\" in 0 ... 2^20");
    for (auto [key, list] : {std::pair{"fitIds", &out.fitIds}, std::pair{"uniqueIds", &out.uniqueIds}}) {
        auto it = root.find(key);
        if (it == root.end() || !it->is_string() || it->get_ref<const std::string&>().size() > 4096)
            return Fail(error, std::string("no \"") + key + "\" list");
        *list = SpawnDataDecoder::IdList(it->get_ref<const std::string&>());
    }
    try {
        const std::vector<BlockGroup> decodedGroups = SpawnDataDecoder::DecodeGroups(groups);
        std::vector<std::shared_ptr<RulesByDifficulty>> maps;
        int32_t id = -1;
        SpawnDataDecoder::DecodeRoadMaps(roadMaps, decodedGroups, id, maps);
        // Both sides must agree before a map is picked: a document naming version 3 with road maps
        // of version 4 fails, as the same difficulty could then mean other rules.
        if (id != out.spawnDataVersion)
            return Fail(error, "names spawn data version " + std::to_string(out.spawnDataVersion) +
                                   " but the shipped road maps are version " + std::to_string(id));
        out.roadMap = SpawnDataDecoder::RoadMapFor(maps, out.difficulty);
    } catch (const std::exception& e) {
        return Fail(error, std::string("the shipped spawn data cannot be read: ") + e.what());
    }
    if (!out.roadMap) return Fail(error, "no shipped road map of difficulty " + std::to_string(out.difficulty));
    std::vector<int32_t> tooBig;
    out.records = BlockSpawnDataListOf(BlockConfigures::Default().blocks, out.fitIds, out.uniqueIds, tooBig);
    // Hashed from the raw text, not the parsed fields, so a change of spacing alone already gives
    // a different hash.
    out.documentHash = DailyChallenge::DocumentHash(daily);
    return true;
}

bool DailySpawnData::Load(const engine::TextResources& resources, DailySpawnData& out, std::string& error) {
    const auto daily = resources.Load(kDocumentName);
    const auto groups = resources.Load("block_group_data");
    const auto roadMaps = resources.Load("block_spawn_roadmap");
    if (!daily || !groups || !roadMaps) {
        error = resources.folder() + ": the shipped daily challenge or spawn data is missing";
        return false;
    }
    return FromTexts(*daily, *groups, *roadMaps, out, error);
}

ReplayChallenge DailySpawnData::ChallengeFor(CalendarDay day) const {
    ReplayChallenge c;
    c.id = DailyChallenge::IdFor(day);
    c.documentHash = documentHash;
    // The seed is worked out from the day's id and the function number alone, so players with the
    // same document get the same seed for a day.
    c.seed = DailyChallenge::Seed(c.id, seedFunction).value_or(0);
    c.records = records;
    if (roadMap) c.rules = roadMap->rules;
    c.opens = opens;
    return c;
}

}  // namespace Quarn
