#pragma once

namespace Engine {
class Scene;
}
struct SceneParts;

// Puts the small motions where a player looks for them, on what the other builders made: the
// collect buttons pulse, an upgrade the player can afford pulses now and then, the cast's result
// fades in and out, the first cast has a hand swinging towards the gauge's middle that goes at the
// first touch, and bubbles burst from the sea floor's vents after a while.
class EffectsBuilder {
public:
    EffectsBuilder(Engine::Scene& scene, SceneParts& parts);

    void Build();

private:
    void BuildFirstCastHint();
    void BuildBubbleVents();

    Engine::Scene& scene_;
    SceneParts& parts_;
};
