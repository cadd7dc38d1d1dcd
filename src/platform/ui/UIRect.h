#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Math.h"

namespace Engine {
class Scene;
}

namespace Engine::UI {

class Canvas;

// An axis-aligned rectangle: (x, y) is its smallest corner.
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges at the smallest corner are inside, those at the largest are not, so neighbours never
    // both claim a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    RectF Intersect(const RectF& other) const;
    bool operator==(const RectF&) const = default;
};

// Where an element's corners hang in its parent's rectangle, as fractions of it: (0, 0) the parent's
// bottom left, (1, 1) its top right. Equal min and max pin the element to one point and its size is
// its own; different ones stretch it with the parent.
struct Anchors {
    Vec2 min{0.5f, 0.5f};
    Vec2 max{0.5f, 0.5f};

    static constexpr Anchors At(Vec2 point) { return {point, point}; }
    static constexpr Anchors Center() { return At({0.5f, 0.5f}); }
    static constexpr Anchors Top() { return At({0.5f, 1.0f}); }
    static constexpr Anchors Bottom() { return At({0.5f, 0.0f}); }
    static constexpr Anchors Left() { return At({0.0f, 0.5f}); }
    static constexpr Anchors Right() { return At({1.0f, 0.5f}); }
    static constexpr Anchors TopLeft() { return At({0.0f, 1.0f}); }
    static constexpr Anchors TopRight() { return At({1.0f, 1.0f}); }
    static constexpr Anchors BottomLeft() { return At({0.0f, 0.0f}); }
    static constexpr Anchors BottomRight() { return At({1.0f, 0.0f}); }
    static constexpr Anchors Stretch() { return {{0.0f, 0.0f}, {1.0f, 1.0f}}; }
    static constexpr Anchors TopStretch() { return {{0.0f, 1.0f}, {1.0f, 1.0f}}; }
    static constexpr Anchors BottomStretch() { return {{0.0f, 0.0f}, {1.0f, 0.0f}}; }
};

// How one element of an interface tree maps onto the screen.
struct ElementFrame {
    RectF rect;            // the element in its own reference pixels (y up), before its scale
    Vec2 scale{1.0f, 1.0f};  // reference pixels → screen pixels; y is negative, the screen's y runs down
    Vec2 offset;
    float alpha = 1.0f;    // the product of the alphas from the canvas down to this element

    Vec2 ToScreen(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // The element on the screen, in pixels from the top left, as Input reports pointers.
    RectF ScreenRect() const;
    // Screen pixels per reference pixel along each axis.
    Vec2 pixelScale() const;
};

// The layout of an interface element, in reference pixels of the canvas (1080 × 1920 by default,
// y up like the world): anchors in the parent's rectangle, a pivot, the pivot's offset from the
// anchors and the size beyond what the anchors span. Its rectangle:
//   anchor box = parent.min + anchorMin * parent.size … parent.min + anchorMax * parent.size
//   size       = anchor box size + sizeDelta
//   pivot at   = lerp(anchor box min, anchor box max, pivot) + anchoredPosition
// The object's local scale (x and y) scales the element and everything under it about its pivot,
// which is how pop and pulse motions are made; the transform's position and rotation are not used.
// An object without a Rect in an interface tree covers its parent's rectangle.
class Rect : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
    void SetAnchors(Anchors anchors) {
        anchorMin_ = anchors.min;
        anchorMax_ = anchors.max;
    }
    // (0, 0) bottom left of the element, (1, 1) top right.
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 size) { sizeDelta_ = size; }

    // Multiplies the alpha of the element and everything under it, for fading a whole panel. At 0
    // the subtree is also not hit by pointers (what cannot be seen cannot be tapped).
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

    // This element's frame inside its parent's.
    ElementFrame FrameIn(const ElementFrame& parent) const;
    // The frame of any object of an interface tree inside its parent's frame, Rect or not.
    static ElementFrame FrameOf(const GameObject& object, const ElementFrame& parent);
    // The frame on the current screen, worked out up to the element's canvas (or, outside of any
    // canvas, as if the whole screen were one).
    ElementFrame Frame() const;
    RectF ScreenRect() const { return Frame().ScreenRect(); }
    // The element's size in reference pixels.
    Vec2 size() const { return Frame().rect.size(); }

    // The nearest canvas above (or on) this element's object; nullptr outside of any.
    Canvas* canvas() const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100.0f, 100.0f};
    float alpha_ = 1.0f;
};

// The nearest canvas on the object or above it; nullptr when there is none.
Canvas* FindCanvas(const GameObject& object);
// The frame of any object of an interface tree on the current screen (see Rect::Frame).
ElementFrame FrameOnScreen(const GameObject& object);

// Moves an element under another parent of the same canvas and keeps it where it shows: its pivot
// stays on the same screen point and its size on the screen is kept (its anchors become a point).
void MoveKeepingPlace(Rect& element, Transform& newParent);

// Makes an element under `parent` (any component of the parent's object, e.g. its Canvas or Rect):
// a new object with a Rect laid out as given.
Rect* CreateElement(Scene& scene, std::string name, Component& parent, Anchors anchors, Vec2 position, Vec2 size,
                    Vec2 pivot = {0.5f, 0.5f});

// Makes an element and adds a T (Image, Text, Button, ...) to it, which it returns.
template <class T>
T* Create(Scene& scene, std::string name, Component& parent, Anchors anchors, Vec2 position, Vec2 size,
          Vec2 pivot = {0.5f, 0.5f}) {
    return CreateElement(scene, std::move(name), parent, anchors, position, size, pivot)->gameObject().template AddComponent<T>();
}

}  // namespace Engine::UI
