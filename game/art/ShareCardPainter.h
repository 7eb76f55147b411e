// ShareCardPainter draws the picture a player shares at the end of a match: the game's name,
// what the match was (the daily's date, or the score's caption), the final score, the final
// board in its colours, and a last line (the best score, or the daily's streak), on the play
// screen's backdrop. Everything on it is the game's own art: the art book's backdrop, title
// words, cells and crown, and banner lettering. Stateless; main thread only (it reads the
// art book).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/render/PixelCanvas.h"
#include "game/rules/GridElementType.h"

namespace Quarn {

struct ShareCardContent {
    static constexpr int kSide = 10;
    // The board's cells by column and row (row 0 at the bottom, as on the board); none: empty.
    std::array<std::array<std::optional<GridElementType>, kSide>, kSide> cells{};
    int score = 0;
    std::string caption;  // over the score: "SCORE", "DAILY 2027-01-03"
    std::string footer;   // under the board: "BEST 1200", "5-DAY STREAK"
    bool crown = false;   // a crown before the footer (the best score)
};

namespace ShareCardPainter {

constexpr int kWidth = 720;
constexpr int kHeight = 1080;

engine::PixelCanvas Paint(const ShareCardContent& content);
// Where board cell (x, y) sits on the card, in pixels from the top left (row 0 at the bottom).
engine::Rect CellRect(int x, int y);

}  // namespace ShareCardPainter

}  // namespace Quarn
