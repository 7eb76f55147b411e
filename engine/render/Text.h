// Text draws a string with a TrueType font: in the world at its node (font size in world
// units, sorted with sprites by sortingOrder), or, when its object has a RectTransform, on a
// UI canvas, laid out inside the rectangle (font size in canvas units, optional word wrap
// and shrink-to-fit: scaled down to a floor, then, if still too big, cut short with "…").
// Wrapping breaks at spaces, and between the letters of Chinese and Japanese, which use none
// (never before a closing mark such as 。 or 」). It aligns left, centre or right and top, middle or bottom, breaks
// lines at '\n', and can draw an outline and a drop shadow under the letters. The font size
// is the em size (as in CSS); glyphs are baked at the on-screen size, so text stays crisp.
//
// Strings are UTF-8. The default face is DejaVu Sans Bold (see Font); any loaded Font may be
// set instead. Defaults: white, centred both ways, no outline or shadow, not a raycast target.
// The layout is cached and redone only when the text, font or wrap width change.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlyphAtlas;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 1) : text_(std::move(text)), fontSize_(fontSize) {}

    const std::string& text() const { return text_; }
    // Sets the text; a text other than the one shown forgets its source.
    void SetText(std::string_view text);
    // The text this one was translated from, kept so a change of language can translate it
    // again; empty when unknown.
    const std::string& sourceText() const { return source_; }
    void SetTranslation(std::string_view source, std::string_view text);

    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }

    // The face used: the one set, else the default face of the weight.
    std::shared_ptr<const Font> font() const;
    void SetFont(std::shared_ptr<const Font> font);
    FontWeight weight() const { return weight_; }
    void SetWeight(FontWeight weight);

    TextAlign alignment() const { return align_; }
    void SetAlignment(TextAlign align) { align_ = align; }
    TextVerticalAlign verticalAlignment() const { return valign_; }
    void SetVerticalAlignment(TextVerticalAlign align) { valign_ = align; }
    // Multiplies the font's line height.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }

    // UI only: break lines at spaces to fit the rectangle's width.
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    // UI only: scale down (never up) so the text fits its rectangle, to minFitScale of its
    // size at the least; what still does not fit ends in an ellipsis.
    bool shrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool on) { shrinkToFit_ = on; }
    float minFitScale() const { return minFitScale_; }
    void SetMinFitScale(float scale) { minFitScale_ = std::clamp(scale, 0.05f, 1.0f); }
    static constexpr float kDefaultMinFitScale = 0.45f;

    // How the text sits in its rectangle as it is drawn now.
    struct Fit {
        float scale = 1;          // of the font size, after shrinking
        bool overflows = false;   // it spills out of its rectangle (a UI text without shrink-to-fit)
        bool ellipsized = false;  // cut short at the floor of its scale
        int missingGlyphs = 0;    // letters no face of the font has (drawn as a box)
        Vec2 size;                // the laid-out text, in local units
    };
    Fit fit() const;

    // An outline of `width` (font-size units) around the letters; width 0 turns it off.
    void SetOutline(Color color, float width);
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    // A copy of the letters (and outline) in `color`, moved by `offset` (font-size units, y up).
    void SetShadow(Color color, Vec2 offset);
    void ClearShadow() { shadow_ = false; }
    bool hasShadow() const { return shadow_; }

    // Size of the text unwrapped, in font-size units: the widest line, and the height from the
    // first line's ascent to the last line's descent.
    Vec2 preferredSize() const;
    static Vec2 Measure(const Font& font, std::string_view text, float fontSize, float lineSpacing = 1);

    void Draw(DrawContext& context) override;

private:
    struct LaidGlyph {
        uint32_t codepoint;
        float x;        // em units from the line's start
        float advance;  // em units
        int line;
    };
    void EnsureLayout(const Font& font, float wrapEm) const;
    // Lays the text out for `box` (shrinking and cutting it as set); returns the font size drawn.
    float FitInto(const Font& font, const Rect* box) const;
    void Ellipsize(const Font& font, float widthEm, int lines) const;
    float LaidHeightEm(const Font& font) const;
    float WidestEm() const;
    void DrawLayer(DrawContext& ctx, GlyphAtlas& atlas, const Font& font, Rect box, float size, Vec2 offset,
                   Color32 color) const;

    std::string text_;
    std::string source_;
    float fontSize_ = 1;
    std::shared_ptr<const Font> font_;
    FontWeight weight_ = FontWeight::Bold;
    TextAlign align_ = TextAlign::Center;
    TextVerticalAlign valign_ = TextVerticalAlign::Middle;
    float lineSpacing_ = 1;
    bool wrap_ = false;
    bool shrinkToFit_ = false;
    float minFitScale_ = kDefaultMinFitScale;
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0;
    bool shadow_ = false;
    Color shadowColor_{0, 0, 0, 0.5f};
    Vec2 shadowOffset_;

    // Layout cache.
    mutable std::vector<LaidGlyph> glyphs_;
    mutable std::vector<float> lineWidths_;  // em units, trailing spaces excluded
    mutable bool layoutValid_ = false;
    mutable const Font* layoutFont_ = nullptr;
    mutable float layoutWrap_ = 0;
    mutable int missing_ = 0;
    // Fit cache: valid for this box, size and face while the layout is.
    mutable bool fitValid_ = false;
    mutable Rect fitBox_;
    mutable float fitFontSize_ = 0, fitLineSpacing_ = 0, fitMinScale_ = 0;
    mutable Fit fit_;
};

}  // namespace engine
