#pragma once

#include "platform/base/Math.h"

namespace Engine {
class SpriteRenderer;
class TextLabel;
}  // namespace Engine

// The axis-aligned box that a sprite or a world text covers, in world units: for keeping labels
// over the water clear of each other and of the fish.
struct WorldBox {
    float xMin = 0.0f, yMin = 0.0f, xMax = 0.0f, yMax = 0.0f;

    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
    // Boxes that only touch do not overlap.
    bool Overlaps(const WorldBox& other) const {
        return !empty() && !other.empty() && xMin < other.xMax && other.xMin < xMax && yMin < other.yMax &&
               other.yMin < yMax;
    }
    WorldBox Moved(Engine::Vec2 by) const { return {xMin + by.x, yMin + by.y, xMax + by.x, yMax + by.y}; }

    // The sprite as drawn: its size, pivot, the object's scale and rotation (the box of the turned
    // rectangle). Empty for a sprite without a size.
    static WorldBox Of(const Engine::SpriteRenderer& sprite);
    // The text's block as its text and character size lay it out now (measured, not the last
    // frame's drawing, so a label made this frame has its box too), unturned.
    static WorldBox Of(const Engine::TextLabel& label);
};
