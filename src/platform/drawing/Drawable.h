#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace Engine {

class DrawList;
class RenderContext;

// Where a drawable lives. Screen drawables (the interface canvas, overlays) work in output pixels
// and always cover the world.
enum class DrawSpace : uint8_t { World, Screen };

// Base of every component the renderer draws: sprites, and later text labels, lines, particles and
// the interface canvas. While enabled on an active object it is on its scene's DrawList, and each
// frame the renderer calls Draw on all of them in one sorted pass: world before screen, then by
// sortingOrder (higher shows on top), then by creation order.
class Drawable : public Component {
public:
    ~Drawable() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    DrawSpace drawSpace() const { return space_; }
    // Creation order, the last sorting key.
    uint64_t serial() const { return serial_; }

    // Draws this frame's picture of the drawable. Called only for drawables on an active object while
    // enabled, in sorted order; world drawables only when the scene has a camera.
    virtual void Draw(RenderContext& context) = 0;

    // Joining and leaving the draw list must not depend on a subclass remembering to call up, so these
    // are closed; subclasses that care use OnDrawableEnable / OnDrawableDisable.
    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Drawable(DrawSpace space = DrawSpace::World);
    virtual void OnDrawableEnable() {}
    virtual void OnDrawableDisable() {}

private:
    friend class DrawList;

    DrawList* list_ = nullptr;
    int32_t listIndex_ = -1;
    int sortingOrder_ = 0;
    DrawSpace space_;
    uint64_t serial_;
};

}  // namespace Engine
