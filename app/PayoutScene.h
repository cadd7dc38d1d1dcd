#pragma once

namespace Engine {
class Scene;
}

// The payout's part of the main scene: the reward pop-up and flying-coin templates, the running
// total, the collect panel, the offline-earnings bar and the keyboard layers of every panel. Runs
// after the rest of the scene is built, since it wires into the hook, the bar and the ads manager.
void BuildPayoutScene(Engine::Scene& scene);
