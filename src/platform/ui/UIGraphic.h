#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/ui/UIRect.h"

namespace Engine {
class RenderContext;
class TextTextures;
}  // namespace Engine

namespace Engine::UI {

// What a canvas hands a graphic to draw it.
struct GraphicDraw {
    RenderContext& context;
    TextTextures& text;
    RectF rect;       // the element on the output, in output pixels from the top left
    Vec2 pixelScale;  // output pixels per reference pixel
    float alpha;      // the alpha of the element's subtree
};

// Base of what an interface element shows (Image, RawImage, Text). Its canvas draws it over its
// object's rectangle, and pointers hit it there when it is a raycast target.
class Graphic : public Component {
public:
    // Multiplies what the graphic shows; alpha fades it.
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // Whether taps stop at this graphic (a Button hit through it is clicked). A target with a clear
    // colour is an invisible tap blocker; a Rect alpha of 0 is not hit at all.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // The look of a button's state (pressed, disabled), multiplied over color() so that setting the
    // colour and pressing the button do not undo each other. Buttons set it.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }

    // color × state tint, faded by `alpha`.
    Color DrawnColor(float alpha) const;

    // The element on the screen, in pixels from the top left.
    RectF ScreenRect() const;

    virtual void DrawGraphic(const GraphicDraw& draw) = 0;
    // Whether a screen point inside the element's screen rectangle hits it.
    virtual bool HitTest(Vec2 screenPoint, const RectF& screenRect) const { return screenRect.Contains(screenPoint); }

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_;
};

}  // namespace Engine::UI
