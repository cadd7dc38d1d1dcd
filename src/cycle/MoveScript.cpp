#include "cycle/MoveScript.h"

#include <cmath>

#include "cycle/IHookPayout.h"
#include "cycle/RotatingBar.h"
#include "fish/BaitScript.h"
#include "fish/FishCleaner.h"
#include "fish/FishZoneActivator.h"
#include "platform/drawing/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/drawing/LineRenderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/base/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/drawing/TextLabel.h"
#include "platform/scene/Time.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

using namespace Engine;

namespace {
// The zone container is laid out for lines up to this long; deeper casts stretch it.
constexpr float kZoneLayoutDepth = 250.0f;

void SetLabelAlpha(const Ref<TextLabel>& label, float alpha) {
    if (!label) return;
    Color c = label->color();
    c.a = alpha;
    label->SetColor(c);
}
}  // namespace

void MoveScript::Awake() {
    HOOK_STATE = "idle";
    isStartLine = true;
    if (!instance) instance = this;
}

void MoveScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MoveScript::Start() {
    initialCaught = caughtspeed;
    initialSpeed = 15.0f;
    speed = 15.0f;
    slowingDown = true;
    showDepth = true;
}

void MoveScript::Init(int length) {
    lineLength = length;
    depth = -static_cast<float>(length);
    StretchZones();
}

void MoveScript::StretchZones() {
    if (!fishZone || -depth <= kZoneLayoutDepth) return;
    Vec3 scale = fishZone->transform().localScale();
    scale.y = -depth;
    fishZone->transform().SetLocalScale(scale);
}

bool MoveScript::ReadyToThrow() const {
    return HOOK_STATE == "idle" && !(payout && payout->IsTakingCatch()) && (!rotatingBar || rotatingBar->rotate);
}

void MoveScript::updateLength(int length) {
    lineLength = length;
    depth = -static_cast<float>(length);
}

void MoveScript::addLengthByRotatingBar(int length) {
    depth -= static_cast<float>(length);
    StretchZones();
    // Only a cast bonus switches zones on, so the deeper target may reach new ones.
    if (zones) zones->ActivateZones(depth);
}

void MoveScript::SetDownBubble() {
    if (bubbles) bubbles->SetLocalPosition({0.0f, -8.0f, -5.0f});
}

void MoveScript::SetUpBubble() {
    if (bubbles) bubbles->SetLocalPosition({0.0f, 8.0f, -5.0f});
}

void MoveScript::slowDownHook() {
    if (!isSlowDownHook || speed < 50.0f || HOOK_STATE != "throwing") return;
    const float d = tempHookDistanceToTarget;
    if (d > 150.0f && d <= 200.0f) speed -= 15.0f;
    else if (d > 100.0f && d <= 150.0f) speed -= 25.0f;
    else if (d > 50.0f && d <= 100.0f) speed -= 35.0f;
    else if (d > 20.0f && d <= 50.0f) speed -= 50.0f;
    else if (d < 20.0f) speed -= 55.0f;
    if (speed < 20.0f) speed = 20.0f;
}

void MoveScript::FixedUpdate() {
    tempHookDistanceToTarget = std::fabs(currentHookDepth - depth);
    if (tempHookDistanceToTarget < 20.0f && showDepth) {
        if (baitDepthText) StartRoutine(FadeTextToFullAlpha(1.0f, baitDepthText));
        showDepth = false;
    }
    if (HOOK_STATE != "throwing") return;
    if (!isStarting) StartRoutine(FadeObjectToFullAlpha(1.0f));
    speed += 2.0f;
    isSlowDownHook = true;
    slowDownHook();
    if (transform().position().y > depth) {
        transform().Translate({0.0f, -speed * Time::fixedDeltaTime(), 0.0f});
    } else {
        HOOK_STATE = "caughting";
        // The cleaner is armed once the hook turns to rise.
        FishCleaner::CanClean = true;
    }
}

void MoveScript::Update() {
    if (numberText && baitScript)
        numberText->SetText(std::to_string(baitScript->catchCount) + "/" + std::to_string(baitScript->maxCatch));
    const Vec3 hook = transform().position();
    currentHookDepth = hook.y;
    if (baitDepthText) baitDepthText->SetText(std::to_string(static_cast<long long>(std::trunc(std::fabs(hook.y)))) + "m");
    if (HOOK_STATE == "caughting") Rise();
    if (linerend) {
        const Vec3 now = transform().position();
        linerend->SetPosition(1, {now.x - 0.08f, now.y + 0.1f, 1.0f});
    }
}

void MoveScript::PlaceCatch(float yOffset, bool pull) {
    if (!baitScript || !bait) return;
    const float baitX = bait->transform().position().x;
    const float hookY = transform().position().y;
    for (auto& ref : baitScript->Catched) {
        GameObject* fish = ref.Get();
        if (!fish) continue;
        fish->transform().SetPosition({baitX, hookY + yOffset, 0.0f});
        if (pull)
            if (auto* rb = fish->GetComponent<Rigidbody2D>())
                rb->AddForce({static_cast<float>(Random::Range(-500, 500)), 500.0f});
    }
}

void MoveScript::Rise() {
    if (isStartLine) {
        SetUpBubble();
        if (rotatingBar) rotatingBar->StopLineSound();
        isStartLine = false;
    }
    if (!timeOut) {
        timer += Time::deltaTime();
        if (timer <= 0.5f) return;
        timeOut = true;
    }
    const float y = transform().position().y;
    const int caught = baitScript ? baitScript->catchCount : 0;
    const int limit = baitScript ? baitScript->maxCatch : 0;
    const float dt = Time::deltaTime();
    if (y < 0.0f && caught < limit) {
        if (y <= -20.0f) {
            transform().Translate({0.0f, caughtspeed * dt, 0.0f});
            PlaceCatch(-0.1f, false);
        } else {
            caughtspeed += 2.0f;
            transform().Translate({0.0f, caughtspeed * dt, 0.0f});
            PlaceCatch(0.0f, false);
        }
    } else if (y < 0.0f && caught == limit) {
        if (slowingDown && !alreadyWait) {
            caughtspeed -= 0.3f;
            if (caughtspeed <= 0.0f) {
                caughtspeed = 0.0f;
                StartRoutine(waitBeforeUp());
            }
            transform().Translate({0.0f, caughtspeed * dt, 0.0f});
            PlaceCatch(0.0f, false);
        } else {
            caughtspeed += 2.0f;
            transform().Translate({0.0f, caughtspeed * dt, 0.0f});
            PlaceCatch(0.0f, true);
        }
    } else {
        EndCycle();
    }
}

void MoveScript::EndCycle() {
    for (HingeJoint2D* joint : PhysicsWorld::Of(scene()).ActiveHingeJoints()) {
        Rigidbody2D* body = joint->connectedBody();
        if (&joint->gameObject() != bait || !body) continue;
        body->SetGravityScale(10.0f);
        body->AddForce({static_cast<float>(Random::Range(-50, 50)), 300.0f}, ForceMode::Impulse);
        joint->SetConnectedBody(nullptr);
    }
    if (!isStartingZero) StartRoutine(FadeObjectToZeroAlpha(1.0f));
    HOOK_STATE = "idle";
    if (rotatingBar) rotatingBar->StopLineSound();

    isStartLine = true;
    timeOut = false;
    timer = 0.0f;
    speed = initialSpeed;
    caughtspeed = initialCaught;
    isSlowDownHook = false;
    depth = -static_cast<float>(lineLength);

    transform().SetPosition({0.0f, 0.0f, -0.2130866f});
    transform().SetRotation(0.0f);
    if (line) {
        line->transform().SetLocalPosition({0.0f, 0.0f, 0.2130866f});
        line->transform().SetLocalRotation(0.0f);
    }
    if (bait) {
        bait->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
        bait->transform().SetLocalRotation(0.0f);
    }
    slowingDown = true;
    alreadyWait = false;
    if (character)
        if (auto* animator = character->GetComponent<Animator>()) animator->Play("CharacterCaught");
    if (rotatingBar) rotatingBar->StartRiver();
    showDepth = true;
    if (payout) payout->OnHookSurfaced();
}

Routine MoveScript::waitBeforeUp() {
    co_await WaitForSeconds{0.2};
    slowingDown = false;
    alreadyWait = true;
}

float MoveScript::CatchBarAlpha() const { return fishImage ? fishImage->color().a : 1.0f; }

void MoveScript::SetCatchBarAlpha(float alpha) {
    if (fishImage) {
        Color c = fishImage->color();
        c.a = alpha;
        fishImage->SetColor(c);
    }
    if (numberText) {
        Color c = numberText->color();
        c.a = alpha;
        numberText->SetColor(c);
    }
}

Routine MoveScript::FadeObjectToFullAlpha(float t) {
    isStarting = true;
    SetCatchBarAlpha(0.0f);
    while (CatchBarAlpha() < 1.0f) {
        SetCatchBarAlpha(std::min(1.0f, CatchBarAlpha() + Time::deltaTime() / t));
        co_await NextFrame{};
    }
    isStarting = false;
}

Routine MoveScript::FadeObjectToZeroAlpha(float t) {
    isStartingZero = true;
    SetCatchBarAlpha(1.0f);
    while (CatchBarAlpha() > 0.0f) {
        SetCatchBarAlpha(std::max(0.0f, CatchBarAlpha() - Time::deltaTime() / t));
        co_await NextFrame{};
    }
    isStartingZero = false;
}

Routine MoveScript::FadeTextToFullAlpha(float t, TextLabel* label) {
    Ref<TextLabel> ref(label);
    SetLabelAlpha(ref, 0.0f);
    while (ref && ref->color().a < 1.0f) {
        SetLabelAlpha(ref, std::min(1.0f, ref->color().a + Time::deltaTime() / t));
        co_await NextFrame{};
    }
    co_await WaitForSeconds{2.0};
    StartRoutine(FadeTextToZeroAlpha(1.0f, baitDepthText));
}

Routine MoveScript::FadeTextToZeroAlpha(float t, TextLabel* label) {
    Ref<TextLabel> ref(label);
    SetLabelAlpha(ref, 1.0f);
    while (ref && ref->color().a > 0.0f) {
        SetLabelAlpha(ref, std::max(0.0f, ref->color().a - Time::deltaTime() / t));
        co_await NextFrame{};
    }
}
