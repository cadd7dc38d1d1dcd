/*
 * Update advances the emitter's particles by the frame's delta time, and DrawGraphic draws each as
 * a tinted sprite around the middle of the element. Positions and sizes stay in reference pixels
 * until drawing, where pixelScale converts them.
 */
#include "platform/ui/UIParticles.h"

#include <SDL.h>

#include <cmath>

#include "platform/drawing/RenderContext.h"
#include "platform/scene/Time.h"

namespace Engine::UI {
namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

void Particles::Awake() {
    if (playOnAwake) Play();
}

void Particles::Update() { Step(Time::deltaTime()); }

void Particles::DrawGraphic(const GraphicDraw& draw) {
    if (sprite.empty() || particles().empty()) return;
    const Vec2 middle = draw.rect.center();
    const Color tint = DrawnColor(draw.alpha);
    for (const Particle& p : particles()) {
        const float size = SizeOf(p);
        const float w = size * draw.pixelScale.x;
        const float h = size * draw.pixelScale.y;
        // A particle with no size or no alpha is skipped before its texture is requested.
        if (w <= 0.0f || h <= 0.0f) continue;
        const Color c = ColorOf(p);
        const float alpha = c.a * tint.a;
        if (alpha <= 0.0f) continue;
        SDL_Texture* texture = draw.context.SpriteTexture(sprite, w, h);
        if (!texture) return;
        SDL_SetTextureColorMod(texture, ToByte(c.r * tint.r), ToByte(c.g * tint.g), ToByte(c.b * tint.b));
        SDL_SetTextureAlphaMod(texture, ToByte(alpha));
        // Particle y runs up and output y runs down, hence the minus. With a scale of 0.5, a
        // particle at (40, 20) is centred 20 pixels right of the middle and 10 above it.
        const SDL_FRect target{middle.x + p.position.x * draw.pixelScale.x - w * 0.5f,
                               middle.y - p.position.y * draw.pixelScale.y - h * 0.5f, w, h};
        draw.context.Copy(texture, nullptr, target);
    }
}

}  // namespace Engine::UI
