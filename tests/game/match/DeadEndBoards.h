// Positions for tests that reach a dead end: a saved checkerboard on which only a single cell
// fits, a saved tray of chosen shapes, and a board filled up but for the cells a piece in
// flight is about to take.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/art/ArtBook.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"

namespace testing_support {

// Every cell filled where x + y is odd: no two empty cells side by side, so only a single cell
// fits, and one more cell completes no line.
inline std::string CheckerBoard() {
    nlohmann::ordered_json grid = nlohmann::ordered_json::array();
    for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
        for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y)
            if ((x + y) % 2 == 1)
                grid.push_back({{"coordX", x}, {"coordY", y}, {"type", 1 + (x % 8)}, {"containStar", false}});
    return nlohmann::ordered_json{{"grid", grid}}.dump();
}

// A saved tray of shape ids (1 the single cell, 2 the domino, 5 the straight five, 6 the 2x2).
inline std::string SavedTray(const std::vector<int>& ids) {
    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    int type = 2;
    for (int id : ids) blocks.push_back({{"numberId", id}, {"type", type++}, {"blockAngle", 0}});
    return nlohmann::ordered_json{{"blocks", blocks}, {"spawnedCount", 4}}.dump();
}

// Fills every cell but `kept` (the ones a piece in flight will take): once it lands nothing fits.
inline void FillAllBut(Quarn::Board& board, const std::vector<Quarn::GridElement*>& kept) {
    const auto* green = Quarn::ArtBook::Shared().Colours().GetDataByType(Quarn::GridElementType::Green);
    for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
        for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y) {
            Quarn::GridElement* e = board.GetElement(x, y);
            if (std::find(kept.begin(), kept.end(), e) == kept.end()) e->FillWithData(green, false, false);
        }
}

}  // namespace testing_support
