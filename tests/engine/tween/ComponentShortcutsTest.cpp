/*
 * Checks the tween shortcuts for sprite, image, canvas group and rect components inside a real
 * scene. The tests add components to the fixture's object, start tweens on the scene's own manager
 * and advance the world by frames, 30 of them to half a second. Values are compared within a
 * tolerance in mid-flight and exactly once the tween has landed.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct ComponentShortcutFixture : ::testing::Test {
    // Must stay the first member: the two below are initialised from it, in declaration order.
    TestWorld w;
    TweenManager& tweens = w.scene.tweens();
    SceneObject* obj = w.Create("ui");
};

TEST_F(ComponentShortcutFixture, ColourFadesAndFillReachTheirEnds) {
    auto* sprite = obj->AddComponent<SpriteRenderer>();
    auto* image = obj->AddComponent<Image>();
    auto* group = obj->AddComponent<CanvasGroup>();
    sprite->SetColor({1, 1, 1, 0});
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    image->SetFillAmount(0);
    DOColor(tweens, *sprite, {0.7f, 0.7f, 0.7f, 1}, 0.5f).SetEase(Ease::Linear);
    DOFade(tweens, *image, 0, 0.5f).SetEase(Ease::Linear);
    DOFillAmount(tweens, *image, 1, 0.5f).SetEase(Ease::Linear);
    // The group's alpha is not set beforehand, so the 0.85 expected half way relies on it starting
    // at 1: 1 + (0.7 - 1) / 2.
    DOFade(tweens, *group, 0.7f, 0.5f).SetEase(Ease::Linear);
    w.Step(15);
    EXPECT_NEAR(sprite->color().r, 0.85f, 1e-4f);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(image->alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(image->color().g, 0.4f);  // a fade leaves the colour alone
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
    EXPECT_NEAR(group->alpha(), 0.85f, 1e-4f);
    w.Step(15);
    EXPECT_EQ(sprite->color(), (Color{0.7f, 0.7f, 0.7f, 1}));
    EXPECT_EQ(image->alpha(), 0);
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_EQ(group->alpha(), 0.7f);
}

TEST_F(ComponentShortcutFixture, AnchoredPositionMovesPerAxisOrWhole) {
    auto* rect = obj->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({-1000, 20});
    DOAnchorPosX(tweens, *rect, 0, 0.5f);
    w.Step(30);
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{0, 20}));
    // The x of 0 left by the tween before must survive a move along y alone.
    DOAnchorPosY(tweens, *rect, -5, 0.5f);
    w.Step(30);
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{0, -5}));
    DOAnchorPos(tweens, *rect, {3, 4}, 0.5f);
    w.Step(30);
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{3, 4}));
}

TEST_F(ComponentShortcutFixture, DestroyingTheObjectKillsItsComponentTweens) {
    auto* sprite = obj->AddComponent<SpriteRenderer>();
    int ends = 0;
    Tween t = DOFade(tweens, *sprite, 0, 1).OnComplete([&] { ++ends; });
    w.Step(10);
    w.scene.Destroy(obj);
    EXPECT_FALSE(t.IsActive());
    // The fade had 50 frames left, so 100 more would have completed it had it survived.
    w.Step(100);
    EXPECT_EQ(ends, 0);
}

}  // namespace
