/*
 * Plays a match without a scene: DealTray fills the tray, Place puts one piece down, clears and
 * scores, and PlayOut alternates the two with a bot choosing. A slot counts as empty when its
 * shape is null, and DealTray overwrites slots, so PlayOut calls it only on an empty tray. The
 * deal and the bot draw from separate random sources, so the bot's draws never shift the deal's.
 */
#include "game/rules/MatchModel.h"

#include "game/rules/PlacementScore.h"

namespace Quarn {

MatchModel::MatchModel(std::span<const BlockSpawnData> records, std::span<const SpawnByTurnRule> rules, Options options)
    : m_Records(records.begin(), records.end()), m_Rules(rules), m_Random(options.seed) {
    m_Spawn.records = m_Records;
    // The spawn model keeps the address of this object's board, so it sees each placement, and the
    // object must stay where it is.
    m_Spawn.board = &m_Board;
    m_Spawn.opens = options.opens;
    m_Spawn.colourCount = options.colourCount;
}

void MatchModel::DealTray() {
    ++m_Spawn.turn;
    ++m_TraysDealt;
    // A null answer leaves the rule already in force.
    if (const SpawnByTurnRule* rule = SpawnRules::UpdateRule(m_Rules, m_Spawn.turn, m_Records)) m_Spawn.rule = rule;
    const TrayDeal deal = SpawnRules::DealTray(m_Spawn, {}, m_Random);
    bool bestFit = false;
    for (const DealtPiece& piece : deal.pieces) {
        if (piece.record < 0) continue;
        const BlockSpawnData& record = m_Records[size_t(piece.record)];
        m_Tray[size_t(piece.slot)] = {piece.record, piece.angle, &record.GetShapeByAngle(piece.angle)};
        bestFit = bestFit || piece.bestFit;
    }
    if (bestFit) ++m_TraysWithBestFit;
}

bool MatchModel::TrayEmpty() const {
    for (const TrayPiece& piece : m_Tray)
        if (piece.shape) return false;
    return true;
}

TrayShapes MatchModel::trayShapes() const { return {m_Tray[0].shape, m_Tray[1].shape, m_Tray[2].shape}; }

LineSet MatchModel::Place(const Placement& placement) {
    TrayPiece& piece = m_Tray[size_t(placement.slot)];
    const ShapeMask& shape = *piece.shape;
    m_Board.Place(shape, placement.x, placement.y);
    // Full lines are read in one go before clearing, so a row and a column that cross both count.
    const LineSet lines = m_Board.FullLines();
    m_Board.Clear(lines);
    m_Score += PlacementScore(shape.cellCount(), lines.Count());
    m_Lines += lines.Count();
    piece = {};
    return lines;
}

MatchOutcome MatchModel::PlayOut(BotPolicy policy, int trayCap, uint64_t botSeed) {
    engine::Random botRandom(botSeed);
    MatchOutcome outcome;
    bool fresh = false;
    for (;;) {
        if (TrayEmpty()) {
            if (m_TraysDealt >= trayCap) {
                outcome.capped = true;
                break;
            }
            DealTray();
            fresh = true;
        }
        const Placement placement = PlacementBot::Choose(policy, m_Board, trayShapes(), botRandom);
        if (!placement.found()) {
            // Still true only if no piece was placed since the last deal.
            outcome.freshTrayDeadEnd = fresh;
            for (size_t slot = 0; slot < m_Tray.size(); ++slot) outcome.deadEndRecords[slot] = m_Tray[slot].record;
            break;
        }
        Place(placement);
        fresh = false;
    }
    outcome.traysDealt = m_TraysDealt;
    // At a dead end the last tray is unfinished: 12 dealt means 11 survived.
    outcome.traysSurvived = outcome.capped ? m_TraysDealt : m_TraysDealt - 1;
    outcome.traysWithBestFit = m_TraysWithBestFit;
    outcome.score = m_Score;
    outcome.lines = m_Lines;
    return outcome;
}

}  // namespace Quarn
