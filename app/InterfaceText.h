#pragma once

#include "platform/ui/UI.h"

// A bold interface label that never takes a tap, localized when given a key: the label of every
// panel the scene builds.
Engine::UI::Text* PanelText(Engine::Scene& scene, const char* name, Engine::UI::Rect& parent, Engine::UI::Anchors anchors,
                            Engine::Vec2 position, Engine::Vec2 size, float fontSize, Engine::Color color,
                            const char* key = nullptr);
