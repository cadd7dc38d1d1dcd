/*
 * Each pointer that goes down becomes a Press, which remembers the button, scroll view and bar
 * found under it and carries them through Begin, Move and Release until the pointer is gone.
 * Update first drops presses whose pointer has vanished, then applies the wheel, then feeds this
 * frame's touches to those three methods. The targets are held as Refs and fetched again at each
 * use, since one may be destroyed while the finger is down. Enabled systems share one static list,
 * whose front is the current one.
 */
#include "platform/ui/UIEventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIScrollView.h"

namespace Engine::UI {
namespace {

// The nearest T on the hit object or above it, up to its canvas's object.
template <class T>
T* Handler(const Graphic* hit) {
    if (!hit) return nullptr;
    for (const Transform* t = &hit->transform(); t; t = t->parent()) {
        const GameObject& object = t->gameObject();
        // The object is tested for T before it is tested for a Canvas, so a component on the
        // canvas's own object is still found, while those of an outer canvas are not.
        if (T* found = object.GetComponent<T>()) return found;
        if (object.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Catches what a listener throws, so that Update goes on to the remaining pointers of the frame.
void ClickSafely(Button& button) {
    try {
        button.Click();
    } catch (const std::exception& e) {
        Log::Error("a click listener of button '" + button.name() + "' threw: " + e.what());
    } catch (...) {
        Log::Error("a click listener of button '" + button.name() + "' threw");
    }
}

}  // namespace

EventSystem* EventSystem::current() { return enabled_.empty() ? nullptr : enabled_.front(); }

EventSystem::~EventSystem() { std::erase(enabled_, this); }

void EventSystem::OnEnable() {
    // The check keeps a system from being listed twice. The order of enabling decides which is
    // current: one that is disabled and enabled again goes to the back.
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

// Lets go of what is held without clicking, so no button stays pressed and no drag stays open
// while the system is off.
void EventSystem::OnDisable() {
    std::erase(enabled_, this);
    for (Press& press : presses_) {
        if (Button* button = press.button.Get()) button->SetPressed(false);
        if (ScrollView* scroll = press.scroll.Get(); scroll && press.dragging) scroll->EndDrag();
        if (Scrollbar* bar = press.bar.Get()) bar->EndDrag();
    }
    presses_.clear();
}

Graphic* EventSystem::RaycastAt(Vec2 screenPoint) const {
    for (Canvas* canvas : Canvas::ActiveCanvases(scene()))
        if (Graphic* hit = canvas->Raycast(screenPoint)) return hit;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    const Vec2 position = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
    return RaycastAt(position) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.fingerId == pointerId) return RaycastAt(touch.position) != nullptr;
    }
    return false;
}

Button* EventSystem::ButtonAt(Vec2 position) const { return Handler<Button>(RaycastAt(position)); }

// One hit test serves all the lookups, so the button, scroll view and bar come from the same
// graphic and its ancestors. A bar takes precedence over a button, which then is neither shown
// pressed nor clicked.
EventSystem::Press EventSystem::Begin(int pointerId, Vec2 position) const {
    Press press;
    press.pointerId = pointerId;
    press.start = press.last = position;
    const Graphic* hit = RaycastAt(position);
    press.button = Handler<Button>(hit);
    press.scroll = Handler<ScrollView>(hit);
    press.bar = Handler<Scrollbar>(hit);
    if (Scrollbar* bar = press.bar.Get()) {
        // A bar has nothing to tap: it drags from the first pixel.
        press.dragging = true;
        press.mayClick = false;
        bar->BeginDrag();
    } else if (Button* button = press.button.Get()) {
        button->SetPressed(true);
    }
    if (IPointerDownHandler* handler = Handler<IPointerDownHandler>(hit)) {
        try {
            handler->OnPointerDown();
        } catch (const std::exception& e) {
            Log::Error(std::string("a pointer-down handler threw: ") + e.what());
        }
    }
    return press;
}

// Handles a bar first, then the start of a scroll drag, then either the running drag or the
// button's look. Each drag step passes only the distance since press.last, which is why every path
// updates it.
void EventSystem::Move(Press& press, Vec2 position) const {
    if (Scrollbar* bar = press.bar.Get()) {
        bar->Drag(position - press.last);
        press.last = position;
        return;
    }
    ScrollView* scroll = press.scroll.Get();
    Button* button = press.button.Get();
    if (scroll && !press.dragging && scroll->isActiveAndEnabled()) {
        // The threshold is in reference pixels and the pointer in screen pixels. On a 540 × 960
        // screen the scale is 0.5, so the default 20 becomes 10 pixels, and the drag starts once
        // the distance is greater than that.
        const float threshold =
            dragThreshold_ * Canvas::ScaleFactor({static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())});
        if ((position - press.start).Length() > threshold) {
            press.dragging = true;
            press.mayClick = false;
            if (button) button->SetPressed(false);
            scroll->BeginDrag();
            // From where the finger went down, so the content stays under it.
            press.last = press.start;
        }
    }
    if (press.dragging && scroll) scroll->Drag(position - press.last);
    else if (button && press.mayClick) button->SetPressed(ButtonAt(position) == button);
    press.last = position;
}

void EventSystem::Release(Press& press, Vec2 position, bool click) const {
    if (Scrollbar* bar = press.bar.Get()) {
        bar->EndDrag();
        return;
    }
    if (ScrollView* scroll = press.scroll.Get(); scroll && press.dragging) scroll->EndDrag();
    Button* button = press.button.Get();
    if (!button) return;
    button->SetPressed(false);
    // The hit test is repeated at the release point, so a button that is now covered, or that the
    // pointer has left, is not clicked.
    if (click && press.mayClick && ButtonAt(position) == button) ClickSafely(*button);
}

void EventSystem::Update() {
    // Pointers that disappeared without coming up (input was reset) let go without a click.
    std::erase_if(presses_, [](Press& press) {
        for (int i = 0, n = Input::touchCount(); i < n; ++i)
            if (Input::GetTouch(i).fingerId == press.pointerId) return false;
        if (Button* button = press.button.Get()) button->SetPressed(false);
        if (ScrollView* scroll = press.scroll.Get(); scroll && press.dragging) scroll->EndDrag();
        if (Scrollbar* bar = press.bar.Get()) bar->EndDrag();
        return true;
    });
    if (const float wheel = Input::mouseScrollDelta(); wheel != 0.0f) {
        // The innermost scroll view under the mouse gets the wheel. If there is none, or it is not
        // active, a bar under the mouse passes the wheel to the view it belongs to.
        if (ScrollView* scroll = Handler<ScrollView>(RaycastAt(Input::mousePosition())); scroll && scroll->isActiveAndEnabled())
            scroll->Scroll(wheel);
        else if (Scrollbar* bar = Handler<Scrollbar>(RaycastAt(Input::mousePosition())); bar && bar->scrollView)
            bar->scrollView->Scroll(wheel);
    }
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        const Touch touch = Input::GetTouch(i);
        auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == touch.fingerId; });
        switch (touch.phase) {
            case TouchPhase::Began:
                // A second Began for a pointer that already has a press is ignored, so the first
                // press keeps its start point and targets.
                if (press == presses_.end()) presses_.push_back(Begin(touch.fingerId, touch.position));
                break;
            case TouchPhase::Moved:
                if (press != presses_.end()) Move(*press, touch.position);
                break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (press != presses_.end()) {
                    // The press is copied and removed before Release runs click listeners. A
                    // listener may disable this system, which clears presses_, and the local copy
                    // stays valid.
                    Press ended = *press;
                    presses_.erase(press);
                    // The last stretch of movement is applied before the release, so a quick swipe
                    // that crosses the threshold in its final frame ends as a drag and not as a
                    // click. A canceled touch skips this and cannot click.
                    if (touch.phase == TouchPhase::Ended) Move(ended, touch.position);
                    Release(ended, touch.position, touch.phase == TouchPhase::Ended);
                }
                break;
        }
    }
}

EventSystem* CreateEventSystem(Scene& scene) { return scene.CreateObject("EventSystem")->AddComponent<EventSystem>(); }

}  // namespace Engine::UI
