// The popup base: configuration and its error lines, the fades of showing and hiding, the
// order of the popup's own hooks against the caller's callbacks, and the parked panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensTestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BasePopup.h"
#include "game/ui/UiFactory.h"

namespace {

using Quarn::BasePopup;
using Status = Quarn::BasePopup::StatusEnums;
using testing_support::ScreensTestWorld;

// The clock steps 60 times a second, so 0.2 s is 12 steps. Half of it lands in the middle of a
// fade, and one step more than all of it is past the end.
constexpr int kFadeFrames = 12;  // 0.2 s

// Records its hooks among the callers' callbacks.
class RecordingPopup : public BasePopup {
public:
    // The hooks write through this pointer without testing it, so it has to be set before any of
    // them can run; SetUp does that ahead of Configure.
    std::vector<std::string>* log = nullptr;
    void OnShown() override {
        BasePopup::OnShown();
        log->push_back("OnShown");
    }
    void OnHided() override {
        BasePopup::OnHided();
        log->push_back("OnHided");
    }
};

// Each test starts from a popup that the factory built with all its parts and that is already
// configured and hidden. The hooks and the tests' callbacks write into one shared log, so their
// relative order can be read from it.
class BasePopupTest : public testing::Test {
protected:
    void SetUp() override {
        popup = BasePopup::Create<RecordingPopup>(w.world.scene, "Popup");
        popup->log = &log;
        popup->Configure();
    }
    // True only when the popup can be both seen and touched; either component being off makes it
    // false.
    bool CanvasOn() const { return popup->m_Canvas->enabled() && popup->m_Raycaster->enabled(); }

    // The width matters to the tests: a parked panel stands at x = -540, one width of this world
    // to the left.
    ScreensTestWorld w{540, 960};
    RecordingPopup* popup = nullptr;
    std::vector<std::string> log;
};

TEST_F(BasePopupTest, ConfigureHidesAndParksThePanelOneScreenToTheLeft) {
    ASSERT_TRUE(popup->hasConfigured());
    EXPECT_EQ(popup->pStatus(), Status::Hided);
    EXPECT_FALSE(CanvasOn());
    EXPECT_FALSE(popup->m_ShadowImage->enabled());
    EXPECT_EQ(popup->m_ContainerCanvasGroup->alpha(), 0);
    EXPECT_FALSE(popup->m_ContainerCanvasGroup->blocksRaycasts());
    EXPECT_EQ(popup->m_ContainerRectTrans->anchoredPosition().x, -540);
    EXPECT_TRUE(w.errors.empty());
}

TEST_F(BasePopupTest, ShowFadesInThenCallsOnShownBeforeTheCallback) {
    // The status, the canvas, the panel's place and its raycasts change inside Show itself, before
    // any step. Only the two alphas wait for the clock.
    popup->Show([&] { log.push_back("callback"); });
    EXPECT_EQ(popup->pStatus(), Status::Showing);
    EXPECT_TRUE(CanvasOn());
    EXPECT_EQ(popup->m_ContainerRectTrans->anchoredPosition().x, 0);
    EXPECT_TRUE(popup->m_ContainerCanvasGroup->blocksRaycasts());
    // Six of the twelve steps: the shadow has begun to darken, the panel is not yet opaque, and
    // neither the hook nor the callback may have run.
    w.world.Step(kFadeFrames / 2);
    EXPECT_GT(popup->m_ShadowImage->alpha(), 0);
    EXPECT_LT(popup->m_ContainerCanvasGroup->alpha(), 1);
    EXPECT_TRUE(log.empty());
    // 6 + 7 = 13 steps in all, one past the end of the fade.
    w.world.Step(kFadeFrames / 2 + 1);
    EXPECT_EQ(popup->pStatus(), Status::Shown);
    EXPECT_FLOAT_EQ(popup->m_ShadowImage->alpha(), BasePopup::kShadowAlpha);
    EXPECT_FLOAT_EQ(popup->m_ShadowImage->color().r, 0);
    EXPECT_FLOAT_EQ(popup->m_ContainerCanvasGroup->alpha(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"OnShown", "callback"}));
}

TEST_F(BasePopupTest, HideRunsOnHidedBeforeTheCallbackAndPutsThePopupAway) {
    popup->Show();
    w.world.Step(kFadeFrames + 1);
    // Finishing the show has put an "OnShown" in the log; it is dropped so that the log holds the
    // hide alone.
    log.clear();
    // Starts as a value the test does not expect, so a callback that never ran cannot pass for one
    // that saw Hided.
    Status seenByCallback = Status::Shown;
    popup->Hide([&] {
        log.push_back("callback");
        // Read inside the callback, because the rule is that the status is already Hided when the
        // caller hears of it, which a check after the step could not tell.
        seenByCallback = popup->pStatus();
    });
    EXPECT_EQ(popup->pStatus(), Status::Hiding);
    w.world.Step(kFadeFrames + 1);
    EXPECT_EQ(log, (std::vector<std::string>{"OnHided", "callback"}));
    EXPECT_EQ(seenByCallback, Status::Hided);
    EXPECT_FALSE(CanvasOn());
    EXPECT_FALSE(popup->m_ShadowImage->enabled());
    EXPECT_FALSE(popup->m_ContainerCanvasGroup->blocksRaycasts());
    EXPECT_EQ(popup->m_ContainerRectTrans->anchoredPosition().x, -540);
}

// The replaced Hide must not put the popup away, and its caller must not wait for ever.
TEST_F(BasePopupTest, ShowDuringAFadeOutEndsShownAndTellsTheHideCallerOnce) {
    popup->Show();
    w.world.Step(kFadeFrames + 1);
    log.clear();
    int hideCallbacks = 0, showCallbacks = 0;
    popup->Hide([&] { ++hideCallbacks; });
    // Six steps into the hide, so the popup is part faded and its end has not been reached when
    // Show replaces it.
    w.world.Step(kFadeFrames / 2);
    popup->Show([&] { ++showCallbacks; });
    EXPECT_EQ(hideCallbacks, 1) << "told at once that its hide is over";
    // 24 steps outlast both the new fade and the six steps the replaced hide had left. If that
    // hide were still running, it would end here and show up as a second callback or an "OnHided".
    w.world.Step(kFadeFrames * 2);
    EXPECT_EQ(hideCallbacks, 1);
    EXPECT_EQ(showCallbacks, 1);
    // The replaced hide answers its caller but does not run OnHided, since the popup never got to
    // be hidden.
    EXPECT_EQ(log, (std::vector<std::string>{"OnShown"}));
    EXPECT_EQ(popup->pStatus(), Status::Shown);
    EXPECT_TRUE(CanvasOn());
}

// A popup object built by hand with some of its parts.
struct PartsCase {
    const char* name;
    // contents is a child element named Contents and group the CanvasGroup on it; shadow and
    // canvas are components of the popup's own object.
    bool contents, group, shadow, canvas;
    const char* error;  // null: configures
};

// A row without Contents has no place for a group either, so group is false there too. A missing
// child and a child without its group end in the same error line.
const PartsCase kParts[] = {
    {"every part", true, true, true, true, nullptr},
    {"no Contents", false, false, true, true, "Can not find Contents or Canvas Group!!!"},
    {"Contents without a group", true, false, true, true, "Can not find Contents or Canvas Group!!!"},
    {"no shadow", true, true, false, true, "Can not find Shadow Image!!!"},
    {"no canvas", true, true, true, false, "Can not find Canvas component!!!"},
};

TEST(BasePopupParts, MissingPartsLogTheirLineAndLeaveThePopupUnconfigured) {
    for (const PartsCase& c : kParts) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so the errors counted below belong to that row alone.
        ScreensTestWorld w(540, 960);
        engine::SceneObject* object = w.world.Create("Popup");
        object->AddComponent<engine::RectTransform>();
        if (c.canvas) object->AddComponent<engine::Canvas>();
        if (c.shadow) object->AddComponent<engine::Image>();
        if (c.contents) {
            engine::RectTransform* panel =
                Quarn::UiFactory::MakeElement(w.world.scene, object->node(), "Contents", {0.5f, 0.5f}, {}, {10, 10});
            if (c.group) panel->sceneObject().AddComponent<engine::CanvasGroup>();
        }
        auto* popup = object->AddComponent<BasePopup>();
        popup->Configure();
        if (!c.error) {
            EXPECT_TRUE(popup->hasConfigured());
            EXPECT_TRUE(w.errors.empty());
            continue;
        }
        EXPECT_FALSE(popup->hasConfigured());
        // Exactly one line is logged for a missing part. The assertion also guards the indexing
        // below it. The text is searched for rather than compared, so the line may carry more
        // around it.
        ASSERT_EQ(w.errors.size(), 1u);
        EXPECT_NE(w.errors[0].find(c.error), std::string::npos) << w.errors[0];
    }
}

}  // namespace
