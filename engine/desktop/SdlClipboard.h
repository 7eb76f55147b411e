// SdlClipboard puts text on the system clipboard through SDL; it needs the window's video
// subsystem (SdlPlatform::Open), so only a windowed run has it.
#pragma once

#include <string>

namespace engine {

// False, with SDL's reason in `error`, when the clipboard did not take it.
bool SdlCopyText(const std::string& text, std::string& error);

}  // namespace engine
