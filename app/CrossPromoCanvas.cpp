#include "CrossPromoCanvas.h"

#include "PromoBuilder.h"
#include "platform/scene/GameObject.h"
#include "publisher/CrossPromoBanner.h"
#include "platform/ui/UI.h"

namespace ui = Engine::UI;

void BuildCrossPromoCanvas(Engine::GameObject& root, const CrossPromoContent& content) {
    auto* rect = root.AddComponent<ui::Rect>();
    rect->SetAnchors(ui::Anchors::Stretch());
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* canvas = root.AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(kCrossPromoCanvasOrder);
    // The promotion panel has its place on the idle screen (the promo slot the casting bar hides).
    OruUnified::CrossPromoBanner* banner = PromoBuilder::BuildBanner(*canvas);
    banner->givesWayTo = content.givesWayTo;
    if (content.banner) *content.banner = banner;
}
