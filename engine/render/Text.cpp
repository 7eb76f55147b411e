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
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    layoutValid_ = false;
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
    outlineWidth_ = std::max(0.0f, width);
}

void Text::SetShadow(Color color, Vec2 offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
}

void Text::EnsureLayout(const Font& font, float wrapEm) const {
    if (layoutValid_ && layoutFont_ == &font && layoutWrap_ == wrapEm) return;
    layoutValid_ = true;
    layoutFont_ = &font;
    layoutWrap_ = wrapEm;
    glyphs_.clear();
    lineWidths_.clear();
    float x = 0;
    uint32_t prev = 0;
    int line = 0;
    int lastSpace = -1;  // index of the last space on the current line
    for (size_t i = 0; i < text_.size();) {
        uint32_t cp = NextCodepoint(text_, i);
        if (cp == '\n') {
            ++line;
            x = 0;
            prev = 0;
            lastSpace = -1;
            continue;
        }
        if (prev) x += font.Kerning(prev, cp);
        float adv = font.Advance(cp);
        if (wrapEm > 0 && cp != ' ' && x + adv > wrapEm && lastSpace >= 0) {
            // Move the word after the last space to a new line.
            float shift = size_t(lastSpace + 1) < glyphs_.size() ? glyphs_[size_t(lastSpace + 1)].x : x;
            ++line;
            for (size_t k = size_t(lastSpace + 1); k < glyphs_.size(); ++k) {
                glyphs_[k].x -= shift;
                glyphs_[k].line = line;
            }
            x -= shift;
            lastSpace = -1;
        }
        glyphs_.push_back({cp, x, adv, line});
        if (cp == ' ') lastSpace = int(glyphs_.size()) - 1;
        x += adv;
        prev = cp;
    }
    lineWidths_.assign(size_t(line) + 1, 0.0f);
    for (const LaidGlyph& g : glyphs_)
        if (g.codepoint != ' ') lineWidths_[size_t(g.line)] = std::max(lineWidths_[size_t(g.line)], g.x + g.advance);
}

Vec2 Text::preferredSize() const {
    auto f = font();
    if (!f) return {};
    return Measure(*f, text_, fontSize_, lineSpacing_);
}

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
    float size = fontSize_;
    EnsureLayout(f, rt && wrap_ && box.width > 0 ? box.width / size : 0.0f);
    if (rt && shrinkToFit_ && !glyphs_.empty()) {
        float widest = *std::max_element(lineWidths_.begin(), lineWidths_.end()) * size;
        float height =
            (f.ascent() - f.descent() + float(lineWidths_.size() - 1) * f.lineHeight() * lineSpacing_) * size;
        float fit = std::min({1.0f, widest > 0 ? box.width / widest : 1.0f, height > 0 ? box.height / height : 1.0f});
        size *= std::max(0.05f, fit);
    }
    float scale = ScaleOf(ctx.toOutput);
    int px = GlyphCache::QuantizePixelSize(size * scale);
    float texelsPerUnit = float(px) / size;
    int outlinePx = outlineWidth_ > 0 ? std::max(1, int(std::lround(outlineWidth_ * texelsPerUnit))) : 0;

    Color tint = color() * ctx.tint;
    GlyphAtlas& fill = ctx.glyphs.Atlas(fontPtr, px, 0);
    GlyphAtlas* outline = outlinePx > 0 ? &ctx.glyphs.Atlas(fontPtr, px, outlinePx) : nullptr;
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
        float startX = align_ == TextAlign::Left    ? box.x
                       : align_ == TextAlign::Right ? box.xMax() - lineWidth
                                                    : box.center().x - lineWidth * 0.5f;
        float baseline = baseline0 - float(lg.line) * lineHeight + offset.y;
        float x = startX + lg.x * size + float(g.offsetX) * k + offset.x;
        float top = baseline - float(g.offsetY) * k;
        Rect r{x, top - float(g.height) * k, float(g.width) * k, float(g.height) * k};
        ctx.list.AddRect(tex, 0, ctx.toOutput, r, float(g.x) / tw, float(g.y) / th, float(g.x + g.width) / tw,
                         float(g.y + g.height) / th, color);
    }
}

}  // namespace engine
