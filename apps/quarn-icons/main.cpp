// quarn-icons: writes the game's icon (AppIconPainter) as PNG files. For the web app's manifest
// at the sizes browsers ask for (the browser build runs it under node at build time), or as a
// desktop icon theme's folders (the desktop build runs it for `cmake --install`).
// Usage: quarn-icons FOLDER                    FOLDER/icon-{180,192,512}.png
//        quarn-icons --hicolor ROOT NAME SIZE...  ROOT/SIZExSIZE/apps/NAME.png
#include <stb/stb_image_write.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "game/art/AppIconPainter.h"

namespace {

bool WriteIcon(int size, const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto texture = Quarn::AppIconPainter::Paint(size).ToTexture();
    const engine::TextureLevel& image = texture->level(0);
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        std::fprintf(stderr, "quarn-icons: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

// A size from the command line: a whole number of pixels an icon theme could hold.
bool ParseSize(const std::string& text, int& size) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    return ec == std::errc() && end == text.data() + text.size() && size >= 8 && size <= 1024;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0].rfind("--", 0) != 0) {
        for (int size : {180, 192, 512})
            if (!WriteIcon(size, std::filesystem::path(args[0]) / ("icon-" + std::to_string(size) + ".png"))) return 1;
        return 0;
    }
    if (args.size() >= 4 && args[0] == "--hicolor" && !args[2].empty() && args[2].find('/') == std::string::npos) {
        for (size_t i = 3; i < args.size(); ++i) {
            int size = 0;
            if (!ParseSize(args[i], size)) {
                std::fprintf(stderr, "quarn-icons: not an icon size (8 to 1024): %s\n", args[i].c_str());
                return 2;
            }
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            if (!WriteIcon(size, std::filesystem::path(args[1]) / folder / "apps" / (args[2] + ".png"))) return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: quarn-icons FOLDER\n       quarn-icons --hicolor ROOT NAME SIZE...\n");
    return 2;
}
