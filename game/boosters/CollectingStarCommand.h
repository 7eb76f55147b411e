// CollectingStarCommand is one star that reached the star bar and waits to be counted. It
// carries nothing: the queue's length is the number of stars still to count.
#pragma once

namespace Quarn {

struct CollectingStarCommand {};

}  // namespace Quarn
