#include "platform/drawing/TextureCoverage.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {
namespace {

// What a rasteriser without a GPU spends, in blended texels: each rectangle costs a fixed amount
// (its triangles) and some per texel of its sides (blocks along its edges and its diagonal are
// shaded for both triangles); a texel drawn without blending costs less than a blended one.
// Measured on Mesa's llvmpipe; the split only needs them roughly right.
constexpr double kPerRect = 115.0;
constexpr double kPerSide = 7.0;
constexpr double kSolidTexel = 0.79;

struct Box {
    int x0, y0, x1, y1;  // cells, half open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The image's cells with their counts, and the split of them into rectangles.
class Cells {
public:
    Cells(int width, int height, std::vector<uint8_t> kinds)
        : width_(width), height_(height), cellsX_((width + TextureCoverage::kCell - 1) / TextureCoverage::kCell),
          cellsY_((height + TextureCoverage::kCell - 1) / TextureCoverage::kCell), kinds_(std::move(kinds)),
          shown_(static_cast<size_t>(cellsX_ + 1) * static_cast<size_t>(cellsY_ + 1), 0) {
        for (int y = 0; y < cellsY_; ++y)
            for (int x = 0; x < cellsX_; ++x)
                shown_[Index(x + 1, y + 1)] = (kinds_[static_cast<size_t>(y) * cellsX_ + x] != 0) + shown_[Index(x, y + 1)] +
                                              shown_[Index(x + 1, y)] - shown_[Index(x, y)];
    }

    Box all() const { return {0, 0, cellsX_, cellsY_}; }

    // Splits `box` where that saves more than it costs, adding the parts to the lists.
    void Split(Box box, std::vector<TextureCoverage::Rect>& blended, std::vector<TextureCoverage::Rect>& solid, double& cost) const {
        box = Trim(box);
        if (box.empty()) return;
        const double whole = Cost(box);
        double best = whole;
        Box bestA{}, bestB{};
        for (int x = box.x0 + 1; x < box.x1; ++x) {
            const Box a = Trim({box.x0, box.y0, x, box.y1});
            const Box b = Trim({x, box.y0, box.x1, box.y1});
            if (const double c = Cost(a) + Cost(b); c < best) best = c, bestA = a, bestB = b;
        }
        for (int y = box.y0 + 1; y < box.y1; ++y) {
            const Box a = Trim({box.x0, box.y0, box.x1, y});
            const Box b = Trim({box.x0, y, box.x1, box.y1});
            if (const double c = Cost(a) + Cost(b); c < best) best = c, bestA = a, bestB = b;
        }
        if (best < whole) {
            Split(bestA, blended, solid, cost);
            Split(bestB, blended, solid, cost);
            return;
        }
        Emit(box, blended, solid, cost);
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(cellsX_ + 1) + static_cast<size_t>(x); }
    int Shown(const Box& b) const {
        if (b.empty()) return 0;
        return shown_[Index(b.x1, b.y1)] - shown_[Index(b.x0, b.y1)] - shown_[Index(b.x1, b.y0)] + shown_[Index(b.x0, b.y0)];
    }
    // The smallest box holding every shown cell of `b`.
    Box Trim(Box b) const {
        if (Shown(b) == 0) return {0, 0, 0, 0};
        // Each side moves in while the strip it leaves behind holds nothing; the counts are monotone.
        const auto search = [](int lo, int hi, auto holds) {  // first k in [lo, hi] with holds(k)
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (holds(mid)) hi = mid;
                else lo = mid + 1;
            }
            return lo;
        };
        const Box in = b;
        b.x0 = search(in.x0, in.x1 - 1, [&](int k) { return Shown({in.x0, in.y0, k + 1, in.y1}) > 0; });
        b.x1 = search(in.x0 + 1, in.x1, [&](int k) { return Shown({k, in.y0, in.x1, in.y1}) == 0; });
        b.x1 = std::max(b.x1, b.x0 + 1);
        b.y0 = search(in.y0, in.y1 - 1, [&](int k) { return Shown({b.x0, in.y0, b.x1, k + 1}) > 0; });
        b.y1 = search(in.y0 + 1, in.y1, [&](int k) { return Shown({b.x0, k, b.x1, in.y1}) == 0; });
        b.y1 = std::max(b.y1, b.y0 + 1);
        return b;
    }
    TextureCoverage::Rect Texels(const Box& b) const {
        const int x0 = b.x0 * TextureCoverage::kCell;
        const int y0 = b.y0 * TextureCoverage::kCell;
        return {x0, y0, std::min(width_, b.x1 * TextureCoverage::kCell) - x0, std::min(height_, b.y1 * TextureCoverage::kCell) - y0};
    }
    double Cost(const Box& b, double perTexel = 1.0) const {
        if (b.empty()) return 0.0;
        const TextureCoverage::Rect r = Texels(b);
        return perTexel * r.w * r.h + kPerSide * (r.w + r.h) + kPerRect;
    }
    // The largest box of solid cells inside `b`, by the tallest run above each cell of a row.
    Box LargestSolid(const Box& b) const {
        std::vector<int> run(static_cast<size_t>(b.x1 - b.x0), 0);
        Box best{0, 0, 0, 0};
        long bestArea = 0;
        std::vector<int> stack;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                int& r = run[static_cast<size_t>(x - b.x0)];
                r = kinds_[static_cast<size_t>(y) * cellsX_ + x] == 2 ? r + 1 : 0;
            }
            stack.clear();
            for (int i = 0; i <= b.x1 - b.x0; ++i) {
                const int h = i < b.x1 - b.x0 ? run[static_cast<size_t>(i)] : 0;
                while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= h) {
                    const int top = run[static_cast<size_t>(stack.back())];
                    stack.pop_back();
                    const int left = stack.empty() ? 0 : stack.back() + 1;
                    const long area = static_cast<long>(top) * (i - left);
                    if (top > 0 && area > bestArea) {
                        bestArea = area;
                        best = {b.x0 + left, y - top + 1, b.x0 + i, y + 1};
                    }
                }
                stack.push_back(i);
            }
        }
        return best;
    }
    // Takes `box` as one blended rectangle, or carves its largest solid part out of it when drawing
    // that part unblended saves more than the pieces left around it cost.
    void Emit(const Box& box, std::vector<TextureCoverage::Rect>& blended, std::vector<TextureCoverage::Rect>& solid, double& cost) const {
        const Box core = LargestSolid(box);
        if (!core.empty()) {
            const Box pieces[4] = {Trim({box.x0, box.y0, box.x1, core.y0}), Trim({box.x0, core.y1, box.x1, box.y1}),
                                   Trim({box.x0, core.y0, core.x0, core.y1}), Trim({core.x1, core.y0, box.x1, core.y1})};
            double carved = Cost(core, kSolidTexel);
            for (const Box& p : pieces) carved += Cost(p);
            if (carved < Cost(box)) {
                solid.push_back(Texels(core));
                cost += Cost(core, kSolidTexel);
                for (const Box& p : pieces) Split(p, blended, solid, cost);
                return;
            }
        }
        blended.push_back(Texels(box));
        cost += Cost(box);
    }

    int width_;
    int height_;
    int cellsX_;
    int cellsY_;
    std::vector<uint8_t> kinds_;  // per cell: 0 nothing shows, 1 some texel shows, 2 every texel is solid
    std::vector<int> shown_;      // cells that show above and left of each corner
};

}  // namespace

TextureCoverage TextureCoverage::Of(SDL_Surface* surface) {
    TextureCoverage coverage;
    if (!surface || surface->w <= 0 || surface->h <= 0) return coverage;
    const int w = surface->w;
    const int h = surface->h;
    coverage.width_ = w;
    coverage.height_ = h;
    const SDL_PixelFormat* format = surface->format;
    int alphaByte = 0;
    const bool readable = format->BitsPerPixel == 32 && format->Amask != 0 && !SDL_MUSTLOCK(surface) && surface->pitch >= w * 4;
    for (; readable && alphaByte < 4; ++alphaByte)
        if (format->Amask == (SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xFFu << (8 * alphaByte) : 0xFF000000u >> (8 * alphaByte))) break;
    if (!readable || alphaByte == 4) {
        coverage.rects_.push_back({0, 0, w, h});
        return coverage;
    }

    const int cellsX = (w + kCell - 1) / kCell;
    const int cellsY = (h + kCell - 1) / kCell;
    // Per cell: some texel shows (any), every texel is solid (all), over the cell and its ring.
    std::vector<uint8_t> any(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsY), 0);
    std::vector<uint8_t> all(any.size(), 1);
    std::vector<uint8_t> rowAny(static_cast<size_t>(cellsX));
    std::vector<uint8_t> rowAll(static_cast<size_t>(cellsX));
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch + alphaByte;
        for (int cx = 0; cx < cellsX; ++cx) {
            const int x0 = std::max(0, cx * kCell - 1);
            const int x1 = std::min(w, cx * kCell + kCell + 1);
            uint8_t seen = 0;
            uint8_t solid = 255;
            for (int x = x0; x < x1; ++x) {
                const uint8_t a = row[static_cast<size_t>(x) * 4];
                seen |= a;
                solid &= a;
            }
            rowAny[static_cast<size_t>(cx)] = seen != 0;
            rowAll[static_cast<size_t>(cx)] = solid == 255;
        }
        // The cell rows whose inside or ring holds this texel row: cy * kCell - 1 <= y <= cy * kCell + kCell.
        const int first = y > 0 ? (y - 1) / kCell : 0;
        const int last = std::min(cellsY - 1, (y + 1) / kCell);
        for (int cy = first; cy <= last; ++cy) {
            const size_t base = static_cast<size_t>(cy) * static_cast<size_t>(cellsX);
            for (int cx = 0; cx < cellsX; ++cx) {
                any[base + static_cast<size_t>(cx)] |= rowAny[static_cast<size_t>(cx)];
                all[base + static_cast<size_t>(cx)] &= rowAll[static_cast<size_t>(cx)];
            }
        }
    }
    std::vector<uint8_t> kinds(any.size());
    for (size_t i = 0; i < any.size(); ++i) kinds[i] = !any[i] ? 0 : all[i] ? 2 : 1;

    const Cells cells(w, h, std::move(kinds));
    double cost = 0.0;
    cells.Split(cells.all(), coverage.rects_, coverage.solidRects_, cost);
    coverage.relativeCost_ = cost / (static_cast<double>(w) * h + kPerSide * (w + h) + kPerRect);
    return coverage;
}

}  // namespace Engine
