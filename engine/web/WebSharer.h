// WebSharer is the browser's Sharer: the page's share sheet (the Web Share API) takes the card
// with its text and link where the browser can share files; elsewhere the card is downloaded
// and the text goes to the clipboard. The clipboard answers later, and may refuse: the answer
// is logged and kept on the page (window.quarn.lastShare). The app owns it.
#pragma once

#include "engine/platform/Sharer.h"

namespace engine {

class WebSharer final : public Sharer {
public:
    ShareOutcome Share(const ShareItem& item) override;
    std::optional<bool> TextCopied() override;

    // A name fit for a download: letters, digits, '.', '-' and '_' only, at most 100 bytes,
    // ending ".png"; anything else gives "quarn-blocks.png".
    static std::string SafeFileName(const std::string& name);
    // A link fragment fit for the page's address: printable ASCII with no spaces, '#', quotes or
    // angle brackets, at most 2,000 bytes; anything else gives "" (no link).
    static std::string SafeFragment(const std::string& fragment);
};

}  // namespace engine
