// quarn in the browser: one WebApp for the page's life, its frame on the browser's display
// refresh, and the two entry points the page's automation (window.quarn) calls.
#include <emscripten/emscripten.h>

#include <string>

#include "apps/quarn-web/WebApp.h"
#include "engine/core/Log.h"
#include "game/foundation/PlayerSettings.h"

namespace {

Quarn::WebApp* g_app = nullptr;  // made once, kept until the page goes

// The page says so in words, where the game would have been.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, ShowCannotStart, (), {
    if (Module['quarnCannotStart']) Module['quarnCannotStart']();
});
// clang-format on

void Frame() {
    if (!g_app->Frame()) emscripten_cancel_main_loop();
}

}  // namespace

extern "C" {

// The state document as JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* quarn_state_json() {
    static std::string text;
    text = g_app ? g_app->StateDocument() : "null";
    return text.c_str();
}

// A world point as [x, y] in canvas pixels from the top left, then CSS pixels per canvas
// pixel; valid until the next call.
EMSCRIPTEN_KEEPALIVE const float* quarn_world_to_page(float x, float y) {
    static float out[3];
    const engine::Vec2 p = g_app ? g_app->WorldToCanvas({x, y}) : engine::Vec2{};
    out[0] = p.x;
    out[1] = p.y;
    out[2] = g_app ? g_app->cssPerPixel() : 1.0f;
    return out;
}

// The player's language choice, as the settings make it: a shipped tag, or "" for the
// browser's own. The texts change once the language's files have come.
EMSCRIPTEN_KEEPALIVE void quarn_set_language(const char* tag) { Quarn::PlayerSettings::SetLanguage(tag ? tag : ""); }
}

int main() {
    g_app = new Quarn::WebApp();
    if (!g_app->Start()) {
        engine::Log::Error("The game cannot start in this browser");
        ShowCannotStart();
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
