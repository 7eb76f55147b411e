/*
 * Turns SDL_OpenURL's zero-on-success result into true; error is written only on failure.
 */
#include "engine/desktop/SdlUrlOpener.h"

#include <SDL.h>

namespace engine {

bool SdlUrlOpener::Open(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace engine
