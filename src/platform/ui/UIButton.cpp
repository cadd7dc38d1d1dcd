/*
 * Keeps a button's listeners, state and tint in step. While the button is enabled, state changes
 * end in ApplyState, which picks the tint of the target graphic; Click runs the listeners through
 * ClickEvent. The listener list is replaced and never edited in place, so a running call keeps the
 * one it began with.
 */
#include "platform/ui/UIButton.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace Engine::UI {

ListenerToken ClickEvent::AddListener(std::function<void()> listener) {
    // Calling an empty std::function throws, so it is refused here and answered with the empty
    // token.
    if (!listener) return {};
    auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_) : std::make_shared<std::vector<Listener>>();
    // Ids start at 1 and are not reused, so an old token cannot remove a newer listener.
    const ListenerToken token{nextId_++};
    next->push_back({token, std::move(listener)});
    listeners_ = std::move(next);
    return token;
}

bool ClickEvent::RemoveListener(ListenerToken token) {
    if (!token || !listeners_) return false;
    auto next = std::make_shared<std::vector<Listener>>(*listeners_);
    if (std::erase_if(*next, [&](const Listener& l) { return l.token == token; }) == 0) return false;
    listeners_ = next->empty() ? nullptr : std::move(next);
    return true;
}

void ClickEvent::RemoveAllListeners() { listeners_.reset(); }

void ClickEvent::Invoke() const {
    if (!listeners_) return;
    // This reference keeps the old list alive when a listener changes the event; one removed
    // during the call is still called this time.
    const std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
    for (const Listener& listener : *snapshot) listener.call();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Otherwise the button would still look pressed when made interactable again.
    if (!interactable_) pressed_ = false;
    ApplyState();
}

// Once a target has been set, even to null, the button's own graphic is no longer the fallback.
Graphic* Button::targetGraphic() const { return targetSet_ ? target_.Get() : GetComponent<Graphic>(); }

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic would otherwise keep the last state's tint, since nothing resets it later.
    if (Graphic* old = targetGraphic(); old && old != graphic) old->SetStateTint(Color::White());
    target_ = graphic;
    targetSet_ = true;
    ApplyState();
}

void Button::SetColors(const Colors& colors) {
    colors_ = colors;
    ApplyState();
}

void Button::SetPressed(bool pressed) {
    // A press on a button that cannot be clicked is treated as a release.
    pressed = pressed && IsClickable();
    if (pressed == pressed_) return;
    pressed_ = pressed;
    ApplyState();
}

bool Button::Click() {
    if (!IsClickable()) return false;
    onClick_.Invoke();
    return true;
}

void Button::OnEnable() { ApplyState(); }

void Button::OnDisable() {
    pressed_ = false;
    if (Graphic* graphic = targetGraphic()) graphic->SetStateTint(Color::White());
}

void Button::ApplyState() {
    Graphic* graphic = targetGraphic();
    if (!graphic) return;
    // A disabled button leaves its graphic at the white set by OnDisable; changes made meanwhile
    // show when OnEnable applies them.
    if (!isActiveAndEnabled()) return;
    graphic->SetStateTint(!interactable_ ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal);
}

Button* CreateButton(Scene& scene, std::string name, Component& parent, Anchors anchors, Vec2 position, Vec2 size,
                     const Sprite& sprite, std::string label, Color color) {
    auto* image = Create<Image>(scene, std::move(name), parent, anchors, position, size);
    image->SetSprite(sprite);
    image->SetColor(color);
    auto* button = image->gameObject().AddComponent<Button>();
    if (!label.empty()) {
        // Stretched to the button but a tenth narrower: a button of 200 by 60 gets a label 180
        // wide, with font size 24.
        auto* text = Create<Text>(scene, "Label", *image, Anchors::Stretch(), {}, {-size.x * 0.1f, 0.0f});
        text->SetText(std::move(label));
        text->SetFontSize(size.y * 0.4f);
        text->SetBold(true);
        text->SetBestFit(true, size.y * 0.2f);
        text->SetEffect(TextEffect::Shadow);
    }
    return button;
}

Text* ButtonLabel(const Button& button) {
    // Finds the child by the name CreateButton gives it, so the two strings must stay the same.
    Transform* label = button.transform().Find("Label");
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

}  // namespace Engine::UI
