/*
 * Paints a gradient backdrop and a bevelled tile into pixel canvases, then places them in the
 * scene with a camera and two centred lines of text. The motion is left to endless tweens held by
 * the scene's tween manager, so no behaviour has to update anything.
 */
#include "game/scene/PlaceholderScene.h"
#include "game/foundation/Translate.h"

#include "engine/render/Camera.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "game/art/ArtPalette.h"

namespace Quarn {

namespace {

using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Rect;
using engine::Shape;

std::shared_ptr<engine::Sprite> Backdrop() {
    PixelCanvas c(64, 128);
    c.Fill(Shape::Rectangle({0, 0, 64, 128}),
           Paint::Linear({0, 0}, ArtPalette::kPlaceholderTop, {0, 128}, ArtPalette::kPlaceholderBottom));
    return c.ToSprite(64.0f / 12.0f);  // 12 x 24 world units, enough to cover the view
}

// The body is inset by 6 pixels on each side, 116 of 128, which leaves a margin for the drop
// shadow. Shadow, fill, bevel and highlight are painted in that order, each over the last.
std::shared_ptr<engine::Sprite> Cell(Color base) {
    const int px = 128;
    PixelCanvas c(px, px);
    Shape body = Shape::RoundedRect({6, 6, px - 12.0f, px - 12.0f}, 18);
    c.DropShadow(body, {0, 5}, 6, ArtPalette::kBlack.WithAlpha(0.35f));
    c.Fill(body,
           Paint::Linear({0, 6}, Lerp(base, Color::White(), 0.25f), {0, px - 6.0f}, Lerp(base, Color::Black(), 0.15f)));
    c.Bevel(body, 7, ArtPalette::kWhite.WithAlpha(0.45f), ArtPalette::kBlack.WithAlpha(0.25f));
    c.Fill(Shape::RoundedRect({20, 14, px - 40.0f, 26}, 12), Paint::Solid(ArtPalette::kWhite.WithAlpha(0.28f)));
    // 128 pixels per unit makes the sprite exactly one world unit wide, the same as the spacing of
    // the cells in the row.
    return c.ToSprite(float(px));
}

}  // namespace

void BuildPlaceholderScene(engine::Scene& scene) {
    auto* cameraObj = scene.CreateObject("Main Camera");
    cameraObj->SetTag("MainCamera");
    cameraObj->AddComponent<engine::Camera>()->orthographicSize = 10;

    auto* bg = scene.CreateObject("Background");
    auto* bgr = bg->AddComponent<engine::SpriteRenderer>();
    bgr->SetSprite(Backdrop());
    bgr->SetSortingOrder(-100);

    const auto& colors = ArtPalette::kPlaceholderCells;
    // Eight cells one unit apart run from x = -3.5 to 3.5, so the row is centred on 0. The palette
    // must hold at least eight colours.
    for (int i = 0; i < 8; ++i) {
        auto* cell = scene.CreateObject("Cell");
        float x = -3.5f + float(i);
        cell->node().SetLocalPosition({x, 0.5f});
        cell->AddComponent<engine::SpriteRenderer>()->SetSprite(Cell(colors[i]));
        // Each cell glides between y = 0.5 and 1.1 for ever, 0.9 seconds each way. The growing
        // delay turns this into a wave: cell 0 starts at once, cell 7 after 0.84 seconds.
        engine::DOMoveY(scene.tweens(), cell->node(), 1.1f, 0.9f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetDelay(0.12f * float(i));
    }

    auto* title = scene.CreateObject("Title");
    title->node().SetLocalPosition({0, 4});
    auto* text = title->AddComponent<engine::Text>("Quarn Blocks", 1.15f);
    text->SetAlignment(engine::TextAlign::Center);
    text->SetOutline(ArtPalette::kPlaceholderOutline, 0.08f);

    auto* sub = scene.CreateObject("Subtitle");
    sub->node().SetLocalPosition({0, -2.5f});
    auto* subText = sub->AddComponent<engine::Text>(Tr("coming together..."), 0.7f);
    subText->SetAlignment(engine::TextAlign::Center);
    subText->SetColor(ArtPalette::kWhite.WithAlpha(0.7f));
}

}  // namespace Quarn
