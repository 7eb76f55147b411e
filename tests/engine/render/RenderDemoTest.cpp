// Renders a showcase of the drawing toolkit and the renderer (cells with bevels, highlights
// and stars, world text with an outline, a sliced panel, a filled bar, a sliced button with a
// label) and checks a few of its pixels. Set QUARN_DEMO_PNG=/path.png to keep the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/PixelCanvas.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;
using testing_support::RenderFixture;

// A t of 0.32 towards black keeps 68 % of each colour channel.
Color Mix(Color a, Color b, float t) { return Lerp(a, b, t); }

// Layers are painted back to front, each over the last: shadow, lip, face, bevel, gloss, highlight
// and, if asked for, the star. Reordering them would hide the lower layers' detail.
std::shared_ptr<Sprite> MakeCell(Color base, bool star) {
    const float S = 128;
    PixelCanvas c(128, 128);
    // The margin of 5 pixels leaves the shadow some room around the body.
    Rect body{5, 5, S - 10, S - 10};
    Shape outer = Shape::RoundedRect(body, 24);
    c.DropShadow(outer, {0, 3}, 6, Color(0, 0, 0, 0.35f));
    // The lip: a darker body under a face lifted a few pixels.
    c.Fill(outer, Mix(base, Color::Black(), 0.32f));
    // The face ends at y = 114 while the body reaches 123, so the lowest 9 pixels of the darker
    // body stay visible as the lip.
    Shape face = Shape::RoundedRect({body.x, body.y, body.width, body.height - 9}, 22);
    // The gradient ends at the face's bottom, not the body's. Its middle stop at 0.55 therefore
    // falls at y = 5 + 0.55 * 109 = 65, and the darkest stop is still reached on the face.
    c.Fill(face, Paint::Linear(
                     {0, body.y}, {0, body.yMax() - 9},
                     {{0, Mix(base, Color::White(), 0.28f)}, {0.55f, base}, {1, Mix(base, Color::Black(), 0.08f)}}));
    c.Bevel(face, 7, Color(1, 1, 1, 0.55f), Color(0, 0, 0, 0.18f));
    // Gloss on the upper half.
    Shape gloss = Shape::RoundedRect({body.x + 12, body.y + 9, body.width - 24, 38}, 16);
    // The gradient spans the gloss exactly, from y = 14 to 52 (9 + 38 = 47 below the body's top).
    // Change these offsets together with the shape above.
    c.Fill(gloss, Paint::Linear({0, body.y + 9}, Color(1, 1, 1, 0.55f), {0, body.y + 47}, Color(1, 1, 1, 0.04f)));
    c.Fill(Shape::Circle({body.x + 20, body.y + 20}, 5), Color(1, 1, 1, 0.85f));
    if (star) {
        // Raised 4 pixels to y = 60, which centres the star on the face (middle at 59.5) rather
        // than on the canvas.
        Shape s = Shape::Star({S / 2, S / 2 - 4}, 5, 36, 16, 0, 4);
        c.Glow(s, 10, Color(1, 1, 0.8f, 0.7f));
        // Three pixels wider than the star and painted before it, so only a brown rim is left
        // showing.
        c.Fill(s.Grow(3), Color(0.55f, 0.3f, 0.05f, 0.6f));
        // Starts at y = 24, exactly the top tip (60 - 36), and ends at 94, a little below the
        // lower tips at about 89.
        c.Fill(s, Paint::Linear({0, S / 2 - 40}, Color::Hex(0xfff7c2), {0, S / 2 + 30}, Color::Hex(0xffb800)));
        c.Fill(Shape::Star({S / 2, S / 2 - 8}, 5, 20, 9, 0, 2), Color(1, 1, 1, 0.45f));
    }
    // 128 pixels at 128 per unit make the cell one world unit wide, which the spacing in the test
    // relies on.
    return c.ToSprite(128);
}

std::shared_ptr<Sprite> MakePanel() {
    PixelCanvas c(96, 96);
    Shape r = Shape::RoundedRect({4, 4, 88, 88}, 26);
    c.DropShadow(r, {0, 4}, 8, Color(0, 0, 0, 0.5f));
    c.Fill(r, Paint::Linear({0, 4}, Color::Hex(0x2b3766), {0, 92}, Color::Hex(0x1c2548)));
    // Shrinking the shape by 2 first moves the line inwards from the panel's rim.
    c.Stroke(r.Grow(-2), 3, Color::Hex(0x4a5a9a, 0.8f));
    // The border of 40 must hold a whole corner, here margin 4 + radius 26 = 30, or slicing would
    // stretch the curve. It leaves a strip of 16 pixels in the middle to stretch.
    return c.ToSprite(64, {0.5f, 0.5f}, {40, 40, 40, 40});
}

std::shared_ptr<Sprite> MakeButton() {
    PixelCanvas c(160, 128);
    Rect body{6, 6, 148, 112};
    Shape outer = Shape::RoundedRect(body, 44);
    c.DropShadow(outer, {0, 5}, 8, Color(0, 0, 0, 0.4f));
    c.Fill(outer, Color::Hex(0x1f8f3a));
    Shape face = Shape::RoundedRect({body.x, body.y, body.width, body.height - 12}, 42);
    c.Fill(face, Paint::Linear({0, body.y}, Color::Hex(0x8df06b), {0, body.yMax() - 12}, Color::Hex(0x34c24f)));
    c.Bevel(face, 8, Color(1, 1, 1, 0.5f), Color(0, 0, 0, 0.1f));
    c.Fill(Shape::RoundedRect({body.x + 22, body.y + 10, body.width - 44, 30}, 15),
           Paint::Linear({0, body.y + 10}, Color(1, 1, 1, 0.5f), {0, body.y + 40}, Color(1, 1, 1, 0.05f)));
    // Again the border covers the corner: 6 + 44 = 50, below 56. The stretchable middle is 48
    // pixels wide and 16 high.
    return c.ToSprite(100, {0.5f, 0.5f}, {56, 56, 56, 56});
}

std::shared_ptr<Sprite> MakeBar(Color top, Color bottom) {
    PixelCanvas c(96, 48);
    // A radius of half the height turns the ends into half circles.
    Shape r = Shape::RoundedRect({2, 2, 92, 44}, 22);
    c.Fill(r, Paint::Linear({0, 2}, top, {0, 46}, bottom));
    c.Fill(Shape::RoundedRect({14, 7, 68, 12}, 6), Color(1, 1, 1, 0.35f));
    // 24 is margin 2 plus radius 22. The top and bottom borders together take up the full height
    // of 48, so only the width has a middle part to stretch.
    return c.ToSprite(100, {0.5f, 0.5f}, {24, 24, 24, 24});
}

// A round booster button with a circular-arrow icon.
std::shared_ptr<Sprite> MakeBooster() {
    PixelCanvas c(160, 160);
    Vec2 o{80, 80};
    c.DropShadow(Shape::Circle(o, 66), {0, 5}, 10, Color(0, 0, 0, 0.45f));
    // The radial gradient is centred 30 pixels above the disc's middle, so the light seems to fall
    // from above.
    c.Fill(Shape::Circle(o, 66), Paint::Radial({80, 50}, 90, Color::Hex(0x4f7dff), Color::Hex(0x1d3aa8)));
    c.Stroke(Shape::Circle(o, 62), 6, Color::Hex(0x9cc0ff));
    // 59 is the ring's radius 62 less half its width of 6, so the shadow starts at the ring's
    // inner edge. The upward offset puts the shade along the bottom.
    c.InnerShadow(Shape::Circle(o, 59), {0, -6}, 8, Color(0, 0, 0, 0.35f));
    // The arc ends at 380 degrees, the same direction as the 20 degrees used to place the arrow
    // head.
    Shape arc = Shape::Arc(o, 30, 11, 120, 420 - 40);
    // The sine is negated because angles run counter-clockwise while y points down. The result,
    // about (108, 70), is the end of the arc's centre line.
    Vec2 tip = o + Vec2{std::cos(20 * kDeg2Rad), -std::sin(20 * kDeg2Rad)} * 30;
    Shape head = Shape::Polygon({tip + Vec2{-14, -4}, tip + Vec2{14, -4}, tip + Vec2{0, 16}}, 2).Rotate(20, tip);
    // Rotating about this point keeps the head attached to the arc's end.
    Shape icon = arc.Union(head);
    // The union matters here: filling arc and head separately at alpha 0.3 would darken the part
    // where they overlap.
    c.Fill(icon.Translate({0, 3}), Color(0, 0, 0, 0.3f));
    c.Fill(icon, Color::White());
    c.Fill(Shape::Ellipse({80, 40}, {40, 16}), Color(1, 1, 1, 0.18f));
    return c.ToSprite(160);
}

std::shared_ptr<Sprite> MakeBadge() {
    PixelCanvas c(64, 64);
    c.DropShadow(Shape::Circle({32, 32}, 26), {0, 2}, 4, Color(0, 0, 0, 0.4f));
    // The gradient runs over the disc's full height, 32 - 26 = 6 to 32 + 26 = 58.
    c.Fill(Shape::Circle({32, 32}, 26), Paint::Linear({0, 6}, Color::Hex(0xff6b6b), {0, 58}, Color::Hex(0xe02424)));
    c.Stroke(Shape::Circle({32, 32}, 25), 3, Color::White());
    return c.ToSprite(64);
}

// Both anchors are set to one point, so the size is a fixed one and the position is an offset from
// that point of the parent. Offsets here run y up, unlike on PixelCanvas.
SceneObject* Ui(RenderFixture& f, const char* name, Node* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = f.world.Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

TEST(RenderDemo, ShowcaseDrawsCrispArtTextAndUi) {
    RenderFixture f(540, 960, 10);
    f.camera->backgroundColor = Color::Hex(0x141a33);
    const Color colours[9] = {Color::Hex(0x3a7bff), Color::Hex(0xffc629), Color::Hex(0xff4b4b),
                              Color::Hex(0xff5fb3), Color::Hex(0x2fcf5b), Color::Hex(0x22d3ee),
                              Color::Hex(0xa259ff), Color::Hex(0xff8a2b), Color::Hex(0x8a94a6)};

    SceneObject* panel = f.world.Create("Panel");
    auto* pr = panel->AddComponent<SpriteRenderer>(MakePanel());
    // Slicing lets a sprite of 1.5 units grow to 10.4 by 5.6 with its corners unstretched.
    pr->SetDrawMode(SpriteDrawMode::Sliced);
    pr->SetSize({10.4f, 5.6f});
    panel->node().SetLocalPosition({0, 1.2f, 0});
    // Everything is at z = 0, so the sorting order is what keeps the panel behind the cells and
    // the text at 10 in front.
    pr->SetSortingOrder(-1);

    for (int i = 0; i < 18; ++i) {
        SceneObject* cell = f.world.Create("Cell");
        cell->AddComponent<SpriteRenderer>(MakeCell(colours[i % 9], i % 4 == 1));
        // Nine columns run from -4.5 to 4.5 in steps of 1.125. The row is an integer division made
        // before the cast, so i = 0 to 8 gives y = 2.0 and i = 9 to 17 gives 0.6.
        cell->node().SetLocalPosition({-4.5f + float(i % 9) * 1.125f - 0.0f, 2.0f - float(i / 9) * 1.4f, 0});
        if (i == 13) cell->node().SetLocalRotation(20);
    }
    // A big cell to show the full-resolution art.
    SceneObject* big = f.world.Create("BigCell");
    big->AddComponent<SpriteRenderer>(MakeCell(colours[3], true));
    big->node().SetLocalPosition({-2.5f, -3.0f, 0});
    big->node().SetLocalScale(2.6f);
    SceneObject* big2 = f.world.Create("BigCell2");
    big2->AddComponent<SpriteRenderer>(MakeCell(colours[5], false));
    big2->node().SetLocalPosition({2.5f, -3.0f, 0});
    big2->node().SetLocalScale(2.6f);

    SceneObject* great = f.world.Create("Great");
    auto* gt = great->AddComponent<Text>("Great!", 1.6f);
    gt->SetColor(Color::Hex(0xffe14d));
    gt->SetOutline(Color::Hex(0x7a3b00), 0.12f);
    // A negative y moves this shadow down, because world space runs y up; the canvas shadows above
    // use a positive y for the same look.
    gt->SetShadow(Color(0, 0, 0, 0.45f), {0.06f, -0.12f});
    gt->SetSortingOrder(10);
    great->node().SetLocalPosition({0, 0.4f, 0});
    great->node().SetLocalRotation(8);

    SceneObject* canvasObj = f.world.Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    auto* scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(0);
    canvasObj->AddComponent<RectTransform>();
    Node* root = &canvasObj->node();

    SceneObject* score = Ui(f, "Score", root, {0.5f, 1}, {0, -150}, {600, 160});
    auto* st = score->AddComponent<Text>("128", 130.0f);
    st->SetShadow(Color(0, 0, 0, 0.35f), {0, -6});
    SceneObject* best = Ui(f, "Best", root, {0, 1}, {60, -150}, {300, 80});
    // With the pivot on the left, the x offset of 60 is measured to the box's left edge instead of
    // its middle.
    best->GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    auto* bt = best->AddComponent<Text>("Best 2048", 50.0f);
    bt->SetAlignment(TextAlign::Left);
    bt->SetColor(Color::Hex(0xffd76a));
    bt->SetWeight(FontWeight::Regular);

    SceneObject* barBack = Ui(f, "BarBack", root, {0.5f, 1}, {-40, -300}, {700, 44});
    barBack->AddComponent<Image>(MakeBar(Color::Hex(0x101634), Color::Hex(0x3a4680)))->SetType(Image::Type::Sliced);
    SceneObject* bar = Ui(f, "Bar", &barBack->node(), {0.5f, 0.5f}, {0, 0}, {700, 44});
    // Ties the bar to its parent in place of the size and position just passed to Ui.
    bar->GetComponent<RectTransform>()->Stretch(4);
    auto* fill = bar->AddComponent<Image>(MakeBar(Color::Hex(0xffe866), Color::Hex(0xffb300)));
    fill->SetType(Image::Type::Filled);
    fill->SetFillAmount(0.62f);

    SceneObject* button = Ui(f, "Button", root, {0.5f, 0}, {0, 150}, {440, 150});
    button->AddComponent<Image>(MakeButton())->SetType(Image::Type::Sliced);
    // A child of the button, raised by 8 to sit on the face, which the lip pushes above the
    // sprite's middle.
    SceneObject* label = Ui(f, "Label", &button->node(), {0.5f, 0.5f}, {0, 8}, {400, 120});
    auto* lt = label->AddComponent<Text>("PLAY", 64.0f);
    lt->SetOutline(Color::Hex(0x1a6b2a), 5);

    for (int i = 0; i < 3; ++i) {
        SceneObject* booster = f.world.Create("Booster");
        booster->AddComponent<SpriteRenderer>(MakeBooster());
        booster->node().SetLocalPosition({-3.2f + 3.2f * float(i), -6.3f, 0});
        booster->node().SetLocalRotation(float(i) * 120);
        booster->node().SetLocalScale(1.8f);
        // The badge is not a child of the booster, so it stays upright and keeps its own scale
        // while the boosters turn by 0, 120 and 240 degrees. The count is a child of the badge and
        // shrinks with it to 0.7.
        SceneObject* badge = f.world.Create("Badge");
        badge->AddComponent<SpriteRenderer>(MakeBadge())->SetSortingOrder(2);
        badge->node().SetLocalPosition({-2.6f + 3.2f * float(i), -5.7f, 0});
        badge->node().SetLocalScale(0.7f);
        auto* count = f.world.Create("Count", &badge->node())->AddComponent<Text>(std::to_string(3 - i), 0.6f);
        count->SetSortingOrder(3);
    }

    SceneObject* dim = Ui(f, "Solid", root, {1, 0}, {-60, 60}, {80, 80});
    dim->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.5f));

    // Pixel reads below use the buffer filled here, so the scene must be complete before this
    // call.
    f.Render();
    if (const char* path = std::getenv("QUARN_DEMO_PNG")) {
        EXPECT_TRUE(f.renderer->Screenshot(path));
    }

    // The solid half-white square over the dark background.
    auto solid = f.At(540 - 30, 30);
    // White at alpha 0.5 over the background's red of 0x14 (20) gives (255 + 20) / 2 = 137.
    EXPECT_NEAR(solid.r, (255 + 0x14) / 2, 4);
    // The bar's filled part is yellow, its unfilled part dark.
    Vec3 corners[4];
    barBack->GetComponent<RectTransform>()->GetWorldCorners(corners);
    int barY = int((corners[0].y + corners[1].y) / 2);
    // The samples at 0.3 and 0.85 of the width lie well to either side of the fill amount 0.62.
    // The corners serve directly as screen pixels, so the test does not depend on the canvas
    // scale.
    auto filled = f.At(int(Lerp(corners[0].x, corners[2].x, 0.3f)), barY);
    auto empty = f.At(int(Lerp(corners[0].x, corners[2].x, 0.85f)), barY);
    EXPECT_GT(filled.r, 200);
    EXPECT_GT(filled.g, 150);
    // The back's red runs from 16 at the top to 58 at the bottom, and its pale highlight ends
    // above the middle row.
    EXPECT_LT(empty.r, 80);
}

}  // namespace
