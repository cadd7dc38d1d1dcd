#pragma once

#include "platform/drawing/Sprite.h"
#include "platform/ui/UIGraphic.h"

namespace Engine::UI {

// A sprite stretched over its element's rectangle, tinted by its colour. Without a sprite it is a
// plain rectangle of its colour (a panel, a dimmer, an invisible tap blocker with a clear colour).
// The sprite's world size and pivot do not matter here; only its image does.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite) { sprite_ = sprite; }
    // Fits the image inside the rectangle at its own aspect ratio, centred, instead of stretching it.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    void DrawGraphic(const GraphicDraw& draw) override;

private:
    Sprite sprite_;
    bool preserveAspect_ = false;
};

// Fits a box of the given aspect ratio (width / height) inside `rect`, centred.
RectF FitAspect(const RectF& rect, float aspect);

}  // namespace Engine::UI
