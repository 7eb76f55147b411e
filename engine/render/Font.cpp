/*
 * Loads TrueType faces, answers metric queries in em units and rasterises glyphs. A Font is either
 * a single face, with impl_ set, or a chain, with chain_ filled and impl_ null; so each glyph
 * query tests chain_ first and forwards to the face FaceFor picks, before touching impl_. The
 * default faces and the caches of loaded files and chains sit in one process-wide record, created
 * on first use and read or changed under its mutex.
 */
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MessageText.h"

namespace engine {

// Defined here so that the header needs no stb types. With 2048 font units per em, emScale is
// 1/2048 and an advance of 1024 becomes 0.5 em.
struct Font::Impl {
    stbtt_fontinfo info{};
    float emScale = 1;  // font units -> em
};

namespace {

// Ids start at 1 and are not reused, unlike addresses; the atomic keeps them distinct across
// threads.
uint64_t NextFontId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

Font::Font(std::string path, std::vector<unsigned char> data, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), data_(std::move(data)), impl_(std::move(impl)), id_(NextFontId()) {
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    ascent_ = float(asc) * impl_->emScale;
    descent_ = float(desc) * impl_->emScale;
    lineGap_ = float(gap) * impl_->emScale;
}

// Needs a chain that is not empty. path_ is declared before chain_, so it is initialised while the
// parameter still holds its faces.
Font::Font(std::vector<std::shared_ptr<const Font>> chain)
    : path_(chain.front()->path()), chain_(std::move(chain)), id_(NextFontId()) {
    ascent_ = chain_.front()->ascent();
    descent_ = chain_.front()->descent();
    lineGap_ = chain_.front()->lineGap();
}

// Must stand where Impl is complete, because the unique_ptr deletes it.
Font::~Font() = default;

std::shared_ptr<const Font> Font::Chain(std::vector<std::shared_ptr<const Font>> faces) {
    if (faces.empty()) return nullptr;
    // A lone face is returned as it is, keeping its id and address.
    if (faces.size() == 1) return faces.front();
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<const Font>(new Font(std::move(faces)));
}

const Font& Font::FaceFor(uint32_t cp) const {
    if (chain_.empty()) return *this;
    for (const auto& face : chain_)
        if (face->HasGlyph(cp)) return *face;
    return *chain_.front();
}

std::shared_ptr<const Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font not found: " + path);
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto impl = std::make_unique<Impl>();
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (data.empty() || offset < 0 || !stbtt_InitFont(&impl->info, data.data(), offset)) {
        Log::Error("Not a TrueType font: " + path);
        return nullptr;
    }
    // stbtt_fontinfo points into `data`; moving the vector keeps its buffer.
    impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    return std::shared_ptr<const Font>(new Font(path, std::move(data), std::move(impl)));
}

std::string Font::DefaultDirectory() {
    constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";
    const char* dir = std::getenv("QUARN_FONT_DIR");
    if (!dir || !*dir) return kSystemFonts;
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return dir;
    Log::Error(std::string("QUARN_FONT_DIR is not a folder, using ") + kSystemFonts + ": " + ShortForMessage(dir));
    return kSystemFonts;
}

namespace {

// The mutex guards byPath, chains and current; dejaVu is written only while Faces() builds the
// record.
struct DefaultFaces {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Font>> byPath;  // kept: a failed load stays null
    std::map<std::string, std::shared_ptr<const Font>> chains;  // by the joined paths
    std::shared_ptr<const Font> current[2];                     // Regular, Bold
    std::shared_ptr<const Font> dejaVu[2];
};

DefaultFaces& Faces() {
    static DefaultFaces* faces = [] {
        auto* f = new DefaultFaces;  // lives for the process: texts may hold its faces to the end
        std::string dir = Font::DefaultDirectory();
        f->dejaVu[0] = Font::Load(dir + "/DejaVuSans.ttf");
        f->dejaVu[1] = Font::Load(dir + "/DejaVuSans-Bold.ttf");
        // A missing weight borrows the other one; current stays null only when both failed to
        // load.
        for (int i = 0; i < 2; ++i) f->current[i] = f->dejaVu[i] ? f->dejaVu[i] : f->dejaVu[1 - i];
        return f;
    }();
    return *faces;
}

}  // namespace

std::shared_ptr<const Font> Font::Default(FontWeight weight) {
    DefaultFaces& faces = Faces();
    std::lock_guard<std::mutex> lock(faces.mutex);
    // The returned copy shares ownership, so a text keeps its face after SetDefaultFallbacks
    // replaces the current one.
    return faces.current[weight == FontWeight::Bold ? 1 : 0];
}

void Font::SetDefaultFallbacks(FontWeight weight, const std::vector<std::string>& paths) {
    DefaultFaces& faces = Faces();
    std::lock_guard<std::mutex> lock(faces.mutex);
    const int w = weight == FontWeight::Bold ? 1 : 0;
    std::shared_ptr<const Font> base = faces.dejaVu[w] ? faces.dejaVu[w] : faces.dejaVu[1 - w];
    std::string key = base ? base->path() : std::string();
    std::vector<std::shared_ptr<const Font>> chain;
    if (base) chain.push_back(base);
    for (const std::string& path : paths) {
        // Only the first request for a path reads the file. A failed load leaves its null entry
        // behind, so it is neither retried nor logged again.
        auto [it, added] = faces.byPath.try_emplace(path);
        if (added) it->second = Load(path);
        if (!it->second) continue;
        chain.push_back(it->second);
        // Skipped paths stay out of the key, so it names exactly the faces in the chain: base a
        // with fallbacks b and c gives "a\nb\nc".
        key.append("\n").append(path);
    }
    // Asking again for the same faces yields the same Font object, so its id and address stay
    // stable. Without usable fallbacks Chain returns the base itself, or null when there is no
    // base either.
    auto [it, added] = faces.chains.try_emplace(key);
    if (added) it->second = Chain(std::move(chain));
    faces.current[w] = it->second;
}

bool Font::HasGlyph(uint32_t cp) const {
    // FaceFor returns the first face both when it has the glyph and when no face does, so that
    // result needs the second test.
    if (!chain_.empty()) return &FaceFor(cp) != chain_.front().get() || chain_.front()->HasGlyph(cp);
    return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0;
}

float Font::Advance(uint32_t cp) const {
    if (!chain_.empty()) return FaceFor(cp).Advance(cp);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &adv, &lsb);
    return float(adv) * impl_->emScale;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (!chain_.empty()) {
        // Kerning pairs exist only within one font file, so neighbours drawn by different faces
        // get 0.
        const Font& face = FaceFor(left);
        return &face == &FaceFor(right) ? face.Kerning(left, right) : 0.0f;
    }
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * impl_->emScale;
}

float Font::MeasureLine(std::string_view utf8) const {
    float w = 0;
    uint32_t prev = 0;
    // NextCodepoint moves i on by at least one byte, so the loop ends on malformed text too. For
    // "AV" the sum is the advance of A, the kerning of A and V, then the advance of V.
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodepoint(utf8, i);
        if (prev) w += Kerning(prev, cp);
        w += Advance(cp);
        prev = cp;
    }
    return w;
}

GlyphBitmap Font::Rasterize(uint32_t cp, float pixelsPerEm, int outlinePixels) const {
    if (!chain_.empty()) return FaceFor(cp).Rasterize(cp, pixelsPerEm, outlinePixels);
    GlyphBitmap g;
    float scale = impl_->emScale * pixelsPerEm;
    int glyph = stbtt_FindGlyphIndex(&impl_->info, int(cp));
    if (outlinePixels <= 0) {
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        g.width = x1 - x0;
        g.height = y1 - y0;
        g.offsetX = x0;
        g.offsetY = y0;
        // Glyphs without ink, such as a space, have an empty box and return an empty bitmap; their
        // width comes from Advance alone.
        if (g.width <= 0 || g.height <= 0) return GlyphBitmap{};
        g.coverage.resize(size_t(g.width) * g.height);
        stbtt_MakeGlyphBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, scale, scale, glyph);
        return g;
    }
    // Outline: coverage of the glyph grown by `outlinePixels`, read from its distance field.
    const int pad = outlinePixels + 2;
    const unsigned char onEdge = 128;
    // Spreads the values below the edge over the padding: outline 3 gives pad 5 and 25.4 per
    // pixel, so 5 pixels outside reads 128 - 127 = 1 and still fits a byte.
    const float perPixel = 127.0f / float(pad);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, scale, glyph, pad, onEdge, perPixel, &w, &h, &xoff, &yoff);
    if (!sdf) return GlyphBitmap{};
    g.width = w;
    g.height = h;
    g.offsetX = xoff;
    g.offsetY = yoff;
    g.coverage.resize(size_t(w) * h);
    for (size_t i = 0; i < g.coverage.size(); ++i) {
        float outside = (float(onEdge) - float(sdf[i])) / perPixel;  // pixels outside the edge
        // Fades over one pixel centred on the grown edge: with outline 3, full coverage up to 2.5
        // pixels outside, half at 3 and none from 3.5. The two extra pixels of padding leave room
        // for this.
        float c = std::clamp(float(outlinePixels) + 0.5f - outside, 0.0f, 1.0f);
        g.coverage[i] = uint8_t(c * 255.0f + 0.5f);
    }
    // stb allocated the field, so stb has to free it; the coverage was copied out above.
    stbtt_FreeSDF(sdf, nullptr);
    return g;
}

// Needs i below s.size(), since the first byte is read unchecked.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return c;  // a stray or cut-off byte: read it as Latin-1
    }
    // Keeps the lead byte's payload bits, 5, 4 or 3 of them for 1, 2 or 3 extra bytes. C3 A9 gives
    // 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t cc = byte(i + size_t(k));
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded
            // afresh by the next call.
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

}  // namespace engine
