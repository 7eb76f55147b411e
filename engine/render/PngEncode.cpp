/*
 * Encodes pixels through stb's callback writer, which passes the PNG out in pieces that Append
 * joins, in order, into the vector EncodePng returns.
 */
#include "engine/render/PngEncode.h"

#include <stb/stb_image_write.h>

namespace engine {

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> png;
    // Widened before multiplying, so a large size cannot overflow int.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4)) png.clear();
    return png;
}

}  // namespace engine
