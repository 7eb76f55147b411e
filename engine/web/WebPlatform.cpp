#include "engine/web/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

namespace {
// The page's listeners reach the one platform through these.
engine::WebPlatform* g_platform = nullptr;
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void quarn_page_hidden() {
    if (g_platform) g_platform->OnPageHidden();
}
EMSCRIPTEN_KEEPALIVE void quarn_page_shown() {
    if (g_platform) g_platform->OnPageShown();
}
EMSCRIPTEN_KEEPALIVE void quarn_back() {
    if (g_platform) g_platform->OnBack();
}
}

namespace engine {

namespace {

// Our own history entry: the back navigation pops it, the game hears "back", and the entry is
// put back so the next one is heard too.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, InstallPageListeners, (), {
    history.pushState({quarn: true}, "");
    window.addEventListener('popstate', function() {
        // Pushed before the game is told, so the page has an entry to pop again by the time the
        // press is counted.
        history.pushState({quarn: true}, "");
        Module['_quarn_back']();
    });
    document.addEventListener('visibilitychange', function() {
        // Leaving a page can raise both this and pagehide; the focused_ test in OnPageHidden makes
        // the second call do nothing.
        if (document.visibilityState === 'hidden') Module['_quarn_page_hidden']();
        else Module['_quarn_page_shown']();
    });
    window.addEventListener('pagehide', function() { Module['_quarn_page_hidden'](); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) Module['_quarn_page_shown'](); });
});
// clang-format on

// The notch and the system bars, in CSS pixels: top, right, bottom, left. CSS alone knows them
// (env(safe-area-inset-*)); a hidden element padded by them is measured.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, ReadSafeInsets, (float* out), {
    var probe = document.getElementById('quarn-safe-area');
    if (!probe) {
        // Made on the first call and found by its id after that. It has to be in the document,
        // since computed padding is read from it.
        probe = document.createElement('div');
        probe.id = 'quarn-safe-area';
        probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var sides = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(sides[i]) || 0;
});
// clang-format on

// The page address's fragment ("#..." or empty) into out, cut to size - 1 bytes; returns its
// whole length in bytes, so a caller can tell one that did not fit.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, ReadLocationHash, (char* out, int size), {
    var hash = String(location.hash || "");
    // Bounded before it is copied: a fragment is anyone's typing.
    if (hash.length > size) hash = hash.substring(0, size);
    stringToUTF8(hash, out, size);
    return lengthBytesUTF8(hash);
});
EM_JS(void, DropLocationHash, (), {
    try {
        history.replaceState(history.state, "", location.pathname + location.search);
    } catch (e) {
    }
});
// clang-format on

}  // namespace

std::string WebPlatform::LocationHash(size_t maxBytes) {
    std::string text(maxBytes + 2, '\0');
    const int length = ReadLocationHash(text.data(), int(text.size()));
    text.resize(std::min(size_t(std::max(length, 0)), maxBytes + 1));
    return text;
}

void WebPlatform::ClearLocationHash() { DropLocationHash(); }

struct WebPlatformEvents {
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        WebPlatform::Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebPlatform::Phase::Down
                                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebPlatform::Phase::Move
                                   : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebPlatform::Phase::Up
                                                                        : WebPlatform::Phase::Cancel;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            self->OnPointer(1 + int(t.identifier % 1000), phase, float(t.targetX), float(t.targetY));
        }
        return EM_TRUE;  // no scrolling, zooming or imitated mouse events
    }
    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            if (e->button != 0) return EM_FALSE;
            self->mouseDown_ = true;
            self->OnPointer(Input::kMouseFinger, WebPlatform::Phase::Down, float(e->targetX), float(e->targetY));
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            self->OnPointer(Input::kMouseFinger, WebPlatform::Phase::Move, float(e->targetX), float(e->targetY));
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
            if (e->button != 0 || !self->mouseDown_) return EM_FALSE;
            self->mouseDown_ = false;
            self->OnPointer(Input::kMouseFinger, WebPlatform::Phase::Up, float(e->targetX), float(e->targetY));
        }
        return EM_TRUE;
    }
    static EM_BOOL Key(int, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        const std::string key = e->key;
        if (key == "GoBack" || key == "BrowserBack") {
            if (!e->repeat) self->OnBack();
            return EM_TRUE;
        }
        // The browser's own chords (copy, reload, close the tab) stay the browser's.
        if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
        const std::optional<engine::Key> mapped = WebPlatform::KeyOf(key);
        if (!mapped) return EM_FALSE;
        using K = engine::Key;
        const bool arrow = *mapped == K::Left || *mapped == K::Right || *mapped == K::Up || *mapped == K::Down;
        // A held arrow steps on as the system repeats it; any other key counts once.
        if (e->repeat && !arrow) return EM_TRUE;
        self->keys_.push_back({*mapped, uint8_t(e->shiftKey ? kModShift : kModNone)});
        return EM_TRUE;  // no scrolling, no focus moved by Tab
    }
};

WebPlatform::WebPlatform(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {}

WebPlatform::~WebPlatform() {
    // The listeners added by InstallPageListeners stay on the page, so the exported functions test
    // this pointer before using it. A newer platform's pointer is left alone.
    if (g_platform == this) g_platform = nullptr;
    emscripten_html5_remove_all_event_listeners();
}

// Meant to be called once: each call to InstallPageListeners adds another history entry and
// another set of page listeners, so one back navigation would count twice.
void WebPlatform::Attach(Scene& scene) {
    scene_ = &scene;
    g_platform = this;
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, WebPlatformEvents::Touch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, WebPlatformEvents::Touch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, WebPlatformEvents::Touch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, WebPlatformEvents::Touch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, WebPlatformEvents::Mouse);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, WebPlatformEvents::Mouse);
    emscripten_set_mouseup_callback(c, this, EM_TRUE, WebPlatformEvents::Mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebPlatformEvents::Key);
    InstallPageListeners();
}

void WebPlatform::OnPointer(int finger, Phase phase, float cssX, float cssY) {
    // CSS pixels from the top left; the game's pixels count up from the bottom.
    const float scale = 1.0f / cssPerPixel_;
    // With a canvas 2000 pixels high and 0.4 CSS pixels per canvas pixel, scale is 2.5 and the CSS
    // point (100, 200) becomes (250, 1500).
    queue_.push_back({finger, phase, {cssX * scale, float(height_) - cssY * scale}});
}

void WebPlatform::PumpEvents(Scene& scene) {
    Input& in = scene.input();
    for (const PointerEvent& e : queue_) {
        switch (e.phase) {
            case Phase::Down:
                in.PointerDown(e.finger, e.pixels);
                break;
            case Phase::Move:
                in.PointerMove(e.finger, e.pixels);
                break;
            case Phase::Up:
                in.PointerUp(e.finger, e.pixels);
                break;
            case Phase::Cancel:
                in.PointerCancel(e.finger);
                break;
        }
    }
    queue_.clear();
    for (; backPresses_ > 0; --backPresses_) in.PressBack();
    for (const KeyEvent& k : keys_) in.KeyDown(k.key, k.mods);
    keys_.clear();
    PollGamepads(in);
}

std::optional<Key> WebPlatform::KeyOf(std::string_view key) {
    if (key == "ArrowLeft") return Key::Left;
    if (key == "ArrowRight") return Key::Right;
    if (key == "ArrowUp") return Key::Up;
    if (key == "ArrowDown") return Key::Down;
    if (key == " ") return Key::Space;
    if (key == "Enter") return Key::Return;
    if (key == "Tab" || key == "Escape" || key.size() == 1) return KeyFromName(key);
    return std::nullopt;
}

void WebPlatform::PollGamepads(Input& in) {
    // The standard mapping's buttons, by index: A B X Y, the shoulders, Back, Start, the d-pad.
    static constexpr std::pair<int, PadButton> kButtons[] = {{0, PadButton::A},
                                                             {1, PadButton::B},
                                                             {2, PadButton::X},
                                                             {3, PadButton::Y},
                                                             {4, PadButton::LeftShoulder},
                                                             {5, PadButton::RightShoulder},
                                                             {8, PadButton::Back},
                                                             {9, PadButton::Start},
                                                             {12, PadButton::DpadUp},
                                                             {13, PadButton::DpadDown},
                                                             {14, PadButton::DpadLeft},
                                                             {15, PadButton::DpadRight}};
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = std::min(emscripten_get_num_gamepads(), int(kMaxPads));
    Vec2 stick;
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) {
            padButtons_[size_t(i)] = 0;
            continue;
        }
        uint32_t down = 0;
        for (auto [index, button] : kButtons)
            if (index < pad.numButtons && pad.digitalButton[index]) down |= 1u << index;
        // A button counts on the frame it goes down.
        for (auto [index, button] : kButtons)
            if ((down & ~padButtons_[size_t(i)]) & (1u << index)) in.PadDown(button);
        padButtons_[size_t(i)] = down;
        // The page counts y down; the game counts up. The first pad pushed far enough leads.
        if (pad.numAxes >= 2 && stick == Vec2{}) {
            const Vec2 s{float(std::clamp(pad.axis[0], -1.0, 1.0)), float(-std::clamp(pad.axis[1], -1.0, 1.0))};
            if (std::max(std::abs(s.x), std::abs(s.y)) >= Input::kStickDeadZone) stick = s;
        }
    }
    in.SetStick(stick);
}

void WebPlatform::OnPageHidden() {
    if (!focused_ || !scene_) return;
    focused_ = false;
    mouseDown_ = false;
    queue_.clear();
    scene_->input().CancelAll();
    // A hidden page is an app sent to the background: focus goes, then the app pauses.
    scene_->Focus(false);
    scene_->Pause(true);
}

void WebPlatform::OnPageShown() {
    if (focused_ || !scene_) return;
    focused_ = true;
    scene_->Pause(false);
    scene_->Focus(true);
}

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, VibrateDevice, (float strength, int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
    // A pad with a rumble motor as well, where the browser offers it.
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; ++i) {
        var actuator = pads[i] && pads[i].vibrationActuator;
        if (actuator && actuator.playEffect)
            actuator.playEffect('dual-rumble', {duration: ms, strongMagnitude: strength, weakMagnitude: strength})
                .catch(function() {});
    }
});
EM_JS(int, CanVibrate, (), {
    return (typeof navigator.vibrate === 'function' && navigator.maxTouchPoints > 0) ? 1 : 0;
});
// clang-format on

void WebPlatform::Pulse(const HapticPulse& pulse) {
    VibrateDevice(std::clamp(pulse.strength, 0.0f, 1.0f), int(std::clamp(pulse.seconds, 0.0f, 1.0f) * 1000.0f));
}

bool WebPlatform::canVibrate() const { return CanVibrate() != 0; }

Rect WebPlatform::SafeArea(int width, int height, float ratio) {
    float inset[4] = {};  // top, right, bottom, left
    ReadSafeInsets(inset);
    // CSS pixels to canvas pixels, each inset capped at a quarter of the shorter side. On 1000 x
    // 2000 at ratio 2.5, a top inset of 40 becomes 100, well under the cap of 250.
    for (float& v : inset) v = std::clamp(v * ratio, 0.0f, float(std::min(width, height)) * 0.25f);
    // Pixels count up from the bottom: the bottom inset is the rectangle's y.
    return {inset[3], inset[2], std::max(1.0f, float(width) - inset[1] - inset[3]),
            std::max(1.0f, float(height) - inset[0] - inset[2])};
}

bool WebPlatform::FitCanvas(Scene& scene) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 4.0);
    // At least one pixel, so a collapsed element still gives a valid canvas size.
    const int w = std::max(1, int(std::lround(cssW * ratio)));
    const int h = std::max(1, int(std::lround(cssH * ratio)));
    const bool changed = w != width_ || h != height_;
    if (changed) {
        // Setting a canvas's size clears it even when the size is the same, so it is done only on
        // a change.
        emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
        width_ = w;
        height_ = h;
    }
    // Taken from the rounded width, not from the ratio: 333 CSS pixels at 1.5 give 499.5, rounded
    // to 500, so this is 0.666. An element with no width falls back to 1.
    cssPerPixel_ = cssW > 0 ? float(cssW / w) : 1.0f;
    Screen& s = scene.screen();
    // The Screen is compared too, so a scene that has not been given this size yet is filled in
    // though the canvas stays as it is.
    if (changed || s.width != w || s.height != h) {
        // The insets change with the orientation, and so does the size: measured only then.
        s.width = w;
        s.height = h;
        s.safeArea = SafeArea(w, h, float(ratio));
    }
    s.pixelRatio = float(ratio);
    s.dpi = 96.0f * float(ratio);
    return changed;
}

float WebPlatform::FrameDelta() {
    const double now = emscripten_get_now();
    const double last = std::exchange(lastFrame_, now);
    // Zero marks the first call. Later, 16 ms gives 0.016, and a page asleep for 5 s gives 0.1, so
    // the game does not leap ahead.
    if (last == 0) return 0;
    return std::clamp(float((now - last) / 1000.0), 0.0f, 0.1f);
}

}  // namespace engine
