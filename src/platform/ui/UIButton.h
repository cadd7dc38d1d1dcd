#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/drawing/Sprite.h"
#include "platform/ui/UIRect.h"

namespace Engine {
class Scene;
}

namespace Engine::UI {

class Graphic;
class Text;

// Names one listener of a ClickEvent so that it can be removed again; the default token names none.
struct ListenerToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ListenerToken&) const = default;
};

// The listeners of a button's click, called in the order they were added. A listener may add or
// remove listeners (itself included) while it runs: the call in progress goes on over the list as
// it was when it began.
class ClickEvent {
public:
    ListenerToken AddListener(std::function<void()> listener);
    // False when the token names no listener (already removed, or empty).
    bool RemoveListener(ListenerToken token);
    void RemoveAllListeners();
    // Calls every listener now, as a click does (whether or not the button could be clicked).
    void Invoke() const;
    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

private:
    struct Listener {
        ListenerToken token;
        std::function<void()> call;
    };
    std::shared_ptr<const std::vector<Listener>> listeners_;
    uint64_t nextId_ = 1;
};

// Makes its element clickable: the EventSystem clicks it when a pointer goes down and comes back up
// over it (over any raycast target of its object or of the objects under it) while it is
// interactable and enabled. Its target graphic, the Graphic of its own object unless set, shows the
// state: normal, pressed while a pointer holds it, or disabled.
class Button : public Component {
public:
    struct Colors {
        Color normal{1.0f, 1.0f, 1.0f, 1.0f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    ClickEvent& onClick() { return onClick_; }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const Colors& colors() const { return colors_; }
    void SetColors(const Colors& colors);

    // Whether a click now would reach the listeners: interactable, enabled, on an active object.
    bool IsClickable() const { return interactable_ && isActiveAndEnabled(); }
    bool isPressed() const { return pressed_; }

    // The EventSystem's side: the pressed look while a pointer holds the button over it, and the click.
    void SetPressed(bool pressed);
    // Calls the listeners when the button is clickable; false when it was not.
    bool Click();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyState();

    ClickEvent onClick_;
    Ref<Graphic> target_;
    bool targetSet_ = false;
    Colors colors_;
    bool interactable_ = true;
    bool pressed_ = false;
};

// A button element: an Image (the sprite, or a plain rectangle of `color` without one) with a
// centred Text child "Label" when `label` is not empty.
Button* CreateButton(Scene& scene, std::string name, Component& parent, Anchors anchors, Vec2 position, Vec2 size,
                     const Sprite& sprite = {}, std::string label = {}, Color color = Color::White());
// The label a CreateButton made, or nullptr.
Text* ButtonLabel(const Button& button);

}  // namespace Engine::UI
