#pragma once

#include "platform/runtime/Runtime.h"

// A short session of play the picture tests draw: the idle screen, a cast at 1.5 s, the dive with a
// drag across the water at 6 s and the catch coming up (by 13 s it is revealed or being revealed:
// how soon the hook fills is the shipped water's).
inline void QueuePlaySession(Engine::Runtime& runtime) {
    const Engine::Vec2 tap{270.0f, 620.0f};
    runtime.QueueInput({{1.5, Engine::ScriptedInput::Kind::PointerDown, 0, tap},
                        {1.55, Engine::ScriptedInput::Kind::PointerUp, 0, tap},
                        {6.0, Engine::ScriptedInput::Kind::PointerDown, 0, {100.0f, 600.0f}},
                        {6.5, Engine::ScriptedInput::Kind::PointerMove, 0, {440.0f, 600.0f}},
                        {7.0, Engine::ScriptedInput::Kind::PointerUp, 0, {440.0f, 600.0f}}});
}
