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
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

RectF ElementFrame::ScreenRect() const {
    const Vec2 a = ToScreen(rect.min());
    const Vec2 b = ToScreen(rect.max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vec2 ElementFrame::pixelScale() const { return {std::fabs(scale.x), std::fabs(scale.y)}; }

ElementFrame Rect::FrameIn(const ElementFrame& parent) const {
    const RectF& p = parent.rect;
    const Vec2 boxMin{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
    const Vec2 boxMax{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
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
