#include "game/app/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace Quarn {

namespace {

using Kind = ScriptCommand::Kind;
// The sizes --size accepts.
constexpr int kMinScreenSide = 64, kMaxScreenSide = 8192;

struct Syntax {
    Kind kind;
    int required;  // numbers that must follow
    int optional;  // numbers that may follow
    bool takesPath;
};

const std::map<std::string, Syntax>& Commands() {
    static const std::map<std::string, Syntax> commands = {
        {"wait", {Kind::Wait, 1, 0, false}},           {"frames", {Kind::Frames, 1, 0, false}},
        {"until-playing", {Kind::UntilPlaying, 0, 1, false}}, {"press", {Kind::Press, 2, 0, false}},
        {"move", {Kind::Move, 2, 0, false}},           {"release", {Kind::Release, 2, 0, false}},
        {"drag", {Kind::Drag, 4, 1, false}},           {"tap", {Kind::Tap, 2, 0, false}},
        {"pause", {Kind::Pause, 0, 0, false}},         {"resume", {Kind::Resume, 0, 0, false}},
        {"screenshot", {Kind::Screenshot, 0, 0, true}}, {"dump", {Kind::Dump, 0, 0, true}},
        {"back", {Kind::Back, 0, 0, false}},           {"quit", {Kind::Quit, 0, 0, false}},
        {"resize", {Kind::Resize, 2, 0, false}},
    };
    return commands;
}

bool ParseFloat(const std::string& word, float& out) {
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

std::string Parse(const std::vector<std::string>& words, ScriptCommand& cmd) {
    const std::string& name = words[0];
    if (name == "focus") {
        if (words.size() == 2 && words[1] == "lost") return cmd.kind = Kind::FocusLost, "";
        if (words.size() == 2 && words[1] == "gained") return cmd.kind = Kind::FocusGained, "";
        return "focus takes 'lost' or 'gained'";
    }
    auto it = Commands().find(name);
    if (it == Commands().end()) return "unknown command '" + name + "'";
    const Syntax& syntax = it->second;
    cmd.kind = syntax.kind;
    size_t args = words.size() - 1;
    if (syntax.takesPath) {
        if (args != 1) return name + " takes one file name";
        cmd.path = words[1];
        return "";
    }
    if (args < size_t(syntax.required) || args > size_t(syntax.required + syntax.optional))
        return name + " takes " + std::to_string(syntax.required) +
               (syntax.optional ? " or " + std::to_string(syntax.required + syntax.optional) : std::string()) +
               " numbers";
    for (size_t i = 1; i < words.size(); ++i) {
        float v = 0;
        if (!ParseFloat(words[i], v)) return "'" + words[i] + "' is not a number";
        cmd.numbers.push_back(v);
    }
    bool isTime = cmd.kind == Kind::Wait || cmd.kind == Kind::UntilPlaying || cmd.kind == Kind::Frames;
    if (isTime && !cmd.numbers.empty() && cmd.numbers[0] < 0) return name + " needs a value of 0 or more";
    if (cmd.kind == Kind::Drag && cmd.numbers.size() == 5 && cmd.numbers[4] < 0) return "drag needs a duration of 0 or more";
    if (cmd.kind == Kind::Frames && cmd.numbers[0] != std::floor(cmd.numbers[0])) return "frames needs a whole number";
    if (cmd.kind == Kind::Resize)
        for (float v : cmd.numbers)
            if (v != std::floor(v) || v < kMinScreenSide || v > kMaxScreenSide)
                return "resize needs whole numbers of pixels from " + std::to_string(kMinScreenSide) + " to " +
                       std::to_string(kMaxScreenSide);
    return "";
}

}  // namespace

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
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

}  // namespace Quarn
