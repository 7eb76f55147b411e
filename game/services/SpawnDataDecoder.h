// SpawnDataDecoder reads the spawn data's documents: the comma-separated shape id lists, the
// block-group document and the road-map document, in the lenient way their authors write them
// (numbers as text and text as numbers, pieces that are not integers skipped), within the
// bounds of JsonDocument. A document it cannot read is an exception whose message says why and,
// where a record is at fault, which one. The game's remote configuration decodes the stored
// texts with it; the balance simulator decodes its files with it.
//
// Plain functions without state; the lenient readings log through Logger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/SpawnByTurnRule.h"
#include "game/services/BlockGroup.h"

namespace Quarn {

class SpawnDataDecoder {
public:
    SpawnDataDecoder() = delete;

    // Every rule side holds its own copy of its groups' ids, so a small document naming a big
    // group many times could ask for more memory than there is.
    static constexpr size_t kMaxRoadMapIds = size_t(1) << 20;

    // The integer pieces of a comma-separated list, in order.
    static std::vector<int32_t> IdList(std::string_view text);
    // The groups of a block-group document, a JSON array of objects.
    static std::vector<BlockGroup> DecodeGroups(const std::string& text);
    // Appends the road maps of a road-map document to `roadMaps`, in document order, then sorts
    // them by difficulty. `id` takes the document's "id" as soon as it is read; road maps
    // appended before a failure stay.
    static void DecodeRoadMaps(const std::string& text, const std::vector<BlockGroup>& groups, int32_t& id,
                               std::vector<std::shared_ptr<RulesByDifficulty>>& roadMaps);
    // The road map that serves a difficulty: the last one of that difficulty; null when none.
    static std::shared_ptr<RulesByDifficulty> RoadMapFor(
        const std::vector<std::shared_ptr<RulesByDifficulty>>& roadMaps, int32_t difficulty);
};

}  // namespace Quarn
