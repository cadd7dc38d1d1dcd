#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace Engine {

// Rasterised SVGs kept on disk between runs, so that a start draws its first frame without
// rasterising again what an earlier run already did. An entry is keyed by the SVG's bytes and the
// width it was rasterised at, and holds the pixels with a check of them: an entry that does not match
// the SVG, the rasteriser's version or its own check is ignored (and then written anew), so a stale
// or damaged cache costs a rasterisation, never a wrong picture. Writes go through a temporary file
// and a rename, so two games starting at once never read half an entry.
class RasterCache {
public:
    // $XDG_CACHE_HOME/reel-deep/sprites (an absolute XDG_CACHE_HOME only), else ~/.cache/reel-deep/sprites.
    static std::filesystem::path DefaultFolder();
    // The folder in use: the one set, else the default. Empty: no disk cache.
    static std::filesystem::path Folder();
    // Tests point it elsewhere; an empty path goes back to the default.
    static void SetFolder(std::filesystem::path folder);
    // Turns the disk cache off (true) for the rest of the run, or on again.
    static void SetDisabled(bool disabled);

    // The entry's file for an SVG's bytes at a raster width.
    static std::filesystem::path EntryPath(std::string_view svg, int rasterWidth);
    // A new RGBA surface from a good entry; nullptr when there is none.
    static SDL_Surface* Read(std::string_view svg, int rasterWidth);
    // Stores `surface` (any format) as the entry. Failures are silent: the cache is only a shortcut.
    static void Write(std::string_view svg, int rasterWidth, SDL_Surface* surface);

    // Entries read and written in this run, for tests and the start-up benchmark.
    static uint64_t hits();
    static uint64_t writes();
};

}  // namespace Engine
