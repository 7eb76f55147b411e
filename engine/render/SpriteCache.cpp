/*
 * Keeps lists of finished sprites, pixels included, in one binary file per name. Store writes a
 * header, the sprites and a closing checksum; Load reads them in the same order and returns a list
 * only if everything fits. KeyFor condenses the source files' state into the key given to the
 * constructor, so a file stored under another key is refused. Both directions count their
 * outcomes, which counts() reports.
 */
#include "engine/render/SpriteCache.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/render/Texture.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'Q', 'B', 'S', 'C'};
// Written to each file and mixed into KeyFor. It has to change with the file layout, so that Load
// counts older files as stale instead of misreading them.
constexpr uint32_t kFormat = 1;

}  // namespace

// A fast 64-bit checksum: enough to tell a damaged file, not meant against tampering.
uint64_t SpriteCache::Checksum(const uint8_t* data, size_t size) {
    // The length goes into the starting value, so inputs of different length start from different
    // states.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ (size * 0xff51afd7ed558ccdull);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        // Copied rather than read through a cast pointer, since `data` need not be aligned for
        // 64-bit reads.
        std::memcpy(&w, data + i, 8);
        h = (h ^ (w * 0x87c37b91114253d5ull)) * 0x4cf5ad432745937full;
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes go in singly: 20 bytes make two words and four single bytes.
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
    h ^= h >> 33;
    return h * 0xc4ceb9fe1a85ec53ull;
}

namespace {

class Writer {
public:
    // Appends the value's raw memory with no length or type, so T must be trivially copyable and
    // free of padding, and the reader must ask for the same types in the same order.
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutBytes(const uint8_t* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
    std::vector<uint8_t> bytes;
};

// Reads fields from a bounded buffer; any read past the end fails the whole file.
class Reader {
public:
    // Borrows the buffer, which must outlive the reader and the pointers Take returns.
    Reader(const uint8_t* data, size_t size) : p_(data), left_(size) {}
    template <class T>
    bool Get(T& v) {
        // A failed read leaves both `v` and the position unchanged.
        if (left_ < sizeof(T)) return false;
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        left_ -= sizeof(T);
        return true;
    }
    // Hands out a pointer into the buffer without copying, or null when fewer than n bytes remain.
    const uint8_t* Take(size_t n) {
        if (left_ < n) return nullptr;
        const uint8_t* at = p_;
        p_ += n;
        left_ -= n;
        return at;
    }
    size_t left() const { return left_; }

private:
    const uint8_t* p_;
    size_t left_;
};

// Four-byte fields only, so the record has no padding and its bytes are its value.
struct SpriteRecord {
    uint32_t width, height, mipmaps;
    float rect[4], pivot[2], pixelsPerUnit, border[4];
};
// Three integers and eleven floats: 14 fields of 4 bytes.
static_assert(sizeof(SpriteRecord) == 56);

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The record's numbers in range for its picture.
bool Sane(const SpriteRecord& r) {
    // The side limits come first because Decode multiplies these numbers into a byte count.
    if (r.width < 1 || r.height < 1 || r.width > uint32_t(SpriteCache::kMaxSide) ||
        r.height > uint32_t(SpriteCache::kMaxSide) || r.mipmaps > 1)
        return false;
    // NaN makes every comparison below false and would slip past the range tests, so it is ruled
    // out beforehand.
    if (!Finite(r.rect, 4) || !Finite(r.pivot, 2) || !Finite(&r.pixelsPerUnit, 1) || !Finite(r.border, 4)) return false;
    const float w = float(r.width), h = float(r.height);
    // The rectangle must lie within the picture. In one 64 wide, x = 40 with width 24 just fits,
    // and width 25 doesn't.
    if (r.rect[0] < 0 || r.rect[1] < 0 || r.rect[2] < 0 || r.rect[3] < 0 || r.rect[0] + r.rect[2] > w ||
        r.rect[1] + r.rect[3] > h)
        return false;
    for (float b : r.border)
        if (b < 0 || b > float(SpriteCache::kMaxSide)) return false;
    return r.pixelsPerUnit > 0 && r.pixelsPerUnit < 1e6f && std::abs(r.pivot[0]) < 1e3f && std::abs(r.pivot[1]) < 1e3f;
}

// Null has two meanings here: with `ok` still true the list holds an empty slot, with `ok` false
// the data is damaged and the caller must drop the whole list.
std::shared_ptr<Sprite> Decode(Reader& in, bool& ok) {
    uint8_t present = 0;
    if (!in.Get(present) || present > 1) return ok = false, nullptr;
    if (present == 0) return nullptr;
    SpriteRecord r;
    if (!in.Get(r) || !Sane(r)) return ok = false, nullptr;
    const size_t bytes = size_t(r.width) * r.height * 4;
    // The pixels must be present in the buffer before a texture of that size is allocated.
    const uint8_t* pixels = in.Take(bytes);
    if (!pixels) return ok = false, nullptr;
    auto texture = std::make_shared<Texture>(int(r.width), int(r.height), std::vector<uint8_t>(pixels, pixels + bytes));
    texture->SetMipmaps(r.mipmaps == 1);
    texture->levelCount();  // the smaller levels are built here, off the main thread
    return std::make_shared<Sprite>(texture, Rect{r.rect[0], r.rect[1], r.rect[2], r.rect[3]},
                                    Vec2{r.pivot[0], r.pivot[1]}, r.pixelsPerUnit,
                                    SpriteBorder{r.border[0], r.border[1], r.border[2], r.border[3]});
}

// A null sprite, or one without a texture, becomes a single 0 byte and loads as null, so the
// others keep their places in the list. The whole texture is written for each sprite, so sprites
// that shared one come back with a texture each.
void Encode(Writer& out, const std::shared_ptr<Sprite>& s) {
    const Texture* t = s ? s->texture().get() : nullptr;
    out.Put(uint8_t(t ? 1 : 0));
    if (!t) return;
    const Rect& rc = s->rect();
    const SpriteBorder& b = s->border();
    SpriteRecord r{uint32_t(t->width()),
                   uint32_t(t->height()),
                   uint32_t(t->mipmaps() ? 1 : 0),
                   {rc.x, rc.y, rc.width, rc.height},
                   {s->pivot().x, s->pivot().y},
                   s->pixelsPerUnit(),
                   {b.left, b.bottom, b.right, b.top}};
    out.Put(r);
    out.PutBytes(t->pixels(), size_t(t->width()) * size_t(t->height()) * 4);
}

}  // namespace

SpriteCache::SpriteCache(fs::path folder, uint64_t key) : folder_(std::move(folder)), key_(key) {}

// Depends on the order of the files as well as on their names, sizes and write times.
uint64_t SpriteCache::KeyFor(const std::vector<fs::path>& files, uint64_t scale) {
    Writer identity;
    identity.Put(kFormat);
    identity.Put(scale);
    for (const fs::path& f : files) {
        std::error_code ec;
        const auto size = fs::file_size(f, ec);
        // A file that can't be queried counts with size and time 0 but still adds its name, so the
        // key normally changes once the file appears.
        const auto stamp = ec ? fs::file_time_type{} : fs::last_write_time(f, ec);
        identity.Put(uint64_t(ec ? 0 : size));
        identity.Put(int64_t(ec ? 0 : stamp.time_since_epoch().count()));
        const std::string name = f.string();
        identity.PutBytes(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    }
    return Checksum(identity.bytes.data(), identity.bytes.size());
}

fs::path SpriteCache::PathOf(const std::string& name) const { return folder_ / (name + ".sprites"); }

// Gives no value on any failure, which differs from a valid but empty list.
std::optional<SpriteCache::Sprites> SpriteCache::Load(const std::string& name) const {
    const fs::path path = PathOf(name);
    std::error_code ec;
    const uintmax_t fileSize = fs::file_size(path, ec);
    if (ec) {
        ++missing_;
        return std::nullopt;
    }
    auto broken = [this]() -> std::optional<Sprites> {
        ++broken_;
        return std::nullopt;
    };
    // 4 + 4 + 8 + 4 = 20 bytes, so with the checksum a file has at least 28.
    const size_t header = sizeof kMagic + sizeof(uint32_t) + sizeof(uint64_t) + sizeof(uint32_t);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (fileSize > kMaxFileBytes || fileSize < header + sizeof(uint64_t)) return broken();
    const size_t size = size_t(fileSize);  // within the bound above, so it fits a 32-bit size_t too
    std::vector<uint8_t> bytes(size);
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return broken();

    // The checksum covers everything before it.
    uint64_t stored;
    std::memcpy(&stored, bytes.data() + size - sizeof stored, sizeof stored);
    if (stored != Checksum(bytes.data(), size - sizeof stored)) return broken();
    Reader in(bytes.data(), size - sizeof stored);
    char magic[4];
    uint32_t format = 0, count = 0;
    uint64_t key = 0;
    // The reads run left to right and stop at the first failure, in the order Store writes the
    // fields.
    if (!in.Get(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !in.Get(format) || !in.Get(key) ||
        !in.Get(count))
        return broken();
    // Tested after the checksum, so stale means an intact file made for another format or key, not
    // a damaged one.
    if (format != kFormat || key != key_) {
        ++stale_;
        return std::nullopt;
    }
    if (count > kMaxSprites) return broken();
    Sprites sprites;
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) sprites.push_back(Decode(in, ok));
    // Bytes left over mean that the count and the contents disagree, so the file is refused like a
    // truncated one.
    if (!ok || in.left() != 0) return broken();
    ++loaded_;
    return sprites;
}

void SpriteCache::Store(const std::string& name, const Sprites& sprites) const {
    // Too many sprites, or too many bytes further down, end the call without touching a counter or
    // an existing file, as Load would refuse the result anyway.
    if (sprites.size() > kMaxSprites) return;
    Writer out;
    out.Put(kMagic);
    out.Put(kFormat);
    out.Put(key_);
    out.Put(uint32_t(sprites.size()));
    for (const auto& s : sprites) Encode(out, s);
    // The checksum is computed before Put appends it, so it covers exactly the bytes in front of
    // it.
    out.Put(Checksum(out.bytes.data(), out.bytes.size()));
    if (out.bytes.size() > kMaxFileBytes) return;

    std::error_code ec;
    // The error isn't looked at here: if the folder is missing, opening the partial file fails and
    // is counted below.
    fs::create_directories(folder_, ec);
    const fs::path path = PathOf(name);
    // Writing beside the target and renaming at the end means a failed write leaves the previous
    // file as it was.
    fs::path partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.bytes.data()), std::streamsize(out.bytes.size()));
        // Pushes buffered bytes out so that a write error shows in the test below. The enclosing
        // block then closes the file before the rename.
        file.flush();
        if (!file) {
            // Closed first because some platforms refuse to delete an open file.
            file.close();
            fs::remove(partial, ec);
            ++unwritable_;
            return;
        }
    }
    fs::rename(partial, path, ec);
    if (ec) {
        fs::remove(partial, ec);
        ++unwritable_;
        return;
    }
    ++stored_;
}

SpriteCache::Counts SpriteCache::counts() const {
    // Each counter is read on its own, so totals taken while another thread loads or stores may
    // not belong to one moment.
    return {loaded_.load(), missing_.load(), stale_.load(), broken_.load(), stored_.load(), unwritable_.load()};
}

}  // namespace engine
