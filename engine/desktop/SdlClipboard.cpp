/*
 * Hands text to SDL's clipboard and passes SDL's reason back on failure.
 */
#include "engine/desktop/SdlClipboard.h"

#include <SDL.h>

namespace engine {

bool SdlCopyText(const std::string& text, std::string& error) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace engine
