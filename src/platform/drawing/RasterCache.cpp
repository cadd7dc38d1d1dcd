/*
 * Stores and reloads pixel buffers as single files, each a fixed header followed by tightly packed
 * RGBA rows. Read and Write both start from EntryPath, which asks Folder for the directory, and an
 * empty path ends either call at once. Write fills the header with the values Read later
 * recomputes and compares, so the two must change together. The folder setting sits behind one
 * mutex that is released before file work starts, and the counters are atomic.
 */
#include "platform/drawing/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/storage/UserFolders.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

constexpr char kMagic[8] = {'R', 'D', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr uint32_t kFormatVersion = 1;
// Larger than any raster the renderer asks for; a header claiming more is damage.
constexpr uint32_t kLargestSide = 1u << 14;

// Written and read as raw memory, so field order and sizes are the file format; a change to them
// needs a new kFormatVersion.
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t rasteriser;  // SDL_image's version: another rasteriser may draw other pixels
    uint64_t svgHash;
    uint64_t svgLength;
    uint32_t rasterWidth;
    uint32_t width;
    uint32_t height;
    uint32_t reserved;
    uint64_t pixelCheck;
};
// 8 + 4 + 4 + 8 + 8 + 4 × 4 + 8 = 56: reserved puts pixelCheck at offset 48, a multiple of eight,
// so no padding bytes reach the file.
static_assert(sizeof(Header) == 56);

struct State {
    std::mutex mutex;
    fs::path folder;
    bool disabled = false;
};
State& TheState() {
    static State state;
    return state;
}
// Atomic because RenderContext loads rasters on several threads, and each may read and write
// entries.
std::atomic<uint64_t> g_hits{0};
std::atomic<uint64_t> g_writes{0};

uint64_t HashBytes(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        // Without the cast a byte above 127 would be sign-extended where char is signed, giving
        // another hash and so another file name.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Eight bytes at a time: an entry is checked on every warm start, so this must be fast, and it only
// has to catch damage, not an attacker.
uint64_t CheckPixels(const uint8_t* data, size_t size) {
    // Mixing in the size gives buffers of different lengths different starting values. With 20
    // bytes, the first loop takes two words and the second the last four bytes.
    uint64_t h = 1469598103934665603ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 1099511628211ull;
        // Multiplication carries changes only towards higher bits; the shift brings them back
        // down.
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

uint32_t RasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    // One byte each for minor and patch: 2.6.3 becomes 0x020603.
    return (static_cast<uint32_t>(v->major) << 16) | (static_cast<uint32_t>(v->minor) << 8) | v->patch;
}

}  // namespace

fs::path RasterCache::DefaultFolder() {
    const fs::path cache = UserFolders::Cache();
    return cache.empty() ? fs::path() : cache / "sprites";
}

fs::path RasterCache::Folder() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    // Disabling wins over a folder that was set, and leaves that folder in place for when the
    // cache is turned on again.
    if (state.disabled) return {};
    return state.folder.empty() ? DefaultFolder() : state.folder;
}

void RasterCache::SetFolder(fs::path folder) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.folder = std::move(folder);
}

void RasterCache::SetDisabled(bool disabled) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.disabled = disabled;
}

fs::path RasterCache::EntryPath(std::string_view svg, int rasterWidth) {
    const fs::path folder = Folder();
    if (folder.empty()) return {};
    char name[64];
    // Sixteen hex digits, the width and the extension, such as "-256.raster", fit well inside 64
    // bytes.
    std::snprintf(name, sizeof name, "%016llx-%d.raster", static_cast<unsigned long long>(HashBytes(svg)), rasterWidth);
    return folder / name;
}

SDL_Surface* RasterCache::Read(std::string_view svg, int rasterWidth) {
    const fs::path path = EntryPath(svg, rasterWidth);
    if (path.empty()) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return nullptr;
    // The name carries just the hash and width, so the SVG's length is compared here too. The side
    // limits come before the allocation: at most 16384 × 16384 × 4 bytes, which is 1 GiB.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
        header.rasteriser != RasteriserVersion() || header.svgHash != HashBytes(svg) || header.svgLength != svg.size() ||
        header.rasterWidth != static_cast<uint32_t>(rasterWidth) || header.width == 0 || header.height == 0 ||
        header.width > kLargestSide || header.height > kLargestSide)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(header.width), static_cast<int>(header.height), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const size_t row = static_cast<size_t>(header.width) * 4;
    const size_t size = row * header.height;
    // Straight into the surface when its rows lie end to end (RGBA rows always do), else through a buffer.
    const bool direct = static_cast<size_t>(surface->pitch) == row;
    std::vector<uint8_t> buffer(direct ? 0 : size);
    uint8_t* pixels = direct ? static_cast<uint8_t*>(surface->pixels) : buffer.data();
    // One byte more than the pixels must not be there: a longer file is not this entry.
    if (!in.read(reinterpret_cast<char*>(pixels), static_cast<std::streamsize>(size)) || in.peek() != EOF ||
        CheckPixels(pixels, size) != header.pixelCheck) {
        // The pixels may be partly filled by now, so the surface is dropped and the caller sees a
        // plain miss. On success the caller owns the surface.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (!direct)
        for (uint32_t y = 0; y < header.height; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch, buffer.data() + y * row, row);
    ++g_hits;
    return surface;
}

void RasterCache::Write(std::string_view svg, int rasterWidth, SDL_Surface* surface) {
    const fs::path path = EntryPath(svg, rasterWidth);
    if (path.empty() || !surface || surface->w <= 0 || surface->h <= 0) return;
    // A converted copy fixes the byte order in the file and leaves the caller's surface untouched.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    // Rows are packed without the surface's pitch padding, the layout Read expects and checks.
    std::vector<uint8_t> pixels(row * static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.rasteriser = RasteriserVersion();
    header.svgHash = HashBytes(svg);
    header.svgLength = svg.size();
    header.rasterWidth = static_cast<uint32_t>(rasterWidth);
    header.width = static_cast<uint32_t>(rgba->w);
    header.height = static_cast<uint32_t>(rgba->h);
    header.pixelCheck = CheckPixels(pixels.data(), pixels.size());
    SDL_FreeSurface(rgba);

    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) return;
    fs::path temporary = path;
    // Appended piece by piece: GCC 12 warns falsely about a one-letter literal + a temporary string.
    std::string suffix = ".";
    suffix += std::to_string(::getpid());
    suffix += ".tmp";
    temporary += suffix;
    {
        // The inner block closes the stream before the rename, so the finished file is what gets
        // its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // Stream errors persist, so this one test also catches a failed open or an earlier failed
        // write.
        if (!out.flush()) {
            out.close();
            fs::remove(temporary, error);
            return;
        }
    }
    // Both names are in the same folder, so the rename stays on one file system and replaces an
    // existing entry in one step.
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return;
    }
    ++g_writes;
}

uint64_t RasterCache::hits() { return g_hits; }
uint64_t RasterCache::writes() { return g_writes; }

}  // namespace Engine
