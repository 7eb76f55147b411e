// WebUrlOpener is the browser's UrlOpener: the page opens the address in a new tab, with no
// link back to the game's page. The app owns it.
#pragma once

#include "engine/platform/UrlOpener.h"

namespace engine {

class WebUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
};

}  // namespace engine
