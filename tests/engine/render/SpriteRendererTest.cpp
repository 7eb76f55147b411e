// World sprites drawn headless and read back: order, tint, visibility, rotation, mirroring,
// slicing, and the upload cache.
#include <gtest/gtest.h>

#include "engine/render/PixelCanvas.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;
using testing_support::Near;
using testing_support::RenderFixture;

// 200 x 200 pixels, orthographic size 5: 20 pixels per world unit, origin at (100, 100).
std::shared_ptr<Sprite> Solid(Color c, int w = 20, int h = 20, float ppu = 20) {
    // With the defaults the sprite is one world unit square and, as the screen also shows 20
    // pixels per unit, one texel covers one screen pixel.
    PixelCanvas canvas(w, h);
    canvas.Clear(c);
    return canvas.ToSprite(ppu);
}

// Objects are created at the root in call order, and that order breaks the tie between sprites of
// equal sorting order. Tests that overlap sprites therefore depend on the order of their Place
// calls.
SpriteRenderer* Place(RenderFixture& f, std::shared_ptr<Sprite> sprite, Vec2 at, int order = 0) {
    SceneObject* o = f.world.Create("Sprite");
    auto* r = o->AddComponent<SpriteRenderer>(std::move(sprite));
    r->SetSortingOrder(order);
    o->node().SetLocalPosition({at.x, at.y, 0});
    return r;
}

TEST(SpriteRenderer, DrawsAtItsWorldPositionAndSize) {
    RenderFixture f;
    Place(f, Solid(Color(1, 0, 0, 1), 40, 20), {1, 1});  // 2 x 1 units around (1, 1)
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({1, 1}), 255, 0, 0));
    // The sprite covers x 0..2 and y 0.5..1.5: this probe is 0.1 units (2 pixels) inside the top
    // left corner, and the next two lie 0.2 units (4 pixels) beyond the left and the top edge.
    EXPECT_TRUE(Near(f.AtWorld({0.1f, 1.4f}), 255, 0, 0));
    EXPECT_TRUE(Near(f.AtWorld({-0.2f, 1}), 0, 0, 0));
    EXPECT_TRUE(Near(f.AtWorld({1, 1.7f}), 0, 0, 0));
}

TEST(SpriteRenderer, SortingOrderThenHierarchyDecidesWhatIsOnTop) {
    struct Case {
        int firstOrder, secondOrder;
        bool secondOnTop;
    };
    // Equal orders fall back to the hierarchy, so the later sprite wins. {-3, -5} shows that
    // negative orders compare as signed numbers: -3 is the higher and stays on top.
    for (Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, true}, Case{-3, -5, false}}) {
        RenderFixture f;
        Place(f, Solid(Color(1, 0, 0, 1)), {0, 0}, c.firstOrder);
        Place(f, Solid(Color(0, 1, 0, 1)), {0.5f, 0}, c.secondOrder);
        f.Render();
        // The squares cover x -0.5..0.5 and 0..1, so they share 0..0.5, and this is the middle of
        // that strip.
        auto overlap = f.AtWorld({0.25f, 0});
        EXPECT_EQ(overlap.g > 200, c.secondOnTop) << c.firstOrder << " vs " << c.secondOrder;
        EXPECT_EQ(overlap.r > 200, !c.secondOnTop);
    }
}

TEST(SpriteRenderer, ChildrenFollowTheirParentInHierarchyOrder) {
    RenderFixture f;
    SpriteRenderer* parent = Place(f, Solid(Color(1, 0, 0, 1)), {0, 0});
    SpriteRenderer* later = Place(f, Solid(Color(0, 0, 1, 1)), {0, 0});
    // Created last of the three but hung under the first: creation order would put green on top,
    // hierarchy order puts blue there, and the first probe tells the two apart.
    SceneObject* child = f.world.Create("Child", &parent->node());
    child->AddComponent<SpriteRenderer>(Solid(Color(0, 1, 0, 1)));
    // The child sorts after its parent but before objects created later at the root.
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({0, 0}), 0, 0, 255));
    // Hiding the blue sprite bares the layer below it, which must be the green child and not its
    // red parent.
    later->SetEnabled(false);
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({0, 0}), 0, 255, 0));
}

TEST(SpriteRenderer, ColourTintsAndAlphaBlends) {
    RenderFixture f;
    f.camera->backgroundColor = Color(0, 0, 1, 1);
    SpriteRenderer* r = Place(f, Solid(Color::White()), {0, 0});
    // A white sprite takes on the tint itself, so the green channel becomes 0.5 * 255 = 127.5,
    // expected as 128.
    r->SetColor(Color(1, 0.5f, 0, 1));
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({0, 0}), 255, 128, 0));
    // Half-transparent red over the opaque blue background: each contributes 0.5 * 255 = 127.5,
    // expected as 128 and 127 so that the two still add up to 255.
    r->SetColor(Color(1, 0, 0, 0.5f));
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({0, 0}), 128, 0, 127));
}

TEST(SpriteRenderer, InactiveObjectsAndDisabledRenderersDrawNothing) {
    RenderFixture f;
    SpriteRenderer* r = Place(f, Solid(Color::White()), {0, 0});
    SceneObject* parent = f.world.Create("Parent");
    SpriteRenderer* child = Place(f, Solid(Color::White()), {3, 0});
    // The parent has not been moved, so the child stays at (3, 0) whether its local or its world
    // position is kept here.
    child->node().SetParent(&parent->node());
    // Two ways to hide are tested at once: the renderer's own flag, and an inactive parent above a
    // child that is itself still active. Undoing both below must bring the sprites back.
    r->SetEnabled(false);
    parent->SetActive(false);
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({0, 0}), 0, 0, 0));
    EXPECT_TRUE(Near(f.AtWorld({3, 0}), 0, 0, 0));
    r->SetEnabled(true);
    parent->SetActive(true);
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({0, 0}), 255, 255, 255));
    EXPECT_TRUE(Near(f.AtWorld({3, 0}), 255, 255, 255));
}

// Left half red, right half green, 2 x 1 units.
std::shared_ptr<Sprite> Halves() {
    PixelCanvas c(40, 20);
    c.Fill(Shape::Rectangle({0, 0, 20, 20}), Color(1, 0, 0, 1));
    c.Fill(Shape::Rectangle({20, 0, 20, 20}), Color(0, 1, 0, 1));
    return c.ToSprite(20);
}

TEST(SpriteRenderer, RotationTurnsCounterClockwise) {
    struct Case {
        float degrees;
        Vec2 red, green, empty;
    };
    // Unrotated, red is centred at (-0.5, 0) and green at (0.5, 0). A counter-clockwise quarter
    // turn maps (x, y) to (-y, x), so green moves to (0, 0.5). The empty probes lie across the
    // long axis, beyond the half thickness of 0.5: at 45 degrees (0.6, -0.6) is 0.85 away. The 180
    // degree case looks the same for both directions; the other two would fail on a clockwise
    // turn.
    for (Case c : {Case{90, {0, -0.6f}, {0, 0.6f}, {0.8f, 0}}, Case{180, {0.6f, 0}, {-0.6f, 0}, {0, 0.8f}},
                   Case{45, {-0.45f, -0.45f}, {0.45f, 0.45f}, {0.6f, -0.6f}}}) {
        RenderFixture f;
        SpriteRenderer* r = Place(f, Halves(), {0, 0});
        r->node().SetLocalRotation(c.degrees);
        f.Render();
        EXPECT_TRUE(Near(f.AtWorld(c.red), 255, 0, 0, 20)) << c.degrees;
        EXPECT_TRUE(Near(f.AtWorld(c.green), 0, 255, 0, 20)) << c.degrees;
        EXPECT_TRUE(Near(f.AtWorld(c.empty), 0, 0, 0)) << c.degrees;
    }
}

TEST(SpriteRenderer, RotatedEdgesAreSmoothOnTheSoftwareRenderer) {
    // A rotated opaque sprite with a transparent margin: bilinear sampling leaves
    // intermediate values along its edges, nearest sampling would not.
    PixelCanvas c(40, 40);
    // The white square is 32 of 40 texels. At 10 pixels per unit a texel spans 2 screen pixels, so
    // the square is 64 screen pixels wide and the blend along its edge is wide enough to count.
    c.Fill(Shape::Rectangle({4, 4, 32, 32}), Color::White());
    RenderFixture f;
    SpriteRenderer* r = Place(f, c.ToSprite(10), {0, 0});
    r->node().SetLocalRotation(30);
    f.Render();
    int partial = 0;
    // Turned by 30 degrees, the whole sprite reaches 40 * (cos 30 + sin 30), about 55 pixels, from
    // the centre at 100, so rows and columns 40..159 contain it.
    for (int y = 40; y < 160; ++y)
        for (int x = 40; x < 160; ++x) {
            int v = f.At(x, y).r;
            partial += v > 40 && v < 215;
        }
    // The outline of the square is 4 * 64 = 256 pixels long, so this asks for fewer than half of
    // its pixels to be blended.
    EXPECT_GT(partial, 100);
}

TEST(SpriteRenderer, FlipMirrorsTheSprite) {
    RenderFixture f;
    SpriteRenderer* r = Place(f, Halves(), {0, 0});
    // The pivot is in the middle, so the mirrored sprite covers the same area and the two halves
    // trade places.
    r->SetFlipX(true);
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({-0.5f, 0}), 0, 255, 0));
    EXPECT_TRUE(Near(f.AtWorld({0.5f, 0}), 255, 0, 0));
}

TEST(SpriteRenderer, PivotPlacesTheSpriteAroundTheNode) {
    RenderFixture f;
    PixelCanvas c(20, 20);
    c.Clear(Color::White());
    // The pivot is a fraction of the sprite's size, counted from the bottom left. Counted from the
    // top left, the square would cover y -1..0 and the first probe would be empty.
    Place(f, c.ToSprite(20, {0, 0}), {0, 0});  // bottom-left pivot: covers (0..1, 0..1)
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({0.5f, 0.5f}), 255, 255, 255));
    EXPECT_TRUE(Near(f.AtWorld({-0.5f, -0.5f}), 0, 0, 0));
}

TEST(SpriteRenderer, SlicedKeepsTheBorderAndStretchesTheMiddle) {
    // 30 x 30 pixels: a 10-pixel red frame around a green middle.
    PixelCanvas c(30, 30);
    c.Clear(Color(1, 0, 0, 1));
    c.Fill(Shape::Rectangle({10, 10, 10, 10}), Color(0, 1, 0, 1));
    auto sprite = c.ToSprite(20, {0.5f, 0.5f}, {10, 10, 10, 10});
    RenderFixture f;
    SpriteRenderer* r = Place(f, sprite, {0, 0});
    // At size 6 x 4 the sprite covers x -3..3 and y -2..2, and the green middle x -2.5..2.5 and y
    // -1.5..1.5. Plain stretching would make the frame a third of the width, 2 units, and the
    // probe at -2.3 would turn red.
    r->SetDrawMode(SpriteDrawMode::Sliced);
    r->SetSize({6, 4});  // frame stays 0.5 units thick
    f.Render();
    EXPECT_TRUE(Near(f.AtWorld({-2.8f, 0}), 255, 0, 0, 12));
    EXPECT_TRUE(Near(f.AtWorld({-2.3f, 0}), 0, 255, 0, 12));
    EXPECT_TRUE(Near(f.AtWorld({0, 1.8f}), 255, 0, 0, 12));
    EXPECT_TRUE(Near(f.AtWorld({2.2f, 1.2f}), 0, 255, 0, 12));
    EXPECT_TRUE(Near(f.AtWorld({3.2f, 0}), 0, 0, 0));
}

// Slices and neighbouring sprites at fractional pixel positions must meet without a seam.
TEST(SpriteRenderer, PiecesThatMeetLeaveNoSeamAtFractionalPositions) {
    PixelCanvas c(30, 30);
    c.Clear(Color::White());
    auto sliced = c.ToSprite(20, {0.5f, 0.5f}, {10, 10, 10, 10});
    // At 20 pixels per unit these shifts are 0.26, 0.58 and 0.82 pixels, so the edges fall on
    // different sides of the pixel centres.
    for (float shift : {0.013f, 0.029f, 0.041f}) {
        SCOPED_TRACE(shift);
        RenderFixture f;
        SpriteRenderer* r = Place(f, sliced, {shift, shift});
        r->SetDrawMode(SpriteDrawMode::Sliced);
        r->SetSize({6.37f, 4.21f});
        // Two plain squares side by side below it, sharing an edge at a fractional pixel.
        Place(f, Solid(Color::White(), 23, 20), {-0.57f + shift, -3.5f});
        // 23 pixels are 1.15 units, exactly the distance between the two centres, so the squares
        // touch at x = 0.005 + shift.
        Place(f, Solid(Color::White(), 23, 20), {0.58f + shift, -3.5f});
        f.Render();
        // White on black makes a gap show as a dark pixel. The scans advance about one pixel per
        // step and stop short of the outer edge (half of 6.37 is 3.185) but cross the slice
        // borders at x = +-2.685 and y = +-1.605.
        for (float x = -3.0f; x <= 3.0f; x += 0.05f) EXPECT_GE(f.AtWorld({x + shift, shift}).r, 250) << x;
        for (float y = -1.9f; y <= 1.9f; y += 0.05f) EXPECT_GE(f.AtWorld({shift, y + shift}).r, 250) << y;
        for (float x = -1.1f; x <= 1.1f; x += 0.02f) EXPECT_GE(f.AtWorld({x + shift, -3.5f}).r, 250) << x;
    }
}

TEST(SpriteRenderer, DownscaledSpritesSampleASmallerLevel) {
    // Fine one-pixel stripes drawn at an eighth of their size must average to grey.
    PixelCanvas c(128, 128);
    for (int x = 0; x < 128; x += 2) c.Fill(Shape::Rectangle({float(x), 0, 1, 128}), Color::White());
    RenderFixture f;
    // 128 texels over 16 pixels are 8 per pixel, which calls for level 3, where the image is 16 x
    // 16 and a texel averages four pairs of stripes. The full-size level would give a value that
    // depends on which stripe a sample hits.
    Place(f, c.ToSprite(160), {0, 0});  // 0.8 units = 16 pixels on screen
    f.Render();
    for (float x : {-0.3f, -0.1f, 0.1f, 0.3f}) {
        auto p = f.AtWorld({x, 0});
        EXPECT_NEAR(p.r, 128, 30) << x;
    }
}

TEST(SpriteRenderer, UploadsOncePerTextureVersion) {
    RenderFixture f;
    auto sprite = Solid(Color::White());
    Place(f, sprite, {-1, 0});
    Place(f, sprite, {1, 0});
    f.Render();
    // The count after the first frame is the baseline, so the test does not depend on what else
    // that frame had to upload.
    int uploads = f.backend->uploadCount();
    f.Render();
    f.Render();
    EXPECT_EQ(f.backend->uploadCount(), uploads);
    // Write the pixels first, then call MarkChanged: the new version it gives the texture is what
    // causes the next upload. One upload must serve both sprites.
    sprite->texture()->SetPixel(0, 0, Color(1, 0, 0, 1));
    sprite->texture()->MarkChanged();
    f.Render();
    EXPECT_EQ(f.backend->uploadCount(), uploads + 1);
}

TEST(SpriteRenderer, BatchesConsecutiveDrawsOfOneTexture) {
    RenderFixture f;
    auto a = Solid(Color::White()), b = Solid(Color(1, 0, 0, 1));
    // The sprites share one sorting order, so they are drawn in creation order: ten of a, then ten
    // of b. Alternating the two textures would break up these runs.
    for (int i = 0; i < 10; ++i) Place(f, a, {float(i % 5) - 2, 1});
    for (int i = 0; i < 10; ++i) Place(f, b, {float(i % 5) - 2, -1});
    f.Render();
    // One draw call per run of a texture, and 20 quads of two triangles each.
    EXPECT_EQ(f.renderer->drawCalls(), 2);
    EXPECT_EQ(f.renderer->triangles(), 40);
}

TEST(Renderer, ScreenshotWritesThePicture) {
    RenderFixture f(64, 32);
    f.camera->backgroundColor = Color(0, 0.5f, 1, 1);
    f.Render();
    std::string path = testing::TempDir() + "/quarn_render_shot.png";
    ASSERT_TRUE(f.renderer->Screenshot(path));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char header[8] = {};
    EXPECT_EQ(std::fread(header, 1, 8, file), 8u);
    std::fclose(file);
    // A PNG file starts with a signature whose bytes 1 to 3 are the letters PNG; byte 0 is not a
    // letter and is left out here.
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    EXPECT_EQ(header[3], 'G');
    std::remove(path.c_str());
    // A path that cannot be opened must come back as false, not as a crash or an exception.
    EXPECT_FALSE(f.renderer->Screenshot("/nonexistent-dir/x.png"));
}

TEST(Renderer, ClearsToTheMainCameraBackground) {
    RenderFixture f(16, 16);
    f.camera->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1);
    f.Render();
    // The scene holds no sprite, so the pixel is the clear colour: 0.2, 0.4 and 0.6 times 255 are
    // 51, 102 and 153.
    EXPECT_TRUE(Near(f.At(8, 8), 51, 102, 153, 2));
}

}  // namespace
