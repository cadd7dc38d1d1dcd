/*
 * Draws an image either as a plain filled rectangle or as a sprite texture, tinted and faded by
 * the graphic's drawn colour. A clear colour or an empty rectangle ends the draw before a texture
 * is requested.
 */
#include "platform/ui/UIImage.h"

#include <SDL.h>

#include <cmath>

#include "platform/device/Device.h"
#include "platform/drawing/RenderContext.h"

namespace Engine::UI {
namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

void Fill(RenderContext& context, const RectF& rect, Color color) {
    context.FillRect(SDL_FRect{rect.x, rect.y, rect.width, rect.height}, color, SDL_BLENDMODE_BLEND);
}
}  // namespace

// A 200 × 100 box with aspect 1 is too wide, so the result is 100 × 100, moved right by 50; a 100
// × 200 box gives the same size, moved down by 50. A size or aspect of zero or less returns the
// box unchanged, which also avoids dividing by zero.
RectF FitAspect(const RectF& rect, float aspect) {
    if (aspect <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    if (rect.width / rect.height > aspect) {
        const float w = rect.height * aspect;
        return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
    }
    const float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}

void Image::DrawGraphic(const GraphicDraw& draw) {
    const Color color = DrawnColor(draw.alpha);
    if (color.a <= 0.0f || draw.rect.width <= 0.0f || draw.rect.height <= 0.0f) return;
    if (sprite_.empty()) {
        Fill(draw.context, draw.rect, color);
        return;
    }
    SDL_Texture* texture = draw.context.SpriteTexture(sprite_, draw.rect.width, draw.rect.height);
    if (!texture) {
        // The same magenta the world shows for missing art, so that it is noticed in development.
        if (Device::isDevelopmentBuild()) Fill(draw.context, draw.rect, {1.0f, 0.0f, 1.0f, color.a});
        return;
    }
    RectF target = draw.rect;
    if (preserveAspect_) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        if (h > 0) target = FitAspect(target, static_cast<float>(w) / static_cast<float>(h));
    }
    // SDL keeps colour and alpha modulation on the texture, so both are set before the copy, or
    // values from an earlier draw would show.
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    const SDL_FRect r{target.x, target.y, target.width, target.height};
    draw.context.Copy(texture, nullptr, r);
}

}  // namespace Engine::UI
