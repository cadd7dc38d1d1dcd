// Compares two screenshots pixel by pixel (how a change to the renderer is checked against the
// picture before it): how many pixels differ by more than a tolerance, and how many of those lie away
// from an edge of the picture. Optionally writes the differing pixels as a picture (orange at edges,
// red elsewhere, grey for differences within the tolerance) and lists those away from edges.
//
//   reeldeep_shotdiff A.png B.png [--tolerance N] [--diff OUT.png] [--list N]
//
// Exits 0 when no pixel away from an edge differs by more than the tolerance, 1 when one does, 2 on
// a bad argument or an unreadable or differently sized picture.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "PictureDiff.h"

namespace {

SDL_Surface* Load(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s A.png B.png [--tolerance N] [--diff OUT.png] [--list N]\n", argv[0]);
        return 2;
    }
    int tolerance = 8;
    const char* diffPath = nullptr;
    long list = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tolerance" && i + 1 < argc) tolerance = std::atoi(argv[++i]);
        else if (arg == "--diff" && i + 1 < argc) diffPath = argv[++i];
        else if (arg == "--list" && i + 1 < argc) list = std::atol(argv[++i]);
        else {
            std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], arg.c_str());
            return 2;
        }
    }
    SDL_Surface* a = Load(argv[1]);
    SDL_Surface* b = Load(argv[2]);
    if (!a || !b || a->w != b->w || a->h != b->h) {
        std::fprintf(stderr, "%s: cannot compare %s and %s (unreadable or of different sizes)\n", argv[0], argv[1], argv[2]);
        return 2;
    }
    SDL_Surface* diff = diffPath ? SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (diff) {
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                auto* p = static_cast<uint8_t*>(diff->pixels) + y * diff->pitch + x * 4;
                const uint8_t v = static_cast<uint8_t>(std::min(255, PictureDiff::Distance(PictureDiff::At(a, x, y), PictureDiff::At(b, x, y)) * 8));
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
    }
    long listed = 0;
    const PictureDiff result = PictureDiff::Compare(a, b, tolerance, [&](int x, int y, bool edge) {
        if (diff) {
            auto* p = static_cast<uint8_t*>(diff->pixels) + y * diff->pitch + x * 4;
            p[0] = 255;
            p[1] = edge ? 200 : 0;
            p[2] = 0;
        }
        if (!edge && listed++ < list) {
            const uint8_t* pa = PictureDiff::At(a, x, y);
            const uint8_t* pb = PictureDiff::At(b, x, y);
            std::printf("(%d, %d): %d %d %d vs %d %d %d\n", x, y, pa[0], pa[1], pa[2], pb[0], pb[1], pb[2]);
        }
    });
    std::printf("%dx%d: %ld pixels differ by more than %d (%ld away from edges), largest difference %d\n", a->w, a->h,
                result.differing, tolerance, result.awayFromEdges, result.largest);
    if (diff) {
        IMG_SavePNG(diff, diffPath);
        SDL_FreeSurface(diff);
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return result.awayFromEdges == 0 ? 0 : 1;
}
