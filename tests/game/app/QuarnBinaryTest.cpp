// Runs the real `quarn` executable the way a player, a script or CI does.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../match/DeadEndBoards.h"
#include "CaseName.h"
#include "LoopbackServer.h"
#include "TestFiles.h"
#include "engine/desktop/SqlitePreferenceStore.h"
#include "engine/prefs/DiskFaults.h"
#include "game/foundation/AppVersion.h"

namespace fs = std::filesystem;

namespace {

using TempDir = testing_support::ScratchDir;

// Starts quarn (the build's, or `binary`) with the arguments; stderr goes to `errFile`. `inChild`
// runs in the child just before it becomes quarn.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& errFile, const std::vector<std::string>& prefix = {},
            const std::function<void()>& inChild = {}, const std::string& binary = QUARN_BINARY) {
    // The child goes on to become quarn while the parent returns the pid at once. The caller owns
    // that pid and must reap it, with Wait or through WaitForMarker when the child ends early. A
    // test that expects the run to end by itself can use RunQuarn instead, which does both halves.
    pid_t pid = fork();
    if (pid == 0) {
        FILE* err = std::fopen(errFile.c_str(), "w");
        // Descriptor 2 stays open across exec, so everything quarn logs to stderr lands in errFile
        // from its first line. Standard output is left as it was, which is why the version test
        // reads it through a pipe of its own.
        if (err) dup2(fileno(err), 2);
        // The hook runs after the redirection, so anything it prints reaches errFile too. It suits
        // settings that outlast exec, such as environment variables, a pending alarm, a file size
        // limit or given-up privileges. It may also end the child itself with _exit, and the
        // caller then sees that status as if quarn had returned it.
        if (inChild) inChild();
        // The prefix goes in front of the binary, so the program started is its first word and
        // quarn becomes an argument. With the prefix {"env", "-uQUARN_RESOURCES"} the command is
        // `env -uQUARN_RESOURCES <binary> --headless ...`; with an empty prefix the binary is
        // argv[0].
        std::vector<std::string> all = prefix;
        all.push_back(binary);
        all.insert(all.end(), args.begin(), args.end());
        // argv holds pointers into the strings of `all`, so `all` must be complete before this
        // loop and must not change until exec. The null pointer at the end is how exec finds the
        // end of the list.
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // execvp looks a bare name up in PATH, which lets a prefix say just "env" or "xvfb-run".
        // When it succeeds it does not return.
        execvp(argv[0], argv.data());
        // Reached only when exec failed. _exit skips the exit handlers and the stream buffers
        // copied from the test process, which would otherwise run or be written a second time. 127
        // is the status a shell gives for a command it cannot find.
        _exit(127);
    }
    return pid;
}

// Blocks until the child ends and folds both endings into one number, so a test can compare a
// single int. A normal exit gives its own status; death by a signal gives 128 plus the signal, so
// SIGSEGV (11) gives 139 and can't be mistaken for quarn's own 0, 2 or 3.
int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs quarn to its end and returns the status as Wait folds it. A run that doesn't end by itself
// blocks the test here, so the arguments must bound it by frames, a script or a flag that makes it
// quit.
int RunQuarn(const std::vector<std::string>& args, std::string* err = nullptr,
             const std::function<void()>& inChild = {}) {
    TempDir tmp;
    fs::path errFile = tmp.path() / "stderr.txt";
    int code = Wait(Spawn(args, errFile, {}, inChild));
    // The log is read after the child has ended, so it is whole, and before `tmp` goes out of
    // scope with the file. It replaces what `err` held, so one string can serve several runs
    // without lines from an earlier one.
    if (err) {
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        *err = ss.str();
    }
    return code;
}

// A PNG begins with eight signature bytes, and the second to fourth spell "PNG". Only those three
// are compared. A missing file, or one shorter than eight bytes, leaves the stream failed and
// gives false.
bool IsPng(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    return in && std::string(sig + 1, 3) == "PNG";
}

TEST(QuarnBinary, HeadlessRunWritesAScreenshotAndTheSaveFolder) {
    TempDir tmp;
    fs::path shot = tmp.path() / "shot.png";
    // The test does not create this folder: the run has to make it itself, along with the prefs.db
    // looked for at the end.
    fs::path data = tmp.path() / "data";
    std::string err;
    EXPECT_EQ(RunQuarn({"--headless", "--frames", "5", "--screenshot", shot.string(), "--data-dir", data.string(),
                        "--seed", "3", "--size", "270x480"},
                       &err),
              0)
        << err;
    EXPECT_TRUE(IsPng(shot));
    EXPECT_TRUE(fs::exists(data / "prefs.db"));
}

TEST(QuarnBinary, BadFlagsExitWithStatusTwoAndSayWhy) {
    std::string err;
    EXPECT_EQ(RunQuarn({"--frobnicate"}, &err), 2);
    EXPECT_NE(err.find("unknown option: --frobnicate"), std::string::npos) << err;
    EXPECT_EQ(RunQuarn({"--headless", "--size", "big"}, &err), 2);
    EXPECT_NE(err.find("--size"), std::string::npos) << err;
    // Asking for help is not an error: it exits 0, where the refused flags above exit 2.
    EXPECT_EQ(RunQuarn({"--help"}), 0);
}

// What a command prints on its standard output.
std::string StandardOutput(const std::string& command) {
    // The command goes through the shell, so callers must quote paths, as the version test does
    // with single quotes. If the pipe can't be opened the result is empty, which then fails the
    // caller's comparison instead of stopping the test program.
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// One version for the whole build: the project's, with the commit, from both programs and in
// the state document.
TEST(QuarnBinary, VersionNamesTheProjectsVersionAndTheCommitEverywhere) {
    const std::string commit = Quarn::kAppCommit;
    // find_first_not_of gives the position of the first character that isn't a lowercase hex
    // digit, so at least seven digits must lead. "1a2b3c4-x" gives 7 and passes, "1a2b-x" gives 4
    // and fails. A string made of hex digits alone gives npos, the largest size_t, and passes as
    // well.
    EXPECT_TRUE(commit == "unknown" || commit.find_first_not_of("0123456789abcdef") >= 7) << commit;
    for (const auto& [binary, name] : {std::pair{QUARN_BINARY, "quarn"}, {QUARN_SIM_BINARY, "quarn-sim"}}) {
        // The whole output is compared, newline included, so an extra line on standard output
        // fails the test too.
        EXPECT_EQ(StandardOutput(std::string("'") + binary + "' --version"),
                  std::string(name) + " " QUARN_PROJECT_VERSION " (commit " + commit + ")\n");
    }
    TempDir tmp;
    fs::path dump = tmp.path() / "state.json";
    std::string err;
    ASSERT_EQ(RunQuarn({"--headless", "--frames", "1", "--data-dir", (tmp.path() / "data").string(), "--dump-state",
                        dump.string()},
                       &err),
              0)
        << err;
    const auto state = nlohmann::json::parse(testing_support::ReadBytes(dump));
    // value() with a default turns a missing key into an empty string, so the test reports a
    // mismatch instead of ending in an exception.
    EXPECT_EQ(state.value("version", ""), QUARN_PROJECT_VERSION);
    EXPECT_EQ(state.value("commit", ""), commit);
}

// An installed tree: the game in ROOT/bin with its resources in ROOT/share/quarn, no source tree
// named. Built beside the build's binary so the program is a hard link, not a copy.
class InstalledTree {
public:
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's tree. A tree left behind under the same id is removed first, so the copies below
    // start from nothing.
    InstalledTree() : root_(fs::path(QUARN_BINARY).parent_path() / ("installed-" + std::to_string(getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        // Needed before the resources are copied: fs::copy creates the last folder, share/quarn,
        // but not its parent.
        fs::create_directories(root_ / "share");
        std::error_code ec;
        fs::create_hard_link(QUARN_BINARY, binary(), ec);
        // A file system without hard links, or one that refuses this link, gets a real copy
        // instead. The error code overload above keeps that refusal from throwing.
        if (ec) fs::copy_file(QUARN_BINARY, binary());
        // Without the recursive option fs::copy takes the files directly inside the folder and
        // does not descend into subfolders. Resources put in a subfolder would be absent from the
        // installed tree.
        fs::copy(fs::path(QUARN_TESTS_DIR) / ".." / "resources", resources());
    }
    // The error code overload is used because a destructor must not throw: a tree that can't be
    // removed stays on disk and the test's result stands.
    ~InstalledTree() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path binary() const { return root_ / "bin" / "quarn"; }
    fs::path resources() const { return root_ / "share" / "quarn"; }

private:
    fs::path root_;
};

// One way of setting QUARN_RESOURCES and what the game must make of it. `variable` picks the value
// given to the child, `expected` picks which "Resources from" line the log must hold.
struct ResourcesCase {
    std::string name;
    std::string variable;  // QUARN_RESOURCES: "" unset, "folder" a folder of its own, "file" a file
    std::string expected;  // "installed" or "folder"
    // Checked in both directions: the complaint about a variable that isn't a folder must be there
    // when true and absent when false.
    bool errorLogged;
};
// GoogleTest finds this by argument type and shows a failing parameter by its name instead of
// dumping its bytes.
void PrintTo(const ResourcesCase& c, std::ostream* os) { *os << c.name; }

class InstalledResources : public ::testing::TestWithParam<ResourcesCase> {};

// An installed game finds its resources relative to its own binary and says so; the variable for
// tests wins when it names a folder, and anything else is logged and passed over.
TEST_P(InstalledResources, AreFoundFromTheBinaryOrTheVariableAndTheLogSaysWhich) {
    const ResourcesCase& c = GetParam();
    InstalledTree tree;
    TempDir tmp;
    const fs::path own = tmp.path() / "own";
    // A full copy, not an empty folder, so the run that is pointed here has real resources to draw
    // its screenshot from.
    fs::copy(tree.resources(), own);
    testing_support::WriteBytes(tmp.path() / "file", "not a folder");
    const std::string variable = c.variable == "folder" ? own.string()
                                 : c.variable == "file" ? (tmp.path() / "file").string()
                                                        : "";
    const fs::path shot = tmp.path() / "shot.png";
    const fs::path err = tmp.path() / "stderr.txt";
    // The run goes through `env`. The -u form removes any QUARN_RESOURCES the test process
    // inherited, so the unset case is truly unset; otherwise the variable is set for this child
    // alone. The last argument swaps the build's binary for the one in the installed tree.
    const int code = Wait(Spawn(
        {"--headless", "--frames", "1", "--screenshot", shot.string(), "--data-dir", (tmp.path() / "data").string()},
        err, {"env", variable.empty() ? "-uQUARN_RESOURCES" : "QUARN_RESOURCES=" + variable}, {},
        tree.binary().string()));
    const std::string log = testing_support::ReadBytes(err);
    ASSERT_EQ(code, 0) << log;
    EXPECT_TRUE(IsPng(shot));
    const std::string expected = c.expected == "folder"
                                     ? "Resources from " + own.string() + " (QUARN_RESOURCES names it)"
                                     : "Resources from " + tree.resources().string() + " (installed beside the binary)";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    // The installed program was built inside a source tree that may still exist on this machine,
    // so a run that fell back to it would look fine in the screenshot. The log must show that it
    // did not.
    EXPECT_EQ(log.find("the source tree's"), std::string::npos) << log;
    EXPECT_EQ(log.find("QUARN_RESOURCES is not a folder, looking elsewhere") != std::string::npos, c.errorLogged)
        << log;
}

INSTANTIATE_TEST_SUITE_P(QuarnBinary, InstalledResources,
                         ::testing::Values(ResourcesCase{"BesideTheBinary", "", "installed", false},
                                           ResourcesCase{"FromTheVariable", "folder", "folder", false},
                                           ResourcesCase{"NotAFolderInTheVariable", "file", "installed", true}),
                         testing_support::CaseName());

TEST(QuarnBinary, ScriptsRunStoreThePrefsAndDumpTheState) {
    TempDir tmp;
    fs::path script = tmp.path() / "play.txt";
    fs::path dump = tmp.path() / "state.json";
    fs::path patterned = tmp.path() / "patterned.json";
    fs::path data = tmp.path() / "data";
    // The same run is dumped on both sides of `setting patterns on`, so the first document must
    // say false and the second true. The leading comment line and the drag and tap check that such
    // lines are accepted.
    testing_support::WriteBytes(script, "# drag something, then look\nwait 0.1\ndrag 0 -7 0 1 0.2\ntap 4 8\ndump " +
                                            dump.string() + "\nsetting patterns on\ndump " + patterned.string() + "\n");
    std::string err;
    // A returning player: a first launch would start the tutorial with a clean score.
    EXPECT_EQ(RunQuarn({"--headless", "--script", script.string(), "--data-dir", data.string(), "--pref",
                        "prefs_high_score:int=321", "--pref", "prefs_sound_switch:int=0", "--pref",
                        "prefs_shown_tutorial:int=1"},
                       &err),
              0)
        << err;
    std::string state = testing_support::ReadBytes(dump);
    EXPECT_NE(state.find("\"time\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"patterns\": false"), std::string::npos) << state;
    EXPECT_NE(testing_support::ReadBytes(patterned).find("\"patterns\": true"), std::string::npos);
    // Each default passed below differs from the value expected, so a key that was not stored
    // fails the test: a missing high score would read 0 instead of 321, a missing sound switch 1
    // instead of 0.
    engine::SqlitePreferenceStore store(data / "prefs.db");  // a normal quit flushed the prefs
    EXPECT_EQ(store.GetInt("prefs_high_score", 0), 321);
    EXPECT_EQ(store.GetInt("prefs_sound_switch", 1), 0);
    EXPECT_EQ(store.GetInt("prefs_patterns_switch", 0), 1);
    // The switches are read once the store is there, never before.
    EXPECT_EQ(err.find("no preference store is installed"), std::string::npos) << err;
}

TEST(QuarnBinary, TheLanguageComesFromTheFlagThenTheScriptAndIsStoredOnlyFromTheScript) {
    TempDir tmp;
    fs::path script = tmp.path() / "lang.txt";
    fs::path data = tmp.path() / "data";
    const std::string first = (tmp.path() / "first.json").string(), second = (tmp.path() / "second.json").string();
    // The first dump comes before the `lang` command and so shows what the flag alone did; the
    // second shows the command overriding it. The store is looked at after the run and must hold
    // the script's choice, not the flag's.
    testing_support::WriteBytes(script, "dump " + first + "\nlang ru\ndump " + second + "\n");
    std::string err;
    ASSERT_EQ(RunQuarn({"--headless", "--lang", "ja", "--script", script.string(), "--data-dir", data.string(),
                        "--pref", "prefs_shown_tutorial:int=1"},
                       &err),
              0)
        << err;
    EXPECT_NE(testing_support::ReadBytes(first).find("\"language\": \"ja\""), std::string::npos);
    EXPECT_NE(testing_support::ReadBytes(second).find("\"language\": \"ru\""), std::string::npos);
    engine::SqlitePreferenceStore store(data / "prefs.db");
    EXPECT_EQ(store.GetString("prefs_language", ""), "ru");  // --lang alone stores nothing
}

TEST(QuarnBinary, ARestartRestoresTheMatchLeftAtFocusLoss) {
    TempDir tmp;
    fs::path data = tmp.path() / "data";
    fs::path first = tmp.path() / "first.txt", second = tmp.path() / "second.txt";
    fs::path before = tmp.path() / "before.json", after = tmp.path() / "after.json";
    // Two pieces from the outer slots to the middle of the board, then the app goes away.
    testing_support::WriteBytes(first,
                                "until-playing\ndrag -3.4 -7.7 0 -3.5\nwait 1\ndrag 3.4 -7.7 0 -1.5\nwait 1\n"
                                "focus lost\ndump " +
                                    before.string() + "\nquit\n");
    // The second launch does nothing but reach play and dump, so whatever it reports is what it
    // restored.
    testing_support::WriteBytes(second, "until-playing\ndump " + after.string() + "\n");
    std::string err;
    ASSERT_EQ(RunQuarn({"--headless", "--seed", "3", "--data-dir", data.string(), "--script", first.string(), "--pref",
                        "prefs_shown_tutorial:int=1"},
                       &err),
              0)
        << err;
    // The seed differs from the first launch's, so an equal tray speaks for the save and not for
    // the same pieces being dealt again. No --pref is given either: the tutorial flag comes from
    // the store the first launch left.
    ASSERT_EQ(RunQuarn({"--headless", "--seed", "4", "--data-dir", data.string(), "--script", second.string()}, &err),
              0)
        << err;
    auto a = nlohmann::json::parse(testing_support::ReadBytes(before));
    auto b = nlohmann::json::parse(testing_support::ReadBytes(after));
    // Guards the comparisons below, which two empty boards would also satisfy.
    ASSERT_FALSE(a["board"]["cells"].empty()) << "the drags placed nothing";
    EXPECT_GT(a["score"].get<int>(), 0);
    EXPECT_EQ(b["board"]["cells"], a["board"]["cells"]);
    EXPECT_EQ(b["tray"], a["tray"]);
    EXPECT_EQ(b["score"], a["score"]);
    EXPECT_EQ(b["turn"], a["turn"]);
}

// A child's exit status for a fault it could not put in place.
constexpr int kCannotMakeTheFault = 77;

TEST(QuarnBinary, ASaveThatCannotBeWrittenIsStillPlayed) {
    TempDir tmp;
    fs::path data = tmp.path() / "data";
    fs::path first = tmp.path() / "first.txt", before = tmp.path() / "before.json";
    testing_support::WriteBytes(
        first, "until-playing\ndrag -3.4 -7.7 0 -3.5\nwait 1\nfocus lost\ndump " + before.string() + "\nquit\n");
    std::string err;
    ASSERT_EQ(RunQuarn({"--headless", "--seed", "3", "--data-dir", data.string(), "--script", first.string()}, &err), 0)
        << err;
    const auto a = nlohmann::json::parse(testing_support::ReadBytes(before));
    ASSERT_FALSE(a["board"]["cells"].empty()) << "the drag placed nothing";
    // The store's raw bytes after the good run. Both faulty runs start from this same save and
    // must leave it byte for byte as it is, so the second fault needs no fresh setup.
    const std::string saved = testing_support::ReadBytes(data / "prefs.db");

    struct Fault {
        const char* name;
        // Puts the fault in place in the child just before exec, so the test process keeps its own
        // rights and limits. Leaving with kCannotMakeTheFault tells the parent that the system
        // would not allow the fault, which is different from the game failing under it.
        std::function<void()> inChild;
    };
    // The read-only fault has two halves: the loop takes the owner's write bit off the folder, and
    // the hook gives up the override that would let root write anyway, then tries a file to be
    // sure. The limit of the other is 24 << 10, or 24576 bytes: above the 18 KiB state document
    // and below the 32 KiB index.
    const Fault faults[] = {
        // Root writes through permissions unless it gives up the overrides, for good across exec.
        {"read-only folder",
         [&] {
             if (!testing_support::DropPermissionOverridesForGood() || testing_support::CanCreateFileIn(data)) {
                 _exit(kCannotMakeTheFault);
             }
         }},
        // Room for the log and the state document (18 KiB with every popup's buttons listed), not
        // for the 32 KiB index SQLite makes beside the save.
        {"full disk", [] { testing_support::LimitFileSizeForGood(24 << 10); }},
    };
    std::string notRun;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const fs::path second = tmp.path() / "second.txt", after = tmp.path() / "after.json";
        const fs::path resumed = tmp.path() / "resumed.json";
        // The best is read before the drag: a piece that lands scores and may raise it.
        testing_support::WriteBytes(second, "until-playing\ndump " + resumed.string() +
                                                "\ndrag 3.4 -7.7 0 -1.5\nwait 1\ndump " + after.string() + "\n");
        // Tells the fault that needs the parent's help from the one its hook makes alone.
        const bool readOnly = std::string(fault.name) == "read-only folder";
        if (readOnly) fs::permissions(data, fs::perms::owner_write, fs::perm_options::remove);
        const int code =
            RunQuarn({"--headless", "--seed", "4", "--data-dir", data.string(), "--script", second.string()}, &err,
                     fault.inChild);
        // Restored straight after the run, before any check or `continue`, so the next fault
        // starts from a writable folder and the scratch directory can be deleted.
        if (readOnly) fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
        // A fault that couldn't be made is noted and passed over, and the other one is still
        // tested. The skip comes after the loop for the same reason: GTEST_SKIP leaves the test at
        // once.
        if (code == kCannotMakeTheFault) {
            notRun += std::string(" ") + fault.name;
            continue;
        }
        EXPECT_EQ(code, 0) << err;
        const auto b = nlohmann::json::parse(testing_support::ReadBytes(after));
        EXPECT_EQ(nlohmann::json::parse(testing_support::ReadBytes(resumed))["highScore"], a["highScore"]);
        EXPECT_GE(b["highScore"].get<int>(), a["highScore"].get<int>());
        EXPECT_GE(b["turn"].get<int>(), a["turn"].get<int>()) << "the saved match goes on, not a new one";
        // The saved cells have to be among the later ones rather than equal to them, because the
        // drag of this run may have added a piece.
        for (const auto& cell : a["board"]["cells"]) {
            EXPECT_NE(std::find(b["board"]["cells"].begin(), b["board"]["cells"].end(), cell),
                      b["board"]["cells"].end())
                << "a saved cell is gone: " << cell;
        }
        // Compared inside EXPECT_TRUE so that a difference prints the message and not two binary
        // databases.
        EXPECT_TRUE(testing_support::ReadBytes(data / "prefs.db") == saved) << "the save was touched";
        // The warning must appear once: the second search starts one character past the first hit
        // and has to find nothing.
        const size_t said = err.find("cannot be written");
        EXPECT_NE(said, std::string::npos) << err;
        EXPECT_EQ(err.find("cannot be written", said + 1), std::string::npos) << "said once:\n" << err;
        EXPECT_EQ(err.find("saving to"), std::string::npos) << "no flush complains:\n" << err;
    }
    if (!notRun.empty()) GTEST_SKIP() << "this system could not make:" << notRun;
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& p) {
    const std::string bytes = testing_support::ReadBytes(p);
    // The header fields read below end at byte 24. A missing or shorter file gives 0 x 0, which
    // equals none of the sizes the tests expect.
    if (bytes.size() < 24) return {0, 0};
    auto be32 = [&](size_t at) {
        int v = 0;
        // The four bytes are big-endian, so each step shifts the sum by 256 and adds the next one.
        // Width 960 is stored as 00 00 03 C0: 3 * 256 + 192 = 960. The cast to uint8_t matters
        // where char is signed, since C0 would otherwise add -64.
        for (size_t i = 0; i < 4; ++i) v = v * 256 + int(uint8_t(bytes[at + i]));
        return v;
    };
    // Eight signature bytes, a four-byte chunk length and the four letters IHDR come first, so the
    // width is at byte 16 and the height at 20.
    return {be32(16), be32(20)};
}

TEST(QuarnBinary, AResizeDuringPlayRefitsTheViewForTheNextPicture) {
    TempDir tmp;
    fs::path script = tmp.path() / "resize.txt";
    fs::path narrow = tmp.path() / "narrow", wide = tmp.path() / "wide";
    // `narrow` and `wide` are stems: each gets .png for the picture and .json for the state taken
    // at the same size, so the picture's pixels and the view's units can be checked against one
    // resize.
    testing_support::WriteBytes(script, "until-playing\nresize 360 960\nscreenshot " + narrow.string() + ".png\ndump " +
                                            narrow.string() + ".json\nresize 960 720\nscreenshot " + wide.string() +
                                            ".png\ndump " + wide.string() + ".json\n");
    std::string err;
    ASSERT_EQ(RunQuarn({"--headless", "--seed", "3", "--data-dir", (tmp.path() / "d").string(), "--script",
                        script.string(), "--pref", "prefs_shown_tutorial:int=1"},
                       &err),
              0)
        << err;
    EXPECT_EQ(PngSize(narrow.string() + ".png"), std::make_pair(360, 960));
    EXPECT_EQ(PngSize(wide.string() + ".png"), std::make_pair(960, 720));
    auto n = nlohmann::json::parse(testing_support::ReadBytes(narrow.string() + ".json"))["screen"];
    auto w = nlohmann::json::parse(testing_support::ReadBytes(wide.string() + ".json"))["screen"];
    EXPECT_EQ(n["width"], 360);
    // A tall window is bound by its width. With a view 20 units high, 360 x 960 would show 20 *
    // 360 / 960 = 7.5 units across, less than the board's ten columns of one unit each, so the
    // view has to grow until 11.25 units fit.
    EXPECT_NEAR(n["viewWidth"].get<float>(), 11.25f, 1e-3f) << "the board's width and a margin, no more";
    EXPECT_EQ(w["height"], 720);
    // A wide window is bound by its height instead: at 960 x 720 the view stays 20 units high and
    // the extra room goes to the sides.
    EXPECT_NEAR(w["viewHeight"].get<float>(), 20, 1e-3f);
}

TEST(QuarnBinary, ScriptErrorsNameTheLineAndTimeoutsExitWithThree) {
    TempDir tmp;
    fs::path bad = tmp.path() / "bad.txt";
    testing_support::WriteBytes(bad, "wait 1\nfly 2 3\n");
    std::string err;
    EXPECT_EQ(RunQuarn({"--headless", "--script", bad.string(), "--data-dir", (tmp.path() / "d").string()}, &err), 2);
    EXPECT_NE(err.find(bad.string() + ":2: unknown command 'fly'"), std::string::npos) << err;

    fs::path slow = tmp.path() / "slow.txt";
    // A limit of zero seconds has run out before play can begin, which makes the timeout certain
    // and quick. Its status, 3, tells a script that ran too long from one that was wrong, which
    // gives 2.
    testing_support::WriteBytes(slow, "until-playing 0\n");
    EXPECT_EQ(RunQuarn({"--headless", "--script", slow.string(), "--data-dir", (tmp.path() / "d").string()}, &err), 3);
    EXPECT_NE(err.find("until-playing timed out"), std::string::npos) << err;
}

TEST(QuarnBinary, EdgesOfFlagsAndScriptsAreClearErrorsWithStatusTwo) {
    TempDir tmp;
    const std::string data = (tmp.path() / "d").string();
    // Writes the file as soon as it is called, so the scripts already exist when the table of
    // cases below has been built. The returned path goes into the arguments.
    auto script = [&](const std::string& name, const std::string& text) {
        testing_support::WriteBytes(tmp.path() / name, text);
        return (tmp.path() / name).string();
    };
    auto run = [&](const std::string& file) {
        return std::vector<std::string>{"--headless", "--script", file, "--data-dir", data};
    };
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The sizes are chosen so that each long script meets its own check. The run of nines is 1000
    // << 10 = 1024000 characters, under the 1048576 of 1 MiB, so it gets past the size check and
    // is refused as a number, quoted by its first 40 characters. The script of '#' has 1048577
    // bytes, one too many.
    const Case cases[] = {
        {run(script("wait.txt", "wait 1e30\n")), "wait.txt:1: wait needs a value of at most 3600"},
        {run(script("frames.txt", "frames 3e9\n")), "frames.txt:1: frames needs a value of at most 216000"},
        {run(script("until.txt", "until-playing 1e30\n")), "until.txt:1: until-playing needs a value of at most 3600"},
        {run(script("word.txt", "wait " + std::string(1000 << 10, '9') + "\n")),
         "word.txt:1: '" + std::string(40, '9') + "...' is not a number"},
        {run(script("big.txt", std::string((1 << 20) + 1, '#'))), "big.txt is larger than 1 MiB"},
        {run(tmp.path().string()), "cannot read the script " + tmp.path().string() + ": it is a folder"},
        {run((tmp.path() / "missing.txt").string()), "cannot read the script " + (tmp.path() / "missing.txt").string()},
        {{"--headless", "--data-dir", ""}, "empty value for --data-dir"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(RunQuarn(c.args, &err), 2) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err.substr(0, 500);
        // Bounds the whole log, so a message that echoed the word of a million digits would fail
        // even if it also held the expected text. The failure output is cut to 500 characters for
        // the same reason.
        EXPECT_LT(err.size(), 4000u) << err.substr(0, 500);
    }
    // The cases with a data directory share this one, so a single look shows that none of them got
    // as far as opening a store.
    EXPECT_FALSE(fs::exists(tmp.path() / "d" / "prefs.db")) << "no run started";
}

// Waits until the child's stderr shows `marker` (or the child ends); no fixed sleeps.
bool WaitForMarker(const fs::path& errFile, const std::string& marker, pid_t pid, int seconds) {
    // The steady clock isn't moved by changes to the system time, so the wait can't be cut short
    // or drawn out by one.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The file is opened and read from the start on each round, so a marker written in two
        // pieces is found once both are there.
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        if (ss.str().find(marker) != std::string::npos) return true;
        // Gives up early when the child has ended, instead of waiting out the deadline. This also
        // reaps it, so the pid no longer names a child after that. The log is searched before this
        // check, so a child that had already logged the marker and ended counts as found.
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The cells of a dumped board, as (x, y) pairs.
std::set<std::pair<int, int>> Cells(const nlohmann::json& doc) {
    // A set, so boards compare equal whatever order the cells were dumped in. The colours and
    // other fields of a cell are dropped.
    std::set<std::pair<int, int>> cells;
    for (const auto& c : doc["board"]["cells"]) cells.insert({c["x"].get<int>(), c["y"].get<int>()});
    return cells;
}

// True when at least one target of that name can be tapped, since several may share a name. False
// covers both a target that is absent and one that is there but blocked, so an EXPECT_FALSE on it
// does not tell the two apart.
bool Interactive(const nlohmann::json& doc, const std::string& name) {
    for (const auto& t : doc["targets"])
        if (t["name"] == name && t["interactive"] == true) return true;
    return false;
}

TEST(QuarnBinary, AScriptedBoosterSessionAgreesWithTheDumpedState) {
    TempDir tmp;
    std::vector<fs::path> dumps;
    std::string text = "until-playing\n";
    // The number in the file name is the count of dumps so far, taken before this one is added:
    // the first is s0.json. The documents are later read in the same order, so s[n] is the state
    // at the comment numbered n. Adding a dump in the middle shifts every index after it.
    auto dump = [&] {
        dumps.push_back(tmp.path() / (std::string("s").append(std::to_string(dumps.size())) + ".json"));
        text += "dump " + dumps.back().string() + "\n";
    };
    dump();  // 0: the start
    // Taps the booster first and then the left slot, because the tap on the slot turns the piece
    // only in rotate mode. Target names may hold spaces and run to the end of the line.
    text += "tap-target Use Rotate\ntap-target Selection Area 1\nwait 0.5\n";
    dump();                                         // 1: rotate mode, the left piece turned
    text += "drag -3.4 -7.69 0 -2.45\nwait 1.5\n";  // onto the middle of the board
    dump();                                         // 2: placed, one rotate spent
    text += "tap-target Use Switch\nwait 1\n";
    dump();  // 3: three single cells
    text += "tap-target Use Bomb\nwait 0.5\n";
    dump();                                          // 4: armed
    text += "drag 0 -7.69 0.5 -1.95 0.4\nwait 3\n";  // the bomb over cell (5, 5)
    dump();                                          // 5: blasted
    text += "tap-target Buy Bomb\nwait 0.6\n";
    dump();  // 6: the offer
    text += "tap-target CloseButton\nwait 0.6\n";
    dump();  // 7: closed
    fs::path script = tmp.path() / "boosters.txt";
    testing_support::WriteBytes(script, text);
    std::string err;
    // A fixed seed deals the same tray each time, so the drags, which are plain coordinates, fit
    // the pieces they were written for.
    ASSERT_EQ(RunQuarn({"--headless", "--seed", "3", "--data-dir", (tmp.path() / "d").string(), "--script",
                        script.string(), "--pref", "prefs_shown_tutorial:int=1"},
                       &err),
              0)
        << err;
    std::vector<nlohmann::json> s;
    for (const fs::path& p : dumps) s.push_back(nlohmann::json::parse(testing_support::ReadBytes(p)));

    EXPECT_EQ(s[0]["boosters"],
              nlohmann::json::parse(R"({"rotate":3,"switch":3,"bomb":1,"rotateMode":false,"bombArmed":false})"));
    EXPECT_TRUE(Interactive(s[0], "Use Rotate"));
    EXPECT_EQ(s[1]["boosters"]["rotateMode"], true);
    // The remainder keeps the angle below 360: a piece dealt at 270 becomes 0, not 360.
    EXPECT_EQ(s[1]["tray"][0]["piece"]["angle"], (s[0]["tray"][0]["piece"]["angle"].get<int>() + 90) % 360);
    EXPECT_TRUE(Cells(s[1]).empty());

    // Taken from the first document, before the piece left its slot. A turn changes the shape's
    // direction but not its number of cells, so this is also what must be on the board and, at a
    // point a cell, the score.
    const size_t placed = s[0]["tray"][0]["piece"]["offsets"].size();
    EXPECT_EQ(Cells(s[2]).size(), placed);
    EXPECT_EQ(s[2]["score"], int(placed));
    EXPECT_EQ(s[2]["boosters"]["rotate"], 2) << "the turned piece was placed";
    EXPECT_TRUE(s[2]["tray"][0]["piece"].is_null());

    EXPECT_EQ(s[3]["boosters"]["switch"], 2);
    // Holds for the left slot too, which was empty in the document before: the switch fills the
    // whole tray with single cells rather than swapping only the pieces still there.
    for (const auto& slot : s[3]["tray"]) EXPECT_EQ(slot["piece"]["offsets"], nlohmann::json::parse("[[0,0]]"));

    EXPECT_EQ(s[4]["boosters"]["bombArmed"], true);
    EXPECT_FALSE(Interactive(s[4], "Use Switch"));

    // The blast took exactly the placed cells inside the 5 x 5 square around (5, 5).
    EXPECT_EQ(s[5]["boosters"]["bomb"], 0);
    EXPECT_EQ(s[5]["boosters"]["bombArmed"], false);
    // The survivors are worked out from the board before the blast. The square reaches two cells
    // each way from (5, 5), columns and rows 3 to 7, so a cell at (2, 5) stays and one at (3, 5)
    // goes.
    std::set<std::pair<int, int>> left;
    for (auto [x, y] : Cells(s[2]))
        if (x < 3 || x > 7 || y < 3 || y > 7) left.insert({x, y});
    // Without this the test could pass with a bomb that missed, as nothing inside the square would
    // leave both sets equal.
    EXPECT_LT(left.size(), Cells(s[2]).size()) << "the bomb hit the piece";
    EXPECT_EQ(Cells(s[5]), left);
    // Cells taken by the bomb neither give nor cost points.
    EXPECT_EQ(s[5]["score"], s[2]["score"]);
    EXPECT_TRUE(Interactive(s[5], "Use Switch"));

    EXPECT_TRUE(Interactive(s[6], "CloseButton"));
    EXPECT_FALSE(Interactive(s[6], "WatchButton")) << "no video on the desktop";
    EXPECT_FALSE(Interactive(s[6], "Use Rotate")) << "the offer covers the board";
    EXPECT_FALSE(Interactive(s[7], "CloseButton"));
    EXPECT_TRUE(Interactive(s[7], "Use Rotate"));
}

TEST(QuarnBinary, ATapTargetThatIsNotThereOrCannotBeTappedStopsTheScriptWithStatusTwo) {
    TempDir tmp;
    struct Case {
        const char* text;
        const char* error;
    };
    // Two different refusals: a name no target has, and a target that exists but can't be tapped
    // because its offer isn't open. The reported numbers are those of the tap-target lines, 2 and
    // 3.
    const Case cases[] = {
        {"until-playing\ntap-target Use Rocket\n", ":2: tap-target 'Use Rocket' is not there"},
        {"until-playing\nwait 0.5\ntap-target WatchButton\n", ":3: tap-target 'WatchButton' cannot be tapped now"},
    };
    for (const Case& c : cases) {
        fs::path script = tmp.path() / "t.txt";
        testing_support::WriteBytes(script, c.text);
        std::string err;
        EXPECT_EQ(RunQuarn({"--headless", "--script", script.string(), "--data-dir", (tmp.path() / "d").string(),
                            "--pref", "prefs_shown_tutorial:int=1"},
                           &err),
                  2)
            << c.text;
        EXPECT_NE(err.find(script.string() + c.error), std::string::npos) << err;
    }
}

TEST(QuarnBinary, TerminatingAHeadlessRunClosesItLikeAPlayer) {
    TempDir tmp;
    fs::path errFile = tmp.path() / "stderr.txt";
    // So many frames that the run won't end by itself before the signal arrives. An exit status of
    // 0 then has to come from how the signal was handled.
    pid_t pid = Spawn({"--headless", "--frames", "100000000", "--data-dir", (tmp.path() / "d").string()}, errFile);
    // The signal must not be sent earlier: between fork and exec the child is not quarn yet, and
    // SIGTERM would simply kill it.
    ASSERT_TRUE(WaitForMarker(errFile, "Game running", pid, 60));
    kill(pid, SIGTERM);
    // A process killed by the signal's default action would give 128 + 15 = 143 here.
    EXPECT_EQ(Wait(pid), 0);
}

TEST(QuarnBinary, OpensAWindowUnderAVirtualDisplay) {
    // The shell's `command -v` fails when the tool isn't in PATH, and the test is then skipped
    // rather than failed.
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run not installed";
    TempDir tmp;
    fs::path errFile = tmp.path() / "stderr.txt";
    // GL drivers and D-Bus keep allocations for the life of the process; not ours to free.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // Without --headless, so a real window is opened. The -a option lets xvfb-run choose a free
    // display number, which keeps parallel runs from colliding, and -s hands the screen size to
    // the X server.
    pid_t pid =
        Spawn({"--data-dir", (tmp.path() / "d").string()}, errFile, {"xvfb-run", "-a", "-s", "-screen 0 720x1280x24"});
    // Kept in a variable and checked at the end, so that a run which never got going is still
    // ended and reaped before the test reports it.
    bool running = WaitForMarker(errFile, "Game running", pid, 60);
    // xvfb-run forwards nothing; end the game itself.
    std::string pattern = std::string("^") + QUARN_BINARY + " --data-dir " + (tmp.path() / "d").string();
    std::system(("pkill -TERM -f -- '" + pattern + "'").c_str());
    // xvfb-run passes on the exit status of the program it ran, so this is the game's own.
    int code = Wait(pid);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_TRUE(running) << ss.str();
    EXPECT_EQ(code, 0) << ss.str();
    EXPECT_NE(ss.str().find("Window open"), std::string::npos) << ss.str();
}

// --- the outside services through the binary ---

TEST(QuarnBinary, AnUnreadableOrMalformedSettingsFileExitsWithTwoNamingIt) {
    TempDir tmp;
    const fs::path broken = tmp.path() / "broken.json";
    // This is well-formed JSON, so the refusal comes from what it says and not from its syntax.
    testing_support::WriteBytes(broken,
                                R"({"remote_config": {"source": "json", "json": {"url": "http://example.com/x"}}})");
    // A FIFO nobody writes to is refused at once, not waited on.
    const fs::path fifo = tmp.path() / "fifo.json";
    // Opening a FIFO for reading normally blocks until someone opens it for writing, which nobody
    // does here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& file : {tmp.path() / "missing.json", broken, fifo}) {
        SCOPED_TRACE(file.string());
        std::string err;
        // The alarm set in the child stays pending across exec. A run that hangs is ended by
        // SIGALRM after 20 seconds and gives 128 + 14 = 142 instead of 2, so the test fails rather
        // than blocking for good.
        EXPECT_EQ(RunQuarn({"--headless", "--frames", "1", "--settings", file.string(), "--data-dir",
                            (tmp.path() / "d").string()},
                           &err, [] { alarm(20); }),
                  2);
        const size_t line = err.find("bad settings: ");
        ASSERT_NE(line, std::string::npos) << err;
        // The path must be on the same line as "bad settings: ", so the log is cut there at the
        // next newline. Finding the path elsewhere in the log would not count.
        EXPECT_NE(err.substr(line, err.find('\n', line) - line).find(file.string()), std::string::npos) << err;
    }
}

TEST(QuarnBinary, ARemoteConfigurationFromAFileIsStoredAndTheEventsAreLogged) {
    TempDir tmp;
    const fs::path data = tmp.path() / "data";
    const fs::path remote = tmp.path() / "remote.json";
    const fs::path settings = tmp.path() / "settings.json";
    // One number and one boolean, to show how each is stored: the preferences read below hold 42
    // and, for false, the integer 0. The defaults given there, 0 and 1, are different, so values
    // that were not stored fail.
    testing_support::WriteBytes(remote, R"({"ads_interval": 42, "enable_continue_popup": false})");
    testing_support::WriteBytes(
        settings, R"({"remote_config": {"source": "json", "json": {"url": "file://)" + remote.string() + R"("}}})");
    const fs::path dump = tmp.path() / "state.json";
    // A first launch: the three tutorial steps played as a player would, then match 1 starts.
    const fs::path script = tmp.path() / "tutorial.txt";
    // No tutorial preference is passed, which is what makes this a first launch. Each drag starts
    // at the middle slot, x = 0, and the waits let one step finish before the next begins. The
    // coordinates match the tutorial's own boards, so a change to those needs new ones here.
    testing_support::WriteBytes(script,
                                "until-playing\n"
                                "drag 0 -7.69 -0.5 -2.95 0.6\nwait 1.5\n"  // a line
                                "drag 0 -7.69 2 -0.45 0.6\nwait 1.5\n"     // a row and a column
                                "tap-target Use Rotate\nwait 0.5\n"        // the turn
                                "tap-target Selection Area 2\nwait 0.5\n"
                                "drag 0 -7.69 -1.5 -4.95 0.6\nwait 2\n");
    std::string err;
    ASSERT_EQ(RunQuarn({"--headless", "--script", script.string(), "--settings", settings.string(), "--data-dir",
                        data.string(), "--dump-state", dump.string()},
                       &err),
              0)
        << err;
    // On the fixed clock the answer comes within a frame: before the start-up wait ends.
    const size_t fetched = err.find("Fetch completed successfully!");
    ASSERT_NE(fetched, std::string::npos) << err;
    EXPECT_LT(fetched, err.find("Finished waiting for AdManager, RemoteConfigure to be ready"));
    const auto state = nlohmann::json::parse(testing_support::ReadBytes(dump));
    EXPECT_EQ(state["remoteConfig"]["hasFetched"], true);
    EXPECT_EQ(state["remoteConfig"]["lastFetchStatus"], "Success");
    EXPECT_TRUE(state["remoteConfig"]["languageCode"].is_string()) << state["remoteConfig"].dump();
    engine::SqlitePreferenceStore store(data / "prefs.db");
    EXPECT_EQ(store.GetInt("prefs_interstitial_interval", 0), 42);
    EXPECT_EQ(store.GetInt("prefs_enable_continue_popup", 1), 0);
    const std::string events = testing_support::ReadBytes(data / "events.jsonl");
    // The closing brace is part of the text searched for, so the event must carry the level and
    // nothing after it.
    EXPECT_NE(events.find(R"("name":"start_game","parameters":{"level":"1"})"), std::string::npos) << events;
    EXPECT_LT(events.find(R"("name":"comple_tut_3")"), events.find(R"("name":"start_game")")) << events;
    EXPECT_EQ(state["tutorial"]["running"], false);
    EXPECT_EQ(state["turn"], 1);
}

// A run ends seconds after its last events: they go before it ends (at the quit's focus loss),
// not at the next launch, and nothing is left in the queue file.
TEST(QuarnBinary, TheEventsOfARunsLastSecondsAreUploadedBeforeItEnds) {
    testing_support::LoopbackServer server;
    ASSERT_TRUE(server.running()) << "python3 could not start the loopback server";
    // The server answers each upload with 204, an empty success, so the game has no reason to keep
    // the events for another try.
    server.Routes({{"/mp/collect", {{{"status", 204}}}}});
    TempDir tmp;
    const fs::path data = tmp.path() / "data";
    const fs::path settings = tmp.path() / "settings.json";
    testing_support::WriteBytes(
        settings,
        nlohmann::json{
            {"analytics_upload",
             {{"endpoint", server.Url("/mp/collect")}, {"measurement_id", "G-TEST123"}, {"api_secret", "secret_abc"}}}}
            .dump());
    const fs::path script = tmp.path() / "play.txt";
    // The queued start-up events reach the services 10 s in; the run ends 1 s later.
    testing_support::WriteBytes(script, "until-playing\nwait 11\n");
    std::string err;
    ASSERT_EQ(RunQuarn({"--headless", "--script", script.string(), "--settings", settings.string(), "--data-dir",
                        data.string(), "--pref", "prefs_shown_tutorial:int=1"},
                       &err),
              0)
        << err;
    // Multisets compare the names with their counts but without order, so an event sent twice or
    // left out shows, while the way events were grouped into requests does not matter.
    std::multiset<std::string> logged, uploaded;
    std::istringstream lines(testing_support::ReadBytes(data / "events.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        const auto record = nlohmann::json::parse(line);
        // The event log holds records of more than one channel, and only those marked "analytics"
        // are expected at the upload address.
        if (record["channel"] == "analytics") logged.insert(record["name"].get<std::string>());
    }
    for (const auto& request : server.Requests("/mp/collect")) {
        // The body arrives as a string inside the server's record and has to be parsed again. One
        // request may carry several events, and all requests are gathered into one set.
        const auto body = nlohmann::json::parse(request["body"].get<std::string>());
        for (const auto& event : body["events"]) uploaded.insert(event["name"].get<std::string>());
    }
    // Two empty sets would be equal too, so there must be something to upload before the
    // comparison means anything.
    ASSERT_FALSE(logged.empty()) << err;
    EXPECT_EQ(uploaded, logged);
    EXPECT_EQ(testing_support::ReadBytes(data / "upload_queue.jsonl"), "");
}

// The search moves on by one character after each hit, so overlapping ones count: "aa" is found
// twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Launch 1 declines the switch and bomb at a dead end, loses and quits on the game-over screen;
// launch 2 is a new match, saved at its quit; launch 3 resumes it.
TEST(QuarnBinary, EachMatchLogsOneStartAndOneEndAcrossLaunches) {
    TempDir tmp;
    const fs::path data = tmp.path() / "data";
    // A checkerboard where only the single cell fits, and a tray of the single cell, a domino and
    // a 2x2: one drop leads to a dead end.
    const std::string board = std::string("prefs_board_saved_data:text=").append(testing_support::CheckerBoard());
    const std::string tray = std::string("prefs_block_saved_data:text=").append(testing_support::SavedTray({1, 2, 6}));
    // The launches use one data directory, so each begins with the store and event log the one
    // before it left. The script's last act is the dump that is returned.
    auto run = [&](const std::string& name, const std::string& body, std::vector<std::string> extra) {
        const fs::path script = tmp.path() / (name + ".txt");
        const fs::path dump = tmp.path() / (name + ".json");
        testing_support::WriteBytes(script, "until-playing\n" + body + "dump " + dump.string() + "\n");
        std::vector<std::string> args = {"--headless", "--ads",       "none",     "--seed",       "3",
                                         "--data-dir", data.string(), "--script", script.string()};
        // Only the first launch passes extra preferences. Passing the board and tray again would
        // put the checkerboard back over the match that launch 2 saves and launch 3 is to resume.
        args.insert(args.end(), extra.begin(), extra.end());
        std::string err;
        EXPECT_EQ(RunQuarn(args, &err), 0) << err;
        return nlohmann::json::parse(testing_support::ReadBytes(dump));
    };
    const nlohmann::json lost =
        run("lose",
            "drag -3.4 -7.69 -0.5 -2.95\nwait 1.5\ndump " + (tmp.path() / "prompt.json").string() +
                "\ntap-target BoosterNoThanksButton\nwait 8\n",
            {"--pref", "prefs_shown_tutorial:int=1", "--pref", "prefs_played_match_count:int=1", "--pref",
             "prefs_high_score:int=500", "--pref", board, "--pref", tray});
    const auto prompt = nlohmann::json::parse(testing_support::ReadBytes(tmp.path() / "prompt.json"));
    // At the dead end the match is still in play while the boosters are offered; only after the
    // refusal does the later document say "Lose".
    EXPECT_EQ(prompt["state"], "Playing");
    EXPECT_EQ(prompt["boosterPrompt"], (nlohmann::json{{"shown", true}, {"switch", true}, {"bomb", true}}));
    EXPECT_EQ(lost["state"], "Lose");
    const nlohmann::json fresh = run("fresh", "wait 0.5\n", {});
    EXPECT_TRUE(fresh["board"]["cells"].empty());
    const nlohmann::json resumed = run("resumed", "wait 0.5\n", {});
    EXPECT_EQ(resumed["tray"], fresh["tray"]) << "the saved match came back";

    const std::string events = testing_support::ReadBytes(data / "events.jsonl");
    // Match 1 comes from the stored board, so no launch logs its start, only its end. Launch 2
    // starts match 2, and launch 3 resumes that one without an event. This makes one start and one
    // end in all; a launch 3 that began its own match would add a second start_game.
    EXPECT_EQ(Occurrences(events, R"("name":"end_game","parameters":{"level":"1")"), 1u) << events;
    EXPECT_EQ(Occurrences(events, R"("name":"start_game","parameters":{"level":"2"})"), 1u) << events;
    EXPECT_EQ(Occurrences(events, R"("name":"start_game")"), 1u) << events;
    EXPECT_EQ(Occurrences(events, R"("name":"end_game")"), 1u) << events;
    engine::SqlitePreferenceStore store(data / "prefs.db");
    EXPECT_EQ(store.GetInt("prefs_played_match_count", 0), 2);
}

TEST(QuarnBinary, AFatalSignalLeavesACrashReportThatTheNextLaunchAnnounces) {
    TempDir tmp;
    const fs::path data = tmp.path() / "d";
    const fs::path errFile = tmp.path() / "stderr.txt";
    pid_t pid = Spawn({"--headless", "--frames", "100000000", "--data-dir", data.string()}, errFile);
    ASSERT_TRUE(WaitForMarker(errFile, "Game running", pid, 60));
    kill(pid, SIGSEGV);
    // Writing the report must not swallow the signal: the process still has to die of it, which
    // Wait turns into 139.
    EXPECT_EQ(Wait(pid), 128 + SIGSEGV);
    const std::string report = testing_support::ReadBytes(data / "crash_report.txt");
    EXPECT_NE(report.find("signal: SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("Game running (headless)"), std::string::npos) << "the last log lines";

    std::string err;
    ASSERT_EQ(RunQuarn({"--headless", "--frames", "1", "--data-dir", data.string()}, &err), 0) << err;
    EXPECT_NE(err.find("The last run crashed (SIGSEGV (11)); its crash report is waiting in " +
                       (data / "crash_report.last.txt").string()),
              std::string::npos)
        << err;
    // The launch that announces the report also moves it to the other name, so the first name is
    // free and its presence again would mean a new crash.
    EXPECT_FALSE(fs::exists(data / "crash_report.txt"));
}

// The art one launch paints is kept in the data directory; a later launch loads it and shows the
// very same picture, and a kept file that was damaged or cut short is painted again, not used.
TEST(QuarnBinary, KeptArtShowsTheSamePictureAndDamagedCopiesArePaintedAgain) {
    TempDir tmp;
    // Each name is its own data directory, with the same seed and size throughout, so the only
    // thing that can make two pictures differ is where the art came from. The result is the PNG's
    // bytes, compared exactly.
    auto launch = [&](const std::string& name, std::string& err) {
        const fs::path shot = tmp.path() / (name + ".png");
        EXPECT_EQ(RunQuarn({"--headless", "--frames", "5", "--screenshot", shot.string(), "--data-dir",
                            (tmp.path() / name).string(), "--seed", "3", "--size", "270x480"},
                           &err),
                  0)
            << err;
        return testing_support::ReadBytes(shot);
    };
    // Copies the kept art alone and not the preferences, so the new directory is otherwise as
    // fresh as the first launch's. The parent folder has to be made first, as fs::copy won't.
    auto keptFrom = [&](const std::string& from, const std::string& to) {
        fs::create_directories(tmp.path() / to);
        fs::copy(tmp.path() / from / "art-cache", tmp.path() / to / "art-cache", fs::copy_options::recursive);
    };
    std::string err;
    const std::string painted = launch("first", err);
    EXPECT_NE(err.find("Kept art: 0 loaded"), std::string::npos) << err;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(tmp.path() / "first" / "art-cache")) files.push_back(entry.path());
    // One file is to be altered and another cut short, so two different ones are needed.
    ASSERT_GE(files.size(), 2u);

    keptFrom("first", "again");
    EXPECT_EQ(launch("again", err), painted);
    EXPECT_NE(err.find("loaded, 0 painted"), std::string::npos) << err;

    keptFrom("first", "damaged");
    // A directory is listed in no fixed order; sorting makes the same two files the damaged ones
    // on each run.
    std::sort(files.begin(), files.end());
    const fs::path flipped = tmp.path() / "damaged" / "art-cache" / files[0].filename();
    const fs::path cut = tmp.path() / "damaged" / "art-cache" / files[1].filename();
    std::string bytes = testing_support::ReadBytes(flipped);
    // Flips a single bit in the middle and leaves the length alone, so this damage shows only in
    // the file's contents. The cut file beside it covers the other kind, a wrong length.
    bytes[bytes.size() / 2] ^= 0x10;
    testing_support::WriteBytes(flipped, bytes);
    fs::resize_file(cut, fs::file_size(cut) / 2);
    EXPECT_EQ(launch("damaged", err), painted);
    // Both bad files are counted as broken, not as stale, and both are painted and kept again; the
    // rest are loaded.
    EXPECT_NE(err.find("painted (0 stale, 2 broken), 2 kept"), std::string::npos) << err;
    // The comparison is with the untouched file in the first launch's folder, so painting and
    // writing the same art twice must give the same bytes.
    EXPECT_EQ(testing_support::ReadBytes(flipped), testing_support::ReadBytes(files[0])) << "written anew";
}

}  // namespace

namespace {

// Runs `script` headless in a fresh data directory with `flags`; the exit status, stderr in `err`.
int RunScriptWith(const std::vector<std::string>& flags, const std::string& script, std::string* err,
                  const fs::path& dir) {
    // The script is named ads.txt whatever it tests, and callers look for that name in front of
    // the line number in an error. `dir` must already exist, and two runs given the same one share
    // the store in its "d" folder.
    fs::path file = dir / "ads.txt";
    testing_support::WriteBytes(file, script);
    std::vector<std::string> args = {"--headless", "--script", file.string(), "--data-dir", (dir / "d").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    return RunQuarn(args, err);
}

// The game-over Share of a headless run writes the card into $XDG_PICTURES_DIR (made when
// missing) and reports it and its text in the state document and the log; a relative
// XDG_PICTURES_DIR is refused for ~/Pictures with an error.
TEST(QuarnBinary, ShareWritesTheCardToThePicturesFolderAndReportsIt) {
    TempDir tmp;
    const std::string board = std::string("prefs_board_saved_data:text=").append(testing_support::CheckerBoard());
    const std::string tray = std::string("prefs_block_saved_data:text=").append(testing_support::SavedTray({1, 2, 6}));
    // Plays one drop to a dead end, declines the boosters and shares from the game-over screen.
    // Each name has its own data directory, so the second share starts from the same stored match
    // as the first.
    auto share = [&](const std::string& name, const std::string& pictures, const fs::path& home) {
        const fs::path script = tmp.path() / (name + ".txt");
        const fs::path dump = tmp.path() / (name + ".json");
        testing_support::WriteBytes(script,
                                    "until-playing\ndrag -3.4 -7.69 -0.5 -2.95\nwait 1.5\n"
                                    "tap-target BoosterNoThanksButton\nwait 8\ntap-target ShareButton\n"
                                    "wait 0.5\ndump " +
                                        dump.string() + "\n");
        std::string err;
        EXPECT_EQ(RunQuarn({"--headless", "--ads", "none", "--seed", "3", "--data-dir", (tmp.path() / name).string(),
                            "--script", script.string(), "--pref", "prefs_shown_tutorial:int=1", "--pref",
                            "prefs_played_match_count:int=1", "--pref", "prefs_high_score:int=500", "--pref", board,
                            "--pref", tray},
                           &err,
                           [&] {
                               // Set in the child only, so neither the test process nor the tests
                               // after it see the changed folders. Both variables outlast exec and
                               // reach quarn.
                               setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
                               setenv("HOME", home.c_str(), 1);
                           }),
                  0)
            << err;
        return std::make_pair(nlohmann::json::parse(testing_support::ReadBytes(dump)), err);
    };
    // Nothing creates this folder beforehand, so the game has to. The space in its name checks
    // that the path is used whole.
    const fs::path pictures = tmp.path() / "My Pictures";
    const auto [doc, err] = share("absolute", pictures.string(), tmp.path() / "home");
    const fs::path card = pictures / "quarn-blocks-1.png";
    EXPECT_EQ(doc["share"]["ok"], true) << doc["share"].dump();
    EXPECT_EQ(doc["share"]["file"], card.string());
    // The single cell dropped is worth one point, hence "point" and not "points". The best stays
    // at the 500 given as a preference.
    EXPECT_EQ(doc["share"]["text"], "Quarn Blocks: 1 point, best 500");
    EXPECT_EQ(doc["share"]["textCopied"], false) << "a headless run has no clipboard";
    EXPECT_EQ(doc["toast"]["shown"], true);
    EXPECT_TRUE(IsPng(card));
    EXPECT_NE(err.find("Share card written to " + card.string()), std::string::npos) << err;
    EXPECT_NE(err.find("Share text: Quarn Blocks: 1 point, best 500"), std::string::npos);

    const auto [fallback, fallbackErr] = share("relative", "Pictures", tmp.path() / "home");
    // The relative value names a folder too, but the card must end up below the HOME given to the
    // child.
    EXPECT_EQ(fallback["share"]["file"], (tmp.path() / "home" / "Pictures" / "quarn-blocks-1.png").string());
    EXPECT_NE(fallbackErr.find("XDG_PICTURES_DIR is not an absolute path; using ~/Pictures"), std::string::npos)
        << fallbackErr;
}

}  // namespace

TEST(QuarnBinary, AdAndConsentCommandsWithNothingToActOnExitWithTwoNamingTheLine) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"NoNetwork", {}, "until-playing\nad close\n", ":2: ad close: this run has no demo ad network"},
        {"NoNetworkAsked", {"--ads", "none"}, "frames 1\nad skip\n", ":2: ad skip: this run has no demo ad network"},
        {"NoAdShown",
         {"--ads", "demo", "--pref", "prefs_ads_consent:int=1"},
         "until-playing\n\nad finish\n",
         ":3: ad finish: no ad is shown"},
        {"NoConsentScreen",
         {"--ads", "demo", "--pref", "prefs_ads_consent:int=0"},
         "until-playing\nconsent yes\n",
         ":2: consent yes: the consent screen is not open"},
        {"AdFree", {}, "until-playing\nconsent no\n", ":2: consent no: the consent screen is not open"},
    };
    for (const Case& c : cases) {
        // A fresh directory for each case, so the consent stored by one does not carry into the
        // next.
        TempDir tmp;
        std::string err;
        EXPECT_EQ(RunScriptWith(c.flags, c.script, &err, tmp.path()), 2) << c.name << ": " << err;
        EXPECT_NE(err.find(std::string("ads.txt") + c.message), std::string::npos) << c.name << ": " << err;
    }
    std::string err;
    EXPECT_EQ(RunQuarn({"--headless", "--ads", "admob"}, &err), 2);
    EXPECT_NE(err.find("bad value for --ads (demo or none): admob"), std::string::npos) << err;
}

TEST(QuarnBinary, TheStateDocumentNamesTheAdNetworkAndTheStoredConsent) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        const char* network;
        // JSON null when no answer is stored, otherwise a word: the stored 0 reads as "no". Null
        // must not be confused with a refusal.
        nlohmann::json consent;
    };
    const Case cases[] = {
        {"HeadlessIsAdFree", {}, "none", nullptr},
        {"DemoAnswered", {"--ads", "demo", "--pref", "prefs_ads_consent:int=0"}, "demo", "no"},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const fs::path dump = tmp.path() / "state.json";
        std::string err;
        ASSERT_EQ(RunScriptWith(c.flags, "until-playing\ndump " + dump.string() + "\n", &err, tmp.path()), 0)
            << c.name << ": " << err;
        const nlohmann::json ads = nlohmann::json::parse(testing_support::ReadBytes(dump))["ads"];
        EXPECT_EQ(ads["network"], c.network) << c.name;
        EXPECT_EQ(ads["consent"], c.consent) << c.name;
        EXPECT_EQ(ads["consentScreen"], false) << c.name;
        EXPECT_TRUE(ads["overlay"].is_null()) << c.name;
        EXPECT_TRUE(ads["loaded"].is_object()) << c.name;
    }
}

TEST(QuarnBinary, ADemoBoosterVideoWatchedToItsEndRaisesTheCountAndASkippedOneDoesNot) {
    struct Case {
        const char* name;
        const char* action;
        int rotate;
    };
    // The count starts at 3, so a video watched to its end gives 4 and a skipped one leaves 3.
    const Case cases[] = {{"Finished", "ad finish", 4}, {"Skipped", "ad skip", 3}};
    for (const Case& c : cases) {
        TempDir tmp;
        const fs::path during = tmp.path() / "during.json", after = tmp.path() / "after.json";
        const std::string script =
            "until-playing\nwait 6\ntap-target Buy Rotate\nwait 0.5\ntap-target WatchButton\n"
            "wait 1\ndump " +
            during.string() + "\n" + c.action + "\nwait 1\ndump " + after.string() + "\n";
        std::string err;
        ASSERT_EQ(RunScriptWith({"--ads", "demo", "--seed", "5", "--pref", "prefs_ads_consent:int=1", "--pref",
                                 "prefs_shown_tutorial:int=1"},
                                script, &err, tmp.path()),
                  0)
            << c.name << ": " << err;
        const nlohmann::json shown = nlohmann::json::parse(testing_support::ReadBytes(during));
        EXPECT_EQ(shown["ads"]["overlay"]["format"], "rewarded") << c.name;
        // Checked while the video is still showing: the booster must not be given at the start, or
        // skipping would earn it too.
        EXPECT_EQ(shown["boosters"]["rotate"], 3) << c.name;
        const nlohmann::json done = nlohmann::json::parse(testing_support::ReadBytes(after));
        // Both ways of ending the video have to take its overlay away, whether or not a booster
        // was earned.
        EXPECT_TRUE(done["ads"]["overlay"].is_null()) << c.name;
        EXPECT_EQ(done["boosters"]["rotate"], c.rotate) << c.name;
    }
}
