#pragma once

#include "SceneParts.h"

namespace Engine {
class Scene;
}

// Creates every object of the game's one scene and hands each component its partners, in the
// order the pieces depend on each other (docs/architecture.md walks through it), then checks the
// wiring once: every link left empty is one error line in the log. Content files are read and
// checked first; a broken one throws ContentError before anything is made.
SceneParts BuildMainScene(Engine::Scene& scene);
