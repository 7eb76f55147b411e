/*
 * Turns script text into a list of ScriptCommands, or into one error that names the first bad
 * line. LoadScript only fetches the bytes; ParseScript cuts comments, splits each line into words
 * and gives them to Parse. Parse handles commands with word arguments in its own branches and
 * leaves the others to the Commands table, whose numbers go through ParseFloat and then
 * CheckRange. Helpers report errors as strings, with empty meaning success. A failure drops the
 * commands already parsed, so the caller gets the whole script or nothing.
 */
#include "game/app/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/input/Keys.h"
#include "game/app/CommandLine.h"
#include "game/foundation/Translate.h"
#include "game/rules/DailyChallenge.h"
#include "game/screens/GUISettings.h"

namespace Quarn {

namespace {

using Kind = ScriptCommand::Kind;
// The sizes --size accepts.
constexpr int kMinScreenSide = 64, kMaxScreenSide = 8192;

// The match is exact: a tag in another letter case is refused.
bool IsShippedLanguage(const std::string& tag) {
    for (const ShippedLanguage& l : ShippedLanguages())
        if (l.tag == tag) return true;
    return false;
}

// What a command's numbers measure, and so the range each must lie in.
enum class Unit { Seconds, Frames, Position, Pixels };

// The shape of a command from the table. Required numbers come first and share one unit, optional
// ones follow in their own: drag takes 4 positions, then perhaps 1 time in seconds. Where a count
// is 0, its unit is never looked at.
struct Syntax {
    Kind kind;
    int required;  // numbers that must follow
    Unit requiredUnit;
    int optional;  // numbers that may follow
    Unit optionalUnit;
    // Exactly one word follows and goes into path unchanged; the number fields above are then
    // ignored.
    bool takesPath;
};

const std::map<std::string, Syntax>& Commands() {
    using enum Unit;
    // Built on the first call and kept for later ones. Commands that Parse handles in its own
    // branches are not listed, and an entry under one of their names would never be reached.
    static const std::map<std::string, Syntax> commands = {
        {"wait", {Kind::Wait, 1, Seconds, 0, Seconds, false}},
        {"frames", {Kind::Frames, 1, Frames, 0, Frames, false}},
        {"until-playing", {Kind::UntilPlaying, 0, Seconds, 1, Seconds, false}},
        {"press", {Kind::Press, 2, Position, 0, Position, false}},
        {"move", {Kind::Move, 2, Position, 0, Position, false}},
        {"release", {Kind::Release, 2, Position, 0, Position, false}},
        {"drag", {Kind::Drag, 4, Position, 1, Seconds, false}},
        {"tap", {Kind::Tap, 2, Position, 0, Position, false}},
        {"pause", {Kind::Pause, 0, Seconds, 0, Seconds, false}},
        {"resume", {Kind::Resume, 0, Seconds, 0, Seconds, false}},
        {"screenshot", {Kind::Screenshot, 0, Seconds, 0, Seconds, true}},
        {"dump", {Kind::Dump, 0, Seconds, 0, Seconds, true}},
        {"back", {Kind::Back, 0, Seconds, 0, Seconds, false}},
        {"quit", {Kind::Quit, 0, Seconds, 0, Seconds, false}},
        {"resize", {Kind::Resize, 2, Pixels, 0, Pixels, false}},
    };
    return commands;
}

// The whole word must be a number, so "12px" fails on the leftover letters. from_chars ignores the
// locale and takes no leading '+'. It does accept "inf" and "nan", which the isfinite test turns
// away; an overflowing number such as 1e99 comes back as an error code.
bool ParseFloat(const std::string& word, float& out) {
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

// Empty when the number is in its unit's range, else why not.
std::string CheckRange(const std::string& name, Unit unit, float value, const std::string& word) {
    // A time after positions is the drag's duration.
    const std::string what = name == "drag" ? "a duration" : "a value";
    switch (unit) {
        case Unit::Position:
            if (std::fabs(value) <= float(kMaxScriptCoordinate)) return "";
            return std::string("'").append(ShortForMessage(word)) + "' is outside -" +
                   std::to_string(kMaxScriptCoordinate) + " to " + std::to_string(kMaxScriptCoordinate);
        case Unit::Frames:
            if (value < 0) return name + " needs " + what + " of 0 or more";
            // The limit is 216000 frames, the same hour that Seconds allows at 60 frames a second.
            if (value > float(kMaxScriptFrames))
                return name + " needs " + what + " of at most " + std::to_string(kMaxScriptFrames);
            // A fraction is refused, not rounded: "frames 2.5" is an error, "frames 2.0" is fine.
            if (value != std::floor(value)) return name + " needs a whole number";
            return "";
        case Unit::Seconds:
            if (value < 0) return name + " needs " + what + " of 0 or more";
            if (value > float(kMaxScriptSeconds))
                return name + " needs " + what + " of at most " + std::to_string(kMaxScriptSeconds);
            return "";
        case Unit::Pixels:
            // Both ends count: 64 and 8192 pass, 63 and 64.5 do not.
            if (value == std::floor(value) && value >= kMinScreenSide && value <= kMaxScreenSide) return "";
            return name + " needs whole numbers of pixels from " + std::to_string(kMinScreenSide) + " to " +
                   std::to_string(kMaxScreenSide);
    }
    return "";
}

// Fills cmd from one line's words and returns an empty string, or returns the reason it could not.
// words must not be empty, as words[0] is read unchecked. After an error cmd may be partly filled,
// with numbers pushed before the bad word, so the caller has to discard it.
std::string Parse(const std::vector<std::string>& words, ScriptCommand& cmd) {
    const std::string& name = words[0];
    if (name == "focus") {
        // The comma operator sets the kind first and then yields the empty string as the result,
        // so a success fits in one return. The branches below use the same form.
        if (words.size() == 2 && words[1] == "lost") return cmd.kind = Kind::FocusLost, "";
        if (words.size() == 2 && words[1] == "gained") return cmd.kind = Kind::FocusGained, "";
        return "focus takes 'lost' or 'gained'";
    }
    if (name == "ad") {
        if (words.size() == 2 && (words[1] == "close" || words[1] == "skip" || words[1] == "finish"))
            return cmd.kind = Kind::Ad, cmd.path = words[1], "";
        return "ad takes 'close', 'skip' or 'finish'";
    }
    if (name == "consent") {
        if (words.size() == 2 && (words[1] == "yes" || words[1] == "no"))
            return cmd.kind = Kind::Consent, cmd.path = words[1], "";
        return "consent takes 'yes' or 'no'";
    }
    if (name == "daily") {
        if (words.size() == 2 && words[1] == "leave") return cmd.kind = Kind::Daily, cmd.path = "leave", "";
        // Without a day, path is the bare word "play", which the runner takes as today's
        // challenge.
        if (words.size() == 2 && words[1] == "play") return cmd.kind = Kind::Daily, cmd.path = "play", "";
        if (words.size() == 3 && words[1] == "play") {
            // The date is only checked here. The text itself is stored, and the runner parses it
            // again from path.
            if (!DailyChallenge::ParseDate(words[2])) return "daily play takes a day as YYYY-MM-DD";
            return cmd.kind = Kind::Daily, cmd.path = "play " + words[2], "";
        }
        return "daily takes 'play [YYYY-MM-DD]' or 'leave'";
    }
    if (name == "setting") {
        const std::string usage =
            "setting takes a switch (sound, music, haptics, patterns, reducedMotion) and "
            "'on' or 'off', or 'language' and a language tag or 'system'";
        if (words.size() != 3) return usage;
        if (words[1] == "language") {
            // "system" is let through beside the shipped tags; the runner turns it into an empty
            // tag.
            if (words[2] != "system" && !IsShippedLanguage(words[2]))
                return "setting language: '" + ShortForMessage(words[2]) + "' is not a shipped language";
            // Neither word can hold a space, so the runner can split this again at the first one.
            return cmd.kind = Kind::Setting, cmd.path = "language " + words[2], "";
        }
        // The runner looks the switch up with the same SwitchNamed, so a name accepted here is
        // found there too.
        if (!GUISettings::SwitchNamed(words[1]) || (words[2] != "on" && words[2] != "off")) return usage;
        return cmd.kind = Kind::Setting, cmd.path = words[1] + " " + words[2], "";
    }
    if (name == "place") {
        // The highest value of the slot, X and Y, in the order of the words. Each has to stay a
        // single digit, because the check below compares one character.
        static constexpr int kMax[] = {2, 9, 9};
        if (words.size() != 4) return "place takes a slot (0 to 2) and a board cell X Y (0 to 9)";
        for (size_t i = 1; i < 4; ++i) {
            int v = -1;
            // The length test refuses "10", "-1" and "1.5" before the digit is compared; slot "3"
            // then fails because it lies above '0' + 2.
            if (words[i].size() != 1 || words[i][0] < '0' || words[i][0] > char('0' + kMax[i - 1]))
                return "place takes a slot (0 to 2) and a board cell X Y (0 to 9), not '" + ShortForMessage(words[i]) +
                       "'";
            v = words[i][0] - '0';
            cmd.numbers.push_back(float(v));
        }
        cmd.kind = Kind::Place;
        return "";
    }
    if (name == "key") {
        if (words.size() != 2) return "key takes one key, such as 1, Tab, Left, Return, Escape or ctrl+q";
        if (words[1].size() > kMaxScriptNameLength) return "key's name is too long";
        uint8_t mods = engine::kModNone;
        std::string_view rest = words[1];
        // Takes one modifier off the front in each pass: "ctrl+shift+q" leaves "q". A '+' at the
        // very end does not split, so "ctrl++" gives ctrl and the key name "+". Naming a modifier
        // twice just sets its bit again.
        for (size_t plus; (plus = rest.find('+')) != std::string_view::npos && plus + 1 < rest.size();) {
            const std::string_view mod = rest.substr(0, plus);
            if (mod == "ctrl")
                mods |= engine::kModCtrl;
            else if (mod == "shift")
                mods |= engine::kModShift;
            else if (mod == "cmd" || mod == "gui")
                mods |= engine::kModGui;
            else
                return "key's modifier '" + ShortForMessage(std::string(mod)) + "' is not ctrl, shift or cmd";
            rest.remove_prefix(plus + 1);
        }
        const std::optional<engine::Key> key = engine::KeyFromName(rest);
        if (!key) return "key '" + ShortForMessage(words[1]) + "' is not one the game uses";
        cmd.kind = Kind::Key;
        cmd.path = words[1];
        // The modifier bits are at most 255, which a float holds exactly; the runner casts both
        // values back to integers.
        cmd.numbers = {float(*key), float(mods)};
        return "";
    }
    if (name == "pad") {
        if (words.size() != 2) return "pad takes one button, such as a, b, dpup, leftshoulder, start or stick-left";
        // The order is shared with the runner's kWays table: the index found here picks the
        // direction there, so both must change together.
        static constexpr const char* kStickWays[] = {"stick-left", "stick-right", "stick-up", "stick-down"};
        for (int way = 0; way < 4; ++way)
            if (words[1] == kStickWays[way]) {
                cmd.kind = Kind::Pad;
                cmd.path = words[1];
                // stick-up is way 2 and becomes 102. The runner takes codes from kStick upwards as
                // stick ways, so button values must stay below it.
                cmd.numbers = {float(ScriptCommand::kStick + way)};
                return "";
            }
        const std::optional<engine::PadButton> button = engine::PadButtonFromName(words[1]);
        if (!button) return "pad button '" + ShortForMessage(words[1]) + "' is not one the game uses";
        cmd.kind = Kind::Pad;
        cmd.path = words[1];
        cmd.numbers = {float(*button)};
        return "";
    }
    if (name == "tap-target") {
        // A name may hold spaces ("Use Rotate"): the rest of the line, one space between words.
        std::string target;
        // Runs of spaces have already been lost in the splitting, so "Use   Rotate" becomes "Use
        // Rotate".
        for (size_t i = 1; i < words.size(); ++i) target += (i > 1 ? " " : "") + words[i];
        if (target.empty()) return "tap-target takes the name of a target";
        if (target.size() > kMaxScriptNameLength)
            return "tap-target's name is longer than " + std::to_string(kMaxScriptNameLength) + " characters";
        cmd.kind = Kind::TapTarget;
        cmd.path = std::move(target);
        return "";
    }
    auto it = Commands().find(name);
    if (it == Commands().end()) return "unknown command '" + ShortForMessage(name) + "'";
    const Syntax& syntax = it->second;
    cmd.kind = syntax.kind;
    size_t args = words.size() - 1;
    if (syntax.takesPath) {
        // The words were split at whitespace, so a file name with a space in it counts as two and
        // is refused.
        if (args != 1) return name + " takes one file name";
        cmd.path = words[1];
        return "";
    }
    // The message can say "4 or 5" because no entry in the table has more than one optional
    // number.
    if (args < size_t(syntax.required) || args > size_t(syntax.required + syntax.optional))
        return name + " takes " + std::to_string(syntax.required) +
               (syntax.optional ? " or " + std::to_string(syntax.required + syntax.optional) : std::string()) +
               " numbers";
    for (size_t i = 1; i < words.size(); ++i) {
        float v = 0;
        if (!ParseFloat(words[i], v))
            return std::string("'").append(ShortForMessage(words[i])).append("' is not a number");
        // i counts from 1, like the required numbers: for drag, words 1 to 4 are positions and
        // word 5 is seconds.
        const Unit unit = int(i) <= syntax.required ? syntax.requiredUnit : syntax.optionalUnit;
        if (std::string error = CheckRange(name, unit, v, words[i]); !error.empty()) return error;
        cmd.numbers.push_back(v);
    }
    return "";
}

}  // namespace

// fileName is used only in messages. A text with nothing but blank lines and comments gives an
// empty list and no error.
ScriptParseResult ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParseResult result;
    // A text of exactly 1048576 bytes still passes; shifting the limit right by 20 bits prints it
    // as 1 MiB.
    if (text.size() > kMaxScriptBytes) {
        result.error = fileName + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
        return result;
    }
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in an error matches the one an editor
        // shows.
        ++lineNo;
        // The cut comes before the splitting and knows no quotes, so a '#' within a name starts a
        // comment as well.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        // Extraction skips all whitespace including a carriage return, so files with Windows line
        // ends parse the same although LoadScript reads in binary mode.
        std::istringstream words(raw);
        std::vector<std::string> parts;
        for (std::string w; words >> w;) parts.push_back(w);
        if (parts.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        std::string error = Parse(parts, cmd);
        if (!error.empty()) {
            result.commands.clear();
            result.error = fileName + ":" + std::to_string(lineNo) + ": " + error;
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

ScriptParseResult LoadScript(const std::string& path) {
    ScriptParseResult failed;
    std::error_code ec;
    // Some platforms open a folder as a stream and fail only when reading, so this is asked first.
    // With the error code form a failed query gives false instead of throwing, and the open below
    // reports the problem.
    if (std::filesystem::is_directory(path, ec)) {
        failed.error = "cannot read the script " + path + ": it is a folder";
        return failed;
    }
    std::ifstream in(path, std::ios::binary);
    // One byte past the limit tells an oversized script without reading all of it.
    std::string text(kMaxScriptBytes + 1, '\0');
    if (in) in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets the fail and the end-of-file flags together, which is
    // the normal case. Failure without end of file means that the file did not open or the read
    // broke off.
    if (!in && !in.eof()) {
        failed.error = "cannot read the script " + path;
        return failed;
    }
    // Cuts off the zero bytes that the read did not fill, which would otherwise be parsed as text.
    // An oversized file keeps its extra byte and fails the size test in ParseScript.
    text.resize(size_t(in.gcount()));
    return ParseScript(text, path);
}

}  // namespace Quarn
