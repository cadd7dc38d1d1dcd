#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// How two pictures of the same size differ, pixel by pixel. Resampling a copy cut to the screen may
// move an edge, sharp or soft, by a pixel or two. A differing pixel is at an edge when the first
// picture's 5 × 5 neighbourhood around it spans more than the tolerance (a sharp edge), or when the
// second picture's colour there lies within that neighbourhood's range, widened by the tolerance (a
// soft edge moved). Within the reach of the picture's border an edge may have moved in from outside,
// where the first picture cannot show it: there the second picture's neighbourhood, the pixel itself
// left out, counts as well (an edge is more than one pixel; a lone wrong pixel stays a change).
// A difference anywhere else is a change of the picture.
struct PictureDiff {
    long differing = 0;     // pixels further apart than the tolerance in some channel
    long awayFromEdges = 0;  // of those, the ones not at an edge
    int largest = 0;        // the largest channel difference seen

    static constexpr int kReach = 2;  // pixels an edge may move

    // Both surfaces RGBA32 of one size. `visit(x, y, atEdge)` is called for each differing pixel.
    template <class Visit>
    static PictureDiff Compare(const SDL_Surface* a, const SDL_Surface* b, int tolerance, Visit&& visit) {
        PictureDiff diff;
        for (int y = 0; y < a->h; ++y) {
            for (int x = 0; x < a->w; ++x) {
                const int d = Distance(At(a, x, y), At(b, x, y));
                diff.largest = std::max(diff.largest, d);
                if (d <= tolerance) continue;
                ++diff.differing;
                int low[3] = {255, 255, 255};
                int high[3] = {0, 0, 0};
                for (int dy = -kReach; dy <= kReach; ++dy)
                    for (int dx = -kReach; dx <= kReach; ++dx) {
                        const uint8_t* n = At(a, std::clamp(x + dx, 0, a->w - 1), std::clamp(y + dy, 0, a->h - 1));
                        for (int c = 0; c < 3; ++c) low[c] = std::min(low[c], int{n[c]}), high[c] = std::max(high[c], int{n[c]});
                    }
                const uint8_t* seen = At(b, x, y);
                bool sharp = false;
                bool within = true;
                for (int c = 0; c < 3; ++c) {
                    sharp = sharp || high[c] - low[c] > tolerance;
                    within = within && seen[c] >= low[c] - tolerance && seen[c] <= high[c] + tolerance;
                }
                const bool border = x < kReach || y < kReach || x >= a->w - kReach || y >= a->h - kReach;
                if (border && !sharp) {
                    int lowB[3] = {255, 255, 255};
                    int highB[3] = {0, 0, 0};
                    for (int dy = -kReach; dy <= kReach; ++dy)
                        for (int dx = -kReach; dx <= kReach; ++dx) {
                            const int nx = std::clamp(x + dx, 0, b->w - 1);
                            const int ny = std::clamp(y + dy, 0, b->h - 1);
                            if (nx == x && ny == y) continue;
                            const uint8_t* n = At(b, nx, ny);
                            for (int c = 0; c < 3; ++c)
                                lowB[c] = std::min(lowB[c], int{n[c]}), highB[c] = std::max(highB[c], int{n[c]});
                        }
                    for (int c = 0; c < 3; ++c) sharp = sharp || highB[c] - lowB[c] > tolerance;
                }
                const bool edge = sharp || within;
                if (!edge) ++diff.awayFromEdges;
                visit(x, y, edge);
            }
        }
        return diff;
    }

    static const uint8_t* At(const SDL_Surface* s, int x, int y) {
        return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    }
    static int Distance(const uint8_t* a, const uint8_t* b) {
        return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    }
};
