#pragma once

#include <string>

namespace Engine {
class Runtime;
}
struct SceneParts;

// The state of the game as one JSON object (--dump-state), for bots and black-box checks. Field
// names are snake case; see README.
std::string DumpState(const Engine::Runtime& runtime, const SceneParts& parts);
