/*
 * Runs one cast from swing to throw. While rotate is true, Update turns the bar along a sine of
 * the clock; a tap in onStopRotating clears the flag, grades the angle the bar stopped at, passes
 * any bonus to MoveScript and starts waiter. That routine lets the throw animation play out and
 * only then sets HOOK_STATE to "throwing". The flag gates both the swing and the tap, so it must
 * be true again before another cast is accepted. The sound methods share the audio sources with
 * this sequence.
 */
#include "cycle/RotatingBar.h"

#include <cmath>

#include "core/SafetyAction.h"
#include "core/Tuning.h"
#include "cycle/CastCount.h"
#include "cycle/MoveScript.h"
#include "cycle/Skies.h"
#include "fish/BaitScript.h"
#include "platform/drawing/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"

using namespace Engine;
namespace Cast = Tuning::Cast;

// panelPromo, castHint, clipMiss and onResultShown are left out because a cast works without them.
void RotatingBar::DeclareLinks(Wiring& wiring) const {
    wiring.Need("lengthButton", lengthButton);
    wiring.Need("strengthButton", strengthButton);
    wiring.Need("earningsButton", earningsButton);
    wiring.Need("btnOptions", btnOptions);
    wiring.Need("btnTrophy", btnTrophy);
    wiring.Need("textBar", textBar);
    wiring.Need("ui", ui);
    wiring.Need("money", money);
    wiring.Need("moveScript", moveScript);
    wiring.Need("hook", hook);
    wiring.Need("baitscr", baitscr);
    wiring.Need("sky", sky);
    wiring.Need("source", source);
    wiring.Need("sourceUnder", sourceUnder);
    wiring.Need("sourceLine", sourceLine);
    wiring.Need("sourceSplash", sourceSplash);
}

void RotatingBar::Update() {
    if (castHint && castHint->activeSelf() != rotate) castHint->SetActive(rotate);
    if (!rotate) return;
    // The sine stays within −1…1, so the angle stays within ±maxRotation. It depends on the clock
    // alone, so a swing that starts again picks up at the clock's phase, not at the angle where it
    // stopped.
    transform().SetLocalRotation(maxRotation * static_cast<float>(std::sin(Time::time() * speed)));
}

float RotatingBar::ReadAngle() const {
    // fmod keeps the sign, so negative angles are first lifted into 0…360 and those from 270 up
    // are then brought below zero: 330 and −30 both read as −30.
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
    baitscr->counter = 0;
    rotate = false;
    StopRiver();
    // The promotion panel comes with the publisher's services; until then there is none to hide.
    for (GameObject* hidden : {money, lengthButton, strengthButton, earningsButton, btnOptions, panelPromo, btnTrophy})
        if (hidden) hidden->SetActive(false);

    // The swing is graded alike on both sides, and the narrower perfect arc is tested first
    // because it lies inside the good one.
    const float a = std::fabs(ReadAngle());
    auto* localization = Oru::Localization::LocalizationService::Instance();
    std::string result = " ";
    int bonus = 0;
    if (a <= Cast::kPerfectWithin) {
        bonus = Cast::kPerfectBonus;
        result = localization->GetTextByKey(keyPerfect);
    } else if (a <= Cast::kGoodWithin) {
        bonus = Cast::kGoodBonus;
        result = localization->GetTextByKey(keyGood);
    }
    if (bonus > 0) {
        result += " +" + std::to_string(bonus) + localization->GetTextByKeyAsWritten("METERS");
        // The bonus reaches the target depth now, before waiter lets the hook sink.
        moveScript->addLengthByRotatingBar(bonus);
    } else {
        // A miss still says so, softly: the throw goes on at the line's own length.
        result = localization->GetTextByKey(keyMiss);
        if (clipMiss) SoundPlayer::PlayOneShot(clipMiss);
    }
    if (castHint) castHint->SetActive(false);
    if (auto* text = textBar->GetComponentInChildren<UI::Text>(true)) text->SetText(result);
    textBar->SetActive(true);
    SafetyAction::SafeInvoke(onResultShown);
    CastCount::Add();
    StartRoutine(waiter());
}

// Plays the throw and holds the hook back until it ends. A negative clip length counts as no clip
// and keeps the fallback wait.
Routine RotatingBar::waiter() {
    // As long as the angler's throw clip, the last one of that name.
    double wait = Cast::kThrowWithoutClip;
    Animator* animator = moveScript->character->GetComponent<Animator>();
    if (animator) {
        animator->Play("CharacterThrowing");
        if (const float length = animator->ClipLength("CharacterThrowing"); length >= 0.0f) wait = length;
    }
    co_await WaitForSeconds{wait};

    sky->UpdateThrowing();
    moveScript->HOOK_STATE = "throwing";
    sourceSplash->Play();
    sourceUnder->Play();
    moveScript->SetDownBubble();
    StartLineSound(false);
    source->Stop();
    ui->SetActive(false);
    for (GameObject* shown : {panelPromo, btnOptions, btnTrophy})
        if (shown) shown->SetActive(true);
}

void RotatingBar::StartLineSound(bool isDelay) {
    // isStartLine works as a latch: repeated calls leave the running sound alone until
    // StopLineSound clears it.
    if (isStartLine) return;
    if (isDelay)
        sourceLine->PlayDelayed(Cast::kLineSoundDelay);
    else
        sourceLine->Play();
    isStartLine = true;
}

void RotatingBar::StopLineSound() {
    sourceLine->Stop();
    isStartLine = false;
}

void RotatingBar::StartUnderSound() { sourceUnder->PlayDelayed(Cast::kUnderwaterDelay); }

void RotatingBar::StopUnderSound() { sourceUnder->Stop(); }

// The underwater sound is scheduled at once, while the river plays on until StopSound's wait is
// over.
void RotatingBar::StopRiver() {
    StartUnderSound();
    StartRoutine(StopSound());
}

Routine RotatingBar::StopSound() {
    co_await WaitForSeconds{Cast::kRiverFade};
    source->Stop();
}

void RotatingBar::StartRiver() {
    source->Play();
    StopUnderSound();
}
