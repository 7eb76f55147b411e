// The small documents' reads and writes: a write is synced before its rename and its folder
// after, so a power cut leaves the old document or the new one; a read takes regular files only
// and never waits on a FIFO.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/io/SmallFile.h"
#include "engine/prefs/DiskFaults.h"
#include "engine/prefs/JsonFilePreferenceStore.h"

namespace {

// The file system calls of this process, seen while a test records them: the test binary's own
// fsync and rename stand in front of the C library's and hand every call on.
std::atomic<bool> g_recording{false};
std::mutex g_callsLock;
std::vector<std::string> g_calls;

void Record(std::string call) {
    if (!g_recording) return;
    std::lock_guard<std::mutex> lock(g_callsLock);
    g_calls.push_back(std::move(call));
}

std::string PathOf(int fd) {
    char target[4096] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : "?";
}

class Recording {
public:
    Recording() {
        std::lock_guard<std::mutex> lock(g_callsLock);
        g_calls.clear();
        g_recording = true;
    }
    ~Recording() { g_recording = false; }
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> lock(g_callsLock);
        return g_calls;
    }
};

}  // namespace

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
    if (g_recording) Record("fsync " + PathOf(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    using Real = int (*)(const char*, const char*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "rename"));
    if (g_recording) Record(std::string("rename ") + from + " -> " + to);
    return real(from, to);
}

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

struct WriterCase {
    const char* name;
    const char* fileName;
    // Writes `text` (or a document holding it) to the file; false when it says it failed.
    std::function<bool(const fs::path&, const std::string&)> write;
    // What the file holds after the write, read back the writer's way.
    std::function<std::string(const fs::path&)> read;
};
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

const WriterCase kWriters[] = {
    {"SmallFile", "doc.json",
     [](const fs::path& file, const std::string& text) { return SmallFile::WriteAtomically(file, text).empty(); },
     [](const fs::path& file) { return ReadBytes(file); }},
    {"BrowserPreferenceStore", "prefs.json",
     [](const fs::path& file, const std::string& text) {
         JsonFilePreferenceStore store(file);
         store.SetString("save", text);
         return store.Flush();
     },
     [](const fs::path& file) { return JsonFilePreferenceStore(file).GetString("save", "(none)"); }},
};

class DurableWriteTest : public ::testing::TestWithParam<WriterCase> {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    testing_support::ScratchDir dir_{"quarn-small-file"};
};

TEST_P(DurableWriteTest, SyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
    const fs::path file = fs::canonical(dir_.path()) / GetParam().fileName;
    ASSERT_TRUE(GetParam().write(file, "first"));
    std::vector<std::string> calls;
    {
        Recording recording;
        ASSERT_TRUE(GetParam().write(file, "second"));
        calls = recording.calls();
    }
    const std::string temporary = file.string() + ".tmp";
    const std::vector<std::string> expected = {"fsync " + temporary, "rename " + temporary + " -> " + file.string(),
                                               "fsync " + file.parent_path().string()};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(GetParam().read(file), "second");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_P(DurableWriteTest, AWriteThatCannotCompleteSaysSoAndLeavesTheOldDocument) {
    const fs::path file = dir_.path() / GetParam().fileName;
    ASSERT_TRUE(GetParam().write(file, "old"));
    {
        // A full disk: the new file cannot take the text.
        testing_support::ScopedFileSizeLimit full(16);
        EXPECT_FALSE(GetParam().write(file, std::string(4096, 'n')));
    }
    EXPECT_EQ(GetParam().read(file), "old");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "nothing half-written is left beside it";
}

INSTANTIATE_TEST_SUITE_P(Writers, DurableWriteTest, ::testing::ValuesIn(kWriters), testing_support::CaseName());

TEST(SmallFile, AWriteIntoAMissingFolderNamesTheFile) {
    testing_support::ScratchDir dir;
    const std::string error = SmallFile::WriteAtomically(dir.path() / "no" / "doc.json", "x");
    EXPECT_NE(error.find("cannot write " + (dir.path() / "no" / "doc.json.tmp").string()), std::string::npos) << error;
}

// Reads a FIFO nobody writes to, bounded: after two seconds the test writes the EOF itself, so
// a read that waits fails here instead of holding the suite.
SmallFile::ReadResult ReadWithoutWaiting(const fs::path& path, bool& waited) {
    auto read = std::async(std::launch::async, [&] { return SmallFile::Read(path, 1024); });
    waited = read.wait_for(std::chrono::seconds(2)) != std::future_status::ready;
    if (waited) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    return read.get();
}

TEST(SmallFile, OnlyRegularFilesAreReadAndNothingWaitsOnAFifo) {
    testing_support::ScratchDir dir;
    const fs::path fifo = dir.path() / "remote_config.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    bool waited = false;
    const SmallFile::ReadResult fromFifo = ReadWithoutWaiting(fifo, waited);
    EXPECT_FALSE(waited) << "the read waited for a writer";
    EXPECT_FALSE(fromFifo.text);
    EXPECT_FALSE(fromFifo.missing);
    EXPECT_NE(fromFifo.error.find("not a regular file"), std::string::npos) << fromFifo.error;

    const SmallFile::ReadResult fromFolder = SmallFile::Read(dir.path(), 1024);
    EXPECT_FALSE(fromFolder.text);
    EXPECT_NE(fromFolder.error.find("not a regular file"), std::string::npos) << fromFolder.error;

    const SmallFile::ReadResult missing = SmallFile::Read(dir.path() / "none", 1024);
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(missing.error.empty());
}

TEST(SmallFile, AReadRefusesAFileOverItsLimitAndAHeadReadCutsIt) {
    testing_support::ScratchDir dir;
    const fs::path file = dir.path() / "big.txt";
    WriteBytes(file, std::string(40000, 'a') + "tail");
    const SmallFile::ReadResult whole = SmallFile::Read(file, 40000);
    EXPECT_FALSE(whole.text);
    EXPECT_TRUE(whole.tooLarge);
    const SmallFile::ReadResult head = SmallFile::ReadHead(file, 20000);
    ASSERT_TRUE(head.text);
    EXPECT_EQ(*head.text, std::string(20000, 'a'));
    ASSERT_TRUE(SmallFile::Read(file, 40004).text);
}

}  // namespace
}  // namespace engine
