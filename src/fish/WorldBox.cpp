/*
 * Measures the upright box around a sprite or a label. A sprite's four corners are scaled, offset
 * by its pivot and turned before their extremes are taken; a label's block is only shifted by its
 * alignment. A size of zero or less gives the empty default box.
 */
#include "fish/WorldBox.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing/SpriteRenderer.h"
#include "platform/drawing/TextLabel.h"
#include "platform/scene/Transform.h"

using namespace Engine;

WorldBox WorldBox::Of(const SpriteRenderer& sprite) {
    const Transform& t = sprite.transform();
    const Vec3 scale = t.lossyScale();
    // Mirrored objects have a negative scale; without the absolute value the check below would
    // take them for empty.
    const Vec2 size{sprite.size().x * std::fabs(scale.x), sprite.size().y * std::fabs(scale.y)};
    if (size.x <= 0.0f || size.y <= 0.0f) return {};
    const Vec2 pivot = sprite.sprite().pivot();
    const Vec3 at = t.position();
    const float radians = t.rotation() * 3.14159265f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    // Starts inside out, so the first corner replaces all four bounds.
    WorldBox box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
        const float x = (corner.x - pivot.x) * size.x;
        const float y = (corner.y - pivot.y) * size.y;
        const float wx = at.x + x * c - y * s;
        const float wy = at.y + x * s + y * c;
        box.xMin = std::min(box.xMin, wx);
        box.xMax = std::max(box.xMax, wx);
        box.yMin = std::min(box.yMin, wy);
        box.yMax = std::max(box.yMax, wy);
    }
    return box;
}

WorldBox WorldBox::Of(const TextLabel& label) {
    const Vec2 size = label.measuredSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return {};
    const Vec3 at = label.transform().position();
    // The position marks the left edge, middle or right edge by alignment: centred at x = 10, a
    // width of 4 runs from 8 to 12.
    float left = at.x;
    if (label.alignment() == TextAlign::Center) left -= size.x * 0.5f;
    else if (label.alignment() == TextAlign::Right) left -= size.x;
    return {left, at.y - size.y * 0.5f, left + size.x, at.y + size.y * 0.5f};
}
