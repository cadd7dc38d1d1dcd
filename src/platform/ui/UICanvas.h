#pragma once

#include <string>
#include <vector>

#include "platform/drawing/Drawable.h"
#include "platform/base/Math.h"
#include "platform/ui/UIRect.h"

namespace Engine {
class Scene;
}

namespace Engine::UI {

class Graphic;

// The root of an interface tree, drawn over the world in screen space. Its elements are laid out in
// reference pixels of a 1080 × 1920 portrait screen and scaled to the real one by
//
//     scaleFactor = min(screenWidth / 1080, screenHeight / 1920)
//
// so the whole reference screen always fits: a phone-shaped 540 × 960 window shows it at exactly
// half size; a narrower or taller window scales by its width, so the full-width upgrade panel is
// never cut off at the sides; a wide window scales by its height, so the interface does not grow
// past readable and elements anchored to the edges move out to them. The canvas covers the whole
// screen (screen / scaleFactor reference pixels), not only the reference area.
//
// It draws its object's graphics, then its children's, depth first, children in child order, so a
// later sibling covers an earlier one. Inactive objects are skipped with their subtree, disabled
// graphics are skipped, a Rect's alpha fades its subtree, and a ScrollView clips what is under it.
// A canvas on an object below another canvas is its own root and draws in its own sorting order.
// Canvases draw in the screen pass, sorted by sortingOrder like every drawable.
class Canvas : public Drawable {
public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    Canvas() : Drawable(DrawSpace::Screen) {}

    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 reference) { reference_ = reference; }

    // The scale rule above, for any screen.
    static float ScaleFactor(Vec2 screen, Vec2 reference = kReferenceResolution);
    // For the current screen (Device::screenWidth × screenHeight).
    float scaleFactor() const;
    // The canvas size in reference pixels: the current screen divided by the scale factor.
    Vec2 size() const;
    // The frame of the whole current screen, for elements directly under a canvas of this reference.
    static ElementFrame ScreenFrame(Vec2 reference, float alpha = 1.0f);
    // This canvas's frame: ScreenFrame with the alpha of the Rect on the canvas's object, if any.
    ElementFrame RootFrame() const;

    // The topmost enabled raycast target under a screen point (pixels, top-left origin) among this
    // canvas's elements, the one a tap there reaches; nullptr when there is none.
    Graphic* Raycast(Vec2 screenPoint) const;

    // The scene's enabled canvases on active objects, topmost first: the order taps reach them.
    static std::vector<Canvas*> ActiveCanvases(Scene& scene);

    void Draw(RenderContext& context) override;

protected:
    void OnDrawableEnable() override;
    void OnDrawableDisable() override;

private:
    Vec2 reference_ = kReferenceResolution;
};

// A new object with a Canvas and a Rect, at the scene's root.
Canvas* CreateCanvas(Scene& scene, std::string name = "Canvas", int sortingOrder = 0);

}  // namespace Engine::UI
