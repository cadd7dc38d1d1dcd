#pragma once

namespace Engine {
class Scene;
}

// Creates and wires every object of the game's one scene.
void BuildMainScene(Engine::Scene& scene);
