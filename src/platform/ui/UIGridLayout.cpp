/*
 * Places the children by a running count of those it accepts, then sets the element's own height
 * from that count. It overwrites their anchors, pivot, size and position on each run.
 */
#include "platform/ui/UIGridLayout.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIRect.h"

namespace Engine::UI {

void GridLayout::Layout() {
    const int perRow = std::max(1, columns);
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        Rect* rect = object.GetComponent<Rect>();
        // A skipped child does not advance the count, so it leaves no gap.
        if (!object.activeSelf() || !rect) continue;
        const int row = placed / perRow;
        const int column = placed % perRow;
        rect->SetAnchors(Anchors::Top());
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(cellSize);
        // With 3 columns, 200 cells, spacing 20 and padding 20, column 0 is centred at x = -220
        // and row 1 at y = -340.
        rect->SetAnchoredPosition({(static_cast<float>(column) - static_cast<float>(perRow - 1) * 0.5f) * (cellSize.x + spacing.x),
                                   -(padding + static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y * 0.5f)});
        ++placed;
    }
    if (Rect* self = GetComponent<Rect>()) {
        // Rounds up: 4 children in 3 columns need 2 rows.
        const int rows = (placed + perRow - 1) / perRow;
        const float height = rows > 0 ? padding * 2.0f + static_cast<float>(rows) * cellSize.y +
                                            static_cast<float>(rows - 1) * spacing.y
                                      : 0.0f;
        self->SetSizeDelta({self->sizeDelta().x, height});
    }
}

}  // namespace Engine::UI
