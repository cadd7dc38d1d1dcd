#pragma once

#include "platform/drawing/ParticleEmitter.h"
#include "platform/ui/UIGraphic.h"

namespace Engine::UI {

// Sprite particles inside the interface (a burst over a button, confetti over a panel): they leave
// the middle of the element, move in its reference pixels (y up) and are drawn by its canvas in
// the element's place in the tree, under what is drawn after it and clipped like it. They never
// take a tap. Runs on scaled game time, as the world's particles do; ParticleEmitter has the
// settings, here in reference pixels.
class Particles : public Graphic, public ParticleEmitter {
public:
    Particles() : Graphic(false) {
        playOnAwake = false;
        effectsRandom = true;
    }

    void Awake() override;
    void Update() override;
    void DrawGraphic(const GraphicDraw& draw) override;

protected:
    Vec2 EmitOrigin() const override { return {}; }
};

}  // namespace Engine::UI
