/*
 * Works out where interface elements land on the screen by passing an ElementFrame down the object
 * tree. FrameOnScreen climbs to the nearest canvas, takes its root frame and applies FrameOf to
 * each object below it, which combines anchors, pivot, scale and alpha with the parent's frame.
 * Frames are computed afresh on each call, so layout changes show in the next query.
 * MoveKeepingPlace runs the same mapping backwards to lay an element out under a new parent.
 */
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UICanvas.h"

namespace Engine::UI {
namespace {

// The element's own scale about its pivot, on top of the parent's mapping.
ElementFrame Place(const ElementFrame& parent, RectF rect, Vec2 pivotAt, Vec2 localScale, float alpha) {
    ElementFrame frame;
    frame.rect = rect;
    frame.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
    // This offset keeps the pivot on the screen point the parent gives it. With parent scale 2,
    // parent offset 10, pivot 100 and local scale 0.5, the scale is 1 and the offset 110, so the
    // pivot lands on 210, just as 100 * 2 + 10 does.
    frame.offset = {pivotAt.x * (1.0f - localScale.x) * parent.scale.x + parent.offset.x,
                    pivotAt.y * (1.0f - localScale.y) * parent.scale.y + parent.offset.y};
    frame.alpha = parent.alpha * alpha;
    return frame;
}

}  // namespace

RectF RectF::Intersect(const RectF& other) const {
    const float x0 = std::max(x, other.x);
    const float y0 = std::max(y, other.y);
    const float x1 = std::min(xMax(), other.xMax());
    const float y1 = std::min(yMax(), other.yMax());
    // Rectangles that do not overlap give a zero width or height instead of a negative one, and
    // Contains then rejects every point.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

RectF ElementFrame::ScreenRect() const {
    const Vec2 a = ToScreen(rect.min());
    const Vec2 b = ToScreen(rect.max());
    // The negative y scale swaps bottom and top, so the corners are sorted again to keep (x, y)
    // the smallest.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vec2 ElementFrame::pixelScale() const { return {std::fabs(scale.x), std::fabs(scale.y)}; }

ElementFrame Rect::FrameIn(const ElementFrame& parent) const {
    const RectF& p = parent.rect;
    const Vec2 boxMin{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
    const Vec2 boxMax{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
    // For stretched anchors a negative sizeDelta is an inset: a 1000 wide parent with sizeDelta
    // -40 gives 960, and a centred pivot leaves 20 on either side. An inset larger than the box
    // stops at zero size.
    const Vec2 size{std::max(0.0f, boxMax.x - boxMin.x + sizeDelta_.x), std::max(0.0f, boxMax.y - boxMin.y + sizeDelta_.y)};
    const Vec2 pivotAt{boxMin.x + (boxMax.x - boxMin.x) * pivot_.x + anchoredPosition_.x,
                       boxMin.y + (boxMax.y - boxMin.y) * pivot_.y + anchoredPosition_.y};
    const RectF rect{pivotAt.x - size.x * pivot_.x, pivotAt.y - size.y * pivot_.y, size.x, size.y};
    return Place(parent, rect, pivotAt, transform().localScale().xy(), alpha_);
}

ElementFrame Rect::FrameOf(const GameObject& object, const ElementFrame& parent) {
    if (const Rect* rect = object.GetComponent<Rect>()) return rect->FrameIn(parent);
    return Place(parent, parent.rect, parent.rect.center(), object.transform().localScale().xy(), 1.0f);
}

ElementFrame Rect::Frame() const { return FrameOnScreen(gameObject()); }

Canvas* Rect::canvas() const { return FindCanvas(gameObject()); }

Canvas* FindCanvas(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

ElementFrame FrameOnScreen(const GameObject& object) {
    // Gathered from the object upwards but applied from the back, since each frame needs its
    // parent's first. The canvas object is left out because its root frame already stands for it.
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            root = c;
            break;
        }
        chain.push_back(&t->gameObject());
    }
    ElementFrame frame = root ? root->RootFrame() : Canvas::ScreenFrame(Canvas::kReferenceResolution);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = Rect::FrameOf(**it, frame);
    return frame;
}

Rect* CreateElement(Scene& scene, std::string name, Component& parent, Anchors anchors, Vec2 position, Vec2 size,
                    Vec2 pivot) {
    GameObject* object = scene.CreateObject(std::move(name), &parent.transform());
    auto* rect = object->AddComponent<Rect>();
    rect->SetAnchors(anchors);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    rect->SetPivot(pivot);
    return rect;
}

}  // namespace Engine::UI

namespace Engine::UI {

void MoveKeepingPlace(Rect& element, Transform& newParent) {
    // Must be read before SetParent, as the frame depends on the current ancestors.
    const ElementFrame before = element.Frame();
    const Vec2 pivotAt{before.rect.x + before.rect.width * element.pivot().x,
                       before.rect.y + before.rect.height * element.pivot().y};
    // The pivot does not move with the element's own scale, so this is where it shows.
    const Vec2 local = element.transform().localScale().xy();
    // The element's own scale is divided out because FrameIn multiplies it in again under the new
    // parent.
    const Vec2 parentScale{local.x != 0.0f ? before.scale.x / local.x : before.scale.x,
                           local.y != 0.0f ? before.scale.y / local.y : before.scale.y};
    const Vec2 screen = before.ToScreen(pivotAt);
    element.transform().SetParent(&newParent, false);
    const ElementFrame parent = FrameOnScreen(newParent.gameObject());
    if (parent.scale.x == 0.0f || parent.scale.y == 0.0f) return;
    const Vec2 at{(screen.x - parent.offset.x) / parent.scale.x, (screen.y - parent.offset.y) / parent.scale.y};
    element.SetAnchors(Anchors::Center());
    element.SetAnchoredPosition(at - parent.rect.center());
    // A width of 200 under scale 1.5 becomes 100 under scale 3, both 300 screen pixels. The y
    // scales are normally both negative, so their ratio stays positive.
    element.SetSizeDelta({before.rect.width * parentScale.x / parent.scale.x, before.rect.height * parentScale.y / parent.scale.y});
}

}  // namespace Engine::UI
