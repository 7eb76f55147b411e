// The settings panel over the real game scene on the fixed 1/60 s clock: opened from the pause
// popup and tapped as a finger would (through the event system, at the tap targets' centres),
// every switch and the language stored at once and kept by the next launch on the same store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../CaseName.h"
#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "../services/ScopedSettings.h"
#include "engine/render/Font.h"
#include "engine/render/Text.h"
#include "engine/ui/Image.h"
#include "game/app/StateDump.h"
#include "game/app/TapTargets.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Motion.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/Translate.h"
#include "game/match/PlayerInput.h"
#include "game/screens/GUIPausePopup.h"
#include "game/screens/GUISettings.h"
#include "game/screens/GUIToggle.h"
#include "game/sound/SoundManager.h"

namespace {

using Quarn::GUISettings;
using Status = Quarn::BasePopup::StatusEnums;

// Fixture for the panel tests. Members are destroyed in reverse order of declaration, so the world
// is torn down first, while the store, the settings and the services it was launched with are
// still there.
class SettingsInPlay : public testing::Test {
protected:
    void SetUp() override {
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
        Launch();
    }
    // A launch on the same store, as a relaunch of the game would.
    void Launch() {
        // The old world goes before the new one is built. Assigning straight from make_unique
        // would construct the second world on the store while the first still lived.
        world.reset();
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5);
        ASSERT_GT(world->StepUntilPlaying(), 0);
        // The panel belongs to the world's scene, so the pointer is looked up again at each
        // launch. Pointers and references taken from the earlier world are dead once Launch has
        // run.
        settingsPanel = world->w.scene.FindObjectOfType<GUISettings>();
        ASSERT_NE(settingsPanel, nullptr);
    }
    engine::Scene& scene() { return world->w.scene; }
    Quarn::GUIPausePopup& pause() { return *world->gm()->wiring().m_PausePopup; }
    // Steps the popup animation's length plus 0.05 s, three frames at 1/60 s, so a status read
    // afterwards is the settled one and not one caught mid-animation.
    void Fade() { world->w.StepSeconds(Quarn::BasePopup::ANIMATION_DURATION + 0.05f); }

    void Tap(const std::string& name) { world->TapTarget(name); }
    // Goes the player's way, through the pause popup, so it needs play with no popup in front: a
    // test that opens the panel twice in one world has to resume the match in between.
    void OpenSettings() {
        Tap("Pause Button");
        Fade();
        Tap("SettingsButton");
        Fade();
        ASSERT_EQ(settingsPanel->pStatus(), Status::Shown);
    }
    // Makes a new dump at each call, so a value read before a tap can't stand for the one after
    // it. The section is returned as a copy, since the dump it is cut from is a temporary.
    nlohmann::ordered_json Dumped() { return Quarn::DumpState(scene())["settings"]; }

    testing_support::ScopedServices services;
    testing_support::ScopedSettings settings;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> world;
    GUISettings* settingsPanel = nullptr;
};

struct SwitchCase {
    const char* name;
    GUISettings::Switch which;
    const char* target;
    const char* key;  // where the preference store keeps it
    bool before;      // on a fresh store
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SettingsSwitch : public SettingsInPlay, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsSwitch, ATapFlipsAndStoresItAtOnceAndTheNextLaunchKeepsIt) {
    const SwitchCase& c = GetParam();
    ASSERT_EQ(GUISettings::IsOn(c.which), c.before);
    OpenSettings();
    EXPECT_EQ(Dumped()[std::string(GUISettings::NameOf(c.which))], c.before);
    // Read after the panel is open, so only a flush that follows the tap can raise the count.
    const int flushes = store.flushCount();
    Tap(c.target);
    EXPECT_EQ(GUISettings::IsOn(c.which), !c.before);
    // The fallback of -1 is neither 0 nor 1, so a key that was never written fails the check.
    // Sound starts on and must read 0 after the tap; Haptics starts off and must read 1.
    EXPECT_EQ(store.GetInt(c.key, -1), c.before ? 0 : 1);
    EXPECT_GT(store.flushCount(), flushes) << "kept the moment it is chosen";
    EXPECT_EQ(Dumped()[std::string(GUISettings::NameOf(c.which))], !c.before);
    // The toggle shows the new state.
    world->w.StepSeconds(0.3f);
    // Rows are indexed by the enum's value, so m_Rows has to keep the order of Switch. The
    // reference points into this launch's panel and must not be used after the Launch below.
    const auto& row = settingsPanel->m_Rows[size_t(c.which)];
    EXPECT_FLOAT_EQ(row.toggle->m_OnKnotImage->color().a, c.before ? 0.f : 1.f);

    Launch();
    EXPECT_EQ(GUISettings::IsOn(c.which), !c.before);
    OpenSettings();
    EXPECT_EQ(Dumped()[std::string(GUISettings::NameOf(c.which))], !c.before);
    Tap(c.target);
    EXPECT_EQ(GUISettings::IsOn(c.which), c.before) << "and back";
}

INSTANTIATE_TEST_SUITE_P(Switches, SettingsSwitch,
                         testing::Values(SwitchCase{"Sound", GUISettings::Switch::Sound, "SettingsSoundToggle",
                                                    Quarn::Consts::PREFS_SOUND_SWITCH, true},
                                         SwitchCase{"Music", GUISettings::Switch::Music, "SettingsMusicToggle",
                                                    Quarn::Consts::PREFS_MUSIC_SWITCH, true},
                                         SwitchCase{"Haptics", GUISettings::Switch::Haptics, "SettingsHapticsToggle",
                                                    Quarn::Consts::PREFS_HAPTICS_SWITCH, false},
                                         SwitchCase{"Patterns", GUISettings::Switch::Patterns, "SettingsPatternsToggle",
                                                    Quarn::Consts::PREFS_PATTERNS_SWITCH, false},
                                         SwitchCase{"ReducedMotion", GUISettings::Switch::ReducedMotion,
                                                    "SettingsReducedMotionToggle", Quarn::Consts::PREFS_REDUCED_MOTION,
                                                    false}),
                         testing_support::CaseName());

TEST_F(SettingsInPlay, TheLanguageChooserStoresATagOrTheSystemsAndTheNextLaunchKeepsIt) {
    OpenSettings();
    EXPECT_EQ(Dumped()["language"], "");
    Tap("SettingsLanguage_de");
    EXPECT_EQ(Quarn::PlayerSettings::Language(), "de");
    EXPECT_EQ(store.GetString(Quarn::Consts::PREFS_LANGUAGE, ""), "de");
    EXPECT_EQ(Dumped()["language"], "de");
    Tap("SettingsLanguage_zh-CN");
    EXPECT_EQ(Quarn::PlayerSettings::Language(), "zh-CN");
    Launch();
    EXPECT_EQ(Quarn::PlayerSettings::Language(), "zh-CN");
    OpenSettings();
    Tap("SettingsLanguage_system");
    EXPECT_EQ(Quarn::PlayerSettings::Language(), "");
    // The fallback differs from the expected text, so the check fails if the key was removed
    // instead of written.
    EXPECT_EQ(store.GetString(Quarn::Consts::PREFS_LANGUAGE, "absent"), "");
}

// Every language is offered under a name its face can draw: its own, or its tag while the face
// lacks the letters.
TEST_F(SettingsInPlay, EveryLanguageEntryReadsInLettersItsFaceHas) {
    OpenSettings();
    ASSERT_EQ(settingsPanel->m_Languages.size(), Quarn::ShippedLanguages().size() + 1);
    for (const GUISettings::LanguageEntry& entry : settingsPanel->m_Languages) {
        const std::string& text = entry.label->text();
        SCOPED_TRACE(entry.tag + ": " + text);
        ASSERT_FALSE(text.empty());
        const auto font = entry.label->font();
        // The loop has no step of its own: NextCodepoint moves i past the character it reads, so a
        // character of several bytes is looked up whole.
        for (size_t i = 0; i < text.size();) EXPECT_TRUE(font->HasGlyph(engine::NextCodepoint(text, i)));
        if (entry.tag == "de") {
            EXPECT_EQ(text, "Deutsch");
        } else if (entry.tag.empty()) {
            EXPECT_EQ(text, "System");
        }
    }
}

TEST_F(SettingsInPlay, CloseAndTheBackKeyReturnToThePausePopupWhichShowsWhatChanged) {
    struct Way {
        const char* name;
        bool backKey;
    };
    // Both ways run in one world. Sound starts on, so the first round switches it off and expects
    // the tint, and the second switches it on again and expects white.
    for (const Way way : {Way{"close button", false}, Way{"back key", true}}) {
        SCOPED_TRACE(way.name);
        OpenSettings();
        EXPECT_EQ(Dumped()["open"], true);
        const bool soundWas = GUISettings::IsOn(GUISettings::Switch::Sound);
        Tap("SettingsSoundToggle");
        if (way.backKey) {
            world->w.input().PressBack();
            world->w.Step();
        } else {
            Tap("SettingsCloseButton");
        }
        Fade();
        EXPECT_EQ(settingsPanel->pStatus(), Status::Hided);
        EXPECT_EQ(Dumped()["open"], false);
        EXPECT_EQ(pause().pStatus(), Status::Shown) << "one step back: the pause popup";
        EXPECT_EQ(pause().m_SoundFace->color(),
                  soundWas ? Quarn::GUIPausePopup::kSwitchedOffTint : engine::Color::White());
        // Back to play, because the next round's OpenSettings starts with the Pause Button.
        Tap("ResumeButton");
        Fade();
        EXPECT_EQ(pause().pStatus(), Status::Hided);
        EXPECT_TRUE(world->gm()->input()->canTouch());
    }
}

TEST_F(SettingsInPlay, WithReducedMotionThePopupsCutInAndOutAndTheSwitchDoesNotSlide) {
    Quarn::PlayerSettings::SetReducedMotion(true);
    // The cast drops any part frame, and the two extra frames make up for it with one to spare.
    const int frames = int(Quarn::Motion::kReducedSeconds * 60) + 2;
    Tap("Pause Button");
    world->w.Step(frames);
    EXPECT_EQ(pause().pStatus(), Status::Shown);
    Tap("SettingsButton");
    world->w.Step(frames);
    EXPECT_EQ(settingsPanel->pStatus(), Status::Shown);
    // No wait follows this tap, unlike the 0.3 s given to the toggle in the switch test. Haptics
    // starts off, so full alpha means it already shows the new state.
    Tap("SettingsHapticsToggle");
    const auto& row = settingsPanel->m_Rows[size_t(GUISettings::Switch::Haptics)];
    EXPECT_FLOAT_EQ(row.toggle->m_OnKnotImage->color().a, 1.f) << "on at once";
    Tap("SettingsCloseButton");
    world->w.Step(frames);
    EXPECT_EQ(settingsPanel->pStatus(), Status::Hided);
}

}  // namespace
