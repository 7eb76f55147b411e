// UrlOpener hands a web or store address to the system, which shows it in the player's browser
// or store. Each platform provides one (SDL's on the desktop, the page's own in the browser);
// the app owns it and lends it to whatever opens pages. Main thread only.
#pragma once

#include <string>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener();

    // False, with the system's reason in `error`, when the address could not be handed over.
    virtual bool Open(const std::string& url, std::string& error) = 0;
};

}  // namespace engine
