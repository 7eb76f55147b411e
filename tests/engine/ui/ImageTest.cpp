// Canvas drawing read back from the headless backend: images (solid, sprite, sliced, filled),
// group alpha, canvas order and visibility, UI text.
#include <gtest/gtest.h>

#include <array>

#include "engine/render/PixelCanvas.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiHelpers.h"

namespace {

using namespace engine;
using testing_support::MakeCanvas;
using testing_support::MakeElement;
using testing_support::Near;
using testing_support::RenderFixture;

// A 200 x 200 screen; a canvas without a scaler, so canvas units are pixels.
class CanvasDrawing : public testing::Test {
protected:
    CanvasDrawing() : canvas(MakeCanvas(f.world)) {}

    // Places an image by its centre, measured from the centre of the parent, which is the canvas
    // if none is given. Each call adds a later sibling, so a new image draws over the earlier
    // ones.
    Image* AddImage(Vec2 anchored, Vec2 size, Color color = Color::White(), SceneObject* parent = nullptr) {
        RectTransform* rt = MakeElement(f.world, parent ? parent : canvas, {0.5f, 0.5f}, anchored, size);
        auto* image = rt->sceneObject().AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    // Declared before `canvas` because members are initialised in this order and the canvas is
    // made in this fixture's world.
    RenderFixture f;
    SceneObject* canvas;
};

TEST_F(CanvasDrawing, SolidImageCoversItsRect) {
    // Covers x from 50 to 150 and y from 80 to 120. The test reads two points just inside these
    // edges and two just outside.
    AddImage({0, 0}, {100, 40}, Color(1, 0, 0, 1));
    f.Render();
    EXPECT_TRUE(Near(f.At(55, 100), 255, 0, 0));
    EXPECT_TRUE(Near(f.At(145, 118), 255, 0, 0));
    EXPECT_TRUE(Near(f.At(45, 100), 0, 0, 0));
    EXPECT_TRUE(Near(f.At(100, 125), 0, 0, 0));
}

TEST_F(CanvasDrawing, FilledImageDrawsOnlyTheFilledPart) {
    struct Case {
        Image::FillOrigin origin;
        float amount;
        int litX, darkX;
    };
    // The bar spans x from 50 to 150. Half from the left lights 50 to 100, a quarter 50 to 75, and
    // half from the right 100 to 150; the two points of each case lie on either side of that
    // boundary.
    for (Case c : {Case{Image::FillOrigin::Left, 0.5f, 60, 140}, Case{Image::FillOrigin::Left, 0.25f, 70, 90},
                   Case{Image::FillOrigin::Right, 0.5f, 140, 60}}) {
        PixelCanvas art(16, 16);
        art.Clear(Color(0, 1, 0, 1));
        Image* image = AddImage({0, 0}, {100, 40});
        image->SetSprite(art.ToSprite(100));
        image->SetType(Image::Type::Filled);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        f.Render();
        EXPECT_TRUE(Near(f.At(c.litX, 100), 0, 255, 0)) << c.amount;
        EXPECT_TRUE(Near(f.At(c.darkX, 100), 0, 0, 0)) << c.amount;
        // Each case adds its own image at the same place, so this one is hidden or it would show
        // through the dark part of the next.
        image->sceneObject().SetActive(false);
    }
}

TEST_F(CanvasDrawing, FillAmountZeroDrawsNothingAndIsClamped) {
    Image* image = AddImage({0, 0}, {100, 40}, Color(1, 1, 1, 1));
    image->SetType(Image::Type::Filled);
    // Out-of-range amounts are clamped when set: -1 reads back as 0 and 3 as 1.
    image->SetFillAmount(-1);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    f.Render();
    EXPECT_TRUE(Near(f.At(100, 100), 0, 0, 0));
    image->SetFillAmount(3);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(CanvasDrawing, SlicedFillKeepsTheEndsOfABorderedSprite) {
    // Red 8-pixel ends, green middle: a filled bar narrows its middle and keeps its right end.
    PixelCanvas art(32, 8);
    art.Clear(Color(0, 1, 0, 1));
    art.Fill(Shape::Rectangle({0, 0, 8, 8}), Color(1, 0, 0, 1));
    art.Fill(Shape::Rectangle({24, 0, 8, 8}), Color(1, 0, 0, 1));
    Image* image = AddImage({0, 0}, {100, 20});
    // The border marks 8 pixels at the left and the right as ends that are not stretched, and none
    // at the top and bottom.
    image->SetSprite(art.ToSprite(100, {0.5f, 0.5f}, {8, 0, 8, 0}));
    image->SetType(Image::Type::Filled);
    // Half of the 100 wide bar is 50 to 100, so the ends lie at about 50 to 58 and 92 to 100 with
    // green between them. A plain cut at the half would show green at 96 instead of red.
    image->SetFillAmount(0.5f);
    f.Render();
    EXPECT_TRUE(Near(f.At(52, 100), 255, 0, 0, 20));  // left end
    EXPECT_TRUE(Near(f.At(75, 100), 0, 255, 0, 20));  // middle
    EXPECT_TRUE(Near(f.At(96, 100), 255, 0, 0, 20));  // right end, moved in with the fill
    EXPECT_TRUE(Near(f.At(110, 100), 0, 0, 0));
}

TEST_F(CanvasDrawing, CanvasGroupAlphaMultipliesEverythingBelow) {
    SceneObject* group = &MakeElement(f.world, canvas, {0.5f, 0.5f}, {0, 0}, {200, 200})->sceneObject();
    auto* cg = group->AddComponent<CanvasGroup>();
    cg->SetAlpha(0.5f);
    SceneObject* inner = &MakeElement(f.world, group, {0.5f, 0.5f}, {0, 0}, {200, 200})->sceneObject();
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // The alphas of nested groups multiply: 0.5 * 0.5 = 0.25, and white over black gives 255 *
    // 0.25, about 64.
    AddImage({0, 0}, {50, 50}, Color(1, 1, 1, 1), inner);
    f.Render();
    EXPECT_TRUE(Near(f.At(100, 100), 64, 64, 64, 3));
    // With the outer group opaque only the inner 0.5 is left, about 128. The next render has to
    // pick up the change by itself.
    cg->SetAlpha(1);
    f.Render();
    EXPECT_TRUE(Near(f.At(100, 100), 128, 128, 128, 3));
}

TEST_F(CanvasDrawing, DisabledCanvasOrInactiveElementDrawsNothing) {
    Image* image = AddImage({0, 0}, {50, 50});
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    f.Render();
    EXPECT_TRUE(Near(f.At(100, 100), 0, 0, 0));
    canvas->GetComponent<Canvas>()->SetEnabled(true);
    image->SetEnabled(false);
    f.Render();
    EXPECT_TRUE(Near(f.At(100, 100), 0, 0, 0));
    // With both switches on again the image appears, which shows that the dark readings came from
    // the switches.
    image->SetEnabled(true);
    f.Render();
    EXPECT_TRUE(Near(f.At(100, 100), 255, 255, 255));
}

TEST_F(CanvasDrawing, CanvasesDrawAfterTheWorldInSortingOrder) {
    SceneObject* upper = MakeCanvas(f.world, 5);
    // Created last but sorted lowest, so creation order alone would give a different picture.
    SceneObject* lower = MakeCanvas(f.world, -2);
    AddImage({0, 0}, {50, 50}, Color(1, 0, 0, 1));
    RectTransform* a = MakeElement(f.world, upper, {0.5f, 0.5f}, {10, 0}, {50, 50});
    a->sceneObject().AddComponent<Image>()->SetColor(Color(0, 1, 0, 1));
    RectTransform* b = MakeElement(f.world, lower, {0.5f, 0.5f}, {-10, 0}, {50, 50});
    b->sceneObject().AddComponent<Image>()->SetColor(Color(0, 0, 1, 1));
    f.Render();
    // Red covers x from 75 to 125, green 85 to 135 and blue 65 to 115. All three meet at 100, red
    // and blue at 80, and blue is alone at 70.
    EXPECT_TRUE(Near(f.At(100, 100), 0, 255, 0));  // order 5 over 0 over -2
    EXPECT_TRUE(Near(f.At(80, 100), 255, 0, 0));   // order 0 over -2
    EXPECT_TRUE(Near(f.At(70, 100), 0, 0, 255));
}

TEST_F(CanvasDrawing, LaterSiblingsDrawOnTop) {
    AddImage({0, 0}, {50, 50}, Color(1, 0, 0, 1));
    Image* second = AddImage({0, 0}, {50, 50}, Color(0, 1, 0, 1));
    f.Render();
    EXPECT_TRUE(Near(f.At(100, 100), 0, 255, 0));
    // The two images share one rectangle, so order alone decides the colour. Moving the first
    // child to the end brings red back on top.
    second->node().parent()->GetChild(0)->SetAsLastSibling();
    f.Render();
    EXPECT_TRUE(Near(f.At(100, 100), 255, 0, 0));
}

TEST_F(CanvasDrawing, PreserveAspectLetterboxesTheSprite) {
    PixelCanvas art(20, 10);
    art.Clear(Color::White());
    Image* image = AddImage({0, 0}, {100, 100});
    image->SetSprite(art.ToSprite(100));
    image->SetPreserveAspect(true);
    f.Render();
    EXPECT_TRUE(Near(f.At(100, 100), 255, 255, 255));
    // A 20 x 10 sprite fitted to a width of 100 covers y from 75 to 125, so 140 is empty and 120
    // is still inside.
    EXPECT_TRUE(Near(f.At(100, 140), 0, 0, 0));  // the sprite is 100 x 50
    EXPECT_TRUE(Near(f.At(100, 120), 255, 255, 255));
}

TEST_F(CanvasDrawing, UiTextIsLaidOutInItsRect) {
    struct Case {
        TextAlign align;
        bool leftHalf, rightHalf;
    };
    for (Case c : {Case{TextAlign::Left, true, false}, Case{TextAlign::Right, false, true}}) {
        RectTransform* rt = MakeElement(f.world, canvas, {0.5f, 0.5f}, {0, 0}, {180, 60});
        auto* t = rt->sceneObject().AddComponent<Text>("Ab", 30.0f);
        t->SetAlignment(c.align);
        f.Render();
        // Counts bright pixels on either side of the centre, x = 100, within the text's rectangle
        // of 10 to 190 by 70 to 130. A half counts as inked above 50 pixels, so a few stray ones
        // do not decide the result.
        int left = 0, right = 0;
        for (int y = 70; y < 130; ++y)
            for (int x = 10; x < 190; ++x)
                if (f.At(x, y).r > 128) (x < 100 ? left : right)++;
        EXPECT_EQ(left > 50, c.leftHalf);
        EXPECT_EQ(right > 50, c.rightHalf);
        rt->sceneObject().SetActive(false);
    }
}

TEST_F(CanvasDrawing, UiTextWrapsAndShrinksToFit) {
    RectTransform* rt = MakeElement(f.world, canvas, {0.5f, 0.5f}, {0, 0}, {120, 150});
    auto* t = rt->sceneObject().AddComponent<Text>("wide wide wide", 30.0f);
    // Renders and returns the bounding box of the bright pixels as top, bottom, leftmost,
    // rightmost. Rows count upwards, so the top is the largest y; the starting values lie outside
    // the screen so that the first bright pixel replaces them.
    auto inkRows = [&] {
        f.Render();
        int top = -1, bottom = 1000, leftmost = 1000, rightmost = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (f.At(x, y).r > 128) {
                    top = std::max(top, y);
                    bottom = std::min(bottom, y);
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
        return std::array<int, 4>{top, bottom, leftmost, rightmost};
    };
    auto plain = inkRows();
    EXPECT_GT(plain[3] - plain[2], 120);  // overflows its rect
    t->SetWrap(true);
    auto wrapped = inkRows();
    // The box is 120 wide; one pixel is allowed for the edges of the letters.
    EXPECT_LE(wrapped[3] - wrapped[2], 121);
    EXPECT_GT(wrapped[0] - wrapped[1], 2 * (plain[0] - plain[1]));  // three lines
    // Wrapping goes off first, so that shrinking alone has to make the line fit. It stays one
    // line, and its ink is lower than that of the plain text.
    t->SetWrap(false);
    t->SetShrinkToFit(true);
    auto shrunk = inkRows();
    EXPECT_LE(shrunk[3] - shrunk[2], 121);
    EXPECT_LT(shrunk[0] - shrunk[1], plain[0] - plain[1]);
}

// A text too long for its box even at its smallest scale is cut short with an ellipsis and
// stays inside; one without shrink-to-fit says it spills; Japanese wraps between its letters.
TEST_F(CanvasDrawing, UiTextTooLongIsCutShortAndJapaneseWrapsBetweenLetters) {
    RectTransform* rt = MakeElement(f.world, canvas, {0.5f, 0.5f}, {0, 0}, {120, 40});
    auto* t = rt->sceneObject().AddComponent<Text>("wide wide wide wide wide", 30.0f);
    // The fit can be asked for before anything has been rendered.
    EXPECT_TRUE(t->fit().overflows);
    t->SetShrinkToFit(true);
    f.Render();
    const Text::Fit cut = t->fit();
    EXPECT_FALSE(cut.overflows);
    EXPECT_TRUE(cut.ellipsized);
    // The scale stops at its minimum, where the text is still too long; only then is it cut.
    EXPECT_FLOAT_EQ(cut.scale, Text::kDefaultMinFitScale);
    EXPECT_LE(cut.size.x, 120.5f);
    int leftmost = 1000, rightmost = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (f.At(x, y).r > 128) leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
    EXPECT_LE(rightmost - leftmost, 121);
    // A new text is fitted afresh: neither the small scale nor the ellipsis of the previous one
    // stays behind.
    t->SetText("wide");  // fits again: whole, at its size
    EXPECT_FALSE(t->fit().ellipsized);
    EXPECT_FLOAT_EQ(t->fit().scale, 1.0f);

    auto japanese = Font::Load(std::string(QUARN_TEST_BUILT_RESOURCES) + "/fonts/NotoSansCJK-ja-Bold.otf");
    // Stops the test here if the font file could not be loaded, before the font goes into the
    // chain.
    ASSERT_NE(japanese, nullptr);
    RectTransform* box = MakeElement(f.world, canvas, {0.5f, 0.5f}, {0, 0}, {100, 190});
    auto* ja = box->sceneObject().AddComponent<Text>("置けるピースがありません！", 20.0f);
    // Between them the two fonts have to cover each character of the text, or `missingGlyphs`
    // would not be 0.
    ja->SetFont(Font::Chain({Font::Default(), japanese}));
    ja->SetWrap(true);
    const Text::Fit wrapped = ja->fit();
    EXPECT_EQ(wrapped.missingGlyphs, 0);
    EXPECT_LE(wrapped.size.x, 100.5f);
    // Thirteen characters of about 20 pixels make some 260, and five fit in a width of 100, so the
    // text needs three lines and a height above 50.
    EXPECT_GT(wrapped.size.y, 2.5f * 20.0f) << "no spaces, yet three lines";
}

TEST_F(CanvasDrawing, ScaledCanvasDrawsInCanvasUnits) {
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    // The screen is 200 wide and the reference 400, so 100 canvas units are 50 pixels and the
    // image covers x from 75 to 125. The points at 124 and 126 lie on either side of that edge.
    scaler->SetReferenceResolution({400, 400});  // factor 0.5
    AddImage({0, 0}, {100, 100}, Color(1, 0, 0, 1));
    f.Render();
    EXPECT_TRUE(Near(f.At(124, 100), 255, 0, 0));
    EXPECT_TRUE(Near(f.At(126, 100), 0, 0, 0));
}

}  // namespace
