/*
 * Turns a touch that begins on a shown but not interactable button into a soft sound and a
 * sideways shake. Update first advances a running shake, then looks for a new touch; Refuse starts
 * the shake and Settle puts the button back at its resting place. Shake time is unscaled, so it
 * still runs when the game's time scale is zero.
 */
#include "economy/RefusedTap.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UI.h"

using namespace Engine;

void RefusedTap::DeclareLinks(Wiring& wiring) const { wiring.Need("button", button); }

void RefusedTap::Update() {
    if (shakeLeft_ > 0.0f) {
        shakeLeft_ -= Time::unscaledDeltaTime();
        if (shakeLeft_ <= 0.0f) {
            Settle();
        } else {
            // The swing fades linearly: with the defaults, halfway at 0.175 s, it reaches at most
            // 9 of the 18 pixels.
            const float elapsed = duration - shakeLeft_;
            const float swing = amplitude * (shakeLeft_ / duration) *
                                std::sin(2.0f * 3.14159265f * frequency * elapsed);
            rect_->SetAnchoredPosition({rest_.x + swing, rest_.y});
        }
    }
    if (button->interactable() || !button->isActiveAndEnabled()) return;
    const UI::EventSystem* events = UI::EventSystem::current();
    if (!events) return;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase != TouchPhase::Began) continue;
        // The tap lands on the button only when nothing over it (a dialog) takes it first.
        const UI::Graphic* hit = events->RaycastAt(touch.position);
        if (hit && (&hit->gameObject() == &button->gameObject() ||
                    hit->transform().IsChildOf(button->transform()))) {
            Refuse();
            return;
        }
    }
}

void RefusedTap::Refuse() {
    ++refusals_;
    if (clip) SoundPlayer::PlayOneShot(clip);
    if (!rect_) rect_ = button->GetComponent<UI::Rect>();
    // No shake starts without a rect, which is why Update can use rect_ unchecked.
    if (!rect_) return;
    // A tap during a shake starts it again from where the button rests.
    if (shakeLeft_ <= 0.0f) rest_ = rect_->anchoredPosition();
    shakeLeft_ = duration;
}

void RefusedTap::Settle() {
    shakeLeft_ = 0.0f;
    if (rect_) rect_->SetAnchoredPosition(rest_);
}

// Update stops with the component, so a shake cut off here would leave the button displaced.
void RefusedTap::OnDisable() {
    if (shakeLeft_ > 0.0f) Settle();
}
