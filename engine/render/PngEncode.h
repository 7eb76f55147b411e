// PngEncode turns RGBA8 pixels (straight alpha, rows from the top) into the bytes of a PNG
// file in memory, for pictures handed to the platform rather than written by path (a shared
// card goes to a file on the desktop and to the page's share sheet in the browser).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The PNG's bytes; empty when the size is not positive or the pixels are too few.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace engine
