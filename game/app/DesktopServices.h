// DesktopServices are the outside services of the windowed desktop game: the local ones, except
// that a web or store page opens in the system's browser.
#pragma once

#include "game/services/PlatformServices.h"

namespace Quarn {

class DesktopServices : public LocalServices {
public:
    void OpenUrl(std::string_view url) override;
};

}  // namespace Quarn
