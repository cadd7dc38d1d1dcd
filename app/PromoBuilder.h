#pragma once

#include "WidgetKit.h"

namespace Engine {
class Component;
class Scene;
namespace UI {
class Canvas;
}
}  // namespace Engine
namespace OruUnified {
class CrossPromoBanner;
class CrossPromoPanel;
}  // namespace OruUnified
class IPromoCover;
struct SceneParts;

// Builds the publisher's promotions of its other games: the promotion panel in the idle screen's
// promo slot (over the open water, hidden with the idle screen during a cast), and the banner in
// the cross-promotion canvas.
class PromoBuilder {
public:
    PromoBuilder(Engine::Scene& scene, SceneParts& parts);

    // After the idle screen and the upgrade model: the panel hides the ads banner through it.
    void BuildPanel();
    // A panel under `parent` (an interface element or a canvas), telling `cover` when it is up.
    OruUnified::CrossPromoPanel* BuildPanel(Engine::Component& parent, IPromoCover* cover);
    // The banner in `canvas` (a canvas of its own, which the banner shows and hides), shown once
    // per run at start: the cross-promotion canvas's content (app/CrossPromoCanvas.cpp).
    static OruUnified::CrossPromoBanner* BuildBanner(Engine::UI::Canvas& canvas);

private:
    Engine::Scene& scene_;
    SceneParts& parts_;
    WidgetKit kit_;
};
