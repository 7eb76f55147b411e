// SpriteCache keeps painted sprites in files of a folder, so that a later run loads them
// instead of painting them again. Each file holds the sprites of one named painting and the
// key they were painted under (the program, its fonts, the scale). The files are outside
// input: one of another key is stale, one that is missing a part, too large, out of range or
// fails its checksum is broken, and either is painted again and written anew, never trusted.
// A file is written beside its place and renamed into it, so it is whole or absent.
//
// Several threads may load and store different names at once; the counts add up what
// happened, for one summary line. The owner of the painting owns the cache.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteCache {
public:
    using Sprites = std::vector<std::shared_ptr<Sprite>>;  // null entries allowed

    static constexpr uint64_t kMaxFileBytes = uint64_t(64) << 20;
    static constexpr int kMaxSide = 4096;
    static constexpr uint32_t kMaxSprites = 64;

    SpriteCache(std::filesystem::path folder, uint64_t key);

    // A key for paintings made by this program with these files (fonts) at `scale`: it changes
    // when the program or any of the files changes. Files that cannot be read count as absent.
    static uint64_t KeyFor(const std::vector<std::filesystem::path>& files, uint64_t scale);

    // The sprites stored under `name`; nothing when missing, stale or broken.
    std::optional<Sprites> Load(const std::string& name) const;
    // Writes the sprites under `name`; a failure (a full or read-only disk) is only counted.
    void Store(const std::string& name, const Sprites& sprites) const;

    // The checksum that closes a file, over every byte before it.
    static uint64_t Checksum(const uint8_t* data, size_t size);

    struct Counts {
        int loaded = 0, missing = 0, stale = 0, broken = 0, stored = 0, unwritable = 0;
    };
    Counts counts() const;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path PathOf(const std::string& name) const;

    std::filesystem::path folder_;
    uint64_t key_;
    mutable std::atomic<int> loaded_{0}, missing_{0}, stale_{0}, broken_{0}, stored_{0}, unwritable_{0};
};

}  // namespace engine
