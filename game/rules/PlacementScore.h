// The score rule: what one placement earns. The scene's placing and the rules' MatchModel both
// score through it, so the game and the simulator can never count differently.
#pragma once

namespace Quarn {

// One point a cell of the placed piece. The lines it completes bring praise and stars, never
// points.
constexpr int PlacementScore(int pieceCells, [[maybe_unused]] int clearedLines) { return pieceCells; }

}  // namespace Quarn
