#include "cycle/RotatingBar.h"

#include <cmath>

#include "cycle/CastCount.h"
#include "cycle/MoveScript.h"
#include "cycle/Skies.h"
#include "fish/BaitScript.h"
#include "platform/drawing/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"

using namespace Engine;

void RotatingBar::Update() {
    if (!rotate) return;
    transform().SetLocalRotation(maxRotation * static_cast<float>(std::sin(Time::time() * speed)));
}

float RotatingBar::ReadAngle() const {
    float a = std::fmod(transform().localRotation(), 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 270.0f) a -= 360.0f;
    return a;
}

void RotatingBar::onStopRotating() {
    // One swing, one cast: the control stays on screen until the throw clip ends, and a second
    // tap would grade the frozen bar again and add its bonus twice.
    if (!rotate) return;
    Log::Info("throwing");
    if (baitscr) baitscr->counter = 0;
    rotate = false;
    StopRiver();
    for (GameObject* hidden : {money, lengthButton, strengthButton, earningsButton, btnOptions, panelPromo, btnTrophy})
        if (hidden) hidden->SetActive(false);

    const float a = ReadAngle();
    auto* localization = Oru::Localization::LocalizationService::Instance();
    std::string result = " ";
    int bonus = 0;
    if (a >= -15.0f && a <= 15.0f) {
        result = localization->GetTextByKey(keyPerfect) + " +20m";
        bonus = 20;
    } else if ((a >= -30.0f && a < -15.0f) || (a > 15.0f && a <= 30.0f)) {
        result = localization->GetTextByKey(keyGood) + " +5m";
        bonus = 5;
    }
    if (bonus > 0 && moveScript) moveScript->addLengthByRotatingBar(bonus);
    if (textBar) {
        if (auto* text = textBar->GetComponentInChildren<UI::Text>(true)) text->SetText(result);
        textBar->SetActive(true);
    }
    CastCount::Add();
    StartRoutine(waiter());
}

Routine RotatingBar::waiter() {
    float wait = 0.5f;
    Animator* animator = nullptr;
    if (moveScript && moveScript->character) animator = moveScript->character->GetComponent<Animator>();
    if (animator) {
        animator->Play("CharacterThrowing");
        if (const float length = animator->ClipLength("CharacterThrowing"); length >= 0.0f) wait = length;
    }
    co_await WaitForSeconds{wait};

    if (sky) sky->UpdateThrowing();
    if (moveScript) moveScript->HOOK_STATE = "throwing";
    if (sourceSplash) sourceSplash->Play();
    if (sourceUnder) sourceUnder->Play();
    if (moveScript) moveScript->SetDownBubble();
    StartLineSound(false);
    if (source) source->Stop();
    if (ui) ui->SetActive(false);
    for (GameObject* shown : {panelPromo, btnOptions, btnTrophy})
        if (shown) shown->SetActive(true);
}

void RotatingBar::StartLineSound(bool isDelay) {
    if (isStartLine) return;
    if (sourceLine) {
        if (isDelay)
            sourceLine->PlayDelayed(0.35f);
        else
            sourceLine->Play();
    }
    isStartLine = true;
}

void RotatingBar::StopLineSound() {
    if (sourceLine) sourceLine->Stop();
    isStartLine = false;
}

void RotatingBar::StartUnderSound() {
    if (sourceUnder) sourceUnder->PlayDelayed(0.5f);
}

void RotatingBar::StopUnderSound() {
    if (sourceUnder) sourceUnder->Stop();
}

void RotatingBar::StopRiver() {
    StartUnderSound();
    StartRoutine(StopSound());
}

Routine RotatingBar::StopSound() {
    co_await WaitForSeconds{0.7};
    if (source) source->Stop();
}

void RotatingBar::StartRiver() {
    if (source) source->Play();
    StopUnderSound();
}
