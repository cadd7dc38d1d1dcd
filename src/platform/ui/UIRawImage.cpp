#include "platform/ui/UIRawImage.h"

#include <SDL.h>

#include <cmath>

#include "platform/drawing/RenderContext.h"

namespace Engine::UI {
namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

void RawImage::DrawGraphic(const GraphicDraw& draw) {
    const Color color = DrawnColor(draw.alpha);
    if (color.a <= 0.0f || draw.rect.width <= 0.0f || draw.rect.height <= 0.0f) return;
    // The renderer's textures are SDL's; the opaque handle only keeps SDL out of the header.
    SDL_Texture* texture = reinterpret_cast<SDL_Texture*>(source_ ? source_(draw.context) : texture_);
    if (!texture && !source_ && !sprite_.empty()) texture = draw.context.SpriteTexture(sprite_, draw.rect.width, draw.rect.height);
    if (!texture) return;
    int w = 0;
    int h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return;
    // Texture rows run down from the top; the uv rectangle is measured up from the bottom.
    const auto texels = [](float fraction, int size) { return static_cast<int>(std::lround(fraction * static_cast<float>(size))); };
    const SDL_Rect src{texels(uvRect_.x, w), texels(1.0f - uvRect_.yMax(), h), texels(uvRect_.width, w), texels(uvRect_.height, h)};
    if (src.w <= 0 || src.h <= 0) return;
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    const SDL_FRect dst{draw.rect.x, draw.rect.y, draw.rect.width, draw.rect.height};
    // A texture made elsewhere may be updated in place (a video), so it is never kept prescaled.
    draw.context.Copy(texture, &src, dst, 0.0f, nullptr, 0, false);
}

}  // namespace Engine::UI
