#include "cycle/KeyTap.h"

#include <cstdint>

#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/UI.h"

using namespace Engine;

namespace {

bool Pressable(const UI::Button* button) {
    return button && button->isActiveAndEnabled() && button->interactable();
}

// The topmost shown KeyTap that has what `has` asks for; the later one wins a tie, as a later
// sibling draws over an earlier one.
template <class Has>
KeyTap* Topmost(Scene& scene, Has has) {
    KeyTap* top = nullptr;
    for (KeyTap* tap : scene.FindObjectsOfType<KeyTap>())
        if (tap->isActiveAndEnabled() && has(*tap) && (!top || tap->layer >= top->layer)) top = tap;
    return top;
}

}  // namespace

UI::Button* KeyTap::defaultButton() const { return button ? button : GetComponent<UI::Button>(); }

void KeyTap::Update() {
    // Every shown KeyTap sees the key; the first to run decides for all of them. The scene is told
    // by its serial: a later scene may be made at a freed one's address, and its frames count
    // from 0 again.
    static uint64_t decidedScene = 0;
    static int64_t decidedFrame = -1;
    const bool confirm = Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Enter);
    const bool cancel = Input::GetKeyDown(Key::Escape);
    const bool menu = Input::GetKeyDown(Key::Menu);
    if (!confirm && !cancel && !menu) return;
    if (decidedScene == scene().serial() && decidedFrame == Time::frameCount()) return;
    decidedScene = scene().serial();
    decidedFrame = Time::frameCount();
    if (confirm)
        if (KeyTap* top = Topmost(scene(), [](const KeyTap&) { return true; }))
            if (UI::Button* pressed = top->defaultButton(); Pressable(pressed)) pressed->onClick().Invoke();
    if (cancel)
        if (KeyTap* top = Topmost(scene(), [](const KeyTap& t) { return t.closeButton != nullptr; }))
            if (Pressable(top->closeButton)) top->closeButton->onClick().Invoke();
    // Only the topmost panel answers the menu key: over the collect panel or an ad it does nothing.
    if (menu)
        if (KeyTap* top = Topmost(scene(), [](const KeyTap&) { return true; }))
            if (Pressable(top->menuButton)) top->menuButton->onClick().Invoke();
}
