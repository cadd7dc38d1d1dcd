/*
 * Swings in one of two ways, chosen at start: through the element's anchored x when both ends have
 * a UI::Rect, otherwise through the world position. Both ends are read once, so a finish that
 * moves later does not shift the swing.
 */
#include "effects/MoveOnLine.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIRect.h"

using namespace Engine;

void MoveOnLine::Start() {
    GameObject* finish = pointFinish.Get();
    if (!finish) {
        Log::Warning("MoveOnLine: '" + name() + "' has no finish point; it stays where it is");
        return;
    }
    UI::Rect* element = GetComponent<UI::Rect>();
    if (element && finish->GetComponent<UI::Rect>()) {
        const UI::ElementFrame own = element->Frame();
        const float from = element->anchoredPosition().x;
        const float pivotX = own.ToScreen({own.rect.x + own.rect.width * element->pivot().x, 0.0f}).x;
        const float targetX = UI::FrameOnScreen(*finish).ScreenRect().center().x;
        // Screen pixels per unit of anchoredPosition, which does not grow with the element's own
        // scale, so that scale is divided out. With a pixel scale of 3 and a local scale of 1.5
        // this is 2, and a gap of 200 pixels becomes a move of 100 units.
        const float perPixel = own.pixelScale().x / std::max(1e-6f, transform().localScale().x);
        const float to = from + (targetX - pivotX) / std::max(1e-6f, perPixel);
        Ref<UI::Rect> rect = element;
        swing_ = Tweens::Value(
                     from, to, time,
                     [rect](float x) {
                         if (UI::Rect* r = rect.Get()) r->SetAnchoredPosition({x, r->anchoredPosition().y});
                     },
                     this)
                     .SetLoops(-1, LoopType::PingPong)
                     .SetEase(easetype);
        return;
    }
    const Vec3 at = transform().position();
    swing_ = Tweens::Move(transform(), {finish->transform().position().x, at.y, at.z}, time)
                 .SetLoops(-1, LoopType::PingPong)
                 .SetEase(easetype);
}
