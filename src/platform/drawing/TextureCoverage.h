#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace Engine {

// The parts of an image that are not wholly transparent, as a few rectangles of texels, so that an
// image with clear margins or gaps (a figure, a strip of shore, a sun's glow) is drawn over only the
// pixels it can change. Under a software rasteriser every pixel a copy covers costs about the same,
// seen or not, so a figure whose image is three quarters empty costs four times what it shows.
//
// The image is looked at in square cells; a cell counts when any texel in it, or in the one-texel
// ring around it, has some alpha (linear filtering reads the texel next to the one a pixel falls
// on), and is solid when every one of those texels is fully opaque: a solid part is drawn without
// blending, which is cheaper. Each rectangle drawn costs more than its pixels (its edges are
// rasterised partly twice, and it is one more pair of triangles), so the counted cells are split
// into rectangles only where leaving out the clear ones saves more than the extra edges cost.
class TextureCoverage {
public:
    static constexpr int kCell = 8;

    struct Rect {
        int x, y, w, h;  // texels
        bool operator==(const Rect&) const = default;
    };

    TextureCoverage() = default;
    // The coverage of a 32-bit surface with an alpha channel. Any other surface (no alpha, a
    // palette, fewer bits) counts as covered everywhere.
    static TextureCoverage Of(SDL_Surface* surface);

    // Disjoint rectangles that, with solidRects(), hold every texel that is not wholly transparent
    // and the ring around it; both empty when nothing at all shows.
    const std::vector<Rect>& rects() const { return rects_; }
    // Rectangles in which every texel, and the ring around them, is fully opaque.
    const std::vector<Rect>& solidRects() const { return solidRects_; }
    // What drawing the parts costs against drawing the whole image blended, by the same measure the
    // split is made with; below 1 when the parts are worth drawing instead.
    double relativeCost() const { return relativeCost_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::vector<Rect> rects_;
    std::vector<Rect> solidRects_;
    double relativeCost_ = 1.0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace Engine
