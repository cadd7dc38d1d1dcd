#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace Engine::UI {

// Lays the active children of its element out in rows of `columns` cells, left to right and top
// down, centred across the element, and makes the element as tall as its rows (a scroll view's
// content). Children without a Rect are left alone. Runs every frame before the interface moves,
// and on Layout().
class GridLayout : public Component {
public:
    Vec2 cellSize{200.0f, 200.0f};  // reference pixels
    Vec2 spacing{20.0f, 20.0f};
    float padding = 20.0f;          // above the first row and below the last
    int columns = 3;

    void Layout();
    void Update() override { Layout(); }
};

}  // namespace Engine::UI
