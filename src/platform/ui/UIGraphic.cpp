/*
 * Combines a graphic's own colour, state tint and subtree alpha by multiplication, and finds its
 * screen rectangle from its object's frame.
 */
#include "platform/ui/UIGraphic.h"

#include "platform/scene/GameObject.h"

namespace Engine::UI {

Color Graphic::DrawnColor(float alpha) const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a * alpha};
}

RectF Graphic::ScreenRect() const { return FrameOnScreen(gameObject()).ScreenRect(); }

}  // namespace Engine::UI
