// BlockSpawner owns the tray: three slots, each holding at most one piece, and decides what the
// player is dealt. Each slot draws from the id list the current spawn rule gives it, within
// the rule's per-shape limits and at most one once-per-tray shape per tray; on fit turns one
// slot takes the best-fit piece instead. Colours even out the board's colour counts and a
// piece now and then carries a star. It also saves and restores the tray, deals the preset
// trays of the preset match kinds, replaces the tray for the switch booster and a continued
// match, shows the bomb piece for the bomb booster and keeps the rotate booster's markers and
// angle checkpoint.
//
// A scene behaviour made by Create (the scene builder or a test). Pieces, markers and the bomb
// are pooled objects it takes from the scene's pool and gives back; the shape catalogue and
// the templates are borrowed and outlive it. It reaches the board and the colour catalogue
// only through the game manager, and the spawn rules through the remote configuration. Every
// decision of a deal is the rules core's (SpawnRules, BestFit), taken from the deal's own random
// stream, seeded once per match: the effects' draws from the scene's source never reach it, so a
// match seed and the moves alone fix every tray (the rules core's MatchModel deals the same ones).
// The stream's state is saved with the tray. The spawner turns the decisions into pieces and logs
// what went wrong.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectPool.h"
#include "game/board/Block.h"
#include "game/board/PreloadGameType.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/BestFit.h"
#include "game/rules/BlockAngle.h"
#include "game/rules/BlockSpawnData.h"
#include "game/rules/GridCoordinate.h"
#include "game/rules/GridElementType.h"
#include "game/rules/SpawnByTurnRule.h"
#include "game/rules/SpawnRules.h"
#include "game/supply/PreloadBlockData.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace Quarn {

class Block;
class BlockBomb;
struct DailySpawnData;
class BlockConfigures;
class Board;
class GameManager;
class GridElement;
class GridElementTypeConfigures;

class BlockSpawner : public BaseBehaviour {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kMiddleSlot = 1;
    static constexpr int kBestFitCapacity = BestFit::kMaxCells;  // the most cells a best-fit candidate may cover
    static constexpr float kSlotSpacing = 3.4f;
    static constexpr int kMarkerOrder = 16;  // over the resting tray cells, under a held piece
    static constexpr engine::Vec3 kMarkerBadgeOffset{0.9f, -0.6f, 0};
    static constexpr float kMarkerBadgeScale = 0.7f;
    // Where unreadable saved-tray text is kept aside.
    static constexpr const char* PREFS_BLOCK_SAVED_DATA_CORRUPT = "prefs_block_saved_data_corrupt";

    using Callback = std::function<void()>;

    // Where the debug read-outs go (the match's labels in a debug run). The scene builder wires
    // them; a spawner on its own writes nowhere.
    struct Readouts {
        std::function<void(int spawnedCount)> spawnedCount;
        std::function<void(int blockId, int angle)> fitBlockData;
        std::function<void(int slot, int blockId, int angle, const std::string& groupIds)> groupIds;
    };
    Readouts m_Readouts;
    // The board the tray is dealt for; wired by the scene builder.
    Board* m_Board = nullptr;
    // The hooks every dealt piece gets (Block::Hooks); wired by the scene builder.
    Block::Hooks m_PieceHooks;
    // The colour catalogue in force; the shipped one when none is wired.
    const GridElementTypeConfigures* m_Colours = nullptr;

    BlockSpawner();

    // A ready tray under `parent`: the container, three slot nodes at x -3.4, 0 and 3.4, the
    // marker and bomb templates and the shipped shape catalogue.
    static BlockSpawner* Create(engine::Scene& scene, engine::Node* parent = nullptr);
    // The rotate marker and bomb templates: process-wide, built on first use.
    static const engine::Prefab& RotateMarkerTemplate();
    static const engine::Prefab& BombTemplate();

    // --- authored ---
    engine::Node* m_BlockContainer = nullptr;
    std::vector<engine::Node*> m_SpawningPositions;
    const engine::Prefab* m_RotatePrefab = nullptr;
    const engine::Prefab* m_BombPrefab = nullptr;
    const BlockConfigures* m_BlockConfigures = nullptr;

    // --- set-up (a routine: one frame; the callback may be empty) ---
    // The remote spawning data must be loaded first: the records read its id lists.
    void Configure(Callback onComplete);
    void ConfigureSpawnDataList();

    // --- dealing ---
    void UpdateCurrentSpawnRule();
    // Deals a tray of three; the pieces stay invisible until ShowBlocks.
    void SpawnAllBlocks();
    // A record to deal for slot `blockIndex`, with its colour and angle; null only without records.
    BlockSpawnData* GetRandomBlock(int blockIndex, GridElementType& blockType, BlockAngle& blockAngle,
                                   bool shouldSpawnFit);
    GridElementType GetRandomBlockType();
    int GetRandomTotalStarsForOneSpawningBlock();
    Block* SpawnBlock(const engine::Prefab& prefabTrans, int id, GridElementType type, BlockAngle angle,
                      const std::vector<GridCoordinate>& starCoordinates);
    void ShowBlocks();

    // --- best fit ---
    // The shape, angle and anchor cell that would complete the most lines (fewest cells on a
    // tie, first met after that); false with (-1, ANGLE_0, -1, -1, 0) when none completes one.
    bool FindBlockForBestMatching(int& bestFitBlockId, BlockAngle& bestFitBlockAngle, int& outCoordX, int& outCoordY,
                                  int& breakingLines);

    // --- tray replacements ---
    engine::Routine YieldSwitchBlocks();
    void SwitchBlocks();
    void SpawnAndShow3SingleBlocksWithStar();

    // --- bomb booster ---
    BlockBomb* GetBlockBomb() const { return _blockBomb; }
    void UseBoosterBomb();
    void CancelBoosterBomb();

    // --- rotate booster ---
    void EnableRotate();
    void DisableRotate();
    void UpdateRotateStateOfAllBlocks();
    bool CheckIfUserRotatedBlocks() const;
    bool CheckIfUserRotatedBlock(int index, BlockAngle currentAngle) const;

    // --- saving and loading ---
    void SaveBlocks();
    // The text SaveBlocks stores for the tray as it is now (the empty text for an empty tray).
    std::string GetSavedBlocksData() const;
    void LoadSavedBlocks();
    void LoadBlocksByJsonNode(const nlohmann::json& dataNode);
    void LoadBlocksByJsonNode(const nlohmann::ordered_json& dataNode);
    void HandleLose();

    // --- match ---
    // A new match: an empty tray, the deal's stream seeded with `dealSeed`, else with a seed
    // drawn from the scene's random source.
    void Reset(PreloadGameType preloadGameType, std::optional<uint64_t> dealSeed = std::nullopt);
    // The deal's stream starts over from `seed` (a new match's first tray follows).
    void SeedDeal(uint64_t seed);
    // A seed for a new match, drawn from the scene's random source.
    uint64_t DrawMatchSeed();
    const engine::Random& dealRandom() const { return m_DealRandom; }
    // The deal's data for matches that must not follow the remote configuration (the daily):
    // the road map, the shape lists and the star chance's app opens of `data`, which outlives
    // its use; null goes back to the remote configuration's. The records are made again.
    void UseFixedDeal(const DailySpawnData* data);
    const DailySpawnData* fixedDeal() const { return m_FixedDeal; }
    Block* GetBlock(int index) const;
    void RemoveBlock(int index);
    bool AnyBlockLeft() const;
    BlockSpawnData* GetSpawnDataById(int id);
    const BlockSpawnData* GetSpawnDataById(int id) const;
    engine::Vec2 GetTutorialBlockWorldPosition() const;

    int spawnedCount() const { return m_SpawnedCount; }
    // Every write also refreshes the game manager's debug read-out.
    void SetSpawnedCount(int count);
    // A piece was picked up: the best-fit read-out no longer applies.
    void HandleSelectedBlock();
    const std::vector<engine::Node*>& spawningPositions() const { return m_SpawningPositions; }

    // --- read access for the debug labels and tests ---
    const std::vector<BlockSpawnData>& blockSpawnDataList() const { return m_BlockSpawnDataList; }
    const SpawnByTurnRule* currentSpawnRule() const { return m_CurrentSpawnRule ? &*m_CurrentSpawnRule : nullptr; }
    PreloadGameType preloadGameType() const { return m_PreloadGameType; }
    int spawnedPreloadCount() const { return m_SpawnedPreloadCount; }
    const std::vector<PreloadBlockData>& PreloadBlocks(PreloadGameType kind) const;
    bool enabledRotate() const { return m_EnabledRotate; }
    const std::vector<engine::Node*>& rotateMarkers() const { return m_RotateAnimations; }
    int lastBestFitBlockId() const { return m_LastBestFitBlockId; }
    BlockAngle lastBestFitBlockAngle() const { return m_LastBestFitBlockAngle; }

protected:
    void ReleaseMembers() override;

private:
    engine::Routine ConfigureRoutine(Callback onComplete);
    // The rotate markers hide while the bomb hides the tray.
    void ShowRotateMarkers(bool show);
    template <class Json>
    void LoadBlocks(const Json& dataNode);
    template <class Json>
    void LoadSavedCounters(const Json& root);
    template <class Json>
    void LoadSlot(int slot, const Json& entry, int id);
    void FillSlotAtRandom(int slot);

    // The spawner's state as the rules see it, the board's colour counts copied in.
    SpawnModel Model();
    // One dealt piece into its slot, with what its draws have to report.
    void DealSlot(const DealtPiece& piece);
    void ReportDraw(const PieceDraw& draw, int slot);
    // The preset entries that start the next deal (at most three); advances the preset counter.
    int TakePresetPicks(std::array<PresetPick, kSlotCount>& picks);
    // The shape, colour and angle of the next preset entry; advances the preset counter.
    PresetPick TakePresetEntry();
    bool ShouldUsePreset() const;
    GridElementType RandomPieceColour();
    // The preset entries of a kind, as authored (empty for CLASSIC).
    static std::vector<PreloadBlockData> PresetTray(PreloadGameType kind);
    void WarnNoRuleOnce();

    // A pooled instance of `shape` under the container at local zero, scale zero, configured.
    Block* TakePiece(const engine::Prefab& prefab, int id, BlockAngle angle, const std::vector<GridCoordinate>& stars,
                     GridElementType type);
    void PlaceInSlot(int slot, Block* block);
    void ReturnPiece(int slot);
    engine::Vec3 SlotLocalPosition(int slot) const;
    engine::Vec3 SlotWorldPosition(int slot) const;
    Board* board() const;
    void WriteFitBlockData(int blockId, int angle) const;
    const GridElementTypeConfigures& Colours() const;
    engine::Random& random() { return m_DealRandom; }
    // The deal's stream and colour counts back from a saved tray; false when it holds none.
    template <class Json>
    bool LoadDealState(const Json& root);

    engine::Node* m_Node = nullptr;
    engine::Random m_DealRandom;
    const DailySpawnData* m_FixedDeal = nullptr;
    int Opens() const;
    std::vector<BlockSpawnData> m_BlockSpawnDataList;
    std::array<Block*, kSlotCount> m_Blocks{};
    int m_SpawnedCount = 0;
    std::optional<SpawnByTurnRule> m_CurrentSpawnRule;  // a copy: the road maps may be decoded again
    PreloadGameType m_PreloadGameType = PreloadGameType::CLASSIC;
    int m_SpawnedPreloadCount = 0;
    std::vector<PreloadBlockData> m_PreloadBlockVideo1;
    std::vector<PreloadBlockData> m_PreloadBlockVideo2;
    std::vector<PreloadBlockData> m_PreloadBlockVideo3;
    std::vector<engine::Node*> m_RotateAnimations;
    bool m_EnabledRotate = false;
    std::vector<BlockAngle> m_OriginalAnglesBeforeRotating;
    BlockBomb* _blockBomb = nullptr;

    int m_LastBestFitBlockId = -1;
    BlockAngle m_LastBestFitBlockAngle = BlockAngle::ANGLE_0;
    bool m_WarnedNoRule = false;
};

}  // namespace Quarn
