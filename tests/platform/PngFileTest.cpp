/*
 * Writes generated pictures with WritePng, loads them through SDL_image and compares the colours
 * pixel by pixel, then checks that a refused write reports false. Both tests use one folder named
 * after the process: each makes it through Folder() and removes it at its end, so neither finds
 * the other's files.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/drawing/PngFile.h"

using namespace Engine;

namespace {
namespace fs = std::filesystem;

// The process id keeps test runs going on at the same time apart. An existing folder is accepted,
// so a second call gives the same path.
fs::path Folder() {
    const fs::path folder = fs::temp_directory_path() / ("reeldeep-png-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// A screenshot read back is the picture that was written, pixel for pixel, whatever its size and
// the surface's pixel format.
TEST(PngFileTest, APictureReadBackIsThePictureWritten) {
    struct Case {
        int width, height;
        Uint32 format;
    };
    const Case cases[] = {{1, 1, SDL_PIXELFORMAT_RGB888}, {540, 960, SDL_PIXELFORMAT_RGB888}, {37, 5, SDL_PIXELFORMAT_RGBA32},
                          {300, 200, SDL_PIXELFORMAT_ARGB8888}};
    const fs::path file = Folder() / "shot.png";
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " " + SDL_GetPixelFormatName(c.format);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, c.format);
        // The pitch is in bytes, so dividing by 4 turns it into 32-bit pixels, padding included.
        // The casts wrap the colours at 256: x = 40, y = 0 gives red 280, stored as 24.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
                    SDL_MapRGBA(picture->format, static_cast<Uint8>(x * 7 + y), static_cast<Uint8>(y * 3), static_cast<Uint8>((x ^ y) * 5), 255);
        ASSERT_TRUE(WritePng(picture, file)) << what;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << what << ": " << IMG_GetError();
        // The loader picks its own pixel format, so the picture is converted back before its
        // pixels are read as Uint32.
        SDL_Surface* read = SDL_ConvertSurfaceFormat(loaded, c.format, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(read->w, c.width) << what;
        ASSERT_EQ(read->h, c.height) << what;
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                Uint8 r0, g0, b0, r1, g1, b1;
                SDL_GetRGB(static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x], picture->format, &r0, &g0, &b0);
                SDL_GetRGB(static_cast<Uint32*>(read->pixels)[y * read->pitch / 4 + x], read->format, &r1, &g1, &b1);
                // Alpha is left out, since RGB888 has none to compare.
                differing += r0 != r1 || g0 != g1 || b0 != b1;
            }
        EXPECT_EQ(differing, 0) << what;
        SDL_FreeSurface(read);
        SDL_FreeSurface(picture);
    }
    fs::remove_all(file.parent_path());
}

TEST(PngFileTest, AFileThatCannotBeWrittenIsAFailureAndLeavesNothing) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888);
    const fs::path folder = Folder();
    EXPECT_FALSE(WritePng(picture, folder / "missing" / "shot.png"));
    // A null surface must be refused before the file is made, as the next two checks show.
    EXPECT_FALSE(WritePng(nullptr, folder / "shot.png"));
    EXPECT_FALSE(fs::exists(folder / "shot.png"));
    EXPECT_TRUE(fs::is_empty(folder));
    SDL_FreeSurface(picture);
    fs::remove_all(folder);
}

}  // namespace
