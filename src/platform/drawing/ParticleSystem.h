#pragma once

#include "platform/drawing/Drawable.h"
#include "platform/drawing/ParticleEmitter.h"

namespace Engine {

// Sprite particles in the world (bubbles, sparkles, trails): they leave the object's position in
// world space and are sized in world units (ParticleEmitter has the settings). Runs on scaled game
// time.
class ParticleSystem : public Drawable, public ParticleEmitter {
public:
    // Particles that rise above this height end there (bubbles pop at the water's surface).
    float ceilingY = 1.0e30f;

    void Awake() override;
    void Update() override;
    void Draw(RenderContext& context) override;

protected:
    Vec2 EmitOrigin() const override;
    float Ceiling() const override { return ceilingY; }
};

}  // namespace Engine
