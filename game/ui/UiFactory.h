// UiFactory holds the few builders every screen's Create uses to lay out its canvas the way
// an editor would: a root canvas with a scaler for the 1080 x 1920 reference layout (and,
// when it takes touches, a raycaster), rectangle elements, images and labels under it.
// Stateless helpers; the scene owns what they create.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Node;
class RectTransform;
class Scene;
class SceneObject;
class Text;
}  // namespace engine

namespace Quarn::UiFactory {

constexpr engine::Vec2 kReferenceResolution{1080, 1920};

// A root object with Canvas, RectTransform, CanvasScaler and, with `raycaster`, a GraphicRaycaster.
engine::SceneObject* MakeCanvas(engine::Scene& scene, std::string name, int sortingOrder, bool raycaster);

// An element anchored at one point of its parent, centred pivot.
engine::RectTransform* MakeElement(engine::Scene& scene, engine::Node& parent, std::string name, engine::Vec2 anchor,
                                   engine::Vec2 position, engine::Vec2 size);
// An element stretched over its parent with `inset` on every side.
engine::RectTransform* MakeStretched(engine::Scene& scene, engine::Node& parent, std::string name, float inset = 0);

// An image on the element; sliced when the sprite has a border.
engine::Image* AddImage(engine::RectTransform& element, std::shared_ptr<engine::Sprite> sprite,
                        engine::Color color = engine::Color::White());
// A label that shrinks (then cuts short) to fit its element, whatever the language.
engine::Text* AddLabel(engine::RectTransform& element, std::string text, float fontSize,
                       engine::Color color = engine::Color::White());
// A label with an outline of `outline` and a soft drop shadow, for titles and numbers.
engine::Text* AddOutlinedLabel(engine::RectTransform& element, std::string text, float fontSize, engine::Color outline);

}  // namespace Quarn::UiFactory
