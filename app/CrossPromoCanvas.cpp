#include "CrossPromoCanvas.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace ui = Engine::UI;

void BuildCrossPromoCanvas(Engine::GameObject& root) {
    auto* rect = root.AddComponent<ui::Rect>();
    rect->SetAnchors(ui::Anchors::Stretch());
    rect->SetSizeDelta({0.0f, 0.0f});
    root.AddComponent<ui::Canvas>()->SetSortingOrder(kCrossPromoCanvasOrder);
    // The banner and the promotion panel go here, as children of `rect`.
}
