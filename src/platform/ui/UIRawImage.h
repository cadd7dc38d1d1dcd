#pragma once

#include <functional>

#include "platform/drawing/Sprite.h"
#include "platform/ui/UIGraphic.h"

namespace Engine {
// A texture of the renderer that draws the canvas (opaque outside the drawing sources).
struct Texture;
}  // namespace Engine

namespace Engine::UI {

// A texture made elsewhere (a video frame, a picture drawn at run time) or a sprite, stretched over
// its element's rectangle and tinted by its colour. Unlike Image it can show a part of its picture.
// The first it has of: a texture source, a texture, a sprite. Nothing to show draws nothing.
class RawImage : public Graphic {
public:
    // Asked for the texture each time the image is drawn, with the context it is drawn with, so that
    // a producer can make or update its texture for that renderer. It keeps the texture; nullptr
    // shows nothing this frame.
    using TextureSource = std::function<Texture*(RenderContext&)>;

    RawImage() : Graphic(true) {}

    // Not owned; it must belong to the renderer that draws the canvas and outlive its use here.
    Texture* texture() const { return texture_; }
    void SetTexture(Texture* texture) { texture_ = texture; }
    void SetTextureSource(TextureSource source) { source_ = std::move(source); }
    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite) { sprite_ = sprite; }
    // The part of the picture shown, in fractions of it from its bottom left: (0, 0, 1, 1) is all of it.
    RectF uvRect() const { return uvRect_; }
    void SetUvRect(const RectF& uv) { uvRect_ = uv; }

    void DrawGraphic(const GraphicDraw& draw) override;

private:
    Texture* texture_ = nullptr;
    TextureSource source_;
    Sprite sprite_;
    RectF uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine::UI
