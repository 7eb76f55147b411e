/*
 * Deals a tray of three pieces by drawing colours, shapes, angles and stars from one random
 * source. UpdateRule picks the rule that holds the turn and writes its limits into the records;
 * DealTray works from the rule set in the model, shuffles the slots and sends each piece without a
 * preset through DrawUniqueChecked and DrawPiece to the best fit or DrawFromRule. The records'
 * counts and the model's colour counts outlast a tray, so what was dealt shifts the odds of what
 * follows. An added, dropped or reordered draw changes what a given seed deals from there on.
 */
#include "game/rules/SpawnRules.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/rules/BestFit.h"
#include "game/rules/BlockSpawnData.h"
#include "game/rules/SpawnByTurnRule.h"

namespace Quarn {

namespace {

// Shuffles a copy of the offsets as the spawner always has; returns the first one.
template <class Buffer>
GridCoordinate ShuffledFirst(std::span<const GridCoordinate> offsets, Buffer& buffer, engine::Random& random) {
    std::copy(offsets.begin(), offsets.end(), buffer.begin());
    // Runs from the back, so n offsets cost n - 1 draws: five of them take ranges of 5, 4, 3 and
    // 2. The offsets must not be empty, as the first one is read afterwards.
    for (int i = int(offsets.size()) - 1; i > 0; --i)
        std::swap(buffer[size_t(i)], buffer[size_t(random.Range(0, i + 1))]);
    return buffer[0];
}

// The draws of one slot, redrawn while a second once-per-tray shape comes up.
void DrawUniqueChecked(const SpawnModel& model, int slot, bool shouldSpawnFit, bool uniqueDealt, engine::Random& random,
                       DealtPiece& piece) {
    // Each pass is a complete DrawPiece, colour included, so a redraw moves the random source on
    // by all of its draws. While no once-per-tray shape has been dealt, the first pass returns.
    for (int draw = 0; draw < SpawnRules::kUniqueDraws; ++draw) {
        const PieceDraw d = SpawnRules::DrawPiece(model, slot, shouldSpawnFit, random);
        // Merged with the earlier passes before the assignment below replaces the PieceDraw part.
        // The slot and the best-fit id belong to DealtPiece and survive it.
        const int unbalanced = piece.unbalancedColours + d.unbalancedColours;
        const bool noRule = piece.noRule || d.noRule, noShape = piece.noShape || d.noShape;
        static_cast<PieceDraw&>(piece) = d;
        piece.unbalancedColours = unbalanced;
        piece.noRule = noRule;
        piece.noShape = noShape;
        if (d.bestFit) {
            piece.bestFitId = model.records[size_t(d.record)].id;
            piece.bestFitAngle = d.angle;
        }
        // A negative record means there are no shapes at all; it is tested first because it cannot
        // be used as an index.
        if (d.record < 0 || !uniqueDealt || !model.records[size_t(d.record)].uniqueInOneSpawn) return;
    }
    // The colour and angle of the last draw stay.
    piece.uniqueFallback = true;
    piece.bestFit = false;
    const int fallback = SpawnRules::IndexOfId(model.records, SpawnRules::kFallbackBlockId);
    // Without a record for the fallback id, the shape of the last draw stays.
    if (fallback >= 0) piece.record = fallback;
}

}  // namespace

int SpawnRules::IndexOfId(std::span<const BlockSpawnData> records, int id) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].id == id) return int(i);
    return -1;
}

const SpawnByTurnRule* SpawnRules::UpdateRule(std::span<const SpawnByTurnRule> rules, int& turn,
                                              std::span<BlockSpawnData> records) {
    if (rules.empty()) return nullptr;
    const SpawnByTurnRule& last = rules.back();
    // The turn is the caller's and is changed in place. With a last rule that starts on 40, has a
    // negative end and repeats on 20, turn 40 becomes 20, and the search below finds the rule that
    // holds 20.
    if (last.endTurn < 0 && turn >= last.startTurn) turn = last.repeatOnTurn;

    const int t = turn;
    auto found = std::find_if(rules.begin(), rules.end(),
                              [t](const SpawnByTurnRule& rule) { return rule.startTurn <= t && t <= rule.endTurn; });
    if (found == rules.end()) return nullptr;
    // The counts of a span restart only on its first turn, not when it is entered later.
    const bool spanStarts = t == found->startTurn;
    for (BlockSpawnData& record : records) {
        record.limitSpawnedCountOnARow = found->GetSpawnLimitById(record.id);
        if (spanStarts) record.spawnedCountOnARow = 0;
    }
    // Points into the caller's rules, so it holds only while that storage stays in place.
    return &*found;
}

// The span's first turn is a fit turn, then every f-th after it: with a start of 5 and f of 3,
// turns 5, 8 and 11. An f below 1 switches fits off and is tested first, so the remainder never
// divides by zero.
bool SpawnRules::IsFitTurn(const SpawnByTurnRule* rule, int turn) {
    if (!rule) return false;
    const int f = rule->spawnCountForFit;
    // In 64 bits: a remote start may be as low as the integer range goes.
    return f >= 1 && (int64_t(turn) - rule->startTurn) % f == 0;
}

std::array<int, SpawnRules::kSlotCount> SpawnRules::ShuffleSlots(engine::Random& random) {
    std::array<int, kSlotCount> order{0, 1, 2};
    for (int i = kSlotCount - 1; i > 0; --i) std::swap(order[size_t(i)], order[size_t(random.Range(0, i + 1))]);
    return order;
}

// For counts of 10, 20, 30 and 40 the fair share is 25, so the weights are 15, 5, 0 and 0 and
// their sum is 20. A random value of 0.8 gives r = 16: past the 15 of colour 1, and the 1 left
// falls to colour 2.
ColourDraw SpawnRules::DrawColour(const ColourCounts& counts, int colourCount, engine::Random& random) {
    // Capped so that the colour stays a valid index into the counts. With no colours the default
    // comes back and no draw is taken.
    const int n = std::min(colourCount, kGridElementTypeCount - 1);
    if (n <= 0) return {};
    float total = 0;
    for (int c = 1; c <= n; ++c) total += float(counts[size_t(c)]);
    // With nothing counted every share is undefined, so no colour qualifies.
    const float fair = 100.0f / float(n);
    std::array<float, kGridElementTypeCount> weight{};
    float sum = 0;
    for (int c = 1; c <= n; ++c) {
        const float share = total > 0 ? float(counts[size_t(c)]) * 100.0f / total : fair;
        weight[size_t(c)] = (total > 0 && share < fair) ? fair - share : 0;
        sum += weight[size_t(c)];
    }
    // Taken even when nothing is counted, so the uniform fallback costs two draws.
    float r = random.Value() * sum;
    if (total > 0) {
        for (int c = 1; c <= n; ++c) {
            if (r <= weight[size_t(c)]) return {GridElementType(c), true};
            r -= weight[size_t(c)];
        }
    }
    return {GridElementType(random.Range(1, n + 1)), false};
}

int SpawnRules::StarRange(int opens, int turn) {
    // On turn 30 the range is 20 for up to two opens, a chance of 1 in 20, and 30 after that.
    if (opens <= 2) return turn < 10 ? 10 : (turn < 50 ? 20 : 30);
    return turn < 10 ? 20 : 30;
}

int SpawnRules::DrawStarCount(int opens, int turn, engine::Random& random) {
    return random.Range(0, StarRange(opens, turn)) == 1 ? 1 : 0;
}

int SpawnRules::DrawStars(std::span<const GridCoordinate> offsets, int stars, engine::Random& random,
                          GridCoordinate& star) {
    // An empty shape takes no shuffle draws and leaves the star untouched.
    if (offsets.empty()) return 0;
    std::array<GridCoordinate, 128> small;
    if (offsets.size() <= small.size()) {
        star = ShuffledFirst(offsets, small, random);
    } else {
        std::vector<GridCoordinate> big(offsets.size());
        star = ShuffledFirst(offsets, big, random);
    }
    // The star is filled in even when this returns 0, so the count must be read first.
    return std::clamp(stars, 0, 1);
}

int SpawnRules::DrawFromRule(const SpawnByTurnRule* rule, int slot, std::span<const BlockSpawnData> records,
                             engine::Random& random) {
    // Without a rule in force the slot draws as from an empty list, without limits.
    static const std::vector<int32_t> kNoIds;
    const std::vector<int32_t>& ids = rule ? rule->BlockIdsForSlot(slot) : kNoIds;
    int found = -1;
    for (int draw = 0; draw < kBlockDraws; ++draw) {
        // Tests the draw before, so one that names no record or one at its limit is drawn again.
        // The shape of the last draw is returned without this test.
        if (draw > 0 && found >= 0 && (!rule || records[size_t(found)].UnderLimit())) break;
        const int id =
            ids.empty() ? random.Range(1, kAnyBlockIdCount + 1) : ids[size_t(random.Range(0, int(ids.size())))];
        found = IndexOfId(records, id);
    }
    return found;
}

PieceDraw SpawnRules::DrawPiece(const SpawnModel& model, int slot, bool shouldSpawnFit, engine::Random& random) {
    PieceDraw draw;
    const ColourDraw colour = DrawColour(model.colourCounts, model.colourCount, random);
    draw.colour = colour.type;
    draw.unbalancedColours = colour.balanced ? 0 : 1;
    // The colour is already drawn, but the record stays -1 and DealTray skips the piece.
    if (model.records.empty()) return draw;

    if (shouldSpawnFit && model.board) {
        // The search takes nothing from the random source: a fit costs only the colour's draws. A
        // fit whose id has no record goes on to the rule.
        const BestFitResult fit = BestFit::Find(*model.board, model.records);
        const int record = fit.found ? IndexOfId(model.records, fit.id) : -1;
        if (record >= 0) {
            draw.record = record;
            draw.angle = fit.angle;
            draw.bestFit = true;  // exempt from the limits
            return draw;
        }
    }
    draw.noRule = model.rule == nullptr;
    draw.record = DrawFromRule(model.rule, slot, model.records, random);
    if (draw.record < 0) {
        draw.noShape = true;
        draw.record = 0;
    }
    draw.angle = model.records[size_t(draw.record)].GetRandomAngle(random);
    return draw;
}

TrayDeal SpawnRules::DealTray(SpawnModel& model, std::span<const PresetPick> presets, engine::Random& random) {
    TrayDeal deal;
    deal.fitTurn = IsFitTurn(model.rule, model.turn);
    const std::array<int, kSlotCount> order = ShuffleSlots(random);
    bool uniqueDealt = false;
    for (int k = 0; k < kSlotCount; ++k) {
        DealtPiece& piece = deal.pieces[size_t(k)];
        piece.slot = order[size_t(k)];
        // Presets follow the dealing order, not the slot number: with the order 2, 0, 1 a single
        // preset lands in slot 2. It also takes the place of the best fit, though fitTurn stays
        // set.
        if (size_t(k) < presets.size()) {
            piece.preset = true;
            piece.record = presets[size_t(k)].record;
            piece.colour = presets[size_t(k)].colour;
            piece.angle = presets[size_t(k)].angle;
        } else {
            // Only the first slot dealt, a random one, may take the best fit.
            DrawUniqueChecked(model, piece.slot, deal.fitTurn && k == 0, uniqueDealt, random, piece);
        }
        if (piece.record < 0) continue;  // no records: nothing to deal

        BlockSpawnData& record = model.records[size_t(piece.record)];
        if (record.uniqueInOneSpawn) uniqueDealt = true;
        const std::span<const GridCoordinate> offsets = record.GetChildrenCoordinatesByAngle(piece.angle);
        // The star count is an argument, so its draw comes before those of the shuffle. Presets
        // take these draws too.
        piece.stars = DrawStars(offsets, DrawStarCount(model.opens, model.turn, random), random, piece.star);
        piece.cells = int(offsets.size());
        const int colour = int(piece.colour);
        // Added at once, so the next piece of this tray is already balanced against this one.
        if (colour >= 0 && colour < kGridElementTypeCount) model.colourCounts[size_t(colour)] += piece.cells;
        record.lastSpawnAngle = piece.angle;
        ++record.spawnedCountOnARow;
    }
    return deal;
}

}  // namespace Quarn
