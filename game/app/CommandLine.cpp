/*
 * Turns the argument words into an AppOptions in one left-to-right pass that stops at the first
 * fault. A flag that takes a value consumes the next word too, and typed values go through the
 * small helpers at the top or through ParsePrefArg before they are accepted. Rules that span
 * several flags are checked after the loop, so flag order does not matter to them. Faults travel
 * back as text in the result; nothing here prints or exits. ResolveDataDir is a separate step that
 * works on the finished options and the environment.
 */
#include "game/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "game/foundation/AppVersion.h"

namespace Quarn {

namespace {

// True only if the whole text is one number that fits T. from_chars skips no leading space and
// takes no plus sign, and for an unsigned T no minus either. On failure `out` may already be
// changed: "12ab" stores 12 and still returns false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits at the first 'x', so "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
// is not a number. Both sides must lie in 64..8192, which also rejects negatives. `w` and `h` may
// be overwritten even when the result is false.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

}  // namespace

// The defaults quoted here are plain text: 60 frames repeats RunHeadless, and 540x960 repeats
// AppOptions. Change them together.
std::string UsageText() {
    return "Usage: quarn [options]\n"
           "  --headless            run without a window on the fixed 60 fps clock\n"
           "  --frames N            headless: run N frames (default 60)\n"
           "  --screenshot FILE     headless: write the last frame as a PNG\n"
           "  --data-dir DIR        where saves, logs and crash reports live\n"
           "                        (default $XDG_DATA_HOME/quarn or ~/.local/share/quarn)\n"
           "  --seed N              fixed random seed (default: from the clock)\n"
           "  --date YYYY-MM-DD     today's date for the daily challenge (default: the clock, UTC)\n"
           "  --daily               open the daily challenge's screen once the match is in play\n"
           "  --size WxH            screen size in pixels (default 540x960)\n"
           "  --script FILE         headless: run an automation script (see docs/automation.md)\n"
           "  --dump-state FILE     headless: write the game state as JSON at the end\n"
           "  --replay FILE         watch a daily's replay document played back (as practice;\n"
           "                        nothing stored changes)\n"
           "  --pref KEY=VALUE      store a preference before the game starts (repeatable);\n"
           "                        KEY:int=1, KEY:float=0.5, KEY:text=..., or KEY=text\n"
           "  --settings FILE       the outside services' settings (default: the shipped\n"
           "                        resources/settings.json)\n"
           "  --ads demo|none       the local demo ad network, or none: no ads (default:\n"
           "                        demo in a window, none headless)\n"
           "  --debug               show the debug labels\n"
           "  --version             show the version and the commit it was built from\n"
           "  --help                show this help\n";
}

std::string VersionText(std::string_view program) {
    return std::string(program).append(" ").append(kAppVersion).append(" (commit ").append(kAppCommit).append(")\n");
}

// On an error the returned options hold whatever was read before the fault, so check ok() first. A
// repeated flag overwrites its earlier value, except --pref, which accumulates.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // A following word that starts with "--" counts as the next flag, so "--screenshot
            // --debug" is a missing value, not a file name. A single dash passes: "--frames -5"
            // reaches the number check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = "missing value for " + a;
                return false;
            }
            // An empty --data-dir would quietly mean the player's own save, an empty --script none.
            if (args[i + 1].empty()) {
                r.error = "empty value for " + a;
                return false;
            }
            // Moves past the value, so the loop's own increment lands on the next flag.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            // Negatives are refused because -1 in `frames` means the flag was not given; 0 is a
            // valid count.
            if (!ParseNumber(v, o.frames) || o.frames < 0)
                return r.error = "bad frame count for --frames: " + ShortForMessage(v), r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            uint64_t seed = 0;
            if (!ParseNumber(v, seed)) return r.error = "bad number for --seed: " + ShortForMessage(v), r;
            o.seed = seed;
        } else if (a == "--date") {
            if (!value(v)) return r;
            o.date = DailyChallenge::ParseDate(v);
            if (!o.date) return r.error = "bad day for --date (YYYY-MM-DD): " + ShortForMessage(v), r;
        } else if (a == "--daily") {
            o.openDaily = true;
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--replay") {
            if (!value(o.replay)) return r;
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return r;
        } else if (a == "--settings") {
            if (!value(o.settings)) return r;
        } else if (a == "--ads") {
            if (!value(v)) return r;
            // Without this flag `ads` stays Default, and demoAds() resolves it once `headless` is
            // final.
            if (v == "demo") {
                o.ads = AdsMode::Demo;
            } else if (v == "none") {
                o.ads = AdsMode::None;
            } else {
                return r.error = "bad value for --ads (demo or none): " + ShortForMessage(v), r;
            }
        } else if (a == "--pref") {
            if (!value(v)) return r;
            PrefArg pref;
            if (std::string err = ParsePrefArg(v, pref); !err.empty())
                return r.error = "bad --pref " + ShortForMessage(v) + ": " + err, r;
            // Order is kept, as RunApp stores the preferences in this sequence.
            o.prefs.push_back(std::move(pref));
        } else if (a == "--size") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.width, o.height))
                return r.error = "bad size for --size (want WxH, 64..8192): " + ShortForMessage(v), r;
        } else {
            r.error = "unknown option: " + ShortForMessage(a);
            return r;
        }
    }
    // Runs after the loop so that --headless may come after the flags that need it.
    if (!o.headless && (o.frames >= 0 || !o.screenshot.empty() || !o.script.empty() || !o.dumpState.empty()))
        r.error = "--frames, --screenshot, --script and --dump-state need --headless";
    return r;
}

// Fills `key` and `text` only on success; an error can leave `out` with just its type or number
// set.
std::string ParsePrefArg(const std::string& text, PrefArg& out) {
    // The first '=' splits, so a value may itself contain '='.
    auto eq = text.find('=');
    if (eq == std::string::npos) return "want KEY=VALUE";
    std::string key = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    out = PrefArg{};
    out.type = PrefArg::Type::Text;
    // The last ':' in the key starts the type: "a:b:int=3" gives key "a:b" and the integer 3. A
    // text key that contains a colon therefore needs an explicit ":text".
    if (auto colon = key.rfind(':'); colon != std::string::npos) {
        std::string type = key.substr(colon + 1);
        key.resize(colon);
        if (type == "int") {
            out.type = PrefArg::Type::Int;
            if (!ParseNumber(value, out.intValue)) return "not an integer: " + ShortForMessage(value);
        } else if (type == "float") {
            out.type = PrefArg::Type::Float;
            if (!ParseNumber(value, out.floatValue)) return "not a number: " + ShortForMessage(value);
            // from_chars accepts "inf" and "nan" as floats, so they are turned away here.
            if (!std::isfinite(out.floatValue)) return "not a finite number: " + ShortForMessage(value);
        } else if (type != "text") {
            return "unknown type '" + ShortForMessage(type) + "' (int, float or text)";
        }
    }
    // Checked after the type is cut off, so ":int=1" is caught as well as "=1".
    if (key.empty()) return "empty key";
    out.key = key;
    out.text = value;
    return "";
}

std::string ResolveDataDir(const AppOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    // A variable that is set but empty counts as unset; otherwise the result would be "/quarn" at
    // the file system's root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quarn";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quarn";
    // With neither variable usable, the folder is relative to the working directory.
    return ".quarn";
}

}  // namespace Quarn
