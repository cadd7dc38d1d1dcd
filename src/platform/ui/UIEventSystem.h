#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace Engine {
class Scene;
}

namespace Engine::UI {

class Button;
class Graphic;
class Scrollbar;
class ScrollView;

// A component of an interface element that hears a pointer going down on it (or on an element
// under it that takes taps): a tutorial overlay that closes on touch. The press goes on to the
// element's button and scroll view as usual.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown() = 0;
};

// Sends this frame's pointers to the interface. In its Update it hit-tests each pointer that went
// down, moved or came up this frame against the raycast targets of the scene's active canvases
// (topmost canvas first, and within a canvas the element drawn last first), presses and clicks
// buttons, drags scroll views and their bars, tells pointer-down handlers, and turns the scroll view
// under the mouse with the wheel. A click is a pointer going down and coming up over the same
// clickable button; a pointer that slides off and back on before lifting still clicks, one that
// starts a scroll drag does not.
//
// Frame order: clicks happen in this component's Update, so make the EventSystem before the game's
// components (the scene builder does) and its Update runs first; listeners then see the frame
// before any game Update reacts to the same tap. IsPointerOverGameObject does not depend on that
// order: it tests the pointer's current position whenever it is asked.
class EventSystem : public Component {
public:
    // The first enabled EventSystem on an active object (nullptr when there is none).
    static EventSystem* current();

    // Whether the first touch (or, with no finger down, the mouse) is over a raycast target of an
    // active canvas: a tap there belongs to the interface, not to the world. Game code checks
    //     EventSystem::current() != nullptr && !EventSystem::current()->IsPointerOverGameObject()
    // before treating a tap as a cast.
    bool IsPointerOverGameObject() const;
    // The same for one pointer (0 is the mouse); false when that pointer is not down.
    bool IsPointerOverGameObject(int pointerId) const;
    // The topmost raycast target under a screen point, or nullptr.
    Graphic* RaycastAt(Vec2 screenPoint) const;

    // How far (reference pixels) a pointer moves before its press becomes a scroll drag.
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float referencePixels) { dragThreshold_ = referencePixels; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    ~EventSystem() override;

private:
    struct Press {
        int pointerId = 0;
        Vec2 start;
        Vec2 last;
        Ref<Button> button;
        Ref<ScrollView> scroll;
        Ref<Scrollbar> bar;
        bool dragging = false;
        bool mayClick = true;
    };

    Press Begin(int pointerId, Vec2 position) const;
    void Move(Press& press, Vec2 position) const;
    void Release(Press& press, Vec2 position, bool click) const;
    Button* ButtonAt(Vec2 position) const;

    std::vector<Press> presses_;
    float dragThreshold_ = 20.0f;

    static inline std::vector<EventSystem*> enabled_;
};

// A new object "EventSystem" with an EventSystem, at the scene's root.
EventSystem* CreateEventSystem(Scene& scene);

}  // namespace Engine::UI
