// BrokenElementState is the mark a board cell carries during one line test: a cell the piece
// under test would fill (main), or a cell of a line just found complete (relative). Every line
// test leaves all marks at NONE.
#pragma once

namespace Quarn {

enum class BrokenElementState : int { NONE = 0, MAIN_BROKEN_ELEMENT = 1, RELATIVE_BROKEN_ELEMENT = 2 };

}  // namespace Quarn
