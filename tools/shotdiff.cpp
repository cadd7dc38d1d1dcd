// Compares two screenshots pixel by pixel: how many pixels differ by more than a tolerance, and how
// many of those lie away from an edge of the picture (a pixel whose 3 × 3 neighbourhood in the first
// picture spans more than the tolerance is at an edge, where resampling may shift a boundary by a
// pixel). Optionally writes the differing pixels as a picture.
//
//   reeldeep_shotdiff A.png B.png [--tolerance N] [--diff OUT.png] [--list N]
//
// Exits 0 when no pixel away from an edge differs by more than the tolerance, 1 when one does, 2 on
// a bad argument or an unreadable or differently sized picture.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SDL_Surface* Load(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

const uint8_t* At(const SDL_Surface* s, int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; }

int Distance(const uint8_t* a, const uint8_t* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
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
    long differing = 0;
    long inside = 0;
    int largest = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const int d = Distance(At(a, x, y), At(b, x, y));
            largest = std::max(largest, d);
            bool edge = false;
            if (d > tolerance) {
                ++differing;
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx) {
                        const int nx = std::clamp(x + dx, 0, a->w - 1);
                        const int ny = std::clamp(y + dy, 0, a->h - 1);
                        edge = Distance(At(a, x, y), At(a, nx, ny)) > tolerance;
                    }
                if (!edge && inside++ < list) {
                    const uint8_t* pa = At(a, x, y);
                    const uint8_t* pb = At(b, x, y);
                    std::printf("(%d, %d): %d %d %d vs %d %d %d\n", x, y, pa[0], pa[1], pa[2], pb[0], pb[1], pb[2]);
                }
            }
            if (diff) {
                auto* p = static_cast<uint8_t*>(diff->pixels) + y * diff->pitch + x * 4;
                const uint8_t v = static_cast<uint8_t>(std::min(255, d * 8));
                p[0] = d > tolerance ? (edge ? 255 : 255) : v;
                p[1] = d > tolerance ? (edge ? 200 : 0) : v;
                p[2] = d > tolerance ? 0 : v;
                p[3] = 255;
            }
        }
    }
    std::printf("%dx%d: %ld pixels differ by more than %d (%ld away from edges), largest difference %d\n", a->w, a->h,
                differing, tolerance, inside, largest);
    if (diff) IMG_SavePNG(diff, diffPath);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    if (diff) SDL_FreeSurface(diff);
    return inside == 0 ? 0 : 1;
}
