#include "engine/web/WebUrlOpener.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
// A blocked pop-up gives null; "noopener" gives null too, so the window is opened first and
// cut loose after.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
    const w = window.open(UTF8ToString(url), '_blank');
    if (!w) return 0;
    w.opener = null;
    return 1;
});
// clang-format on
}  // namespace

bool WebUrlOpener::Open(const std::string& url, std::string& error) {
    if (OpenInNewTab(url.c_str())) return true;
    error = "the browser blocked the new tab";
    return false;
}

}  // namespace engine
