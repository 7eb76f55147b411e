// Board is the 10 by 10 playing field. It owns one GridElement per square (created by the
// column-by-column build-up, then only emptied and refilled), answers the geometric questions of
// a match (the cell under a world point, whether a shape fits, which lines a drop completes),
// shows the preview highlight of lines about to clear, plays the board-wide sequences (build-up,
// replay wipe, grey-out of a lost match) and writes and reads the saved board.
//
// The board decides nothing about the match: the game manager calls it. Its cells keep a rules
// model (BitBoard) in step with their colours, and every rule question (fit, complete lines)
// is answered by that model; the board adds the looks (highlights, break orders). The scene
// builder (or a test) makes one with Create, which also lays out the frame and the empty
// squares behind the cells. Board space is the container's local space: the board spans -5 to
// +5 on both axes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectPool.h"
#include "game/art/GridElementTypeData.h"
#include "game/board/PreloadGameType.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/BitBoard.h"
#include "game/rules/GridCoordinate.h"
#include "game/rules/GridElementType.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace Quarn {

class Block;
class GridElement;
class GridElementTypeConfigures;

class Board : public BaseBehaviour {
public:
    static constexpr int GRID_NUMBER = 10;
    static constexpr float GRID_SIZE = 10.0f;
    static constexpr float HALF_GRID_SIZE = 5.0f;
    static constexpr float BLOCK_SIZE = 1.0f;

    // Drawing orders of the board's own look.
    static constexpr int kFrameOrder = -10;
    static constexpr int kEmptyCellOrder = -5;
    static constexpr float kFrameSize = 10.25f;  // a rim of an eighth of a cell around the cells

    // A set of board cells that keeps insertion order and never allocates after construction:
    // the preview line test fills one every frame while a piece is held.
    class CoordinateSet {
    public:
        CoordinateSet() { m_Items.reserve(GRID_NUMBER * GRID_NUMBER); }
        // False for a cell already held or outside the board.
        bool insert(GridCoordinate c);
        bool contains(GridCoordinate c) const { return Inside(c) && m_Member[Index(c)]; }
        size_t count(GridCoordinate c) const { return contains(c) ? 1 : 0; }
        void clear();
        size_t size() const { return m_Items.size(); }
        bool empty() const { return m_Items.empty(); }
        auto begin() const { return m_Items.begin(); }
        auto end() const { return m_Items.end(); }

    private:
        static bool Inside(GridCoordinate c) { return c.x >= 0 && c.x < GRID_NUMBER && c.y >= 0 && c.y < GRID_NUMBER; }
        static size_t Index(GridCoordinate c) { return size_t(c.x * GRID_NUMBER + c.y); }
        std::array<bool, GRID_NUMBER * GRID_NUMBER> m_Member{};
        std::vector<GridCoordinate> m_Items;
    };

    using TypeCountDictionary = std::map<GridElementType, int32_t>;
    using Callback = std::function<void()>;

    Board();

    // A ready board object under `parent`: container, frame, empty squares and the cell
    // template wired in. The cells themselves come from Configure.
    static Board* Create(engine::Scene& scene, engine::Node* parent = nullptr);

    // --- authored ---
    engine::Node* m_Container = nullptr;
    const engine::Prefab* m_GridElementPrefab = nullptr;
    // The colour catalogue in force; the shipped one when none is wired.
    const GridElementTypeConfigures* m_Colours = nullptr;

    // --- build-up and board-wide sequences (routines; the callbacks may be empty) ---
    void Configure(Callback onComplete);
    void Replay(PreloadGameType preloadGameType, Callback onComplete);
    void HandleLose(Callback onComplete);

    // The rules' view of the cells: filled exactly where a cell holds a colour. A square
    // without a cell yet (before and during the build-up) counts as filled: nothing fits there.
    const BitBoard& model() const { return m_Model; }

    // --- geometry ---
    GridElement* GetElement(int x, int y) const;
    engine::Vec3 GetWorldPositionByGridIndex(int x, int y) const;
    bool TryGetElementByWorldPosition(engine::Vec3 worldPosition, GridElement*& element) const;

    // --- fit tests ---
    bool CheckIfAvailableForBlock(std::span<const GridCoordinate> relativeGridCoordinates) const;
    bool CheckIfBlockFitSlots(const Block& block, std::span<const GridCoordinate> slots) const;
    bool CheckIfBlockFitSlots(std::span<const GridCoordinate> relativeGridCoordinates,
                              std::span<const GridCoordinate> slots) const;

    // --- line tests ---
    // Preview for the distinct empty cells a held piece would fill; highlights complete lines in
    // the piece's colour. Returns the board's own result set: copy what is needed before the
    // next test.
    const CoordinateSet& HandleBreakingElements(std::span<GridElement* const> checkingElements,
                                                const GridElementTypeData* data, int& brokenLineCount);
    // Line count for the first `count` cells only; no display or order changes.
    void CheckElementsCanBreak(std::span<GridElement* const> checkingElements, int count, int& brokenLineCount);
    // Lines found complete by the last line test: row y is (-1, y), column x is (x, -1).
    const std::vector<GridCoordinate>& checkingBrokenLines() const { return m_CheckingBrokenLines; }

    // --- whole-board resets ---
    void UnhighlightAllElements();
    void ResetBreakingOrderForAllElements();
    void ResetAllElements();

    // --- colour counts ---
    void ConfigureTypeCountCollection();
    TypeCountDictionary& typeCountDictionary() { return m_TypeCountDictionary; }
    const TypeCountDictionary& typeCountDictionary() const { return m_TypeCountDictionary; }

    // --- saved board ---
    std::string GetBoardData() const;
    void SaveBoardData() const;
    // Stores the empty text: no saved board. The caller flushes, with the rest of what it erases.
    void EraseSavedBoard() const;
    void LoadBoardData();
    // Stops silently at the first record it cannot read; earlier records stay filled.
    void LoadBoardDataByJsonNode(const nlohmann::json& rootNode);
    void LoadBoardDataByJsonNode(const nlohmann::ordered_json& rootNode);

protected:
    void ReleaseMembers() override;

private:
    engine::Routine ConfigureRoutine(Callback onComplete);
    engine::Routine ReplayRoutine(PreloadGameType preloadGameType, Callback onComplete);
    engine::Routine HandleLoseRoutine(Callback onComplete);

    template <class Json>
    void LoadRecords(const Json& rootNode);
    // Fills m_CheckingNeighborElements with row y (column < 0) or column x (row < 0).
    void CollectLine(GridCoordinate line);
    // Walks the line outward from `from` over filled and piece cells (`reach`, bit k for the
    // line's cell k), setting breakingOrder on the way.
    void WalkLine(int from, uint16_t reach, uint16_t pieceCells);
    void TestLine(GridCoordinate line, int from, const BitBoard& pieceCells, bool full,
                  const GridElementTypeData* data);
    bool AddBrokenLine(GridCoordinate line);
    // The cells that the checking elements stand for, as a board of their own.
    static BitBoard PieceCells(std::span<GridElement* const> checkingElements);
    const GridElementTypeConfigures* Colours() const;

    using Grid = std::array<std::array<GridElement*, GRID_NUMBER>, GRID_NUMBER>;
    Grid m_Grid{};  // [x][y]
    BitBoard m_Model;
    TypeCountDictionary m_TypeCountDictionary;
    CoordinateSet m_CheckingBrokenElementCoordinates;
    std::vector<GridElement*> m_CheckingNeighborElements;
    std::vector<GridCoordinate> m_CheckingBrokenLines;
};

}  // namespace Quarn
