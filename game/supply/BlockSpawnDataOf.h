// The spawner's records made from the shape catalogue: what a catalogue entry lends a record
// (its id, angles, offsets, flag and template). The records themselves are the rules' and know
// no catalogue; the supply, which deals from the catalogue, makes them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/board/BlockData.h"
#include "game/rules/BlockSpawnData.h"

namespace Quarn {

// A fresh record of `shape` (no deals yet, no limit); the flags are the caller's.
BlockSpawnData BlockSpawnDataOf(const BlockData& shape);
// One fresh record per shape, in catalogue order, with the id lists applied; the ids the fit
// list names but that are too big for it go to `tooBigForFit`.
std::vector<BlockSpawnData> BlockSpawnDataListOf(std::span<const BlockData> shapes, std::span<const int32_t> fitIds,
                                                 std::span<const int32_t> uniqueIds,
                                                 std::vector<int32_t>& tooBigForFit);

}  // namespace Quarn
