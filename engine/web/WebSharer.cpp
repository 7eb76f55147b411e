/*
 * Hands a finished PNG card, its text and an optional link from C++ to the browser, and reports
 * how far that got. Share checks the name and the fragment first, then makes one synchronous call
 * into the page, which starts either the share sheet or a download and answers with a number. The
 * browser's own answers arrive later by promise and are written to window.quarn.lastShare.
 * TextCopied reads that record back, so it speaks of the latest share alone.
 */
#include "engine/web/WebSharer.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// 2 when the share sheet took the card, 1 when it was downloaded (the text then goes to the
// clipboard, which answers later), 0 when neither could start; `error` gets why not. The share
// sheet and the clipboard answer by promise: the page keeps the last answer for automation.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, ShareOnPage, (const unsigned char* png, int size, const char* name, const char* text,
                         const char* fragment, char* error, int errorSize), {
    const say = m => { stringToUTF8(String(m).slice(0, 200), error, errorSize); };
    try {
        // slice copies the bytes out of the program's memory. The file or blob outlives this call,
        // while the C++ buffer behind png may be freed or reused once Share returns.
        const bytes = HEAPU8.slice(png, png + size);
        const fileName = UTF8ToString(name);
        const hash = UTF8ToString(fragment);
        let line = UTF8ToString(text);
        // The link is rebuilt from origin and path, so a query string on the current address is
        // dropped. An empty fragment gives no link.
        const link = hash ? location.origin + location.pathname + '#' + hash : "";
        const quarn = window.quarn = window.quarn || {};
        // copied starts as null, which LastShareCopied reports as -1. The share sheet branch
        // leaves it null, so a caller polling after a result of 2 gets no answer.
        const record = quarn.lastShare = {way: "", type: 'image/png', size: size, name: fileName,
                                          text: line, url: link, copied: null, error: ""};
        const note = m => { record.error = String(m); console.log('Share: ' + m); };
        let file = null;
        try { file = new File([bytes], fileName, {type: 'image/png'}); } catch (e) { file = null; }
        const canShareFile = file && navigator.share && navigator.canShare &&
            (() => { try { return navigator.canShare({files: [file]}); } catch (e) { return false; } })();
        if (canShareFile) {
            record.way = 'share sheet';
            const data = {files: [file], text: line};
            if (link) data.url = link;
            // Return value 2 means the sheet was asked, not that the player finished: a dismissal
            // or refusal comes later through the second handler and ends up in record.error.
            navigator.share(data).then(() => { record.done = true; },
                                       e => note('the share sheet gave up: ' + (e && e.name || e)));
            return 2;
        }
        const blob = new Blob([bytes], {type: 'image/png'});
        const url = URL.createObjectURL(blob);
        const a = document.createElement('a');
        a.href = url;
        a.download = fileName;
        a.style.display = 'none';
        document.body.appendChild(a);
        a.click();
        a.remove();
        // Long enough for the download to take the bytes.
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        record.way = 'download';
        record.objectUrl = url;
        // The share sheet takes the link as a field of its own; the clipboard holds one string, so
        // here the link is appended to the text after a space.
        if (link) line += ' ' + link;
        record.clipboard = line;
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(line).then(() => { record.copied = true; console.log('Share text copied'); },
                                                     e => { record.copied = false; note('the clipboard refused the text: ' + (e && e.name || e)); });
        } else {
            // Settling on false makes LastShareCopied return 0 at once; null would keep a poller
            // waiting for an answer that cannot come.
            record.copied = false;
            note('no clipboard to copy the text to');
        }
        return 1;
    } catch (e) {
        say(e && e.message || e);
        return 0;
    }
});
// The last share's clipboard answer: 1 taken, 0 refused, -1 not answered yet (or no share).
EM_JS(int, LastShareCopied, (), {
    const record = window.quarn && window.quarn.lastShare;
    if (!record || record.copied === null || record.copied === undefined) return -1;
    return record.copied ? 1 : 0;
});
// clang-format on

bool FileNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// Bytes of multi-byte UTF-8 characters fail here whether char is signed (they are negative, below
// the space) or unsigned (they are above 0x7f).
bool FragmentChar(char c) {
    return c > ' ' && c < 0x7f && c != '#' && c != '"' && c != '\'' && c != '<' && c != '>' && c != '`' && c != '\\';
}

}  // namespace

std::string WebSharer::SafeFileName(const std::string& name) {
    const std::string fallback = "quarn-blocks.png";
    const std::string suffix = ".png";
    // The length test comes first because name.size() - 4 would wrap on a shorter name. A bare
    // ".png" (4 bytes) falls back, "a.png" (5 bytes) passes.
    if (name.size() <= suffix.size() || name.size() > 100 || name.compare(name.size() - 4, 4, suffix) != 0 ||
        name[0] == '.')
        return fallback;
    for (char c : name)
        if (!FileNameChar(c)) return fallback;
    return name;
}

// All or nothing: a fragment with one bad character is dropped whole, since a trimmed one would be
// a different link.
std::string WebSharer::SafeFragment(const std::string& fragment) {
    if (fragment.size() > 2000) return {};
    for (char c : fragment)
        if (!FragmentChar(c)) return {};
    return fragment;
}

ShareOutcome WebSharer::Share(const ShareItem& item) {
    ShareOutcome outcome;
    if (item.png.empty()) {
        outcome.error = "no picture to share";
        return outcome;
    }
    const std::string name = SafeFileName(item.fileName);
    const std::string fragment = SafeFragment(item.fragment);
    // SafeFragment returns its input or nothing, so a difference in size means a refusal. An empty
    // fragment stays empty and logs nothing.
    if (fragment.size() != item.fragment.size())
        Log::Error("Share: the link is not fit for an address; shared without it");
    char error[256] = {};
    const int way = ShareOnPage(item.png.data(), int(item.png.size()), name.c_str(), item.text.c_str(),
                                fragment.c_str(), error, int(sizeof error));
    if (way == 2) {
        outcome.ok = true;
        outcome.where = "shared to the share sheet";
    } else if (way == 1) {
        outcome.ok = true;
        outcome.where = "downloaded as " + name;
        outcome.textCopyPending = true;
    } else {
        outcome.error = std::string("the page could not share: ") + error;
    }
    return outcome;
}

std::optional<bool> WebSharer::TextCopied() {
    const int answer = LastShareCopied();
    if (answer < 0) return std::nullopt;
    return answer == 1;
}

}  // namespace engine
