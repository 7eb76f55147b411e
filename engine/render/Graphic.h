// Graphic is a component that draws: sprite renderers and text in the world, images and text
// on a UI canvas. It has a colour (a tint multiplied with what it draws, alpha included) and,
// for world graphics, a sorting order. The Renderer finds graphics by walking the scene and
// asks each to add its triangles to the frame's DrawList.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawList;
class GlyphCache;
class Texture;

// What a graphic needs to draw itself.
struct DrawContext {
    DrawList& list;
    GlyphCache& glyphs;
    const Texture& white;    // opaque white, for solid colours
    Affine2 toOutput;        // the node's local units -> output pixels (y up)
    Color tint{1, 1, 1, 1};  // canvas-group alpha and button state, multiplied with the colour
};

class Graphic : public Component {
public:
    CanvasRole canvasRole() const override { return CanvasRole::Graphic; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Alpha alone, for fades.
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // World graphics: higher draws later (on top); ties keep hierarchy order.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // UI graphics: whether the pointer can hit it (see EventSystem).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Whether the world pass draws it (images draw only on a canvas).
    virtual bool drawsInWorld() const { return true; }
    virtual void Draw(DrawContext& context) = 0;

protected:
    explicit Graphic(bool raycastTarget = false) : raycastTarget_(raycastTarget) {}

private:
    Color color_{1, 1, 1, 1};
    int sortingOrder_ = 0;
    bool raycastTarget_;
};

}  // namespace engine
