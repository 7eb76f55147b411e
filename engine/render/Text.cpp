/*
 * Turns a UTF-8 string into positioned glyphs and queues them as textured quads. Layout works in
 * em units, so one layout can serve several font sizes. FitInto chooses the size and leaves
 * glyphs_, lineWidths_ and fit_ filled; fit() hands back the last of these, while Draw passes the
 * size to DrawLayer, which reads the other two. DrawLayer therefore relies on a FitInto call for
 * the same face and box just before it. These caches are mutable members, so even the const
 * methods here write to the object.
 */
#include "engine/render/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GlyphCache.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string_view text) {
    // An equal text keeps its source and its layout, so setting the same string again costs one
    // comparison.
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    source_.clear();
    layoutValid_ = false;
}

void Text::SetTranslation(std::string_view source, std::string_view text) {
    // SetText comes first because it clears source_ when the text differs; the other order would
    // lose the new source.
    SetText(text);
    source_.assign(source.data(), source.size());
}

std::shared_ptr<const Font> Text::font() const { return font_ ? font_ : Font::Default(weight_); }

void Text::SetFont(std::shared_ptr<const Font> font) {
    font_ = std::move(font);
    layoutValid_ = false;
}

void Text::SetWeight(FontWeight weight) {
    weight_ = weight;
    layoutValid_ = false;
}

void Text::SetOutline(Color color, float width) {
    outlineColor_ = color;
    // A negative width becomes 0, which Draw takes as no outline. The layout stays valid, since an
    // outline changes no advance.
    outlineWidth_ = std::max(0.0f, width);
}

void Text::SetShadow(Color color, Vec2 offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
}

namespace {

constexpr uint32_t kEllipsis = 0x2026;

// Letters of scripts written without spaces: a line may break before any of them.
bool BreaksAnywhere(uint32_t cp) {
    // The last test also takes in CJK punctuation and full-width forms; NoBreakBefore and
    // NoBreakAfter hold back those marks that must stay with a neighbour. Hangul syllables lie
    // outside these ranges, so Korean words break at spaces.
    return (cp >= 0x3040 && cp <= 0x30FF) ||  // kana
           (cp >= 0x3400 && cp <= 0x9FFF) ||  // Han
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Marks that never start a line (closing brackets, stops, small kana, the long-vowel mark).
bool NoBreakBefore(uint32_t cp) {
    static constexpr char32_t kMarks[] =
        U"、。，．・：；？！ー）」』】〕〉》ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〜…!?,.:;)]}";
    // The array includes the literal's closing zero; testing m keeps codepoint 0 from matching it.
    for (char32_t m : kMarks)
        if (m && uint32_t(m) == cp) return true;
    return false;
}

// Marks that never end a line (opening brackets).
bool NoBreakAfter(uint32_t cp) {
    static constexpr char32_t kMarks[] = U"（「『【〔〈《([{";
    for (char32_t m : kMarks)
        if (m && uint32_t(m) == cp) return true;
    return false;
}

}  // namespace

void Text::EnsureLayout(const Font& font, float wrapEm) const {
    if (layoutValid_ && layoutFont_ == &font && layoutWrap_ == wrapEm) return;
    layoutValid_ = true;
    // A fit describes one particular layout, so a new layout voids it.
    fitValid_ = false;
    layoutFont_ = &font;
    layoutWrap_ = wrapEm;
    glyphs_.clear();
    lineWidths_.clear();
    missing_ = 0;
    float x = 0;
    uint32_t prev = 0;
    int line = 0;
    size_t lineStart = 0;
    size_t breakAt = 0;  // the first glyph that may start the next line; 0: none on this line
    for (size_t i = 0; i < text_.size();) {
        uint32_t cp = NextCodepoint(text_, i);
        if (cp == '\n') {
            ++line;
            x = 0;
            prev = 0;
            lineStart = glyphs_.size();
            breakAt = 0;
            continue;
        }
        if (cp != ' ' && !font.HasGlyph(cp)) ++missing_;
        // prev is 0 at the start of the text and after '\n', so no kerning reaches across a hard
        // break.
        if (prev) x += font.Kerning(prev, cp);
        float adv = font.Advance(cp);
        if (wrapEm > 0 && (BreaksAnywhere(cp) || BreaksAnywhere(prev)) && glyphs_.size() > lineStart &&
            !NoBreakBefore(cp) && !NoBreakAfter(prev) && prev != ' ')
            breakAt = glyphs_.size();
        // A space never starts a wrap; it may hang past the edge, as line widths leave it out. A
        // word with no break before it on its line stays whole and sticks out, which FitInto then
        // answers by shrinking or cutting.
        if (wrapEm > 0 && cp != ' ' && x + adv > wrapEm && breakAt > lineStart) {
            // Move what follows the last break to a new line.
            float shift = breakAt < glyphs_.size() ? glyphs_[breakAt].x : x;
            ++line;
            for (size_t k = breakAt; k < glyphs_.size(); ++k) {
                glyphs_[k].x -= shift;
                glyphs_[k].line = line;
            }
            x -= shift;
            lineStart = breakAt;
            breakAt = 0;
        }
        glyphs_.push_back({cp, x, adv, line});
        if (cp == ' ') breakAt = glyphs_.size();
        x += adv;
        prev = cp;
    }
    // There is at least one line, even for an empty text, and a closing '\n' adds an empty one.
    lineWidths_.assign(size_t(line) + 1, 0.0f);
    for (const LaidGlyph& g : glyphs_)
        if (g.codepoint != ' ') lineWidths_[size_t(g.line)] = std::max(lineWidths_[size_t(g.line)], g.x + g.advance);
}

float Text::WidestEm() const {
    return lineWidths_.empty() ? 0.0f : *std::max_element(lineWidths_.begin(), lineWidths_.end());
}

float Text::LaidHeightEm(const Font& f) const {
    return f.ascent() - f.descent() +
           float(std::max<size_t>(lineWidths_.size(), 1) - 1) * f.lineHeight() * lineSpacing_;
}

float Text::FitInto(const Font& f, const Rect* box) const {
    const bool boxed = box && box->width > 0 && box->height > 0;
    // The box width in ems at that size: 200 units at size 20 wrap at 10 em. Without wrapping it
    // is 0 at every size, so the rounds below share one layout.
    auto wrapFor = [&](float size) { return boxed && wrap_ ? box->width / size : 0.0f; };
    if (!boxed || !shrinkToFit_) {
        EnsureLayout(f, wrapFor(fontSize_));
        fit_ = Fit{};
        fit_.missingGlyphs = missing_;
        fit_.size = {WidestEm() * fontSize_, LaidHeightEm(f) * fontSize_};
        constexpr float kSlack = 0.5f;  // local units: rounding, not overflow
        fit_.overflows = boxed && (fit_.size.x > box->width + kSlack || fit_.size.y > box->height + kSlack);
        return fontSize_;
    }
    // Only the box's width and height count, so a box that merely moves keeps its fit. The setters
    // of font size, line spacing and floor clear no cache, hence their values are compared here.
    if (fitValid_ && layoutValid_ && layoutFont_ == &f && fitBox_.width == box->width &&
        fitBox_.height == box->height && fitFontSize_ == fontSize_ && fitLineSpacing_ == lineSpacing_ &&
        fitMinScale_ == minFitScale_)
        return fontSize_ * fit_.scale;
    if (fit_.ellipsized) layoutValid_ = false;  // the cut layout is no start for another box
    Fit result;
    float scale = 1;
    // Even in steps of 0.97 the scale reaches the default floor of 0.45 after 27 rounds, well
    // within 40.
    for (int round = 0; round < 40; ++round) {
        const float size = fontSize_ * scale;
        EnsureLayout(f, wrapFor(size));
        const float w = WidestEm() * size, h = LaidHeightEm(f) * size;
        // The tighter direction decides. Unwrapped text 300 wide in a box of 200 gives 0.667, and
        // the next round measures about 1; the 0.999 below absorbs the rounding.
        const float need = std::min(w > 0 ? box->width / w : 1.0f, h > 0 ? box->height / h : 1.0f);
        if (need >= 0.999f) break;
        if (scale <= minFitScale_) {
            const float lineEm = f.lineHeight() * lineSpacing_;
            const int lines = std::max(1, 1 + int((box->height / size - (f.ascent() - f.descent())) / lineEm));
            Ellipsize(f, box->width / size, lines);
            result.ellipsized = true;
            break;
        }
        // A wrapped text lays out again at each size: step down gently.
        scale = std::max(minFitScale_, scale * (wrap_ ? std::clamp(need, 0.9f, 0.97f) : need));
    }
    const float size = fontSize_ * scale;
    result.scale = scale;
    result.missingGlyphs = missing_;
    result.size = {WidestEm() * size, LaidHeightEm(f) * size};
    fit_ = result;
    fitValid_ = true;
    fitBox_ = *box;
    fitFontSize_ = fontSize_;
    fitLineSpacing_ = lineSpacing_;
    fitMinScale_ = minFitScale_;
    return size;
}

// Replaces the cached layout by its first lines. A line is cut when it is too wide, or when it is
// the last one kept and others follow it. Both loops decide this from the old lineWidths_, which
// must stay untouched until the end.
void Text::Ellipsize(const Font& f, float widthEm, int lines) const {
    const float dots = f.Advance(kEllipsis);
    const int laid = int(lineWidths_.size());
    const int kept = std::min(laid, lines);
    std::vector<LaidGlyph> out;
    out.reserve(glyphs_.size() + size_t(kept));
    for (const LaidGlyph& g : glyphs_) {
        if (g.line >= kept) break;
        const bool cut = lineWidths_[size_t(g.line)] > widthEm || (laid > kept && g.line == kept - 1);
        // Leaves room for the ellipsis: in 5 em with dots 1 em wide, letters ending at 4 or before
        // stay.
        if (cut && g.x + g.advance + dots > widthEm) continue;
        out.push_back(g);
    }
    // Each cut line ends in the ellipsis, after its last letter that still fits.
    std::vector<LaidGlyph> done;
    done.reserve(out.size() + size_t(kept));
    for (int line = 0; line < kept; ++line) {
        const bool cut = lineWidths_[size_t(line)] > widthEm || (laid > kept && line == kept - 1);
        float end = 0;
        size_t from = done.size();
        for (const LaidGlyph& g : out)
            if (g.line == line) done.push_back(g);
        while (done.size() > from && done.back().codepoint == ' ') done.pop_back();
        if (done.size() > from) end = done.back().x + done.back().advance;
        if (cut) done.push_back({kEllipsis, end, dots, line});
    }
    glyphs_ = std::move(done);
    lineWidths_.assign(size_t(kept), 0.0f);
    for (const LaidGlyph& g : glyphs_)
        if (g.codepoint != ' ') lineWidths_[size_t(g.line)] = std::max(lineWidths_[size_t(g.line)], g.x + g.advance);
}

Text::Fit Text::fit() const {
    auto f = font();
    if (!f) return {};
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    const Rect box = rt ? rt->rect() : Rect{};
    FitInto(*f, rt ? &box : nullptr);
    return fit_;
}

Vec2 Text::preferredSize() const {
    auto f = font();
    if (!f) return {};
    return Measure(*f, text_, fontSize_, lineSpacing_);
}

// Works without the layout cache. Looking for '\n' byte by byte is sound in UTF-8, where no
// multi-byte sequence contains that byte. The loop runs one step past the end to measure the last
// line too.
Vec2 Text::Measure(const Font& font, std::string_view text, float fontSize, float lineSpacing) {
    float widest = 0;
    int lines = 1;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            widest = std::max(widest, font.MeasureLine(text.substr(start, i - start)));
            if (i < text.size()) ++lines;
            start = i + 1;
        }
    }
    float height = (font.ascent() - font.descent()) + float(lines - 1) * font.lineHeight() * lineSpacing;
    return {widest * fontSize, height * fontSize};
}

void Text::Draw(DrawContext& ctx) {
    auto fontPtr = font();
    if (!fontPtr || text_.empty() || fontSize_ <= 0) return;
    const Font& f = *fontPtr;
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    Rect box = rt ? rt->rect() : Rect{};
    const float size = FitInto(f, rt ? &box : nullptr);
    float scale = ScaleOf(ctx.toOutput);
    int px = GlyphCache::QuantizePixelSize(size * scale);
    float texelsPerUnit = float(px) / size;
    // Converts the outline to atlas texels: 32 px for a size of 16 is 2 texels per unit, so a
    // width of 1.5 becomes 3. A thin outline keeps at least one texel rather than vanishing.
    int outlinePx = outlineWidth_ > 0 ? std::max(1, int(std::lround(outlineWidth_ * texelsPerUnit))) : 0;

    Color tint = color() * ctx.tint;
    GlyphAtlas& fill = ctx.glyphs.Atlas(fontPtr, px, 0);
    GlyphAtlas* outline = outlinePx > 0 ? &ctx.glyphs.Atlas(fontPtr, px, outlinePx) : nullptr;
    // Layers go from back to front: shadow, outline, letters. Shadow and outline take only the
    // tint's alpha, so they fade with the text but keep their own colours. The shadow uses the
    // outline's atlas when there is one, to match the full silhouette.
    if (shadow_) {
        Color sc = shadowColor_ * Color(1, 1, 1, tint.a);
        if (sc.a > 0) DrawLayer(ctx, outline ? *outline : fill, f, box, size, shadowOffset_, Color32::From(sc));
    }
    if (outline) {
        Color oc = outlineColor_ * Color(1, 1, 1, tint.a);
        if (oc.a > 0) DrawLayer(ctx, *outline, f, box, size, {}, Color32::From(oc));
    }
    if (tint.a > 0) DrawLayer(ctx, fill, f, box, size, {}, Color32::From(tint));
}

void Text::DrawLayer(DrawContext& ctx, GlyphAtlas& atlas, const Font& f, Rect box, float size, Vec2 offset,
                     Color32 color) const {
    // Bake first: a growing atlas must not move glyphs under quads already queued.
    bool missing = false;
    for (const LaidGlyph& g : glyphs_) missing = missing || !atlas.Contains(g.codepoint);
    if (missing) {
        ctx.list.Flush();
        for (const LaidGlyph& g : glyphs_) atlas.Get(g.codepoint);
    }
    const Texture& tex = atlas.texture();
    // Read after baking, because these sizes turn glyph positions into texture coordinates and a
    // grown atlas has others.
    float tw = float(tex.width()), th = float(tex.height());
    float k = size / float(atlas.pixelsPerEm());  // local units per atlas texel
    float lineHeight = f.lineHeight() * lineSpacing_ * size;
    int lines = int(lineWidths_.size());
    float ascent = f.ascent() * size, descent = f.descent() * size;
    float baseline0 = 0;
    switch (valign_) {
        case TextVerticalAlign::Top:
            baseline0 = box.yMax() - ascent;
            break;
        case TextVerticalAlign::Middle: {
            float height = ascent - descent + float(lines - 1) * lineHeight;
            baseline0 = box.center().y + height * 0.5f - ascent;
            break;
        }
        case TextVerticalAlign::Bottom:
            baseline0 = box.y - descent + float(lines - 1) * lineHeight;
            break;
    }
    for (const LaidGlyph& lg : glyphs_) {
        const GlyphAtlas::Glyph& g = atlas.Get(lg.codepoint);
        if (g.width == 0) continue;
        float lineWidth = lineWidths_[size_t(lg.line)] * size;
        // Each line is aligned by its own width, so a short line is centred by itself.
        float startX = align_ == TextAlign::Left    ? box.x
                       : align_ == TextAlign::Right ? box.xMax() - lineWidth
                                                    : box.center().x - lineWidth * 0.5f;
        float baseline = baseline0 - float(lg.line) * lineHeight + offset.y;
        float x = startX + lg.x * size + float(g.offsetX) * k + offset.x;
        // The glyph's vertical offset counts downwards from the baseline, against y here, so it is
        // subtracted; the rectangle then starts at its lower edge.
        float top = baseline - float(g.offsetY) * k;
        Rect r{x, top - float(g.height) * k, float(g.width) * k, float(g.height) * k};
        ctx.list.AddRect(tex, 0, ctx.toOutput, r, float(g.x) / tw, float(g.y) / th, float(g.x + g.width) / tw,
                         float(g.y + g.height) / th, color);
    }
}

}  // namespace engine
