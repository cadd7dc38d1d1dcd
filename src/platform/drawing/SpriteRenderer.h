#pragma once

#include <optional>

#include "platform/drawing/Drawable.h"
#include "platform/base/Math.h"
#include "platform/drawing/Sprite.h"

namespace Engine {

// Draws a sprite at its object's position, turned by its rotation and scaled by its scale (a
// negative scale axis mirrors the image), tinted by a colour.
class SpriteRenderer : public Drawable {
public:
    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite) { sprite_ = sprite; }
    // Multiplies the image; its alpha fades the sprite.
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Mirror the image without touching the transform.
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    // World size before the transform's scale: the override when set, else the sprite's own.
    Vec2 size() const { return size_ ? *size_ : sprite_.size(); }
    void SetSize(Vec2 size) { size_ = size; }
    void ClearSize() { size_.reset(); }

    void Draw(RenderContext& context) override;

private:
    Sprite sprite_;
    Color color_ = Color::White();
    std::optional<Vec2> size_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace Engine
