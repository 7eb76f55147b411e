#include "game/app/DesktopServices.h"

#include <string>

#include "game/foundation/Logger.h"

namespace Quarn {

void DesktopServices::OpenUrl(std::string_view url) {
    LocalServices::OpenUrl(url);
    const std::string text(url);
    // Only pages and store links: the addresses are the game's own, but nothing else should
    // ever be handed to the system's opener.
    if (text.rfind("https://", 0) != 0 && text.rfind("market://", 0) != 0) {
        Logger::e("Refusing to open " + text);
        return;
    }
    if (std::string error; !opener_.Open(text, error)) Logger::w("Could not open " + text + ": " + error);
}

}  // namespace Quarn
