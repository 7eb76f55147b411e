// Font is one TrueType face loaded from a file (stb_truetype): its metrics, advances and
// kerning in em units, and glyph rasterising at any pixel size, optionally as an outline
// (the glyph grown by a number of pixels, from its signed distance). A font is immutable
// once loaded and shared by std::shared_ptr between text components and glyph atlases.
//
// The default faces are DejaVu Sans Bold and Regular, found under the directory named by the
// QUARN_FONT_DIR environment variable when it names a folder, else
// /usr/share/fonts/truetype/dejavu. They are loaded
// once per process and never change afterwards. A default face may draw what DejaVu lacks (the
// letters of Japanese, Korean or Chinese) from fallback faces set by SetDefaultFallbacks; a
// face with fallbacks is a chain: each glyph comes from the first face that has it, the
// vertical metrics from the first face. Faces loaded by path and chains are kept for the
// process (a text's cached layout may compare its face by address): that cache and the
// fallbacks in use are the only shared state here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FontWeight { Regular, Bold };

// A rasterised glyph: coverage bytes, rows from the top, placed relative to the pen on the
// baseline (offsetX right, offsetY DOWN to the bitmap's top row, in pixels).
struct GlyphBitmap {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    std::vector<uint8_t> coverage;
};

class Font {
public:
    // Null (with an error logged) when the file is missing or not a font.
    static std::shared_ptr<const Font> Load(const std::string& path);
    // The shipped default faces; null only when the font files are missing.
    static std::shared_ptr<const Font> Default(FontWeight weight = FontWeight::Bold);
    static std::string DefaultDirectory();
    // The faces Default(weight) falls back on, in order, by path (a missing file is logged and
    // skipped); empty for DejaVu alone. Texts pick the change up at their next layout.
    static void SetDefaultFallbacks(FontWeight weight, const std::vector<std::string>& paths);
    // A face drawing each glyph from the first of `faces` that has it; null when `faces` is empty.
    static std::shared_ptr<const Font> Chain(std::vector<std::shared_ptr<const Font>> faces);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    uint64_t id() const { return id_; }
    const std::string& path() const { return path_; }

    // Vertical metrics in em units: ascent above the baseline (positive), descent below it
    // (negative), extra gap between lines.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // Whether any face of the chain has the glyph (else it draws the first face's .notdef box).
    bool HasGlyph(uint32_t codepoint) const;
    float Advance(uint32_t codepoint) const;             // em units
    float Kerning(uint32_t left, uint32_t right) const;  // em units
    // Width in em units of one line of UTF-8 text (no line breaks considered).
    float MeasureLine(std::string_view utf8) const;

    // The glyph at `pixelsPerEm`; with `outlinePixels` > 0, the glyph grown by that many pixels.
    GlyphBitmap Rasterize(uint32_t codepoint, float pixelsPerEm, int outlinePixels = 0) const;

private:
    struct Impl;
    Font(std::string path, std::vector<unsigned char> data, std::unique_ptr<Impl> impl);
    explicit Font(std::vector<std::shared_ptr<const Font>> chain);
    // The face of the chain that draws `codepoint`.
    const Font& FaceFor(uint32_t codepoint) const;

    std::string path_;
    std::vector<unsigned char> data_;
    std::unique_ptr<Impl> impl_;                      // null for a chain
    std::vector<std::shared_ptr<const Font>> chain_;  // empty for a face of its own
    uint64_t id_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
};

// Decodes the next UTF-8 code point at `i` and advances `i`; malformed bytes read as U+FFFD
// (or, for stray Latin-1 bytes, as themselves).
uint32_t NextCodepoint(std::string_view utf8, size_t& i);

}  // namespace engine
