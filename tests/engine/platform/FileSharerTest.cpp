// The desktop's share: which pictures folder the environment names (and what it refuses), and
// pictures written under names no other file has, with the text handed to the clipboard.
#include "engine/platform/FileSharer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::FileSharer;
using engine::ShareItem;

// A null xdg or home stands for a variable that is not set, which is a different case from an
// empty one.
struct FolderCase {
    const char* name;
    const char* xdg;
    const char* home;
    std::optional<std::string> folder;  // none: no folder at all
    bool noted;                         // XDG_PICTURES_DIR was set and passed over
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

// The path is absolute and has no odd characters, so only its 5001 characters can get it refused.
// It lives at namespace scope because FolderCase keeps just the pointer.
const std::string kLong = "/" + std::string(5000, 'a');

class PicturesFolderFromEnvironment : public testing::TestWithParam<FolderCase> {};

TEST_P(PicturesFolderFromEnvironment, TakesAnAbsoluteFolderAndFallsBackSafely) {
    const FolderCase& c = GetParam();
    std::string note;
    // The two results are independent: the folder is the return value, and the note is filled only
    // when a set value was passed over.
    std::optional<fs::path> folder = engine::PicturesFolder(c.xdg, c.home, note);
    if (c.folder) {
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->string(), *c.folder);
    } else {
        EXPECT_FALSE(folder);
    }
    EXPECT_EQ(!note.empty(), c.noted) << note;
}

// An empty variable counts as unset and leaves no note, while a relative, overlong or
// control-character value falls back to Pictures under the home folder with one. In RelativeHome
// both values are refused, so there is a note but no folder.
INSTANTIATE_TEST_SUITE_P(Values, PicturesFolderFromEnvironment,
                         testing::Values(FolderCase{"Set", "/srv/pics", "/home/p", "/srv/pics", false},
                                         FolderCase{"Unset", nullptr, "/home/p", "/home/p/Pictures", false},
                                         FolderCase{"Empty", "", "/home/p", "/home/p/Pictures", false},
                                         FolderCase{"Relative", "pics", "/home/p", "/home/p/Pictures", true},
                                         FolderCase{"ControlCharacter", "/srv/p\nics", "/home/p", "/home/p/Pictures",
                                                    true},
                                         FolderCase{"TooLong", kLong.c_str(), "/home/p", "/home/p/Pictures", true},
                                         FolderCase{"NoHome", nullptr, nullptr, std::nullopt, false},
                                         FolderCase{"RelativeHome", "x", "home", std::nullopt, true}),
                         testing_support::CaseName());

// The seven bytes are only the start of a PNG and no real picture, which is enough because the
// sharer writes them out as given.
ShareItem Item(std::string name) {
    ShareItem item;
    item.fileName = std::move(name);
    item.png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    item.text = "Quarn Blocks: 412 points, best 900";
    return item;
}

TEST(FileSharer, CreatesTheFolderWritesEachPictureUnderItsOwnNameAndCopiesTheText) {
    testing_support::ScratchDir dir;
    // Neither "Pictures" nor "new" exists yet, so the first share has to make both levels.
    const fs::path folder = dir.path() / "Pictures" / "new";
    std::vector<std::string> copied;
    // The callback stands in for the clipboard: it records the text and returns true for success,
    // which Share passes on as textCopied.
    FileSharer sharer(folder, [&](const std::string& text, std::string&) {
        copied.push_back(text);
        return true;
    });
    std::vector<std::string> files;
    // The repeated name must get a number before its extension, "-2". The third loses its folders
    // and has its space turned into a hyphen, so "../../etc/evil name.png" lands in the folder as
    // "evil-name.png".
    for (const char* name : {"quarn-blocks-412.png", "quarn-blocks-412.png", "../../etc/evil name.png"}) {
        engine::ShareOutcome outcome = sharer.Share(Item(name));
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_TRUE(outcome.textCopied);
        files.push_back(outcome.where);
    }
    EXPECT_EQ(files[0], (folder / "quarn-blocks-412.png").string());
    EXPECT_EQ(files[1], (folder / "quarn-blocks-412-2.png").string()) << "never over an earlier card";
    EXPECT_EQ(files[2], (folder / "evil-name.png").string()) << "a name, never a path";
    for (const std::string& file : files) EXPECT_EQ(testing_support::ReadBytes(file), "\x89PNG\x01\x02\x03");
    // Each of the three shares hands its text over once, also the one whose picture had to be
    // renamed.
    EXPECT_EQ(copied, std::vector<std::string>(3, "Quarn Blocks: 412 points, best 900"));
}

TEST(FileSharer, AFolderThatCannotBeMadeOrNoFolderFailsWithAReasonAndLeavesNothing) {
    testing_support::ScratchDir dir;
    // A plain file stands where a parent folder would have to be. Making a folder below it fails
    // for root as well, which a mere lack of write permission would not.
    testing_support::WriteBytes(dir.path() / "file", "x");
    bool copied = false;
    // The assignment is also the return value, so the callback would report success if it were
    // ever called.
    auto copy = [&](const std::string&, std::string&) { return copied = true; };
    for (std::optional<fs::path> folder :
         {std::optional<fs::path>(dir.path() / "file" / "Pictures"), std::optional<fs::path>()}) {
        FileSharer sharer(folder, copy);
        engine::ShareOutcome outcome = sharer.Share(Item("card.png"));
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.error.empty());
        EXPECT_TRUE(outcome.where.empty());
    }
    // The flag is shared by both rounds of the loop, so one check covers the folder that cannot be
    // made and the missing folder.
    EXPECT_FALSE(copied) << "no text without its picture";
}

}  // namespace
