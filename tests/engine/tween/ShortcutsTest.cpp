/*
 * Checks the shortcuts that tween a node's position, scale and rotation, each run through a
 * world's own frames. The fixture hangs a node under a moved and turned parent, so that mixing up
 * world and local space gives a wrong number. Further tests cover the bounds and repeatability of
 * shakes, and what becomes of tweens and sequences when a node they drive is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "TestWorld.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The members are built in this order and the later ones refer into the world, so w has to stay
// first.
struct ShortcutFixture : ::testing::Test {
    TestWorld w;
    TweenManager& tweens = w.scene.tweens();
    Node& parent = w.Create("parent")->node();
    Node& node = w.Create("node", &parent)->node();

    void SetUp() override {
        // Away from the origin and rotated, so a world target and a local target lead to different
        // places.
        parent.SetLocalPosition({10, 5, 0});
        parent.SetLocalRotation(30);
    }
};

TEST_F(ShortcutFixture, MovesAndScalesWriteTheRightPartOfTheTransform) {
    // Pairs the call under test with a check of the whole vector, so a shortcut that writes a
    // wrong axis fails too.
    struct Case {
        const char* name;
        std::function<Tween(Node&)> make;
        std::function<void(const Node&)> check;
    };
    const Case cases[] = {
        {"DOMove",
         [&](Node& n) {
             return DOMove(tweens, n, {12, 7, 1}, 0.5f);
         },
         [](const Node& n) {
             EXPECT_NEAR(n.position().x, 12, 1e-4f);
             EXPECT_NEAR(n.position().y, 7, 1e-4f);
             EXPECT_NEAR(n.position().z, 1, 1e-4f);
         }},
        {"DOMoveX", [&](Node& n) { return DOMoveX(tweens, n, 14, 0.5f); },
         [](const Node& n) {
             EXPECT_NEAR(n.position().x, 14, 1e-4f);
             EXPECT_NEAR(n.position().y, 5, 1e-4f);  // the parent's y: the child sat at its origin
         }},
        {"DOMoveY", [&](Node& n) { return DOMoveY(tweens, n, -3, 0.5f); },
         [](const Node& n) {
             EXPECT_NEAR(n.position().x, 10, 1e-4f);
             EXPECT_NEAR(n.position().y, -3, 1e-4f);
         }},
        {"DOLocalMove",
         [&](Node& n) {
             return DOLocalMove(tweens, n, {1, 2, 3}, 0.5f);
         },
         [](const Node& n) {
             // Exact comparison: local values are written straight to the target, while world ones
             // go through the parent's rotation and need a tolerance.
             EXPECT_EQ(n.localPosition(), (Vec3{1, 2, 3}));
         }},
        {"DOLocalMoveX", [&](Node& n) { return DOLocalMoveX(tweens, n, 4, 0.5f); },
         [](const Node& n) {
             EXPECT_EQ(n.localPosition(), (Vec3{4, 0, 0}));
         }},
        {"DOLocalMoveY", [&](Node& n) { return DOLocalMoveY(tweens, n, -4, 0.5f); },
         [](const Node& n) {
             EXPECT_EQ(n.localPosition(), (Vec3{0, -4, 0}));
         }},
        {"DOScale uniform", [&](Node& n) { return DOScale(tweens, n, 0.f, 0.5f); },
         [](const Node& n) {
             EXPECT_EQ(n.localScale(), (Vec3{0, 0, 0}));
         }},
        {"DOScale vector",
         [&](Node& n) {
             return DOScale(tweens, n, Vec3{0.6f, 1.2f, 1}, 0.5f);
         },
         [](const Node& n) {
             EXPECT_EQ(n.localScale(), (Vec3{0.6f, 1.2f, 1}));
         }},
        {"DOScaleX", [&](Node& n) { return DOScaleX(tweens, n, 2, 0.5f); },
         [](const Node& n) {
             EXPECT_EQ(n.localScale(), (Vec3{2, 1, 1}));
         }},
        {"DOScaleY", [&](Node& n) { return DOScaleY(tweens, n, 2, 0.5f); },
         [](const Node& n) {
             EXPECT_EQ(n.localScale(), (Vec3{1, 2, 1}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node for each case, so no case starts from where the last one ended.
        Node& n = w.Create("n", &parent)->node();
        Tween t = c.make(n);
        // 30 frames are the full 0.5 s, so the tween must be over and gone.
        w.Step(30);
        EXPECT_FALSE(t.IsActive());
        c.check(n);
        EXPECT_EQ(tweens.KillTarget(&n), 0);  // it carried the node, and is over
    }
}

TEST_F(ShortcutFixture, RotationIsAPlainNumberSoTurnsGoPast360AndNeverWrap) {
    struct Case {
        float from, to, atHalf;
    };
    // From 350 to 10 the halfway value is 180, by way of plain numbers; the shortest turn would
    // pass through 360 instead.
    for (Case c : {Case{0, 360, 180}, Case{90, 0, 45}, Case{350, 10, 180}, Case{0, -720, -360}}) {
        SCOPED_TRACE(c.to);
        node.SetLocalRotation(c.from);
        DOLocalRotate(tweens, node, c.to, 1.2f).SetEase(Ease::Linear);
        w.Step(36);
        EXPECT_NEAR(node.localRotation(), c.atHalf, 1e-3f);
        w.Step(36);
        EXPECT_EQ(node.localRotation(), c.to);
    }
    DORotate(tweens, node, 400, 0.5f);  // world: the parent adds 30
    w.Step(30);
    EXPECT_NEAR(node.rotation(), 400, 1e-3f);
    // 400 less the parent's 30. A wrapped angle would give 10 here.
    EXPECT_NEAR(node.localRotation(), 370, 1e-3f);
}

TEST_F(ShortcutFixture, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
    const Vec3 start{1, 2, 3};
    const Vec3 strength{0.13f, 0.1f, 0};
    node.SetLocalPosition(start);
    float largest = 0, lateLargest = 0;
    Tween t = DOShakePosition(tweens, node, 0.3f, strength, 30, 0, true);
    // Stops one frame short of the 18 that make up 0.3 s; the last step is taken apart, as it has
    // to land exactly on the start.
    for (int frame = 1; frame < 18; ++frame) {
        w.Step();
        Vec3 d = node.localPosition() - start;
        EXPECT_LE(std::fabs(d.x), strength.x + 1e-5f) << frame;
        EXPECT_LE(std::fabs(d.y), strength.y + 1e-5f) << frame;
        // The strength is 0 along z, so no drift at all is allowed there.
        EXPECT_EQ(d.z, 0) << frame;
        largest = std::fmax(largest, d.Length());
        // Looks at frames 14 to 17 alone, the tail of the shake, to compare with the largest
        // offset of the whole.
        if (frame > 13) lateLargest = std::fmax(lateLargest, d.Length());
    }
    EXPECT_GT(largest, 0.05f);               // it moved
    EXPECT_LT(lateLargest, largest * 0.5f);  // and faded
    w.Step();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(node.localPosition(), start);
}

TEST(ShakeTest, AShakeIsTheSameEveryRun) {
    auto run = [] {
        TestWorld w;
        Node& n = w.Create("camera")->node();
        DOShakePosition(w.scene.tweens(), n, 0.5f, 0.2f);
        std::vector<Vec3> path;
        for (int i = 0; i < 30; ++i) {
            w.Step();
            path.push_back(n.localPosition());
        }
        return path;
    };
    // Each run has a world of its own, and the two paths must agree exactly, frame by frame.
    EXPECT_EQ(run(), run());
}

TEST_F(ShortcutFixture, DestroyingTheObjectKillsItsTweensSilently) {
    SceneObject* obj = w.Create("doomed");
    Node& n = obj->node();
    int ends = 0;
    Tween alone = DOMove(tweens, n, {5, 5, 0}, 1).OnComplete([&] { ++ends; });
    Sequence seq = tweens.CreateSequence();
    // Mixes a part on the doomed node with a later one on a node that lives on: losing the first
    // must end the whole sequence, not just that part.
    seq.Append(DOScale(tweens, n, 2.f, 1)).Append(DOScale(tweens, node, 2.f, 1)).OnComplete([&] { ++ends; });
    w.Step(10);
    w.scene.Destroy(obj);
    EXPECT_FALSE(alone.IsActive());
    EXPECT_FALSE(seq.IsActive());
    // Longer than the 2 s sequence, so a surviving part or completion would have shown by now.
    w.Step(200);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(node.localScale(), Vec3::One());  // the sequence's later part never ran
}

}  // namespace
