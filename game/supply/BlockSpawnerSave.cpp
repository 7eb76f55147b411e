// The saved and preset trays of BlockSpawner: writing the tray into the preference store and
// reading it back (also the tutorial's tray records), and the three preset trays dealt at the
// start of a preset match.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/board/Block.h"
#include "game/board/BlockConfigures.h"
#include "game/board/Board.h"
#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

namespace {

using A = BlockAngle;
using T = GridElementType;

// The integer a value holds; `fallback` when it holds no number.
template <class Json>
int AsInt(const Json& value, int fallback) {
    if (!value.is_number()) return fallback;
    if (auto v = JsonDocument::ToInt32(value)) return *v;
    // Out-of-range numbers do not convert: the nearest end of the range.
    const double v = value.template get<double>();
    // NaN is neither below 0 nor above it, so without this test it would come out as the largest
    // int.
    if (std::isnan(v)) return fallback;
    return v < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// The integer under `key`; `fallback` when the key is absent or holds no number.
template <class Json>
int IntOr(const Json& node, const char* key, int fallback) {
    if (!node.is_object()) return fallback;
    auto it = node.find(key);
    return it == node.end() ? fallback : AsInt(*it, fallback);
}

// Gives a borrowed pointer into `node`, or null when the key is absent or holds something other
// than an array. It is a template because a tray may arrive as json or as ordered_json.
template <class Json>
const Json* ArrayAt(const Json& node, const char* key) {
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    return it != node.end() && it->is_array() ? &*it : nullptr;
}

// Saved turn and shape counters are held to 0 ... this, so that counting on never overflows; the
// road maps send the turn back long before.
constexpr int kMaxSavedCount = 1'000'000;

// -5 reads as 0 and 2000000 as 1000000; either change is logged with `what` naming the counter,
// and loading goes on.
int SavedCount(int value, const char* what) {
    const int held = std::clamp(value, 0, kMaxSavedCount);
    if (held != value) Logger::e({"Block Spawner: saved", what, value, "is out of range; reading", held});
    return held;
}

// A 64-bit value as 16 hexadecimal digits: JSON numbers lose bits past 2^53.
std::string Hex64(uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Works from the last digit back, taking the low four bits each time, so leading zeros stay:
    // 255 becomes 00000000000000ff. FromHex64 depends on that fixed length.
    for (int i = 15; i >= 0; --i, value >>= 4) out[size_t(i)] = kDigits[value & 15u];
    return out;
}

// Reads back what Hex64 writes and is strict about it: a missing key, a non-string, another length
// or a character outside 0-9 and a-f gives nullopt, so a shortened number is not read as a smaller
// one.
template <class Json>
std::optional<uint64_t> FromHex64(const Json& node, const char* key) {
    if (!node.is_object()) return std::nullopt;
    auto it = node.find(key);
    if (it == node.end() || !it->is_string()) return std::nullopt;
    const std::string& text = it->template get_ref<const std::string&>();
    if (text.size() != 16) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | uint64_t(digit);
    }
    return value;
}

// The -1 has to be written out: LoadBlocks reads a record without numberId as shape 1, while an id
// of 0 or less normally leaves the slot empty.
nlohmann::ordered_json EmptySlotRecord() { return {{"numberId", -1}, {"type", -1}, {"blockAngle", 0}}; }

}  // namespace

// ---------------------------------------------------------------- preset trays

std::vector<PreloadBlockData> BlockSpawner::PresetTray(PreloadGameType kind) {
    // The order within a list matters, as TakePresetEntry walks it by index, one entry per dealt
    // slot. Moving or inserting an entry shifts what the later slots receive.
    switch (kind) {
        case PreloadGameType::VIDEO_1:
            return {{"Block_11_1", A::ANGLE_0, T::Red},    {"Block_11_1", A::ANGLE_0, T::Red},
                    {"Block_11_1", A::ANGLE_0, T::Red},    {"Block_11_1", A::ANGLE_180, T::Blue},
                    {"Block_11_1", A::ANGLE_180, T::Blue}, {"Block_11_1", A::ANGLE_180, T::Blue},
                    {"Block_4", A::ANGLE_0, T::Green},     {"Block_5_1", A::ANGLE_90, T::Green},
                    {"Block_1", A::ANGLE_0, T::Green},     {"Block_13_1", A::ANGLE_0, T::Cyan},
                    {"Block_6_1", A::ANGLE_0, T::Purple},  {"Block_3_1", A::ANGLE_0, T::Pink},
                    {"Block_13_1", A::ANGLE_0, T::Orange}, {"Block_6_1", A::ANGLE_0, T::Blue},
                    {"Block_11_1", A::ANGLE_270, T::Red},  {"Block_14_1", A::ANGLE_0, T::Orange},
                    {"Block_4", A::ANGLE_0, T::Red},       {"Block_1", A::ANGLE_0, T::Cyan}};
        case PreloadGameType::VIDEO_2:
            return {{"Block_11_1", A::ANGLE_180, T::Green}, {"Block_7_1", A::ANGLE_270, T::Purple},
                    {"Block_14_1", A::ANGLE_90, T::Orange}, {"Block_14_3", A::ANGLE_0, T::Blue},
                    {"Block_7_1", A::ANGLE_180, T::Cyan},   {"Block_8_1", A::ANGLE_0, T::Pink},
                    {"Block_7_1", A::ANGLE_180, T::Orange}, {"Block_13_1", A::ANGLE_90, T::Red},
                    {"Block_6_1", A::ANGLE_0, T::Cyan},     {"Block_4", A::ANGLE_0, T::Pink},
                    {"Block_7_1", A::ANGLE_0, T::Pink},     {"Block_3_1", A::ANGLE_0, T::Pink},
                    {"Block_9", A::ANGLE_0, T::Pink},       {"Block_8_1", A::ANGLE_90, T::Pink},
                    {"Block_6_1", A::ANGLE_0, T::Pink}};
        case PreloadGameType::VIDEO_3:
            return {{"Block_11_1", A::ANGLE_180, T::Purple}, {"Block_2_1", A::ANGLE_90, T::Purple},
                    {"Block_2_1", A::ANGLE_0, T::Purple},    {"Block_6_1", A::ANGLE_90, T::Orange},
                    {"Block_1", A::ANGLE_0, T::Cyan},        {"Block_1", A::ANGLE_0, T::Cyan},
                    {"Block_4", A::ANGLE_0, T::Orange},      {"Block_2_1", A::ANGLE_90, T::Purple},
                    {"Block_1", A::ANGLE_0, T::Cyan},        {"Block_9", A::ANGLE_0, T::Blue},
                    {"Block_14_1", A::ANGLE_0, T::Blue},     {"Block_7_1", A::ANGLE_270, T::Blue},
                    {"Block_11_1", A::ANGLE_90, T::Blue},    {"Block_2_1", A::ANGLE_90, T::Blue},
                    {"Block_5_1", A::ANGLE_0, T::Blue},      {"Block_14_3", A::ANGLE_90, T::Blue},
                    {"Block_8_1", A::ANGLE_270, T::Blue},    {"Block_13_1", A::ANGLE_90, T::Blue},
                    {"Block_8_1", A::ANGLE_180, T::Blue},    {"Block_5_1", A::ANGLE_90, T::Blue},
                    {"Block_1", A::ANGLE_0, T::Blue}};
        case PreloadGameType::CLASSIC:
            break;
    }
    return {};
}

const std::vector<PreloadBlockData>& BlockSpawner::PreloadBlocks(PreloadGameType kind) const {
    static const std::vector<PreloadBlockData> kNone;
    switch (kind) {
        case PreloadGameType::VIDEO_1:
            return m_PreloadBlockVideo1;
        case PreloadGameType::VIDEO_2:
            return m_PreloadBlockVideo2;
        case PreloadGameType::VIDEO_3:
            return m_PreloadBlockVideo3;
        case PreloadGameType::CLASSIC:
            break;
    }
    return kNone;
}

// Callers must make sure that m_PreloadGameType names a preset kind and that m_SpawnedPreloadCount
// is below that list's size; CLASSIC yields an empty list with nothing to take.
PresetPick BlockSpawner::TakePresetEntry() {
    const std::vector<PreloadBlockData>& list = PreloadBlocks(m_PreloadGameType);
    const PreloadBlockData& entry = list[size_t(m_SpawnedPreloadCount)];
    // One entry per dealt slot; once the list is used up the next slot is drawn normally.
    ++m_SpawnedPreloadCount;
    // With 18 entries, the call that takes index 17 raises the count to 18 and ends the preset.
    // `entry` stays usable below, because it refers to the list itself and not to the kind.
    if (m_SpawnedPreloadCount >= int(list.size())) m_PreloadGameType = PreloadGameType::CLASSIC;

    // An entry names its piece template; the shape is the catalogue's shape of that name.
    const BlockData* shape = m_BlockConfigures ? m_BlockConfigures->GetBlockByName(entry.blockId) : nullptr;
    int record = shape ? SpawnRules::IndexOfId(m_BlockSpawnDataList, shape->id) : -1;
    if (record < 0) {
        Logger::e({"Block Spawner: no piece template named", entry.blockId, "- dealing shape 1"});
        // The fallback is the record with id 1, or else the first record. With an empty spawn list
        // the index stays negative, so the caller has to check it before use.
        record = SpawnRules::IndexOfId(m_BlockSpawnDataList, 1);
        if (record < 0 && !m_BlockSpawnDataList.empty()) record = 0;
    }
    return {record, entry.blockElementType, entry.blockAngle};
}

// ---------------------------------------------------------------- saving

void BlockSpawner::SaveBlocks() { PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, GetSavedBlocksData()); }

// The arrays are read back by position: blocks by slot, counts and angles by place in
// m_BlockSpawnDataList, colours by type number. A tray without pieces gives an empty text, which
// LoadSavedBlocks treats as nothing saved.
std::string BlockSpawner::GetSavedBlocksData() const {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    auto blocks = nlohmann::ordered_json::array();
    bool anyPiece = false;
    for (const Block* block : m_Blocks) {
        blocks.push_back(block ? block->ToJSON() : EmptySlotRecord());
        anyPiece = anyPiece || block;
    }
    root["blocks"] = std::move(blocks);
    root["spawnedCount"] = m_SpawnedCount;
    auto counts = nlohmann::ordered_json::array();
    auto angles = nlohmann::ordered_json::array();
    for (const BlockSpawnData& record : m_BlockSpawnDataList) {
        counts.push_back(record.spawnedCountOnARow);
        angles.push_back(Degrees(record.lastSpawnAngle));
    }
    root["allBlockSpawnedCount"] = std::move(counts);
    root["lastSpawnedAngles"] = std::move(angles);
    // Where the deal's stream stands and the colours dealt, so a resumed match deals on as it would have.
    const engine::Random::State deal = m_DealRandom.state();
    root["deal"] = {{"seed", Hex64(deal.seed)}, {"state", Hex64(deal.state)}, {"inc", Hex64(deal.inc)}};
    auto colours = nlohmann::ordered_json::array();
    if (const Board* b = board())
        for (int type = 0; type < kGridElementTypeCount; ++type) {
            // A type the board does not count is saved as 0 instead of being left out, which would
            // move the later colours to wrong positions. Without a board the array stays empty,
            // and LoadDealState skips it by its size.
            auto it = b->typeCountDictionary().find(GridElementType(type));
            colours.push_back(it == b->typeCountDictionary().end() ? 0 : it->second);
        }
    root["colourCounts"] = std::move(colours);
    return anyPiece ? root.dump() : std::string();
}

void BlockSpawner::HandleLose() {
    PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, "");
    PrefsUtils::Save();
}

// ---------------------------------------------------------------- loading

void BlockSpawner::LoadSavedBlocks() {
    const std::string text = PrefsUtils::GetString(Consts::PREFS_BLOCK_SAVED_DATA, "");
    if (text.empty()) {
        SpawnAllBlocks();
        return;
    }
    std::string error = "not an object";
    nlohmann::ordered_json root = JsonDocument::ParseOrdered(text, &error);
    if (root.is_discarded() || !root.is_object()) {
        // Unreadable text counts as no saved tray, but is kept aside rather than lost.
        Logger::e({"Block Spawner: saved tray is not a JSON object; dealing a fresh tray. Kept under",
                   PREFS_BLOCK_SAVED_DATA_CORRUPT, error});
        PrefsUtils::SetString(PREFS_BLOCK_SAVED_DATA_CORRUPT, text);
        PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, "");
        SpawnAllBlocks();
        return;
    }
    // The turn goes first so that slots filled at random while loading, and the rule updates,
    // already run with the saved turn. A missing count reads as 0.
    SetSpawnedCount(SavedCount(IntOr(root, "spawnedCount", 0), "turn"));
    LoadBlocksByJsonNode(root);
    UpdateCurrentSpawnRule();
    // Must also follow LoadBlocksByJsonNode, because FillSlotAtRandom raises a shape's count and
    // changes its last angle; the saved values replace both.
    LoadSavedCounters(root);  // the saved values win over the rule update's clearing
    // A tray saved before the deal had its own stream deals on from a fresh one.
    if (!LoadDealState(root)) SeedDeal(DrawMatchSeed());
}

// Returns false when the caller has to seed a new stream: silently if there is no deal record,
// with a log entry if it is damaged. It runs last in LoadSavedBlocks, so the saved stream and
// colour counts replace whatever loading the pieces did to them.
template <class Json>
bool BlockSpawner::LoadDealState(const Json& root) {
    const auto deal = root.find("deal");
    if (deal == root.end()) return false;
    const auto seed = FromHex64(*deal, "seed"), state = FromHex64(*deal, "state"), inc = FromHex64(*deal, "inc");
    // All three numbers must be readable before any is used, since a stream restored from part of
    // them would deal another sequence. Restore may refuse them as well.
    if (!seed || !state || !inc || !m_DealRandom.Restore({*seed, *state, *inc})) {
        Logger::e("Block Spawner: the saved deal state is unreadable; dealing on from a fresh stream");
        return false;
    }
    const Json* colours = ArrayAt(root, "colourCounts");
    Board* b = board();
    // Position is the type number, so a list of another length is ignored whole. Type 0 is saved
    // to keep the positions but is not restored, and a type the board does not already count is
    // not added.
    if (b && colours && colours->size() == size_t(kGridElementTypeCount))
        for (int type = 1; type < kGridElementTypeCount; ++type) {
            auto it = b->typeCountDictionary().find(GridElementType(type));
            if (it != b->typeCountDictionary().end())
                it->second = SavedCount(AsInt((*colours)[size_t(type)], 0), "colour count");
        }
    return true;
}

// Takes just the blocks from the node; its turn, counters and stream are left to LoadSavedBlocks.
// The two plain overloads let the template itself stay in the .cpp.
void BlockSpawner::LoadBlocksByJsonNode(const nlohmann::json& dataNode) { LoadBlocks(dataNode); }

void BlockSpawner::LoadBlocksByJsonNode(const nlohmann::ordered_json& dataNode) { LoadBlocks(dataNode); }

// Matches saved values to shapes by index, so a list whose length differs from the spawn list is
// passed over and those fields stay as they are. Counts and angles are checked separately: one can
// load without the other.
template <class Json>
void BlockSpawner::LoadSavedCounters(const Json& root) {
    const size_t n = m_BlockSpawnDataList.size();
    if (const Json* counts = ArrayAt(root, "allBlockSpawnedCount"); counts && counts->size() == n)
        for (size_t i = 0; i < n; ++i)
            m_BlockSpawnDataList[i].spawnedCountOnARow = SavedCount(AsInt((*counts)[i], 0), "shape count");
    if (const Json* angles = ArrayAt(root, "lastSpawnedAngles"); angles && angles->size() == n)
        for (size_t i = 0; i < n; ++i) m_BlockSpawnDataList[i].lastSpawnAngle = ToBlockAngle(AsInt((*angles)[i], 0));
}

// Each slot is cleared first and then takes one of three paths: with no entry left it draws a
// random piece, with an id of 0 or less it normally stays empty, and otherwise it loads the
// recorded piece.
template <class Json>
void BlockSpawner::LoadBlocks(const Json& dataNode) {
    const Json* entries = ArrayAt(dataNode, "blocks");
    const size_t entryCount = entries ? entries->size() : 0;
    bool anyPiece = false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ReturnPiece(slot);
        // Entries can run out only at the tail, so once one slot is drawn at random the later ones
        // are too, and the last-slot rule below is not needed for them.
        if (size_t(slot) >= entryCount) {
            FillSlotAtRandom(slot);
            continue;
        }
        const Json& entry = (*entries)[size_t(slot)];
        // A record without a readable numberId counts as shape 1, not as an empty slot.
        const int id = IntOr(entry, "numberId", 1);
        // A loaded tray is never empty: the last slot takes a piece when no entry named one.
        const bool lastChance = slot == kSlotCount - 1 && !anyPiece;
        if (id <= 0 && !lastChance) continue;
        anyPiece = anyPiece || id > 0;
        LoadSlot(slot, entry, id);
    }
}

// Draws a piece and keeps its books here: the last angle and the count go into the shape's record
// before the rule update, while m_SpawnedCount is left alone. When nothing can be drawn the slot
// stays empty.
void BlockSpawner::FillSlotAtRandom(int slot) {
    GridElementType type = GridElementType::Blue;
    BlockAngle angle = BlockAngle::ANGLE_0;
    BlockSpawnData* record = GetRandomBlock(slot, type, angle, false);
    if (!record || !record->prefab) return;
    Block* block = SpawnBlock(*record->prefab, record->id, type, angle, {});
    record->lastSpawnAngle = angle;
    ++record->spawnedCountOnARow;
    UpdateCurrentSpawnRule();
    block->node().SetLocalScale(0.0f);  // grows in with ShowBlocks like the loaded pieces
    PlaceInSlot(slot, block);
}

// An id the catalogue does not know leaves the slot empty, as LoadBlocks has already returned the
// old piece.
template <class Json>
void BlockSpawner::LoadSlot(int slot, const Json& entry, int id) {
    const BlockData* shape = m_BlockConfigures ? m_BlockConfigures->GetBlockById(id) : nullptr;
    if (!shape) return;
    std::vector<GridCoordinate> stars;
    // A star entry that is not an object is dropped; a coordinate missing from one reads as 0, so
    // an entry with just x = 2 becomes (2, 0).
    if (const Json* coords = ArrayAt(entry, "starCoords"))
        for (const Json& c : *coords)
            if (c.is_object()) stars.push_back({IntOr(c, "x", 0), IntOr(c, "y", 0)});
    const BlockAngle angle = ToBlockAngle(IntOr(entry, "blockAngle", 0));
    const auto type = GridElementType(IntOr(entry, "type", 0));
    // An id of 0 or less (the never-empty last slot) becomes the real shape it stands for.
    Block* block = TakePiece(shape->prefab, id > 0 ? id : shape->id, angle, stars, type);
    PlaceInSlot(slot, block);
}

}  // namespace Quarn
