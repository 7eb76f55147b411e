// TextResources loads shipped text files by name from the resources folder ("block_group_data"
// finds block_group_data, block_group_data.json or block_group_data.txt). Names are plain file
// names: anything with a path separator or ".." is refused, so a name can never leave the folder.
#pragma once

#include <optional>
#include <string>

namespace engine {

class TextResources {
public:
    explicit TextResources(std::string folder) : folder_(std::move(folder)) {}

    // The shipped resources' folder: $QUARN_RESOURCES when it names a folder (tests), else the
    // installed one relative to the binary (../share/quarn), else the source tree's resources
    // folder (a build folder). The log says which.
    static std::string DefaultFolder();
    static constexpr const char* kFolderVariable = "QUARN_RESOURCES";
    // The resources the build makes (compiled catalogues in locale/, cut fonts in fonts/):
    // $QUARN_BUILT_RESOURCES when it names a folder (tests), else the installed resources
    // beside the binary, else the build folder's (or the browser's packed ones).
    static std::string BuiltFolder();
    static constexpr const char* kBuiltFolderVariable = "QUARN_BUILT_RESOURCES";

    std::optional<std::string> Load(const std::string& name) const;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace engine
