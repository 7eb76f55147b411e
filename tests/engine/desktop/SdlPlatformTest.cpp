// The desktop window's keys, fed as SDL events (SDL's event queue needs no display): Ctrl+Q
// asks to quit as the game's quit button does, Escape is the back key, and nothing else quits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>

#include "CaseName.h"
#include "TestWorld.h"
#include "engine/desktop/SdlPlatform.h"

namespace {

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    Uint16 mod;
    bool repeat;
    bool quits;
    bool back;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class SdlPlatformKeys : public testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

TEST_P(SdlPlatformKeys, QuitOnlyOnCtrlQ) {
    const KeyCase& c = GetParam();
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
    EXPECT_EQ(world.scene.quitRequested(), c.quits);
    world.Step(1);
    EXPECT_EQ(world.scene.input().backPressed(), c.back);
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlPlatformKeys,
                         testing::Values(KeyCase{"LeftCtrlQ", SDLK_q, KMOD_LCTRL, false, true, false},
                                         KeyCase{"RightCtrlQ", SDLK_q, KMOD_RCTRL, false, true, false},
                                         KeyCase{"CtrlShiftQ", SDLK_q, KMOD_LCTRL | KMOD_LSHIFT, false, true, false},
                                         KeyCase{"QAlone", SDLK_q, KMOD_NONE, false, false, false},
                                         KeyCase{"CtrlW", SDLK_w, KMOD_LCTRL, false, false, false},
                                         KeyCase{"CtrlQHeldDown", SDLK_q, KMOD_LCTRL, true, false, false},
                                         KeyCase{"Escape", SDLK_ESCAPE, KMOD_NONE, false, false, true}),
                         testing_support::CaseName());

}  // namespace
