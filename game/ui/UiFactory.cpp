/*
 * Builds the pieces of a screen's canvas, each call creating or extending one scene object and
 * handing back a raw pointer for the caller to configure further. MakeElement and MakeStretched
 * make an object with its rectangle, and that rectangle is what AddImage and the label functions
 * take: they put their component on the rectangle's own object, not on a new child.
 * AddOutlinedLabel goes through AddLabel, so both kinds of label fit their box alike.
 */
#include "game/ui/UiFactory.h"

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtPalette.h"

namespace Quarn::UiFactory {

engine::SceneObject* MakeCanvas(engine::Scene& scene, std::string name, int sortingOrder, bool raycaster) {
    engine::SceneObject* object = scene.CreateObject(std::move(name));
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(kReferenceResolution);
    if (raycaster) object->AddComponent<engine::GraphicRaycaster>();
    return object;
}

engine::RectTransform* MakeElement(engine::Scene& scene, engine::Node& parent, std::string name, engine::Vec2 anchor,
                                   engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject* object = scene.CreateObject(std::move(name), &parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // Both anchors sit on the same point, so the size delta is the element's whole size and not a
    // difference from the parent's: {200, 80} stays 200 by 80 under any parent.
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::RectTransform* MakeStretched(engine::Scene& scene, engine::Node& parent, std::string name, float inset) {
    engine::SceneObject* object = scene.CreateObject(std::move(name), &parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->Stretch(inset);
    return rect;
}

engine::Image* AddImage(engine::RectTransform& element, std::shared_ptr<engine::Sprite> sprite, engine::Color color) {
    // Asked before the sprite is moved into the image, since the pointer is empty afterwards. A
    // null sprite is allowed and leaves the image unsliced, with only its colour set.
    const bool sliced = sprite && sprite->hasBorder();
    auto* image = element.sceneObject().AddComponent<engine::Image>(std::move(sprite));
    if (sliced) image->SetType(engine::Image::Type::Sliced);
    image->SetColor(color);
    return image;
}

engine::Text* AddLabel(engine::RectTransform& element, std::string text, float fontSize, engine::Color color) {
    auto* label = element.sceneObject().AddComponent<engine::Text>(std::move(text), fontSize);
    label->SetColor(color);
    // A translation may be longer than the English the box was drawn for.
    label->SetShrinkToFit(true);
    return label;
}

engine::Text* AddOutlinedLabel(engine::RectTransform& element, std::string text, float fontSize,
                               engine::Color outline) {
    // No colour is passed, so the letters take AddLabel's default white inside the outline.
    engine::Text* label = AddLabel(element, std::move(text), fontSize);
    label->SetOutline(outline, 0.07f);
    label->SetShadow(ArtPalette::kLetterShadow.WithAlpha(0.45f), {0, -0.06f});
    return label;
}

}  // namespace Quarn::UiFactory
