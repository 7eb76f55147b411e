// PreloadGameType is the kind of match a replay starts: an empty board with a dealt tray, or
// one of the three preset boards with its preset tray.
#pragma once

namespace Quarn {

enum class PreloadGameType : int { CLASSIC = 0, VIDEO_1 = 1, VIDEO_2 = 2, VIDEO_3 = 3 };

}  // namespace Quarn
