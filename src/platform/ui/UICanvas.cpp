/*
 * Lays out, draws and hit-tests the object tree of a canvas. A root frame maps layout units to
 * pixels, and both the drawing walk and the raycast derive each child's frame from its parent's,
 * so what is seen and what is hit follow the same layout. Drawing goes from parent to children in
 * order and the raycast goes the opposite way, so the graphic drawn last is found first. Canvases
 * enter and leave the scene's CanvasList as they are enabled and disabled, and ActiveCanvases
 * sorts a copy of it front to back.
 */
#include "platform/ui/UICanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/device/Device.h"
#include "platform/drawing/RenderContext.h"
#include "platform/scene/Scene.h"
#include "platform/drawing/TextTextures.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIScrollView.h"

namespace Engine::UI {
namespace {

// The scene's canvases that are enabled on active objects, kept by the canvases themselves so that
// pointer tests never search the scene.
class CanvasList : public SceneSystem {
public:
    explicit CanvasList(Scene&) {}
    std::vector<Canvas*> canvases;
};

// Only an enabled ScrollView makes an object clip its children; switching the component off lets
// them show and be hit outside its rectangle.
bool Clips(const GameObject& object) {
    for (const auto& c : object.components())
        if (const auto* scroll = dynamic_cast<const ScrollView*>(c.get()); scroll && scroll->enabled()) return true;
    return false;
}

// Children of an interface object that belong to its tree: active, and not the root of a canvas of
// their own.
template <class Visit>
void ForEachChild(const GameObject& object, bool reversed, Visit&& visit) {
    // The list is held by reference and its size read once, so visit must not add or remove
    // children. It returns true to end the walk early.
    const auto& children = object.transform().children();
    const size_t n = children.size();
    for (size_t k = 0; k < n; ++k) {
        GameObject& child = children[reversed ? n - 1 - k : k]->gameObject();
        // A nested canvas lays out and draws its tree from its own root frame; following it here
        // would handle that tree twice.
        if (!child.activeSelf() || child.GetComponent<Canvas>()) continue;
        if (visit(child)) return;
    }
}

// Draws one canvas tree depth first, carrying the clip in output pixels. clipping_ says whether a
// clip is in force now, clipped_ whether the context's clip was ever touched, so that the
// destructor resets it only then.
class DrawWalk {
public:
    DrawWalk(RenderContext& context, TextTextures& text) : context_(context), text_(text) {}

    ~DrawWalk() {
        if (clipped_) context_.SetClip(nullptr);
    }

    void Object(const GameObject& object, const ElementFrame& frame) {
        const RectF rect = frame.ScreenRect();
        // The object's own graphics come before its clip is set, so a scroll view limits its
        // children but not its own background.
        for (const auto& c : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (graphic && graphic->enabled()) graphic->DrawGraphic({context_, text_, rect, frame.pixelScale(), frame.alpha});
        }
        const bool clips = Clips(object);
        const RectF savedClip = clip_;
        const bool savedClipping = clipping_;
        if (clips) {
            // Nested clips can only shrink: an inner view spanning 50 to 150 inside an outer one
            // spanning 0 to 100 leaves 50 to 100.
            clip_ = clipping_ ? clip_.Intersect(rect) : rect;
            clipping_ = true;
            // Nothing below could show, so the subtree is skipped. The context still has the outer
            // clip, so restoring the fields is enough.
            if (clip_.width <= 0.0f || clip_.height <= 0.0f) {
                clip_ = savedClip;
                clipping_ = savedClipping;
                return;
            }
            ApplyClip();
        }
        ForEachChild(object, false, [&](const GameObject& child) {
            const ElementFrame childFrame = Rect::FrameOf(child, frame);
            // An element at alpha 0 hides its whole subtree; RaycastObject skips it by the same
            // test.
            if (childFrame.alpha > 0.0f) Object(child, childFrame);
            return false;
        });
        if (clips) {
            // The siblings drawn next must get the outer clip back.
            clip_ = savedClip;
            clipping_ = savedClipping;
            ApplyClip();
        }
    }

private:
    void ApplyClip() {
        clipped_ = true;
        if (!clipping_) {
            context_.SetClip(nullptr);
            return;
        }
        // Edges round outwards so that partly covered pixels are kept, and the width comes from
        // the rounded edges: 10.4 to 20.2 becomes 10 to 21, width 11, where rounding up the width
        // 9.8 alone would stop at 20.
        const int x0 = static_cast<int>(std::floor(clip_.x));
        const int y0 = static_cast<int>(std::floor(clip_.y));
        const SDL_Rect r{x0, y0, static_cast<int>(std::ceil(clip_.xMax())) - x0, static_cast<int>(std::ceil(clip_.yMax())) - y0};
        context_.SetClip(&r);
    }

    RenderContext& context_;
    TextTextures& text_;
    RectF clip_;
    bool clipping_ = false;
    bool clipped_ = false;
};

// Searches in reverse drawing order: last child first, children before the object's own graphics,
// last component first.
Graphic* RaycastObject(const GameObject& object, const ElementFrame& frame, Vec2 point) {
    const RectF rect = frame.ScreenRect();
    Graphic* hit = nullptr;
    // Children of a clipping object are not drawn outside its rectangle, so they cannot be hit
    // there. The object's own graphics are still tested below.
    if (!Clips(object) || rect.Contains(point)) {
        ForEachChild(object, true, [&](const GameObject& child) {
            const ElementFrame childFrame = Rect::FrameOf(child, frame);
            if (childFrame.alpha > 0.0f) hit = RaycastObject(child, childFrame, point);
            return hit != nullptr;
        });
        if (hit) return hit;
    }
    const auto& components = object.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* graphic = dynamic_cast<Graphic*>(it->get());
        if (graphic && graphic->enabled() && graphic->raycastTarget() && graphic->HitTest(point, rect)) return graphic;
    }
    return nullptr;
}

}  // namespace

// Takes the smaller ratio so that the whole reference area fits: a 1920 by 1080 screen with a 1080
// by 1920 reference gives min(1.78, 0.5625) = 0.5625.
float Canvas::ScaleFactor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    // A window minimised to nothing still lays out without dividing by zero.
    return std::max(1e-4f, std::min(screen.x / reference.x, screen.y / reference.y));
}

float Canvas::scaleFactor() const {
    return ScaleFactor({static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())}, reference_);
}

Vec2 Canvas::size() const { return RootFrame().rect.size(); }

ElementFrame Canvas::ScreenFrame(Vec2 reference, float alpha) {
    const Vec2 screen{static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())};
    const float s = ScaleFactor(screen, reference);
    ElementFrame frame;
    // The axis with room to spare gets more layout units, not borders: at scale 0.5625 a 1920 by
    // 1080 screen is about 3413 by 1920 units.
    frame.rect = {0.0f, 0.0f, screen.x / s, screen.y / s};
    // Layout y grows upwards and screen y downwards, hence the negative scale and the offset at
    // the bottom edge: on a screen 1080 high, layout y = 0 lands on pixel 1080 and the top of the
    // layout on 0.
    frame.scale = {s, -s};
    frame.offset = {0.0f, screen.y};
    frame.alpha = alpha;
    return frame;
}

ElementFrame Canvas::RootFrame() const {
    const Rect* rect = GetComponent<Rect>();
    return ScreenFrame(reference_, rect ? rect->alpha() : 1.0f);
}

Graphic* Canvas::Raycast(Vec2 screenPoint) const {
    const ElementFrame root = RootFrame();
    if (root.alpha <= 0.0f) return nullptr;
    return RaycastObject(gameObject(), root, screenPoint);
}

std::vector<Canvas*> Canvas::ActiveCanvases(Scene& scene) {
    const CanvasList* list = scene.FindSystem<CanvasList>();
    if (!list) return {};
    std::vector<Canvas*> canvases = list->canvases;
    // The reverse of the order they are drawn in.
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        // Equal sorting orders fall back to the serial, which gives a fixed order that std::sort
        // alone would not.
        return std::tuple(a->sortingOrder(), a->serial()) > std::tuple(b->sortingOrder(), b->serial());
    });
    return canvases;
}

void Canvas::Draw(RenderContext& context) {
    ElementFrame root = RootFrame();
    if (root.alpha <= 0.0f) return;
    // Layout is in screen pixels, where pointers are; the output may have more (a high-density display).
    const float rx = static_cast<float>(context.width()) / static_cast<float>(std::max(1, Device::screenWidth()));
    const float ry = static_cast<float>(context.height()) / static_cast<float>(std::max(1, Device::screenHeight()));
    // Scaling the root is enough, since the children's frames derive from it: a window 800 wide
    // with 1600 output pixels doubles x. Raycast leaves this out because pointers are in screen
    // pixels.
    root.scale = {root.scale.x * rx, root.scale.y * ry};
    root.offset = {root.offset.x * rx, root.offset.y * ry};
    DrawWalk walk(context, scene().System<TextTextures>());
    walk.Object(gameObject(), root);
}

// The order of entry does not matter, as ActiveCanvases sorts on each call.
void Canvas::OnDrawableEnable() { scene().System<CanvasList>().canvases.push_back(this); }

void Canvas::OnDrawableDisable() {
    if (CanvasList* list = scene().FindSystem<CanvasList>()) std::erase(list->canvases, this);
}

Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    GameObject* object = scene.CreateObject(std::move(name));
    // RootFrame takes only the alpha from this Rect; the canvas's size comes from the screen and
    // the reference.
    auto* rect = object->AddComponent<Rect>();
    rect->SetAnchors(Anchors::Stretch());
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

}  // namespace Engine::UI
