// DesktopServices are the outside services of the windowed desktop game: the local ones, except
// that a web or store page opens through the platform's URL opener, which the app lends them.
#pragma once

#include "engine/platform/UrlOpener.h"
#include "game/services/PlatformServices.h"

namespace Quarn {

class DesktopServices : public LocalServices {
public:
    explicit DesktopServices(engine::UrlOpener& opener) : opener_(opener) {}

    void OpenUrl(std::string_view url) override;

private:
    engine::UrlOpener& opener_;
};

}  // namespace Quarn
