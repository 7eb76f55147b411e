// quarn-icons: writes the game's icons (AppIconPainter) as PNG files for the web app's
// manifest, at the sizes browsers ask for. The browser build runs it under node at build time.
// Usage: quarn-icons FOLDER
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/Texture.h"
#include "game/art/AppIconPainter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quarn-icons FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int size : {180, 192, 512}) {
        const auto texture = Quarn::AppIconPainter::Paint(size).ToTexture();
        const engine::TextureLevel& image = texture->level(0);
        const std::string file = (folder / ("icon-" + std::to_string(size) + ".png")).string();
        if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
            std::fprintf(stderr, "quarn-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
