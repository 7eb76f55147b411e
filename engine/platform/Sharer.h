// Sharer hands a picture and a line of text to whatever the platform offers for sharing: on
// the desktop the picture goes to the player's pictures folder and the text to the clipboard,
// in the browser to the page's share sheet (or a download and the clipboard). The app owns
// it and lends it to the scene (SceneServices::sharer); main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ShareItem {
    std::string fileName;      // a plain name for the picture ("quarn-blocks-412.png"), no folders
    std::vector<uint8_t> png;  // the picture's file bytes
    std::string text;          // the line that goes with it
    std::string fragment;      // for a page address: what follows its "#" (empty: no link)
};

struct ShareOutcome {
    bool ok = false;
    std::string where;  // the picture's file, or how the platform took it ("share sheet")
    bool textCopied = false;
    bool textCopyPending = false;  // the text goes to a clipboard that answers later (TextCopied)
    std::string error;             // why not, when !ok
};

class Sharer {
public:
    virtual ~Sharer();
    virtual ShareOutcome Share(const ShareItem& item) = 0;
    // For a share whose text copy was pending: whether the clipboard took it, once it answered.
    virtual std::optional<bool> TextCopied() { return std::nullopt; }
};

}  // namespace engine
