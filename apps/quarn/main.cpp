// quarn: the game, in a window or headless. See `quarn --help` and docs/automation.md.
#include <cstdio>
#include <string>
#include <vector>

#include "game/app/CommandLine.h"
#include "game/app/QuarnApp.h"

// Turns the arguments into options, then ends early on a parse error (status 2) or for help or
// version text (status 0); otherwise RunApp's result becomes the exit status.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Quarn::ParseResult parsed = Quarn::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "quarn: %s\nTry 'quarn --help'.\n", parsed.error.c_str());
        return 2;
    }
    // Help is tested first, so it wins over version.
    if (parsed.options.help) {
        std::fputs(Quarn::UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(Quarn::VersionText("quarn").c_str(), stdout);
        return 0;
    }
    return Quarn::RunApp(parsed.options);
}
