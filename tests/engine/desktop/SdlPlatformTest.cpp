// The desktop window's keys, fed as SDL events (SDL's event queue needs no display): Ctrl+Q
// (Cmd+Q) asks to quit as the game's quit button does, Escape is the back key, nothing else
// quits, and the game's keys and pad buttons reach Input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>

#include "CaseName.h"
#include "TestWorld.h"
#include "engine/desktop/SdlPlatform.h"
#include "engine/input/Keys.h"

namespace {

// The first fields describe the key event to send. quits and back are the results expected from
// it.
struct KeyCase {
    const char* name;
    SDL_Keycode key;
    Uint16 mod;
    bool repeat;
    bool quits;
    bool back;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// Starts just SDL's event part, with no video. SDL counts the starts of a subsystem, so each SetUp
// needs the matching quit in TearDown.
class SdlEvents : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// beside the one from SdlEvents.
class SdlPlatformKeys : public SdlEvents, public testing::WithParamInterface<KeyCase> {};

TEST_P(SdlPlatformKeys, QuitOnlyOnCtrlQ) {
    const KeyCase& c = GetParam();
    testing_support::TestWorld world;
    engine::SdlPlatform platform;
    // Zeroed first, so the fields not set below, such as the window id, hold no leftover values.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = c.repeat ? 1 : 0;
    e.key.keysym.sym = c.key;
    e.key.keysym.mod = c.mod;
    // 1 means the event was queued. 0 would mean that a filter dropped it, and a negative value is
    // an error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    platform.PumpEvents(world.scene);
    // The quit request is on the scene as soon as the events are pumped, while the back key is
    // read after a frame has passed.
    EXPECT_EQ(world.scene.quitRequested(), c.quits);
    world.Step(1);
    EXPECT_EQ(world.scene.input().backPressed(), c.back);
}

// Shift held as well does not stop Ctrl+Q from quitting. A repeat does not quit, so keys that are
// still held down from earlier cannot close the game.
INSTANTIATE_TEST_SUITE_P(Keys, SdlPlatformKeys,
                         testing::Values(KeyCase{"LeftCtrlQ", SDLK_q, KMOD_LCTRL, false, true, false},
                                         KeyCase{"RightCtrlQ", SDLK_q, KMOD_RCTRL, false, true, false},
                                         KeyCase{"CmdQ", SDLK_q, KMOD_LGUI, false, true, false},
                                         KeyCase{"CtrlShiftQ", SDLK_q, KMOD_LCTRL | KMOD_LSHIFT, false, true, false},
                                         KeyCase{"QAlone", SDLK_q, KMOD_NONE, false, false, false},
                                         KeyCase{"CtrlW", SDLK_w, KMOD_LCTRL, false, false, false},
                                         KeyCase{"CtrlQHeldDown", SDLK_q, KMOD_LCTRL, true, false, false},
                                         KeyCase{"Escape", SDLK_ESCAPE, KMOD_NONE, false, false, true}),
                         testing_support::CaseName());

// The game's keys reach Input as its Key names; a held arrow repeats, other held keys do not.
struct GameKeyCase {
    const char* name;
    SDL_Keycode key;
    Uint16 mod;
    bool repeat;
    engine::Key expected;
    bool pressed;
    // Compared only when pressed is true; in the other cases this value has no effect.
    uint8_t mods;
    friend void PrintTo(const GameKeyCase& c, std::ostream* os) { *os << c.name; }
};

class SdlPlatformGameKeys : public SdlEvents, public testing::WithParamInterface<GameKeyCase> {};

TEST_P(SdlPlatformGameKeys, ReachInputAsTheGamesKeys) {
    const GameKeyCase& c = GetParam();
    testing_support::TestWorld world;
    engine::SdlPlatform platform;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = c.repeat ? 1 : 0;
    e.key.keysym.sym = c.key;
    e.key.keysym.mod = c.mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    platform.PumpEvents(world.scene);
    // The pumped key shows up in Input once a frame has run.
    world.Step(1);
    EXPECT_EQ(world.scene.input().keyPressed(c.expected), c.pressed);
    if (c.pressed) {
        EXPECT_EQ(world.scene.input().keyMods(c.expected), c.mods);
    }
}

// Keypad keys arrive as the same Key as their main counterparts. Left and Return are both sent as
// repeats, and only the arrow may come through. Ctrl+Q is taken as the quit shortcut, so it must
// not show up as Q too.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlPlatformGameKeys,
    testing::Values(GameKeyCase{"One", SDLK_1, KMOD_NONE, false, engine::Key::Num1, true, engine::kModNone},
                    GameKeyCase{"KeypadThree", SDLK_KP_3, KMOD_NONE, false, engine::Key::Num3, true, engine::kModNone},
                    GameKeyCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, false, engine::Key::Tab, true, engine::kModShift},
                    GameKeyCase{"HeldLeftRepeats", SDLK_LEFT, KMOD_NONE, true, engine::Key::Left, true,
                                engine::kModNone},
                    GameKeyCase{"HeldReturnDoesNot", SDLK_RETURN, KMOD_NONE, true, engine::Key::Return, false, 0},
                    GameKeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NONE, false, engine::Key::Return, true, 0},
                    GameKeyCase{"Space", SDLK_SPACE, KMOD_NONE, false, engine::Key::Space, true, 0},
                    GameKeyCase{"R", SDLK_r, KMOD_NONE, false, engine::Key::R, true, 0},
                    GameKeyCase{"CtrlQIsNoKey", SDLK_q, KMOD_LCTRL, false, engine::Key::Q, false, 0}),
    testing_support::CaseName());

// A pad's button press reaches Input even before SDL has opened the pad for us (an event
// pushed from nowhere).
TEST_F(SdlEvents, PadButtonsReachInput) {
    testing_support::TestWorld world;
    engine::SdlPlatform platform;
    SDL_Event e{};
    // The pad id in the event stays 0 from the initialiser, and no pad has been opened under it.
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    platform.PumpEvents(world.scene);
    world.Step(1);
    EXPECT_TRUE(world.scene.input().padPressed(engine::PadButton::RightShoulder));
    // The press must not be counted as a connected pad, and with no pad open there is nothing to
    // rumble.
    EXPECT_EQ(platform.controllerCount(), 0);
    EXPECT_FALSE(platform.hasRumble());
}

}  // namespace
