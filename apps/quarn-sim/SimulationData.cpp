#include "SimulationData.h"

#include <fstream>
#include <stdexcept>

#include "engine/resources/TextResources.h"
#include "game/foundation/JsonDocument.h"
#include "game/services/SpawnDataDecoder.h"

namespace Quarn {

namespace {

// The document from a file, or from the shipped resources when no file is given. A file
// longer than any document we accept is refused before it is read whole.
bool ReadDocument(const std::string& file, const char* shipped, std::string& name, std::string& text,
                  std::string& error) {
    if (file.empty()) {
        engine::TextResources resources(engine::TextResources::DefaultFolder());
        name = resources.folder() + "/" + shipped;
        auto loaded = resources.Load(shipped);
        if (!loaded)
            error = name + ": the shipped resource is missing";
        else
            text = std::move(*loaded);
        return loaded.has_value();
    }
    name = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    // One byte more than the decoder accepts, so that it can say the document is too long.
    text.resize(JsonDocument::kMaxBytes + 1);
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    if (in.bad()) {
        error = file + ": cannot be read";
        return false;
    }
    return true;
}

// Sides that name groups of which none exists deal ids 1 ... 9, as a rule without ids does.
void WarnAboutEmptySides(SimulationData& data) {
    for (const auto& map : data.roadMaps)
        for (size_t r = 0; r < map->rules.size(); ++r) {
            const SpawnByTurnRule& rule = map->rules[r];
            const std::string* texts[] = {&rule.leftGroupIds, &rule.midGroupIds, &rule.rightGroupIds};
            for (int slot = 0; slot < 3; ++slot)
                if (!texts[slot]->empty() && rule.BlockIdsForSlot(slot).empty() && rule.endTurn >= 0)
                    data.warnings.push_back(data.roadMapName + ": difficulty " + std::to_string(map->difficulty) +
                                            ", rule " + std::to_string(r) + ": \"" + *texts[slot] +
                                            "\" names no group of " + data.groupsName + "; that slot deals ids 1 to 9");
        }
}

// Runs one decode; on a failure the error is the document's name and the decoder's reason.
template <class Decode>
bool Decoded(const std::string& name, std::string& error, Decode&& decode) {
    try {
        decode();
        return true;
    } catch (const std::exception& e) {
        error = name + ": " + e.what();
        return false;
    }
}

}  // namespace

std::vector<int32_t> SimulationData::Difficulties() const {
    std::vector<int32_t> out;
    for (const auto& map : roadMaps)
        if (out.empty() || out.back() != map->difficulty) out.push_back(map->difficulty);
    return out;
}

bool SimulationData::Load(const SimOptions& options, SimulationData& data, std::string& error) {
    std::string groupsText, roadMapText;
    if (!ReadDocument(options.groupsFile, "block_group_data", data.groupsName, groupsText, error)) return false;
    if (!ReadDocument(options.roadMapFile, "block_spawn_roadmap", data.roadMapName, roadMapText, error)) return false;
    if (!Decoded(data.groupsName, error, [&] { data.groups = SpawnDataDecoder::DecodeGroups(groupsText); }))
        return false;
    if (data.groups.empty()) {
        error = data.groupsName + ": holds no block group; without groups there are no road maps";
        return false;
    }
    int32_t id = 0;
    if (!Decoded(data.roadMapName, error,
                 [&] { SpawnDataDecoder::DecodeRoadMaps(roadMapText, data.groups, id, data.roadMaps); }))
        return false;
    if (data.roadMaps.empty()) {
        error = data.roadMapName + ": holds no road map (\"roadmaps\" is missing or empty)";
        return false;
    }
    data.fitIds = SpawnDataDecoder::IdList(options.fitIds);
    data.uniqueIds = SpawnDataDecoder::IdList(options.uniqueIds);
    WarnAboutEmptySides(data);
    return true;
}

}  // namespace Quarn
