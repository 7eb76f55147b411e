// GridElementState is the display state of one board cell: plain, showing the shadow of the
// held piece, shown as part of a line the held piece would complete, or just filled. Whether a
// cell is filled is decided by its colour data, never by this state.
#pragma once

namespace Quarn {

enum class GridElementState : int { NORMAL = 0, EMPTY_HIGHLIGHT = 1, FILLED_HIGHLIGHT = 2, FILLED = 3 };

}  // namespace Quarn
