// activeInHierarchy is kept rather than walked: after any run of switching objects on and off
// and moving them in the tree, it must be what the walk up the parents says.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TestWorld.h"

namespace {

using engine::Node;
using engine::SceneObject;
using testing_support::TestWorld;

// The slow reference answer: starts at the object itself and climbs to the root, so one
// switched-off object anywhere on that path, its own switch included, gives false.
bool WalkedActive(const SceneObject& o) {
    for (const Node* n = &o.node(); n; n = n->parent())
        if (!n->sceneObject()->activeSelf()) return false;
    return true;
}

TEST(ActiveInHierarchy, FollowsSwitchesAndMovesInTheTree) {
    TestWorld world;
    std::vector<SceneObject*> objects;
    // Lays the objects out as a binary tree: object i hangs under (i - 1) / 2, so 5 goes under 2,
    // 2 under 0, and object 0 is a root.
    for (int i = 0; i < 12; ++i)
        objects.push_back(world.Create("O", i > 0 ? &objects[size_t(i - 1) / 2]->node() : nullptr));
    // The fixed seed repeats the same run, so the step number in a failure message can be reached
    // again.
    std::mt19937 random(15);
    auto pick = [&] { return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(random)]; };
    for (int step = 0; step < 2000; ++step) {
        SceneObject* o = pick();
        switch (random() % 3) {
            case 0:
                o->SetActive(!o->activeSelf());
                break;
            case 1:
                o->node().SetParent(&pick()->node(), random() % 2 == 0);
                break;  // refused if a loop
            default:
                o->node().SetParent(nullptr, false);
                break;
        }
        // Checks the whole set after each step, because one switch or move high in the tree
        // changes the answer for a whole subtree.
        for (SceneObject* each : objects) ASSERT_EQ(each->activeInHierarchy(), WalkedActive(*each)) << "step " << step;
    }
}

TEST(ActiveInHierarchy, AnObjectMadeUnderASwitchedOffParentIsOff) {
    TestWorld world;
    SceneObject* parent = world.Create("Parent");
    parent->SetActive(false);
    SceneObject* child = world.Create("Child", &parent->node());
    SceneObject* grandchild = world.Create("Grandchild", &child->node());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // With the child off as well, switching the parent on must not reach past the child to the
    // grandchild.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(grandchild->activeInHierarchy()) << "its own parent is still off";
    child->SetActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());
}

}  // namespace
