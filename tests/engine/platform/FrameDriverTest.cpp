/*
 * Checks the order of the work in one frame, from the events to the closing hook, and which parts
 * are left out when the run is headless or the window has closed. A recording backend and a
 * recording host add a word to one shared list as the driver calls them, and the tests compare
 * that list after each step. The fixture joins them to a real scene and renderer, so the scene's
 * clock also shows whether a step took place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FrameDriver.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

using Calls = std::vector<std::string>;

// Notes every call into one list, so a frame's order can be read back.
struct RecordingBackend final : engine::RenderBackend {
    explicit RecordingBackend(Calls& calls) : calls(calls) {}
    int outputWidth() const override { return 90; }
    int outputHeight() const override { return 160; }
    // Clearing and drawing leave no note, so a drawn frame shows up as a single "render", noted
    // when the renderer ends it.
    void Clear(engine::Color) override {}
    void DrawTriangles(const engine::Texture&, int, const engine::RenderVertex*, int, const int*, int) override {}
    void EndFrame() override { calls.push_back("render"); }
    void Present() override { calls.push_back("present"); }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    Calls& calls;
};

struct RecordingHost final : engine::FrameHost {
    explicit RecordingHost(Calls& calls) : calls(calls) {}
    // The return value decides whether the frame goes on: with `open` false the driver stops right
    // after this call.
    bool PumpEvents(engine::Scene&) override {
        calls.push_back("events");
        return open;
    }
    void PumpServices(engine::Scene&) override { calls.push_back("services"); }
    float FrameDelta() override {
        calls.push_back("delta");
        return 0.25f;
    }
    void BeforeRender(engine::Scene&) override { calls.push_back("before render"); }
    void OnFirstFrame() override { calls.push_back("first frame"); }
    void EndFrame(engine::Scene&) override { calls.push_back("end"); }
    Calls& calls;
    bool open = true;
};

class FrameDriverTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The list must come first because
    // the backend and the host keep references to it, and the renderer needs the backend.
    Calls calls;
    RecordingBackend backend{calls};
    engine::Renderer renderer{backend};
    engine::Scene scene;
    RecordingHost host{calls};
};

TEST_F(FrameDriverTest, AWindowFrameRunsEventsServicesStepRenderPresentInThatOrder) {
    engine::FrameDriver driver(scene, host, renderer, {.drawEveryFrame = true, .present = &backend});
    ASSERT_TRUE(driver.Step());
    EXPECT_EQ(calls,
              (Calls{"events", "services", "delta", "before render", "render", "present", "first frame", "end"}));
    EXPECT_FLOAT_EQ(scene.time().realtimeSinceStartup(), 0.25f) << "the scene stepped the host's delta";
    // Emptying the list leaves the second frame to be compared alone; the driver itself remembers
    // that its first frame is over.
    calls.clear();
    ASSERT_TRUE(driver.Step());
    EXPECT_EQ(calls, (Calls{"events", "services", "delta", "before render", "render", "present", "end"}))
        << "the first-frame hook runs once";
    EXPECT_EQ(driver.framesStepped(), 2);
}

TEST_F(FrameDriverTest, AHeadlessRunDrawsOnlyItsFirstFrameAndPresentsNothing) {
    // With no present target the first frame is still rendered, and its hook still runs. The
    // second asks for the delta and ends, but skips the drawing and the call before it.
    engine::FrameDriver driver(scene, host, renderer, {.drawEveryFrame = false, .present = nullptr});
    driver.Step();
    EXPECT_EQ(calls, (Calls{"events", "services", "delta", "before render", "render", "first frame", "end"}));
    calls.clear();
    driver.Step();
    EXPECT_EQ(calls, (Calls{"events", "services", "delta", "end"}));
}

TEST_F(FrameDriverTest, ClosedEventsEndTheFrameBeforeAnythingSteps) {
    engine::FrameDriver driver(scene, host, renderer, {.drawEveryFrame = true, .present = &backend});
    host.open = false;
    EXPECT_FALSE(driver.Step());
    EXPECT_EQ(calls, (Calls{"events"}));
    EXPECT_EQ(driver.framesStepped(), 0);
    // The clock still reads zero, so the scene was not stepped, not even with a delta of nothing
    // noted in the list.
    EXPECT_FLOAT_EQ(scene.time().realtimeSinceStartup(), 0.0f);
}

}  // namespace
