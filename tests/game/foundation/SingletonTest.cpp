#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "TestWorld.h"
#include "game/foundation/Singleton.h"

using testing_support::TestWorld;

namespace Quarn {
namespace singleton_test {

struct Manager : Singleton<Manager> {
    int value = 0;
};

struct Persistent : PersistentSingleton<Persistent> {};

TEST(SingletonTest, InstanceCreatesExactlyOneNamedObject) {
    TestWorld w;
    EXPECT_FALSE(Manager::s_InstanceExists());
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->sceneObject().name(), "Quarn::singleton_test::Manager (Singleton)");
    EXPECT_TRUE(m->sceneObject().persistent());
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(w.scene.FindObjectsOfType<Manager>().size(), 1u);
}

TEST(SingletonTest, SecondObjectDestroysItselfFirstStays) {
    TestWorld w;
    auto* first = w.Create("first")->AddComponent<Manager>();
    auto* secondObj = w.Create("second");
    // The id is read while the object certainly exists; after the step only the id can be used to
    // ask whether it is still alive.
    uint64_t secondId = secondObj->id();
    secondObj->AddComponent<Manager>();
    w.Step();
    EXPECT_FALSE(w.scene.IsAlive(secondId));
    EXPECT_EQ(Manager::Instance(), first);
}

TEST(SingletonTest, LookupBeforeCreationHookCountsAsRegistered) {
    TestWorld w;
    Manager* placed = nullptr;
    engine::SceneObject* obj = nullptr;
    {
        // While the scope is open, the Awake of an added component is still pending. When it runs
        // later, it must accept the instance that the lookup already registered and not remove it
        // as a duplicate.
        engine::Scene::BuildScope scope(w.scene);
        obj = w.Create("placed");
        placed = obj->AddComponent<Manager>();
        EXPECT_EQ(Manager::Instance(), placed);  // found before its Awake ran
    }
    w.Step();
    EXPECT_TRUE(w.scene.IsAlive(obj->id()));
    EXPECT_EQ(Manager::Instance(), placed);
}

TEST(SingletonTest, AfterDestructionALookupFindsOrCreatesAgain) {
    TestWorld w;
    Manager* m = Manager::Instance();
    w.scene.Destroy(&m->sceneObject());
    EXPECT_FALSE(Manager::s_InstanceExists());
    // The flag raised by the destruction does not block later lookups: the next Instance() still
    // returns an object.
    EXPECT_TRUE(Manager::shuttingDown());
    Manager* again = Manager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Manager::s_InstanceExists());
}

TEST(SingletonTest, PersistentSingletonSurvivesSceneLoads) {
    TestWorld w;
    // The builder of the target scene is empty, so whatever is alive after the load was carried
    // over.
    w.scene.RegisterScene("Next", [](engine::Scene&) {});
    auto* obj = w.Create("persistent");
    obj->AddComponent<Persistent>();
    w.scene.LoadScene("Next");
    EXPECT_TRUE(w.scene.IsAlive(obj->id()));
    EXPECT_TRUE(Persistent::s_InstanceExists());
}

// A newer scene gone, the one still alive runs again: a lookup from its behaviours finds or
// makes the object there instead of coming back empty.
TEST(SingletonTest, WhenANewerSceneGoesTheOneLeftIsSearched) {
    TestWorld older;
    { TestWorld newer; }
    EXPECT_EQ(engine::Scene::Active(), &older.scene);
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(&m->scene(), &older.scene);
}

// With no scene at all there is nothing to hand out: the lookup says so by name and stops the
// program, instead of returning a null pointer for the caller to follow.
TEST(SingletonDeathTest, WithNoSceneAtAllTheLookupStopsNamingTheClass) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(engine::Scene::Active(), nullptr);
    EXPECT_DEATH(
        {
            Manager* m = Manager::Instance();
            // Reached only when the lookup came back: the old, silent way.
            std::fprintf(stderr, "returned %p\n", static_cast<void*>(m));
            std::exit(m ? 0 : 1);
        },
        "Quarn::singleton_test::Manager::Instance was asked for with no scene running");
}

}  // namespace singleton_test
}  // namespace Quarn
