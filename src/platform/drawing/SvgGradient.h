#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace Engine {

// An SVG that is nothing but one rectangle over the whole image filled with a top-to-bottom linear
// gradient (the sky and water bands), or nothing but convex polygons of straight lines filled with
// one top-to-bottom gradient in the image's own units (light rays under the surface). Such an image
// is drawn as coloured geometry of the size it covers on screen instead of a texture scaled up many
// times, or a texture that is mostly clear. Any other SVG does not parse.
class SvgGradient {
public:
    struct Stop {
        float offset;  // 0 at the top of the image, 1 at its bottom
        Color color;   // stop-color with stop-opacity as alpha
    };

    // nullopt when the file is not exactly such an image (any other element, attribute or unit).
    static std::optional<SvgGradient> Parse(std::string_view svg);

    // Stops as offsets down the image (0 top, 1 bottom), in order, always at least two, the first at
    // 0 and the last at 1: the gradient's own end colours pad what lies beyond its line.
    const std::vector<Stop>& stops() const { return stops_; }
    // The colour at a height down the image (0 top, 1 bottom).
    Color At(float v) const;
    bool opaque() const;
    // The filled shapes, each a convex polygon with its corners in order, in image units: (0, 0) top
    // left, (1, 1) bottom right.
    const std::vector<std::vector<Vec2>>& shapes() const { return shapes_; }
    // The one shape is the whole image.
    bool wholeImage() const { return wholeImage_; }

private:
    std::vector<Stop> stops_;
    std::vector<std::vector<Vec2>> shapes_;
    bool wholeImage_ = false;
};

}  // namespace Engine
