// SdlUrlOpener is the desktop's UrlOpener: SDL passes the address to the system's opener
// (xdg-open on Linux). It needs no SDL subsystem; the app owns it.
#pragma once

#include "engine/platform/UrlOpener.h"

namespace engine {

class SdlUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
};

}  // namespace engine
