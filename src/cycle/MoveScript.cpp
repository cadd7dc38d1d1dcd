/*
 * Runs the hook through one cast, with HOOK_STATE as the switch. A tap sets "throwing",
 * FixedUpdate then sinks the hook until it reaches depth and sets "caughting", and from there
 * Update calls Rise each frame until EndCycle puts the rig back and returns to "idle". The descent
 * therefore moves in physics steps and the ascent in frames. Depths are negative y values, while
 * line lengths are positive metres. EndCycle must restore whatever a cast changed, since the next
 * throw starts from those fields.
 */
#include "cycle/MoveScript.h"

#include <algorithm>
#include <cmath>

#include "core/Tuning.h"
#include "cycle/IHookPayout.h"
#include "cycle/ICastBar.h"
#include "fish/BaitScript.h"
#include "fish/FishCleaner.h"
#include "fish/FishZoneActivator.h"
#include "platform/base/Random.h"
#include "platform/drawing/Animator.h"
#include "platform/drawing/LineRenderer.h"
#include "platform/drawing/TextLabel.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "publisher/LocalizationService.h"

using namespace Engine;
namespace Hook = Tuning::Hook;

namespace {
// The zone container is laid out for lines up to this long; deeper casts stretch it.
constexpr float kZoneLayoutDepth = 250.0f;
// Where the rig rests at the surface, in the hook's and its children's own space.
constexpr Vec3 kHookAtRest{0.0f, 0.0f, -0.2130866f};
// The z is the opposite of the hook's, so the two cancel out for an unscaled child of the hook.
constexpr Vec3 kLineAtRest{0.0f, 0.0f, 0.2130866f};
constexpr Vec3 kBaitAtRest{0.0f, 0.2f, 0.0f};
// The bubble trail streams below the hook on the way down and above it on the way up.
constexpr Vec3 kBubblesDown{0.0f, -8.0f, -5.0f};
constexpr Vec3 kBubblesUp{0.0f, 8.0f, -5.0f};
}  // namespace

void MoveScript::DeclareLinks(Wiring& wiring) const {
    wiring.Need("bait", bait);
    wiring.Need("baitScript", baitScript);
    wiring.Need("baitDepthText", baitDepthText);
    wiring.Need("line", line);
    wiring.Need("linerend", linerend);
    wiring.Need("rotatingBar", rotatingBar);
    wiring.Need("character", character);
    wiring.Need("fishZone", fishZone);
    wiring.Need("zones", zones);
    wiring.Need("bubbles", bubbles);
    wiring.Need("CatchedBar", CatchedBar);
    wiring.Need("fishImage", fishImage);
    wiring.Need("numberText", numberText);
    wiring.Need("payout", payout);
}

void MoveScript::Awake() {
    HOOK_STATE = "idle";
    isStartLine = true;
    if (!instance) instance = this;
}

// Only the registered instance clears the pointer, so destroying a second MoveScript leaves the
// first one registered.
void MoveScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The rise speed set before Start is remembered here, because Rise changes caughtspeed and
// EndCycle needs the original back.
void MoveScript::Start() {
    initialCaught = caughtspeed;
    initialSpeed = Hook::kSinkStartSpeed;
    speed = Hook::kSinkStartSpeed;
    slowingDown = true;
    showDepth = true;
}

void MoveScript::Init(int length) {
    lineLength = length;
    depth = -static_cast<float>(length);
    StretchZones();
}

// A target of 300 m sets the y scale to 300. Targets of 250 m or less leave the scale untouched.
void MoveScript::StretchZones() {
    if (-depth <= kZoneLayoutDepth) return;
    Vec3 scale = fishZone->transform().localScale();
    scale.y = -depth;
    fishZone->transform().SetLocalScale(scale);
}

bool MoveScript::ReadyToThrow() const {
    return HOOK_STATE == "idle" && !payout->IsTakingCatch() && rotatingBar->IsSwinging();
}

void MoveScript::updateLength(int length) {
    lineLength = length;
    depth = -static_cast<float>(length);
}

// The bonus goes into depth alone, not lineLength, so it lasts for one cast: a 30 m line with a
// bonus of 20 aims at −50, and EndCycle sets −30 again.
void MoveScript::addLengthByRotatingBar(int length) {
    depth -= static_cast<float>(length);
    StretchZones();
    // Only a cast bonus switches zones on, so the deeper target may reach new ones.
    zones->ActivateZones(depth);
}

void MoveScript::SetDownBubble() { bubbles->SetLocalPosition(kBubblesDown); }

void MoveScript::SetUpBubble() { bubbles->SetLocalPosition(kBubblesUp); }

// Takes one braking cut for the current physics step. At 51 m/s, 160 m from the target leaves 51 −
// 15 = 36, while 10 m gives 51 − 55 = −4, which the floor lifts to 20. Without that floor a
// negative speed would send the hook upwards and it would not reach its target.
void MoveScript::slowDownHook() {
    if (!isSlowDownHook || speed < Hook::kBrakeFromSpeed || HOOK_STATE != "throwing") return;
    const float d = tempHookDistanceToTarget;
    if (d < Hook::kFinalBrakeWithin) {
        speed -= Hook::kFinalBrake;
    } else {
        for (const Hook::Brake& brake : Hook::kBrakes)
            if (d > brake.above && d <= brake.upTo) {
                speed -= brake.cut;
                break;
            }
    }
    if (speed < Hook::kSlowestSink) speed = Hook::kSlowestSink;
}

void MoveScript::FixedUpdate() {
    // currentHookDepth is the y that the last Update stored, so this distance can lag behind the
    // hook's latest physics steps.
    tempHookDistanceToTarget = std::fabs(currentHookDepth - depth);
    // showDepth limits the label to one fade-in per cycle; EndCycle arms it again.
    if (tempHookDistanceToTarget < Hook::kDepthLabelWithin && showDepth) {
        FadeTextToFullAlpha(Hook::kDepthLabelFade, baitDepthText);
        showDepth = false;
    }
    if (HOOK_STATE != "throwing") return;
    // The counter comes in once the casting gauge has left the screen above.
    if (!isStarting && transform().position().y < Hook::kCatchCounterHideAbove) FadeObjectToFullAlpha(Hook::kCatchCounterFade);
    // Speed is raised before the brake looks at it. From 15 it goes 17, 19 and on to 51 at the
    // eighteenth step, the first that can brake.
    speed += Hook::kSinkAcceleration;
    isSlowDownHook = true;
    slowDownHook();
    // The move isn't cut short at the target, so the last one may overshoot by less than a step's
    // travel. The state changes on the step after it.
    if (transform().position().y > depth) {
        transform().Translate({0.0f, -speed * Time::fixedDeltaTime(), 0.0f});
    } else {
        HOOK_STATE = "caughting";
        // The cleaner is armed once the hook turns to rise.
        FishCleaner::CanClean = true;
    }
}

void MoveScript::Update() {
    numberText->SetText(std::to_string(baitScript->catchCount) + "/" + std::to_string(baitScript->maxCatch));
    const Vec3 hook = transform().position();
    currentHookDepth = hook.y;
    const long long metres = static_cast<long long>(std::trunc(std::fabs(hook.y)));
    // The text is rebuilt only when the whole metre changes, or when the label is still empty;
    // 27.9 m shows as 27.
    if (metres != shownMetres_ || baitDepthText->text().empty()) {
        shownMetres_ = metres;
        // The unit as the language writes it: "27 m", "27 м", "27 米".
        baitDepthText->SetText(std::to_string(metres) + " " +
                               Oru::Localization::LocalizationService::Instance()->GetTextByKeyAsWritten("METERS"));
    }
    if (HOOK_STATE == "caughting") Rise();
    // Near the surface the counter would sit on the casting gauge that the camera brings back.
    // A full hook is pulled up fast: the fade starts where it will be gone by the time the hook
    // gets there.
    const float ahead = hook.y + std::max(caughtspeed, 0.0f) * Hook::kCatchCounterHideFade;
    // At 20 m/s the look-ahead is 20 × 0.25 = 5 m, so the fade starts once the hook is above −17.
    // The state is tested again because Rise may just have ended the cycle. counterHidden_ allows
    // one such fade per cycle.
    if (HOOK_STATE == "caughting" && ahead > Hook::kCatchCounterHideAbove && !counterHidden_) {
        counterHidden_ = true;
        if (!isStartingZero) FadeObjectToZeroAlpha(Hook::kCatchCounterHideFade);
    }
    // The line's end follows the hook; the bait's steering may draw it at the bait instead.
    const Vec3 now = transform().position();
    linerend->SetPosition(1, {now.x - 0.08f, now.y + 0.1f, 1.0f});
}

// Sets the hooked fish at the bait's x and the hook's height, so they follow both the steering and
// the rise. Catched holds references that can be empty, and those are skipped. With pull, each
// fish that has a rigid body also gets an upward force and a random sideways one.
void MoveScript::PlaceCatch(float yOffset, bool pull) {
    const float baitX = bait->transform().position().x;
    const float hookY = transform().position().y;
    for (auto& ref : baitScript->Catched) {
        GameObject* fish = ref.Get();
        if (!fish) continue;
        fish->transform().SetPosition({baitX, hookY + yOffset, 0.0f});
        if (pull)
            if (auto* rb = fish->GetComponent<Rigidbody2D>())
                rb->AddForce({static_cast<float>(Random::Range(-Hook::kPullSway, Hook::kPullSway)), Hook::kPullLift});
    }
}

// Does one frame of the ascent: the first call makes the switch from sinking, then the hook rests
// at the bottom, then it moves by how full it is. The branches expect catchCount to stay within
// maxCatch, as a higher count falls through to EndCycle at any depth.
void MoveScript::Rise() {
    if (isStartLine) {
        SetUpBubble();
        rotatingBar->StopLineSound();
        isStartLine = false;
    }
    // Frame times add up until they pass 0.5 s; timeOut then skips the pause until EndCycle resets
    // it.
    if (!timeOut) {
        timer += Time::deltaTime();
        if (timer <= Hook::kBottomPause) return;
        timeOut = true;
    }
    const float y = transform().position().y;
    const int caught = baitScript->catchCount;
    const int limit = baitScript->maxCatch;
    const float dt = Time::deltaTime();
    if (y < 0.0f && caught < limit) {
        if (y <= Hook::kSlowRiseBelow) {
            transform().Translate({0.0f, caughtspeed * dt, 0.0f});
            PlaceCatch(-0.1f, false);
        } else {
            // The gain is added once per frame and isn't scaled by frame time.
            caughtspeed += Hook::kRiseAcceleration;
            transform().Translate({0.0f, caughtspeed * dt, 0.0f});
            PlaceCatch(0.0f, false);
        }
    } else if (y < 0.0f && caught == limit) {
        // A full hook first brakes to a stop: from 1.5 m/s, at 0.3 less a frame, that takes about
        // five frames. Once waitBeforeUp has flipped the two flags, the other branch makes the
        // final pull.
        if (slowingDown && !alreadyWait) {
            caughtspeed -= Hook::kFullHookBrake;
            if (caughtspeed <= 0.0f) {
                caughtspeed = 0.0f;
                StartRoutine(waitBeforeUp());
            }
            transform().Translate({0.0f, caughtspeed * dt, 0.0f});
            PlaceCatch(0.0f, false);
        } else {
            caughtspeed += Hook::kRiseAcceleration;
            transform().Translate({0.0f, caughtspeed * dt, 0.0f});
            PlaceCatch(0.0f, true);
        }
    } else {
        EndCycle();
    }
}

// Lets the fish go, restores the fields and the rig for the next throw, and tells the payout last,
// when the hook is already idle and at rest.
void MoveScript::EndCycle() {
    for (HingeJoint2D* joint : PhysicsWorld::Of(scene()).ActiveHingeJoints()) {
        Rigidbody2D* body = joint->connectedBody();
        // Other hinges in the scene are passed over; only those on the bait itself with a body
        // attached hold a catch.
        if (&joint->gameObject() != bait || !body) continue;
        body->SetGravityScale(Hook::kReleaseGravity);
        body->AddForce({static_cast<float>(Random::Range(-Hook::kReleaseSway, Hook::kReleaseSway)), Hook::kReleaseLift},
                       ForceMode::Impulse);
        joint->SetConnectedBody(nullptr);
    }
    // Skipped when Update has already faded the counter on the way up, which would otherwise flash
    // back to full and fade twice.
    if (!isStartingZero && !counterHidden_) FadeObjectToZeroAlpha(Hook::kCatchCounterFade);
    counterHidden_ = false;
    HOOK_STATE = "idle";
    rotatingBar->StopLineSound();

    isStartLine = true;
    timeOut = false;
    timer = 0.0f;
    speed = initialSpeed;
    caughtspeed = initialCaught;
    isSlowDownHook = false;
    // Rebuilt from lineLength, which drops the cast bonus and takes in a length set by
    // updateLength.
    depth = -static_cast<float>(lineLength);

    transform().SetPosition(kHookAtRest);
    transform().SetRotation(0.0f);
    line->transform().SetLocalPosition(kLineAtRest);
    line->transform().SetLocalRotation(0.0f);
    // Steering moved the bait sideways during the rise, so it needs its own reset besides the
    // hook's.
    bait->transform().SetLocalPosition(kBaitAtRest);
    bait->transform().SetLocalRotation(0.0f);
    slowingDown = true;
    alreadyWait = false;
    if (auto* animator = character->GetComponent<Animator>()) animator->Play("CharacterCaught");
    rotatingBar->StartRiver();
    showDepth = true;
    countingFish();
}

void MoveScript::countingFish() { payout->OnHookSurfaced(); }

// Runs as a routine, so Rise goes on being called during the wait and holds the speed at zero.
Routine MoveScript::waitBeforeUp() {
    co_await WaitForSeconds{Hook::kFullHookWait};
    slowingDown = false;
    alreadyWait = true;
}

// Both parts jump to the opposite alpha and fade together to `to`. `running` picks the flag that
// stays true until the image's fade ends; the text takes equally long and needs no callback. The
// Ref guards against this script being destroyed before then.
void MoveScript::FadeCatchCounter(float to, float t, bool MoveScript::*running) {
    this->*running = true;
    fishImage->SetColor(fishImage->color().WithAlpha(1.0f - to));
    numberText->SetColor(numberText->color().WithAlpha(1.0f - to));
    Tweens::Alpha(*numberText, to, t).SetEase(Ease::Linear);
    Tweens::Alpha(*fishImage, to, t).SetEase(Ease::Linear).OnComplete([self = Ref<MoveScript>(this), running] {
        if (self) self.Get()->*running = false;
    });
}

void MoveScript::FadeObjectToFullAlpha(float t) { FadeCatchCounter(1.0f, t, &MoveScript::isStarting); }

void MoveScript::FadeObjectToZeroAlpha(float t) { FadeCatchCounter(0.0f, t, &MoveScript::isStartingZero); }

// With the tuned times the label takes 1 s to appear, holds for 2 s and takes 1 s to go, about 4 s
// in all.
void MoveScript::FadeTextToFullAlpha(float t, TextLabel* label) {
    label->SetColor(label->color().WithAlpha(0.0f));
    // Shown in full for a while, then gone again.
    Tweens::Alpha(*label, 1.0f, t).SetEase(Ease::Linear).OnComplete([self = Ref<MoveScript>(this)] {
        // The script may be gone when the fade ends or when the hold runs out, so the reference is
        // checked at both points.
        if (self)
            self->Invoke("FadeTextToZeroAlpha", static_cast<float>(Hook::kDepthLabelHold),
                         [self] { if (self) self->FadeTextToZeroAlpha(Hook::kDepthLabelFade, self->baitDepthText); });
    });
}

void MoveScript::FadeTextToZeroAlpha(float t, TextLabel* label) {
    label->SetColor(label->color().WithAlpha(1.0f));
    Tweens::Alpha(*label, 0.0f, t).SetEase(Ease::Linear);
}
