/*
 * Turns the rules' decisions into pooled pieces in three slots, and swaps, hides or marks that
 * tray for the boosters. A deal starts in SpawnAllBlocks, which raises the turn count, refreshes
 * the rule, takes preset picks and hands a model of the state to SpawnRules::DealTray. Each dealt
 * piece then passes through DealSlot, SpawnBlock and PlaceInSlot, and stays at scale zero until
 * ShowBlocks grows it. m_Blocks is the shared record of what each slot holds, where null means
 * empty. Draws for pieces come from m_DealRandom, so an extra draw anywhere shifts the trays that
 * follow.
 */
#include "game/supply/BlockSpawner.h"
#include "game/supply/DailySpawnData.h"

#include <algorithm>
#include <utility>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/art/ArtBook.h"
#include "game/art/GridElementTypeConfigures.h"
#include "game/board/Block.h"
#include "game/board/BlockBomb.h"
#include "game/board/BlockConfigures.h"
#include "game/board/Board.h"
#include "game/board/BombExplosion.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/RemoteConfigure.h"
#include "game/supply/BlockSpawnDataOf.h"

namespace Quarn {

using engine::Vec3;

namespace {

constexpr int kFallbackBlockId = SpawnRules::kFallbackBlockId;
constexpr int kAnyBlockIdCount = SpawnRules::kAnyBlockIdCount;

}  // namespace

// ---------------------------------------------------------------- construction and set-up

BlockSpawner::BlockSpawner()
    : m_PreloadBlockVideo1(PresetTray(PreloadGameType::VIDEO_1)),
      m_PreloadBlockVideo2(PresetTray(PreloadGameType::VIDEO_2)),
      m_PreloadBlockVideo3(PresetTray(PreloadGameType::VIDEO_3)) {
    m_OriginalAnglesBeforeRotating.reserve(kSlotCount);
}

const engine::Prefab& BlockSpawner::RotateMarkerTemplate() {
    // The marker sits on the slot; its badge is drawn at the slot's lower right corner, so it
    // never hides the piece the player is about to turn.
    static const engine::Prefab marker{"RotateMarker", [](engine::SceneObject& obj) {
                                           engine::SceneObject* badge = obj.scene().CreateObject("Badge", &obj.node());
                                           badge->node().SetLocalPosition(kMarkerBadgeOffset);
                                           badge->node().SetLocalScale(kMarkerBadgeScale);
                                           badge->AddComponent<engine::SpriteRenderer>(ArtBook::Shared().RotateMarker())
                                               ->SetSortingOrder(kMarkerOrder);
                                       }};
    return marker;
}

const engine::Prefab& BlockSpawner::BombTemplate() {
    static const engine::Prefab bomb = BlockBomb::MakePrefab(&BombExplosion::Template());
    return bomb;
}

BlockSpawner* BlockSpawner::Create(engine::Scene& scene, engine::Node* parent) {
    engine::SceneObject* object = scene.CreateObject("BlockSpawner", parent);
    auto* spawner = object->AddComponent<BlockSpawner>();
    engine::SceneObject* container = scene.CreateObject("BlockContainer", &object->node());
    spawner->m_BlockContainer = &container->node();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        engine::SceneObject* position =
            scene.CreateObject("SpawningPosition" + std::to_string(slot), &container->node());
        // Offsets are measured from the middle slot: slot 0 gives 3.4 * (0 - 1) = -3.4, and slot 2
        // gives 3.4 * (2 - 1) = 3.4.
        position->node().SetLocalPosition({kSlotSpacing * float(slot - kMiddleSlot), 0, 0});
        spawner->m_SpawningPositions.push_back(&position->node());
    }
    spawner->m_RotatePrefab = &RotateMarkerTemplate();
    spawner->m_BombPrefab = &BombTemplate();
    spawner->m_BlockConfigures = &BlockConfigures::Default();
    return spawner;
}

void BlockSpawner::Configure(Callback onComplete) { StartRoutine(ConfigureRoutine(std::move(onComplete))); }

// Takes the callback by value, so the coroutine owns it across the frame wait even when the
// caller's copy is gone.
engine::Routine BlockSpawner::ConfigureRoutine(Callback onComplete) {
    m_Node = &node();
    m_Blocks = {};
    m_SpawnedCount = 0;
    SeedDeal(DrawMatchSeed());
    m_SpawnedPreloadCount = 0;
    if (m_SpawningPositions.size() < size_t(kSlotCount)) Logger::e("Block Spawner: need 3 spawning positions");
    ConfigureSpawnDataList();
    m_RotateAnimations.clear();
    // The records and the seed are set before this wait, so the callback finds them ready.
    co_await engine::NextFrame();
    if (onComplete) onComplete();
}

// Builds every record anew, which invalidates pointers handed out earlier by GetRandomBlock and
// GetSpawnDataById. A fixed deal's id lists win over the remote ones; with neither source both
// lists stay empty. Without a shape catalogue the record list ends up empty, and deals then place
// nothing.
void BlockSpawner::ConfigureSpawnDataList() {
    m_BlockSpawnDataList.clear();
    if (!m_BlockConfigures) return;
    const RemoteConfigure* remote = RemoteConfigure::Instance();
    std::span<const int32_t> fit, unique;
    if (m_FixedDeal) {
        fit = m_FixedDeal->fitIds;
        unique = m_FixedDeal->uniqueIds;
    } else if (remote) {
        fit = remote->canFitBlockIdArray;
        unique = remote->uniqueBlockIdInOneSpawnArray;
    }
    // The search's candidates cover at most ten cells; a bigger shape cannot be the fit.
    std::vector<int32_t> tooBig;
    m_BlockSpawnDataList = BlockSpawnDataListOf(m_BlockConfigures->blocks, fit, unique, tooBig);
    for (int32_t id : tooBig) Logger::e({"Block Spawner: shape too big for the best fit, id:", id});
}

// ---------------------------------------------------------------- rules

void BlockSpawner::UseFixedDeal(const DailySpawnData* data) {
    // Must be set before the rebuild below, which picks its id lists by this pointer.
    m_FixedDeal = data;
    // UpdateCurrentSpawnRule keeps the old rule when it finds no new one, so a rule of the
    // previous source would otherwise carry over into this one.
    m_CurrentSpawnRule.reset();
    ConfigureSpawnDataList();
}

// A fixed deal brings its own count, so the player's stored number of opened games does not change
// what it deals.
int BlockSpawner::Opens() const {
    return m_FixedDeal ? m_FixedDeal->opens : PrefsUtils::GetInt(Consts::PREFS_OPENED_GAME_TIME, 0);
}

// Looks for the rule of the present turn in the fixed deal's road map first, then in the remote
// rules. A fixed deal without a road map also falls through to the remote ones. When no source
// exists or no rule is found, the rule already in force stays.
void BlockSpawner::UpdateCurrentSpawnRule() {
    RemoteConfigure* remote = RemoteConfigure::Instance();
    const std::vector<SpawnByTurnRule>* rules = m_FixedDeal && m_FixedDeal->roadMap ? &m_FixedDeal->roadMap->rules
                                                : remote                            ? remote->GetCurrentSpawnRules()
                                                                                    : nullptr;
    if (!rules) return;
    if (const SpawnByTurnRule* found = SpawnRules::UpdateRule(*rules, m_SpawnedCount, m_BlockSpawnDataList))
        m_CurrentSpawnRule = *found;
}

// A match without a rule would report it on draw after draw; the flag keeps it to one line until
// Reset clears it.
void BlockSpawner::WarnNoRuleOnce() {
    if (m_WarnedNoRule) return;
    m_WarnedNoRule = true;
    Logger::w({"Block Spawner: no spawn rule in force; dealing ids 1 to", kAnyBlockIdCount});
}

// Gathers the state one draw or one deal needs. The rule pointer leads into m_CurrentSpawnRule, so
// a model must be made after UpdateCurrentSpawnRule and not kept past the next change of the rule.
// Without a board the model's board is null and no colour counts are copied in.
SpawnModel BlockSpawner::Model() {
    SpawnModel model;
    model.records = m_BlockSpawnDataList;
    model.rule = m_CurrentSpawnRule ? &*m_CurrentSpawnRule : nullptr;
    model.turn = m_SpawnedCount;
    Board* b = board();
    model.board = b ? &b->model() : nullptr;
    if (b)
        for (auto [type, count] : b->typeCountDictionary())
            if (int(type) >= 0 && int(type) < kGridElementTypeCount) model.colourCounts[size_t(type)] = count;
    model.colourCount = Colours().GetBlockTypeCount();
    model.opens = Opens();
    return model;
}

// ---------------------------------------------------------------- dealing a tray

void BlockSpawner::SpawnAllBlocks() {
    // Raised before the rule is looked up: Reset leaves the count at 0, so the first tray of a
    // match is dealt as turn 1.
    ++m_SpawnedCount;
    UpdateCurrentSpawnRule();
    if (m_Readouts.spawnedCount) m_Readouts.spawnedCount(m_SpawnedCount);
    std::array<PresetPick, kSlotCount> presets{};
    // Picks fill the array from the front. With two preset entries left the count is 2, and only
    // those two picks are handed to the deal.
    const int presetCount = TakePresetPicks(presets);
    // Made only now, because it copies the raised turn count and points at the refreshed rule.
    SpawnModel model = Model();
    const TrayDeal deal = SpawnRules::DealTray(model, std::span(presets).first(size_t(presetCount)), random());
    for (const DealtPiece& piece : deal.pieces) DealSlot(piece);
}

bool BlockSpawner::ShouldUsePreset() const {
    return m_PreloadGameType != PreloadGameType::CLASSIC &&
           m_SpawnedPreloadCount < int(PreloadBlocks(m_PreloadGameType).size());
}

// Asks again before each pick because TakePresetEntry advances the counter that ShouldUsePreset
// reads. A preset list of seven entries would give three picks, then three, then one.
int BlockSpawner::TakePresetPicks(std::array<PresetPick, kSlotCount>& picks) {
    int count = 0;
    while (count < kSlotCount && ShouldUsePreset()) picks[size_t(count++)] = TakePresetEntry();
    return count;
}

// Carries out one decision of the deal: empties the slot, reports what the draws ran into, then
// spawns the piece hidden. The slot stays empty when the piece names no record or the record has
// no template.
void BlockSpawner::DealSlot(const DealtPiece& piece) {
    // A slot still holding a piece would lose it to the pool's bookkeeping: give it back first.
    ReturnPiece(piece.slot);
    if (!piece.preset) {
        // The first piece that is not a preset ends the preset run: with the kind back at CLASSIC,
        // ShouldUsePreset answers false from here on.
        m_PreloadGameType = PreloadGameType::CLASSIC;
        ReportDraw(piece, piece.slot);
    }
    // A negative id means this piece was not chosen as the best fit, so the last fit stays
    // remembered.
    if (piece.bestFitId >= 0) {
        m_LastBestFitBlockId = piece.bestFitId;
        m_LastBestFitBlockAngle = piece.bestFitAngle;
        WriteFitBlockData(piece.bestFitId, int(piece.bestFitAngle));
    }
    if (piece.uniqueFallback) Logger::e({"Can not find unique block for index:", piece.slot});
    if (piece.record < 0) return;  // an empty catalogue: nothing to deal
    const BlockSpawnData& record = m_BlockSpawnDataList[size_t(piece.record)];
    if (!record.prefab) return;

    std::vector<GridCoordinate> stars;
    if (piece.stars > 0) stars.push_back(piece.star);
    Block* block = SpawnBlock(*record.prefab, record.id, piece.colour, piece.angle, stars);
    block->node().SetLocalScale(0.0f);
    PlaceInSlot(piece.slot, block);
    // The group text is built only when a read-out is wired; with no rule in force it is empty.
    if (m_Readouts.groupIds) {
        std::string groups;
        if (m_CurrentSpawnRule)
            groups = piece.slot == 0   ? m_CurrentSpawnRule->leftGroupIds
                     : piece.slot == 1 ? m_CurrentSpawnRule->midGroupIds
                                       : m_CurrentSpawnRule->rightGroupIds;
        m_Readouts.groupIds(piece.slot, record.id, int(piece.angle), groups);
    }
}

// The draws only flag what went wrong; the logging happens here, for dealt trays and for
// GetRandomBlock alike. Each colour draw that found no balance gets its own line.
void BlockSpawner::ReportDraw(const PieceDraw& draw, int slot) {
    for (int i = 0; i < draw.unbalancedColours; ++i) Logger::d("Spawner: Can't find a balanced block type ");
    if (draw.noRule) WarnNoRuleOnce();
    if (draw.noShape)
        // Every one of the 101 ids named no shape: the rule is broken, deal the plainest piece.
        Logger::e({"Block Spawner: no shape found for slot", slot, "dealing shape", kFallbackBlockId});
}

// ---------------------------------------------------------------- drawing a piece

BlockSpawnData* BlockSpawner::GetRandomBlock(int blockIndex, GridElementType& blockType, BlockAngle& blockAngle,
                                             bool shouldSpawnFit) {
    const PieceDraw draw = SpawnRules::DrawPiece(Model(), blockIndex, shouldSpawnFit, random());
    ReportDraw(draw, blockIndex);
    blockType = draw.colour;
    blockAngle = draw.angle;
    if (draw.record < 0) return nullptr;
    BlockSpawnData* record = &m_BlockSpawnDataList[size_t(draw.record)];
    if (draw.bestFit) {
        m_LastBestFitBlockId = record->id;
        m_LastBestFitBlockAngle = draw.angle;
        WriteFitBlockData(record->id, int(draw.angle));
    }
    return record;
}

GridElementType BlockSpawner::GetRandomBlockType() {
    const ColourDraw draw = SpawnRules::DrawColour(Model().colourCounts, Colours().GetBlockTypeCount(), random());
    if (!draw.balanced) Logger::d("Spawner: Can't find a balanced block type ");
    return draw.type;
}

int BlockSpawner::GetRandomTotalStarsForOneSpawningBlock() {
    return SpawnRules::DrawStarCount(Opens(), m_SpawnedCount, random());
}

// Takes a piece from the pool, configures it and adds its cells to the board's colour counts,
// which TakePiece does not do. A blue piece of four cells raises the blue count by 4. The caller
// sets the scale and places the piece in a slot.
Block* BlockSpawner::SpawnBlock(const engine::Prefab& prefabTrans, int id, GridElementType type, BlockAngle angle,
                                const std::vector<GridCoordinate>& starCoordinates) {
    engine::SceneObject* object = scene().pool().Spawn(prefabTrans, Vec3{0, 0, 0}, m_BlockContainer);
    object->node().SetPosition(Vec3{0, 0, 0});
    object->node().SetLocalRotation(0);
    Block* block = object->GetComponent<Block>();
    block->m_Hooks = m_PieceHooks;
    // Comes before the colour count below, which reads the cells of the configured shape.
    block->Configure(id, angle, starCoordinates);
    block->ConfigureType(Colours().GetDataByType(type));
    // The colour count covers the tray as well as the board.
    if (Board* b = board()) b->typeCountDictionary()[type] += int32_t(block->relativeGridCoordinates().size());
    return block;
}

void BlockSpawner::ShowBlocks() {
    // Under the armed bomb a tray dealt late (the switch's) stays hidden; putting the bomb away
    // brings it in.
    const bool underBomb = _blockBomb != nullptr;
    if (!underBomb)
        for (Block* block : m_Blocks)
            if (block) block->ScaleWithChildren(block->TrayScale(), 1, 0.2f);
    // Runs for each tray shown in rotate mode, so new pieces become turnable and the angle
    // checkpoint is taken from them.
    if (m_EnabledRotate) EnableRotate();
    // Has to follow EnableRotate, which may just have spawned markers that would show beside the
    // bomb.
    if (underBomb) ShowRotateMarkers(false);
}

// ---------------------------------------------------------------- tray replacements

void BlockSpawner::SwitchBlocks() { StartRoutine(YieldSwitchBlocks()); }

// Works in three steps with a frame between them: clear the tray, spawn the replacements, show
// them. The new pieces go through SpawnBlock and so enter the colour counts, but the turn count
// stays as it was, so a switch does not use up a turn.
engine::Routine BlockSpawner::YieldSwitchBlocks() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        Block* block = m_Blocks[size_t(slot)];
        if (!block) continue;
        block->Break();
        block->Reset();
        ReturnPiece(slot);
    }
    co_await engine::NextFrame();

    // The replacement is the fallback shape with a star on its cell (0, 0). If the catalogue lacks
    // it, the tray stays empty.
    const BlockData* single = m_BlockConfigures ? m_BlockConfigures->GetBlockById(kFallbackBlockId) : nullptr;
    if (single) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            GridElementType type = RandomPieceColour();
            Block* block = SpawnBlock(single->prefab, single->id, type, BlockAngle::ANGLE_0, {GridCoordinate{0, 0}});
            block->node().SetLocalScale(0.0f);  // grows in with ShowBlocks like a dealt tray
            PlaceInSlot(slot, block);
        }
    }
    co_await engine::NextFrame();

    ShowBlocks();  // with the rotate markers, when rotate mode is on
}

// Replaces the tray at once, without frame waits. Unlike the switch it counts as a turn, and its
// pieces come from TakePiece, which leaves the colour counts alone. If the catalogue lacks the
// shape, the old pieces stay.
void BlockSpawner::SpawnAndShow3SingleBlocksWithStar() {
    const BlockData* single = m_BlockConfigures ? m_BlockConfigures->GetBlockById(kFallbackBlockId) : nullptr;
    BlockSpawnData* record = m_BlockSpawnDataList.empty() ? nullptr : &m_BlockSpawnDataList.front();
    for (int slot = 0; slot < kSlotCount && single; ++slot) {
        if (Block* old = m_Blocks[size_t(slot)]) old->Reset();
        ReturnPiece(slot);
        Block* block =
            TakePiece(single->prefab, single->id, BlockAngle::ANGLE_0, {GridCoordinate{0, 0}}, RandomPieceColour());
        PlaceInSlot(slot, block);
        if (record) ++record->spawnedCountOnARow;
    }
    // The rule is not looked up for this turn; the next SpawnAllBlocks does that with the count
    // after it.
    SetSpawnedCount(m_SpawnedCount + 1);
    ShowBlocks();
}

// ---------------------------------------------------------------- bomb booster

void BlockSpawner::UseBoosterBomb() {
    if (!m_BombPrefab) return;
    if (!_blockBomb) {
        engine::SceneObject* object = scene().pool().Spawn(*m_BombPrefab, Vec3{0, 0, 0}, m_BlockContainer);
        _blockBomb = object->GetComponent<BlockBomb>();
    }
    if (!_blockBomb) return;
    _blockBomb->node().SetLocalScale(0.0f);
    _blockBomb->ConfigureOriginalPosition(SlotLocalPosition(kMiddleSlot));
    _blockBomb->Scale(1, 0.3f);
    for (Block* block : m_Blocks)
        if (block) block->ScaleWithChildren(0, 1, 0.1f);
    ShowRotateMarkers(false);  // they go with the tray they mark
}

void BlockSpawner::CancelBoosterBomb() {
    if (_blockBomb) {
        // An explosion has already given it back (and deactivated it).
        if (_blockBomb->sceneObject().activeSelf()) scene().pool().Despawn(&_blockBomb->sceneObject());
        // A null pointer is also what tells ShowBlocks that no bomb covers the tray.
        _blockBomb = nullptr;
    }
    for (Block* block : m_Blocks)
        if (block) block->ScaleWithChildren(block->TrayScale(), 1, 0.2f);
    // Does nothing outside rotate mode, when the marker list is empty.
    ShowRotateMarkers(true);
}

void BlockSpawner::ShowRotateMarkers(bool show) {
    for (engine::Node* marker : m_RotateAnimations) marker->sceneObject()->SetActive(show);
}

// ---------------------------------------------------------------- rotate booster

void BlockSpawner::EnableRotate() {
    m_EnabledRotate = true;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (Block* block = m_Blocks[size_t(slot)]) block->TurnRotateMode(true);
        // The list grows as the loop runs: from empty, slots 0, 1 and 2 each add one marker, and a
        // later call finds three and adds none.
        if (size_t(slot) >= m_RotateAnimations.size() && m_RotatePrefab) {
            engine::SceneObject* marker =
                scene().pool().Spawn(*m_RotatePrefab, Vec3{0, 0, 0}, m_Node ? m_Node : &node());
            m_RotateAnimations.push_back(&marker->node());
        }
        if (size_t(slot) < m_RotateAnimations.size())
            m_RotateAnimations[size_t(slot)]->SetPosition(SlotWorldPosition(slot));
    }
    UpdateRotateStateOfAllBlocks();
}

// Gives the markers back and ends rotate mode on the pieces. The angle checkpoint is left alone,
// so the CheckIfUserRotated methods still answer from it.
void BlockSpawner::DisableRotate() {
    m_EnabledRotate = false;
    for (engine::Node* marker : m_RotateAnimations) scene().pool().Despawn(marker->sceneObject());
    m_RotateAnimations.clear();
    for (Block* block : m_Blocks)
        if (block) block->TurnRotateMode(false);
}

// Stores one angle per slot, ANGLE_0 for an empty one, so that an index in the list is always a
// slot number.
void BlockSpawner::UpdateRotateStateOfAllBlocks() {
    m_OriginalAnglesBeforeRotating.clear();
    for (Block* block : m_Blocks)
        m_OriginalAnglesBeforeRotating.push_back(block ? block->blockAngle() : BlockAngle::ANGLE_0);
}

bool BlockSpawner::CheckIfUserRotatedBlocks() const {
    if (m_OriginalAnglesBeforeRotating.empty()) return false;
    for (int slot = 0; slot < kSlotCount && size_t(slot) < m_OriginalAnglesBeforeRotating.size(); ++slot) {
        const Block* block = m_Blocks[size_t(slot)];
        // An empty slot reads as ANGLE_0, the same as in the checkpoint, so a slot empty both
        // times does not count as turned.
        const BlockAngle current = block ? block->blockAngle() : BlockAngle::ANGLE_0;
        if (current != m_OriginalAnglesBeforeRotating[size_t(slot)]) return true;
    }
    return false;
}

bool BlockSpawner::CheckIfUserRotatedBlock(int index, BlockAngle currentAngle) const {
    // With no checkpoint for the slot there is nothing to compare, and the answer is false.
    if (index < 0 || size_t(index) >= m_OriginalAnglesBeforeRotating.size()) return false;
    return currentAngle != m_OriginalAnglesBeforeRotating[size_t(index)];
}

// ---------------------------------------------------------------- match

uint64_t BlockSpawner::DrawMatchSeed() {
    engine::Random& source = scene().random();
    // Drawn in a statement of its own, because the order of two calls within one expression is not
    // fixed and the seed would depend on the compiler. Draws of 1 and then 2 give (1 << 32) | 2 =
    // 4294967298.
    const uint64_t high = source.NextU32();
    return (high << 32) | source.NextU32();
}

void BlockSpawner::SeedDeal(uint64_t seed) { m_DealRandom.Seed(seed); }

// Clears the tray, the counters and the markers for a new match. A given seed leaves the scene's
// random source undrawn. A fixed deal stays in force; only UseFixedDeal changes it.
void BlockSpawner::Reset(PreloadGameType preloadGameType, std::optional<uint64_t> dealSeed) {
    SeedDeal(dealSeed ? *dealSeed : DrawMatchSeed());
    // A new match counts the colours it deals from nothing, as the rules core's match does.
    if (Board* b = board())
        for (auto& entry : b->typeCountDictionary()) entry.second = 0;
    SetSpawnedCount(0);
    m_PreloadGameType = preloadGameType;
    m_SpawnedPreloadCount = 0;
    m_WarnedNoRule = false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Reset runs while the slot still holds the piece, since ReturnPiece clears the pointer.
        if (Block* block = m_Blocks[size_t(slot)]) block->Reset();
        ReturnPiece(slot);
    }
    m_EnabledRotate = false;
    for (engine::Node* marker : m_RotateAnimations) scene().pool().Despawn(marker->sceneObject());
    m_RotateAnimations.clear();
    // Wipes the stored tray as well, so the ended match's pieces are not there to load.
    PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, "");
    PrefsUtils::Save();
}

Block* BlockSpawner::GetBlock(int index) const {
    if (index < 0 || index >= kSlotCount) return nullptr;
    return m_Blocks[size_t(index)];
}

// Only forgets the piece: unlike ReturnPiece it does not hand it to the pool, so whoever took the
// piece must see to that. An index outside the tray is ignored.
void BlockSpawner::RemoveBlock(int index) {
    if (index >= 0 && index < kSlotCount) m_Blocks[size_t(index)] = nullptr;
}

bool BlockSpawner::AnyBlockLeft() const {
    return std::any_of(m_Blocks.begin(), m_Blocks.end(), [](const Block* b) { return b != nullptr; });
}

// Null when no record has the id. The pointer holds until ConfigureSpawnDataList builds the list
// again.
BlockSpawnData* BlockSpawner::GetSpawnDataById(int id) {
    for (BlockSpawnData& record : m_BlockSpawnDataList)
        if (record.id == id) return &record;
    return nullptr;
}

const BlockSpawnData* BlockSpawner::GetSpawnDataById(int id) const {
    // Shares the search above; the cast is sound because that search writes nothing, and the
    // result is const again.
    return const_cast<BlockSpawner*>(this)->GetSpawnDataById(id);
}

engine::Vec2 BlockSpawner::GetTutorialBlockWorldPosition() const {
    const Vec3 p = SlotWorldPosition(kMiddleSlot);
    return {p.x, p.y};
}

// ---------------------------------------------------------------- helpers

Block* BlockSpawner::TakePiece(const engine::Prefab& prefab, int id, BlockAngle angle,
                               const std::vector<GridCoordinate>& stars, GridElementType type) {
    engine::SceneObject* object = scene().pool().Spawn(prefab, Vec3{0, 0, 0}, m_BlockContainer);
    object->node().SetLocalPosition(Vec3{0, 0, 0});
    object->node().SetLocalRotation(0);
    object->node().SetLocalScale(0.0f);
    Block* block = object->GetComponent<Block>();
    block->m_Hooks = m_PieceHooks;
    block->Configure(id, angle, stars);
    block->ConfigureType(Colours().GetDataByType(type));
    return block;
}

// Overwrites the slot without looking, so a piece still in it must go through ReturnPiece first.
// `block` must not be null. The slot's position becomes the piece's original position.
void BlockSpawner::PlaceInSlot(int slot, Block* block) {
    m_Blocks[size_t(slot)] = block;
    block->ConfigureOriginalPosition(SlotLocalPosition(slot));
}

void BlockSpawner::ReturnPiece(int slot) {
    // A reference to the array entry, so that clearing it below empties the slot itself. The slot
    // number is not checked; an empty slot is left as it is.
    Block*& block = m_Blocks[size_t(slot)];
    if (!block) return;
    scene().pool().Despawn(&block->sceneObject());
    block = nullptr;
}

// Local to the container, which pieces and slot nodes share as parent. A missing slot node gives
// the origin.
Vec3 BlockSpawner::SlotLocalPosition(int slot) const {
    if (slot < 0 || size_t(slot) >= m_SpawningPositions.size() || !m_SpawningPositions[size_t(slot)]) return {};
    return m_SpawningPositions[size_t(slot)]->localPosition();
}

// For callers outside the container: the rotate markers hang under another node and are placed by
// world position.
Vec3 BlockSpawner::SlotWorldPosition(int slot) const {
    if (slot < 0 || size_t(slot) >= m_SpawningPositions.size() || !m_SpawningPositions[size_t(slot)]) return {};
    return m_SpawningPositions[size_t(slot)]->position();
}

void BlockSpawner::WriteFitBlockData(int blockId, int angle) const {
    if (m_Readouts.fitBlockData) m_Readouts.fitBlockData(blockId, angle);
}

// An id of -1 stands for no fit, as in m_LastBestFitBlockId before the first one; the remembered
// fit itself is kept.
void BlockSpawner::HandleSelectedBlock() { WriteFitBlockData(-1, 0); }

void BlockSpawner::SetSpawnedCount(int count) {
    m_SpawnedCount = count;
    if (m_Readouts.spawnedCount) m_Readouts.spawnedCount(m_SpawnedCount);
}

Board* BlockSpawner::board() const { return m_Board; }

const GridElementTypeConfigures& BlockSpawner::Colours() const {
    return m_Colours ? *m_Colours : ArtBook::Shared().Colours();
}

// Draws from the deal's stream, so replacement pieces also shift what later trays get. Blue stands
// in when the catalogue returns no colour.
GridElementType BlockSpawner::RandomPieceColour() {
    const GridElementTypeData* data = Colours().GetRandomData(random());
    return data ? data->type : GridElementType::Blue;
}

// Drops the pointers and empties the lists without giving any piece, marker or bomb back to the
// pool. The base class releases its own members last.
void BlockSpawner::ReleaseMembers() {
    m_BlockContainer = nullptr;
    m_Board = nullptr;
    m_PieceHooks = {};
    m_Colours = nullptr;
    m_SpawningPositions.clear();
    m_RotatePrefab = nullptr;
    m_BombPrefab = nullptr;
    m_BlockConfigures = nullptr;
    m_Node = nullptr;
    m_BlockSpawnDataList.clear();
    m_Blocks = {};
    m_CurrentSpawnRule.reset();
    m_PreloadBlockVideo1.clear();
    m_PreloadBlockVideo2.clear();
    m_PreloadBlockVideo3.clear();
    m_RotateAnimations.clear();
    m_OriginalAnglesBeforeRotating.clear();
    _blockBomb = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
