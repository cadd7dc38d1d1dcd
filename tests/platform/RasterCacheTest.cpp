#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/RasterCache.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("reeldeep-raster-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        RasterCache::SetFolder(folder_);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                static_cast<uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x] = 0x01020304u * static_cast<uint32_t>(x + 8 * y + 1);
    }
    void TearDown() override {
        SDL_FreeSurface(surface_);
        RasterCache::SetFolder({});
        fs::remove_all(folder_);
    }

    bool ReadsBack(const std::string& svg, int width) {
        SDL_Surface* read = RasterCache::Read(svg, width);
        if (!read) return false;
        bool same = read->w == surface_->w && read->h == surface_->h;
        for (int y = 0; same && y < read->h; ++y)
            same = std::memcmp(static_cast<uint8_t*>(read->pixels) + y * read->pitch,
                               static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch, static_cast<size_t>(read->w) * 4) == 0;
        SDL_FreeSurface(read);
        return same;
    }

    fs::path folder_;
    SDL_Surface* surface_ = nullptr;
};

const std::string kSvg = R"(<svg width="8" height="4"><rect width="8" height="4" fill="#123"/></svg>)";
const std::string kOtherSvg = R"(<svg width="8" height="4"><rect width="8" height="4" fill="#321"/></svg>)";

void Poke(const fs::path& file, std::streamoff at, char byte) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.put(byte);
}

TEST_F(RasterCacheTest, AnEntryReadsBackOnlyWhenWholeAndForItsOwnSvgAndWidth) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& entry)> damage;
    };
    const Case cases[] = {
        {"untouched", [](const fs::path&) {}},
        {"cut short", [](const fs::path& e) { fs::resize_file(e, fs::file_size(e) - 1); }},
        {"cut inside the header", [](const fs::path& e) { fs::resize_file(e, 20); }},
        {"empty", [](const fs::path& e) { fs::resize_file(e, 0); }},
        {"longer", [](const fs::path& e) { std::ofstream(e, std::ios::app | std::ios::binary) << 'x'; }},
        {"a pixel changed", [](const fs::path& e) { Poke(e, static_cast<std::streamoff>(fs::file_size(e)) - 5, '\x7f'); }},
        {"not an entry", [](const fs::path& e) { Poke(e, 0, 'X'); }},
        {"another format version", [](const fs::path& e) { Poke(e, 8, '\x09'); }},
        {"a huge size claimed", [](const fs::path& e) { Poke(e, 43, '\x7f'); }},
        {"stale: another SVG's entry under its name",
         [](const fs::path& e) { fs::copy_file(RasterCache::EntryPath(kOtherSvg, 8), e, fs::copy_options::overwrite_existing); }},
    };
    for (const Case& c : cases) {
        RasterCache::Write(kOtherSvg, 8, surface_);
        RasterCache::Write(kSvg, 8, surface_);
        const fs::path entry = RasterCache::EntryPath(kSvg, 8);
        ASSERT_TRUE(fs::exists(entry)) << c.what;
        c.damage(entry);
        const bool untouched = std::string(c.what) == "untouched";
        EXPECT_EQ(ReadsBack(kSvg, 8), untouched) << c.what;
        // Whatever was there, writing it again makes a good entry.
        RasterCache::Write(kSvg, 8, surface_);
        EXPECT_TRUE(ReadsBack(kSvg, 8)) << c.what << ", rebuilt";
    }
    EXPECT_FALSE(ReadsBack(kSvg, 16)) << "another raster width is another entry";
    EXPECT_FALSE(ReadsBack(kSvg + " ", 8)) << "another SVG is another entry";
}

TEST_F(RasterCacheTest, TheFolderFollowsXdgCacheHomeAndCanBeTurnedOff) {
    RasterCache::SetFolder({});
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string keep = saved ? saved : "";
    const char* home = std::getenv("HOME");
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"/var/cache/someone", fs::path("/var/cache/someone") / "reel-deep" / "sprites"},
        {"relative/cache", home ? fs::path(home) / ".cache" / "reel-deep" / "sprites" : fs::path()},
    };
    for (const Case& c : cases) {
        setenv("XDG_CACHE_HOME", c.xdg, 1);
        EXPECT_EQ(RasterCache::Folder(), c.expected) << c.xdg;
    }
    setenv("XDG_CACHE_HOME", (folder_ / "xdg").c_str(), 1);
    RasterCache::SetDisabled(true);
    EXPECT_TRUE(RasterCache::Folder().empty());
    RasterCache::Write(kSvg, 8, surface_);
    EXPECT_FALSE(fs::exists(folder_ / "xdg")) << "nothing is written while it is off";
    RasterCache::SetDisabled(false);
    if (saved) setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
}

}  // namespace
