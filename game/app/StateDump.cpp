#include "game/app/StateDump.h"

#include "engine/scene/Scene.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/match/GameManager.h"
#include "game/match/ScoreController.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

namespace {

// One tray slot: the piece's shape id, angle, colour and cells relative to its anchor; null
// for an empty slot.
nlohmann::ordered_json DumpSlot(const Block* block) {
    if (!block) return nullptr;
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (GridCoordinate c : block->relativeGridCoordinates()) cells.push_back({{"x", c.x}, {"y", c.y}});
    int type = block->typeData() ? int(block->typeData()->type) : -1;
    return {{"id", block->Id()}, {"angle", int(block->blockAngle())}, {"type", type}, {"cells", cells}};
}

void DumpMatch(nlohmann::ordered_json& doc, const GameManager& gm) {
    if (const ScoreController* score = gm.scoreController()) {
        doc["score"] = score->currentScore();
        doc["highScore"] = score->highScore();
    }
    if (const BlockSpawner* spawner = gm.spawner()) {
        doc["turn"] = spawner->spawnedCount();
        nlohmann::ordered_json tray = nlohmann::ordered_json::array();
        for (int i = 0; i < BlockSpawner::kSlotCount; ++i) tray.push_back(DumpSlot(spawner->GetBlock(i)));
        doc["tray"] = tray;
    }
}

}  // namespace

bool IsPlaying(engine::Scene& /*scene*/) {
    return GameManager::s_InstanceExists() && GameManager::Instance()->pState() == GameState::Playing;
}

nlohmann::ordered_json DumpState(engine::Scene& scene) {
    nlohmann::ordered_json doc;
    doc["state"] = nullptr;
    doc["time"] = scene.time().timeSinceLevelLoad();
    if (!GameManager::s_InstanceExists()) return doc;
    GameManager* gm = GameManager::Instance();
    doc["state"] = GameStateName(gm->pState());
    Board* board = gm->board();
    if (!board) return doc;
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (int x = 0; x < Board::GRID_NUMBER; ++x)
        for (int y = 0; y < Board::GRID_NUMBER; ++y) {
            GridElement* e = board->GetElement(x, y);
            if (!e || !e->IsFilled()) continue;
            cells.push_back({{"x", x}, {"y", y}, {"type", int(e->typeData->type)}, {"star", e->containStar()}});
        }
    engine::Vec3 c00 = board->GetWorldPositionByGridIndex(0, 0);
    doc["board"] = {{"cells", cells}, {"cell00", {{"x", c00.x}, {"y", c00.y}}}};
    if (gm->pState() != GameState::StartUp) DumpMatch(doc, *gm);
    return doc;
}

}  // namespace Quarn
