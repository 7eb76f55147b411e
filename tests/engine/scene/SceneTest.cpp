/*
 * Checks the scene as a game sees it: the order of behaviour hooks, destruction, scene loading,
 * node transforms, pooling, routines and the random seed. Each test builds its own world or scene,
 * and those about time advance it frame by frame with Step. Small behaviours write their hooks
 * into a log or counters owned by the test, which then compares them with the expected order.
 * Objects that may already be gone are asked about by id rather than through their pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/render/Screen.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ObjectPool.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Turns each hook into a "name.Hook" entry, such as "a.Awake", so one shared log shows the order
// across several behaviours. The log is borrowed, not owned.
struct Recorder : Behaviour {
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Add(const char* hook) { log->push_back(name + "." + hook); }
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Add(f ? "Focus" : "Unfocus"); }
    void OnScreenResize() override { Add("Resize"); }
};

TEST(SceneLifecycle, HooksRunOnceAndInFrameOrder) {
    std::vector<std::string> log;  // outlives the world: hooks write to it at shutdown
    TestWorld w;
    auto* obj = w.Create("a");
    obj->AddComponent<Recorder>(&log, "a");
    // Awake and OnEnable have already run when AddComponent returns on an active object, while
    // Start waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    log.clear();
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
    log.clear();
    w.scene.Destroy(obj);
    // Destroy outside a frame takes effect before it returns, with OnDisable ahead of OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST(SceneLifecycle, BuildScopeDefersAwakeUntilWiringIsDone) {
    std::vector<std::string> log;  // outlives the world: hooks write to it at shutdown
    TestWorld w;
    {
        // Awake is held back until this scope ends, so both objects can be wired to each other
        // first.
        Scene::BuildScope scope(w.scene);
        w.Create("a")->AddComponent<Recorder>(&log, "a");
        w.Create("b")->AddComponent<Recorder>(&log, "b");
        EXPECT_TRUE(log.empty());
    }
    // All the Awakes come before the first OnEnable, so a's OnEnable can count on b having woken.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
}

TEST(SceneLifecycle, InactiveObjectAwakesOnFirstActivation) {
    std::vector<std::string> log;  // outlives the world: hooks write to it at shutdown
    TestWorld w;
    auto* parent = w.Create("p");
    parent->SetActive(false);
    auto* child = w.Create("c", &parent->node());
    child->AddComponent<Recorder>(&log, "c");
    // A full frame passes under the inactive parent to show that not even Awake runs there, though
    // the child's own switch is on.
    w.Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "c.OnDisable");
}

// Destroys its own object and creates another from inside Update, the two changes that disturb a
// list of behaviours while it is being walked.
struct SelfDestroyer : Behaviour {
    int* updates;
    explicit SelfDestroyer(int* u) : updates(u) {}
    void Update() override {
        ++*updates;
        scene().Destroy(&sceneObject());
        scene().CreateObject("spawned");
    }
};

TEST(SceneLifecycle, DestroyDuringUpdateIsAppliedAfterThePhase) {
    std::vector<std::string> log;
    TestWorld w;
    auto* a = w.Create("a");
    int updates = 0;
    a->AddComponent<SelfDestroyer>(&updates);
    // Taken while the object is alive, since the pointer can't be used after the frame that
    // destroys it.
    uint64_t aId = a->id();
    // Made after a, so its Update is due after a has asked for its own destruction; it must not be
    // skipped.
    w.Create("b")->AddComponent<Recorder>(&log, "b");
    w.Step();
    EXPECT_EQ(updates, 1);  // ran once, then went away
    EXPECT_FALSE(w.scene.IsAlive(aId));
    // The later behaviour still got its Update in the same frame.
    EXPECT_NE(std::find(log.begin(), log.end(), "b.Update"), log.end());
    EXPECT_NE(w.scene.FindByName("spawned"), nullptr);
}

TEST(SceneLifecycle, DestroyingAParentDestroysChildrenAndFocusReachesActiveBehaviours) {
    std::vector<std::string> log;  // outlives the world: hooks write to it at shutdown
    TestWorld w;
    auto* p = w.Create("p");
    auto* c = w.Create("c", &p->node());
    c->AddComponent<Recorder>(&log, "c");
    w.scene.Focus(false);
    EXPECT_EQ(log.back(), "c.Unfocus");
    // Read before the parent goes, because the child goes with it.
    uint64_t childId = c->id();
    w.scene.Destroy(p);
    EXPECT_FALSE(w.scene.IsAlive(childId));
    EXPECT_EQ(log.back(), "c.OnDestroy");
    EXPECT_TRUE(w.scene.roots().empty());
}

TEST(SceneLifecycle, AScreenChangeIsAnnouncedOnceBeforeTheNextFrameRuns) {
    std::vector<std::string> log;
    TestWorld w;
    // Sized before the first frame, so the resize below is the first change the scene has to
    // announce.
    w.scene.screen().Resize(400, 800);
    w.Create("a")->AddComponent<Recorder>(&log, "a");
    w.Step();  // the first frame's screen is the one the scene was built for
    log.clear();

    w.scene.screen().Resize(800, 600);
    w.Step();
    // Resize comes ahead of Update, so a layout can adapt before the frame's logic uses it.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Resize", "a.Update", "a.LateUpdate"}));
    log.clear();
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate"})) << "announced once";

    log.clear();
    // The size stays 800 by 600 here: a new safe area alone is enough to be announced.
    w.scene.screen().safeArea = {0, 40, 800, 520};  // a turned phone's new insets
    w.Step();
    EXPECT_EQ(log.front(), "a.Resize");
    log.clear();
    w.scene.screen().Resize(800, 600);  // the same size again
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST(SceneLoading, KeepsPersistentObjectsAndRebuilds) {
    TestWorld w;
    int builds = 0;
    // Only registers the builder; it runs when LoadScene asks for "Level", which is why builds is
    // still 0 until then.
    w.scene.RegisterScene("Level", [&](Scene& s) {
        ++builds;
        s.CreateObject("level-object");
    });
    auto* keep = w.Create("keep");
    w.scene.DontDestroyOnLoad(keep);
    w.Create("drop");
    EXPECT_TRUE(w.scene.LoadScene("Level"));
    EXPECT_EQ(builds, 1);
    EXPECT_NE(w.scene.FindByName("keep"), nullptr);
    EXPECT_EQ(w.scene.FindByName("drop"), nullptr);
    EXPECT_NE(w.scene.FindByName("level-object"), nullptr);
    // An unknown name is reported by the return value.
    EXPECT_FALSE(w.scene.LoadScene("Missing"));
}

TEST(NodeTransform, WorldAndLocalThroughRotatedScaledParent) {
    TestWorld w;
    auto* p = w.Create("p");
    p->node().SetLocalPosition({10, 0});
    p->node().SetLocalRotation(90);
    p->node().SetLocalScale(2);
    auto* c = w.Create("c", &p->node());
    c->node().SetLocalPosition({1, 0});
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by
    // (10, 0), giving (10, 2).
    Vec3 world = c->node().position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    // The same way back: (10, -4) less the parent's (10, 0) is (0, -4), turned by -90 degrees it
    // is (-4, 0), and divided by 2 it is (-2, 0).
    c->node().SetPosition({10, -4});
    EXPECT_NEAR(c->node().localPosition().x, -2, 1e-5);
    EXPECT_NEAR(c->node().localPosition().y, 0, 1e-5);
    // Re-parenting keeps the world pose by default.
    c->node().SetParent(nullptr);
    EXPECT_NEAR(c->node().position().x, 10, 1e-5);
    EXPECT_NEAR(c->node().position().y, -4, 1e-5);
    // The parent's scale of 2 moves into the child's own scale when it is detached, so its world
    // size stays the same.
    EXPECT_NEAR(c->node().localScale().x, 2, 1e-5);
}

// Counts Awake apart from OnSpawn: the first tells how often an instance was built, the second how
// often it was handed out.
struct PoolProbe : Behaviour {
    int awakes = 0, spawns = 0, despawns = 0;
    void Awake() override { ++awakes; }
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override { ++despawns; }
};

TEST(ObjectPoolTest, ReusesGivenBackInstancesWithTheTemplateScale) {
    TestWorld w;
    Prefab fx{"Fx", [](SceneObject& o) {
                  o.AddComponent<PoolProbe>();
                  o.node().SetLocalScale(0.5f);
              }};
    auto* parent = w.Create("parent");
    parent->node().SetLocalPosition({3, 3});
    SceneObject* a = w.scene.pool().Spawn(fx, {1, 2}, &parent->node());
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->node().parent(), &parent->node());
    // The spawn position is a world position: x is 1 although the parent stands at 3.
    EXPECT_NEAR(a->node().position().x, 1, 1e-5);
    // Spoils the scale on purpose, so the next Spawn has to bring back the template's 0.5.
    a->node().SetLocalScale(3);
    w.scene.pool().Despawn(a);
    EXPECT_FALSE(a->activeInHierarchy());
    w.scene.pool().Despawn(a);  // twice is harmless
    // If the second Despawn had stored the object again, this would be 2 and two later spawns
    // would share one object.
    EXPECT_EQ(w.scene.pool().inactiveCount(fx), 1);

    SceneObject* b = w.scene.pool().Spawn(fx, {0, 0});
    EXPECT_EQ(a, b);
    EXPECT_FLOAT_EQ(b->node().localScale().x, 0.5f);
    auto* probe = b->GetComponent<PoolProbe>();
    // One build served both spawns, so Awake ran once while OnSpawn ran twice.
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->spawns, 2);
    EXPECT_EQ(probe->despawns, 1);
    EXPECT_EQ(w.scene.pool().builtCount(fx), 1);

    // A destroyed instance leaves the pool's books.
    w.scene.Destroy(b);
    EXPECT_EQ(w.scene.pool().builtCount(fx), 0);  // a destroyed instance leaves the books
    // Nothing is left to reuse, so this Spawn has to build a new instance rather than hand out the
    // destroyed one.
    EXPECT_NE(w.scene.pool().Spawn(fx, {0, 0}), nullptr);
}

// Destroys its own object in the middle of a routine step, then goes on touching itself.
struct StepDestroyer : Behaviour {
    std::vector<std::string>* log;
    explicit StepDestroyer(std::vector<std::string>* l) : log(l) {}
    // Waits a frame first, so the destruction happens while the scheduler is resuming routines.
    Routine DestroyMidStep() {
        co_await NextFrame();
        DestroyAndGoOn();
    }
    // Destroys before its first suspension, so it happens inside the StartRoutine call itself. The
    // wait after it must never be resumed.
    Routine DestroyAtOnce() {
        DestroyAndGoOn();
        co_await NextFrame();
    }
    // Keeps using the behaviour after Destroy, which works only if the object outlives the current
    // step. The log entry tells which of the two happened.
    void DestroyAndGoOn() {
        scene().Destroy(&sceneObject());
        log->push_back(destroyed() ? "destroyed mid-step" : "step finished");
        StartRoutine(Resumes());  // refused once the owner is gone; stopped with it otherwise
    }
    Routine Resumes() {
        co_await NextFrame();
        log->push_back("resumed");
    }
    void OnDestroy() override { log->push_back("OnDestroy"); }
};

TEST(SceneRoutines, ARoutineThatDestroysItsOwnerFinishesItsStepAndNothingOfItResumes) {
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "first step, outside a frame" : "a later step, in the routine phase");
        std::vector<std::string> log;
        TestWorld w;
        auto* b = w.Create("b")->AddComponent<StepDestroyer>(&log);
        // Read before the routine starts, since in the first case the owner may be gone when
        // StartRoutine returns.
        const uint64_t id = b->sceneObject().id();
        b->StartRoutine(atOnce ? b->DestroyAtOnce() : b->DestroyMidStep());
        // Enough frames for the later-step routine to get past its wait, and for a wrongly
        // surviving one to log "resumed".
        w.Step(3);
        // "step finished" ahead of OnDestroy shows that the destruction waited for the step to
        // end.
        EXPECT_EQ(log, (std::vector<std::string>{"step finished", "OnDestroy"}));
        EXPECT_FALSE(w.scene.IsAlive(id));
        EXPECT_EQ(w.scene.routines().runningCount(), 0u);
    }
}

// `--seed 0` is a seed like any other: two runs with it deal alike. Only no seed at all means
// one from the clock.
TEST(SceneRandom, SeedZeroIsAFixedSeedAndNoSeedIsTheClocks) {
    Scene first{SceneServices{.seed = 0}};
    const uint32_t drawn = first.random().NextU32();
    first.Shutdown();
    Scene second{SceneServices{.seed = 0}};
    EXPECT_EQ(second.random().NextU32(), drawn);
    EXPECT_EQ(second.random().seed(), 0u);
    // The scene adds nothing of its own to the seed: its first draw is that of a bare Random(0).
    EXPECT_EQ(drawn, Random(0).NextU32());
    second.Shutdown();
    Scene unseeded{SceneServices{}};
    EXPECT_NE(unseeded.random().seed(), 0u) << "a clock seed (0 only with odds of 1 in 2^64)";
}

}  // namespace
