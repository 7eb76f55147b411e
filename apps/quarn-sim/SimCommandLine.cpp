/*
 * Turns the argument list into SimOptions, or into an error message for the first argument that
 * does not fit. The loop reads from left to right: help and version stand alone, and every other
 * flag takes the next argument as its value, so the last use of a repeated flag wins. A failed
 * check sets result.error and the loop goes on only while the result is ok, so after an error the
 * options are only partly filled. File names and id lists are stored as given, without being
 * opened or checked here.
 */
#include "SimCommandLine.h"

#include <charconv>
#include <limits>

#include "game/app/CommandLine.h"
#include "game/rules/DailyChallenge.h"
#include "game/services/RemoteConfigure.h"

namespace Quarn {

namespace {

// Accepts the text only if all of it is a number within min and max, both included: "12x", " 12",
// "+12" and an empty text are refused. On failure out is left alone and so keeps its default.
template <class T>
bool ParseNumber(const std::string& text, T min, T max, T& out) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

// Gives the limits in the message, as in "--jobs needs a whole number from 0 to 1024".
std::string OutOfRange(const std::string& flag, const std::string& value, long long min, long long max) {
    return flag + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" +
           ShortForMessage(value) + "'";
}

}  // namespace

// These names are the words that --bot accepts, and the table and the chart print them.
const char* BotName(BotPolicy bot) { return bot == BotPolicy::Greedy ? "greedy" : "random"; }

SimParseResult ParseSimCommandLine(const std::vector<std::string>& args) {
    SimParseResult result;
    SimOptions& o = result.options;
    // Set before the loop, so that --fit-ids and --unique-ids replace the whole default list and
    // do not add to it.
    o.fitIds = RemoteConfigure::DEFAULT_FIT_BLOCK_IDS;
    o.uniqueIds = RemoteConfigure::DEFAULT_UNIQUE_BLOCK_IDS;
    auto intFlag = [&](const std::string& flag, const std::string& value, int min, int max, int& out) {
        if (!ParseNumber(value, min, max, out)) result.error = OutOfRange(flag, value, min, max);
    };
    for (size_t i = 0; i < args.size() && result.ok(); ++i) {
        const std::string& flag = args[i];
        // Help and version take no value, so they come before the check for one; otherwise a
        // closing --help would be told that it needs a value. Parsing continues after them, so a
        // bad flag further on is still an error.
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            continue;
        }
        if (flag == "--version") {
            o.version = true;
            continue;
        }
        // Nothing follows the flag. This is decided before the flag is looked up, so any last
        // argument that begins with two dashes is said to need a value, and other words are called
        // unknown.
        if (i + 1 >= args.size()) {
            result.error =
                flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument '" + ShortForMessage(flag) + "'";
            break;
        }
        // The next argument is the value whatever it looks like, and the increment keeps the loop
        // from reading it as a flag.
        const std::string& value = args[++i];
        if (flag == "--groups")
            o.groupsFile = value;
        else if (flag == "--roadmap")
            o.roadMapFile = value;
        else if (flag == "--fit-ids")
            o.fitIds = value;
        else if (flag == "--unique-ids")
            o.uniqueIds = value;
        else if (flag == "--verify")
            o.verifyFile = value;
        else if (flag == "--date" || flag == "--daily-tray") {
            // Parsed here only to check it; the options keep the text, and DailyVerify parses it
            // again.
            if (!DailyChallenge::ParseDate(value))
                result.error = flag + " needs a day as YYYY-MM-DD, not '" + ShortForMessage(value) + "'";
            (flag == "--date" ? o.date : o.dailyTray) = value;
        } else if (flag == "--svg")
            o.svgFile = value;
        else if (flag == "--matches")
            intFlag(flag, value, 1, 1'000'000, o.matches);
        else if (flag == "--max-trays")
            intFlag(flag, value, 1, 100'000, o.maxTrays);
        else if (flag == "--jobs")
            intFlag(flag, value, 0, 1024, o.jobs);
        else if (flag == "--opens")
            intFlag(flag, value, 0, 1'000'000'000, o.opens);
        else if (flag == "--seed") {
            // The whole 64-bit range is allowed, so the message names no limits. A minus sign is
            // not read for an unsigned type, so -1 is refused and does not wrap round.
            if (!ParseNumber(value, uint64_t(0), std::numeric_limits<uint64_t>::max(), o.seed))
                result.error = "--seed needs a whole number, not '" + ShortForMessage(value) + "'";
        } else if (flag == "--bot") {
            if (value == "greedy")
                o.bot = BotPolicy::Greedy;
            else if (value == "random")
                o.bot = BotPolicy::Random;
            else
                result.error = "--bot is greedy or random, not '" + ShortForMessage(value) + "'";
        } else {
            // The argument after the unknown flag has been consumed by now, which does not matter
            // because the error ends the loop.
            result.error = "unknown argument '" + ShortForMessage(flag) + "'";
        }
    }
    return result;
}

std::string SimUsageText() {
    // The defaults and exit statuses in this text are written out by hand, so a change to
    // SimOptions, the parser or the values that VerifyReplayFile returns has to be repeated here.
    return "Usage: quarn-sim [options]\n"
           "Plays whole matches on the spawn data with a bot, for every difficulty of the road map,\n"
           "and prints a table per difficulty (markdown) and writes an SVG chart of the survival curves.\n"
           "\n"
           "  --groups FILE      block-group document (default: the shipped block_group_data)\n"
           "  --roadmap FILE     road-map document (default: the shipped block_spawn_roadmap)\n"
           "  --fit-ids LIST     shapes the best fit may deal (default: the game's default list)\n"
           "  --unique-ids LIST  shapes dealt at most once per tray (default: the game's default list)\n"
           "  --matches N        matches per difficulty (default 1000)\n"
           "  --seed N           seed of the whole run; the same seed prints the same table (default 1)\n"
           "  --bot greedy|random  greedy: most lines cleared, then fewest isolated holes, then the\n"
           "                     lowest position; random: any legal placement (default greedy)\n"
           "  --max-trays N      a match still alive after N trays stops there (default 300)\n"
           "  --opens N          app starts of the simulated player, for the star chance (default 3)\n"
           "  --jobs N           worker threads; 0 is one per core (default 0)\n"
           "  --svg FILE         where the survival chart goes (default quarn-sim-survival.svg)\n"
           "  --version          show the version and the commit it was built from\n"
           "\n"
           "  --verify FILE      check a daily replay on the rules alone and print the score it computes\n"
           "  --date YYYY-MM-DD  with --verify: the day the replay must be of (default: the replay's own)\n"
           "  --daily-tray YYYY-MM-DD  print the first tray of that day's daily challenge\n"
           "\n"
           "Exit status: 0 done (a replay accepted), 1 the chart could not be written or the replay was\n"
           "refused (the first bad move and why), 2 a bad flag or a bad document.\n";
}

}  // namespace Quarn
