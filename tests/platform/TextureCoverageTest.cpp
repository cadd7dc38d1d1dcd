/*
 * Checks how an image is divided into rectangles so that drawing can leave out clear areas and
 * handle fully opaque ones separately. Each table case paints a surface from a function giving the
 * alpha at x and y, computes the coverage and passes both to one checker, which compares every
 * texel and its neighbours with the parts. The cases also limit the relative cost and the number
 * of parts, because a division can be correct and still save nothing. Surfaces are freed by the
 * tests, after the checker has read their pixels.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/TextureCoverage.h"

using namespace Engine;

namespace {

using Alpha = std::function<uint8_t(int x, int y)>;

// The caller owns the surface. Pixels are written as whole 32-bit values, so format has to be a
// 32-bit one.
SDL_Surface* Image(int w, int h, const Alpha& alpha, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch) + x;
            *p = SDL_MapRGBA(surface->format, 200, 100, 50, alpha(x, y));
        }
    return surface;
}

// Reads 32 bits per texel, which is why the 24-bit image at the end is not put through the
// checker.
uint8_t AlphaAt(const SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(*(reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch) + x), s->format, &r, &g,
                &b, &a);
    return a;
}

// What drawing only the parts relies on: every texel that shows, and each texel next to one (which
// linear filtering reads), lies in exactly one part; solid parts hold fully opaque texels only, their
// neighbours included; no part leaves the image.
void ExpectSoundCoverage(const TextureCoverage& coverage, const SDL_Surface* s, const std::string& what) {
    std::vector<int> in(static_cast<size_t>(s->w) * s->h, 0);
    std::vector<uint8_t> solid(in.size(), 0);
    const auto mark = [&](const TextureCoverage::Rect& r, bool isSolid) {
        // ASSERT leaves just this lambda: a part that reaches outside the image is reported and
        // skipped before it can write past the vectors, and the remaining parts are still marked.
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= s->w && r.y + r.h <= s->h) << what;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                ++in[static_cast<size_t>(y) * s->w + x];
                solid[static_cast<size_t>(y) * s->w + x] = isSolid;
            }
    };
    for (const auto& r : coverage.rects()) mark(r, false);
    // Both kinds of part add to the same counts, so a solid part overlapping an ordinary one is
    // found too.
    for (const auto& r : coverage.solidRects()) mark(r, true);
    int uncovered = 0, overlapping = 0, notSolid = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const size_t i = static_cast<size_t>(y) * s->w + x;
            overlapping += in[i] > 1;
            bool near = false;
            bool allSolid = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Neighbours outside the image are passed over, so a texel on the border can
                    // still count as opaque all around.
                    if (nx < 0 || ny < 0 || nx >= s->w || ny >= s->h) continue;
                    near = near || AlphaAt(s, nx, ny) > 0;
                    allSolid = allSolid && AlphaAt(s, nx, ny) == 255;
                }
            // The reverse is no error: a part may contain clear texels, and the cost limits in the
            // tests keep that waste small.
            uncovered += near && in[i] == 0;
            notSolid += solid[i] && !allSolid;
        }
    EXPECT_EQ(uncovered, 0) << what << ": texels that show (or are read) but lie in no part";
    EXPECT_EQ(overlapping, 0) << what << ": texels drawn twice";
    EXPECT_EQ(notSolid, 0) << what << ": texels in solid parts that are not opaque all around";
}

TEST(TextureCoverageTest, PartsHoldEverythingThatShowsAndLeaveOutLargeClearAreas) {
    struct Case {
        const char* what;
        int w, h;
        Alpha alpha;
        double maxCost;  // relative cost the parts may have at most
        size_t maxParts;
    };
    const auto disc = [](int cx, int cy, int r, uint8_t inside) {
        // Captures by value, because the returned function outlives the parameters of this call.
        return [=](int x, int y) -> uint8_t { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r ? inside : 0; };
    };
    // The limits say what a good division is. The dot at x = 16 also needs column 15 covered, yet
    // a single part has to do. An image that is solid everywhere may cost at most 0.85 against 1.0
    // for a translucent one, so opaque texels must count as cheaper to draw.
    const Case cases[] = {
        {"all clear", 64, 64, [](int, int) -> uint8_t { return 0; }, 0.0, 0},
        {"a dot in a wide clear image", 400, 300, [](int x, int y) -> uint8_t { return x == 201 && y == 150 ? 7 : 0; }, 0.02, 1},
        {"a dot on the edge between two cells", 64, 64, [](int x, int y) -> uint8_t { return x == 16 && y == 23 ? 255 : 0; }, 0.15, 1},
        {"a dot in the last texel", 61, 37, [](int x, int y) -> uint8_t { return x == 60 && y == 36 ? 90 : 0; }, 0.2, 1},
        {"two figures far apart", 1000, 200,
         [](int x, int y) -> uint8_t { return (x < 100 && y < 100) || (x > 900 && y > 100) ? 128 : 0; }, 0.3, 2},
        {"a solid disc", 300, 300, disc(150, 150, 120, 255), 0.9, 40},
        {"a faint disc off centre", 500, 300, disc(100, 200, 60, 20), 0.3, 20},
        {"an L of solid bars", 512, 512,
         [](int x, int y) -> uint8_t { return x < 64 || y >= 448 ? 255 : 0; }, 0.5, 4},
        {"stripes", 256, 256, [](int x, int) -> uint8_t { return (x / 40) % 2 ? 200 : 0; }, 1.0, 8},
        {"solid everywhere", 100, 80, [](int, int) -> uint8_t { return 255; }, 0.85, 1},
        {"translucent everywhere", 100, 80, [](int, int) -> uint8_t { return 128; }, 1.0, 1},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = Image(c.w, c.h, c.alpha);
        const TextureCoverage coverage = TextureCoverage::Of(s);
        EXPECT_EQ(coverage.width(), c.w) << c.what;
        ExpectSoundCoverage(coverage, s, c.what);
        EXPECT_LE(coverage.relativeCost(), c.maxCost) << c.what;
        EXPECT_LE(coverage.rects().size() + coverage.solidRects().size(), c.maxParts) << c.what;
        SDL_FreeSurface(s);
    }
}

TEST(TextureCoverageTest, TheAlphaIsFoundInAnyByteOrderAndImagesWithoutAlphaCountAsCovered) {
    // The square is 100 of 40,000 texels, or 0.25 percent. The colour channels are nonzero
    // everywhere, so taking one of them for the alpha would cover the whole image and break the
    // limit of 0.1.
    const Alpha corner = [](int x, int y) -> uint8_t { return x < 10 && y < 10 ? 255 : 0; };
    for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGRA32, SDL_PIXELFORMAT_ABGR8888}) {
        SDL_Surface* s = Image(200, 200, corner, format);
        const TextureCoverage coverage = TextureCoverage::Of(s);
        ExpectSoundCoverage(coverage, s, SDL_GetPixelFormatName(format));
        EXPECT_LT(coverage.relativeCost(), 0.1) << SDL_GetPixelFormatName(format);
        SDL_FreeSurface(s);
    }
    SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, 50, 40, 24, SDL_PIXELFORMAT_RGB24);
    const TextureCoverage coverage = TextureCoverage::Of(opaque);
    // Without an alpha channel the whole image becomes one ordinary part, not a solid one, and its
    // cost of at least 1.0 shows that nothing is saved.
    ASSERT_EQ(coverage.rects().size(), 1u);
    EXPECT_EQ(coverage.rects()[0], (TextureCoverage::Rect{0, 0, 50, 40}));
    EXPECT_TRUE(coverage.solidRects().empty());
    EXPECT_GE(coverage.relativeCost(), 1.0);
    SDL_FreeSurface(opaque);
}

}  // namespace
