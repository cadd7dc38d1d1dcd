/*
 * Turns a sprite and its object's transform into one quad for the render context.
 */
#include "platform/drawing/SpriteRenderer.h"

#include "platform/drawing/RenderContext.h"
#include "platform/scene/Transform.h"

namespace Engine {

void SpriteRenderer::Draw(RenderContext& context) {
    if (sprite_.empty()) return;
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Vec2 base = size();
    SpriteQuad quad;
    quad.position = t.position().xy();
    // Mirroring is a negative size, so a flip and a negative scale cancel out: 2 * -1 * -1 gives
    // 2.
    quad.size = {base.x * scale.x * (flipX_ ? -1.0f : 1.0f), base.y * scale.y * (flipY_ ? -1.0f : 1.0f)};
    quad.pivot = sprite_.pivot();
    quad.rotation = t.rotation();
    quad.color = color_;
    context.DrawSprite(sprite_, quad);
}

}  // namespace Engine
