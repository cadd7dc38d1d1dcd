#include "fish/FishScript.h"

#include <cmath>

#include "cycle/MoveScript.h"
#include "fish/BaitScript.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody2D.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/Transform.h"

using namespace Engine;

namespace {

const char* Opposite(const std::string& word) {
    if (word == "left") return "right";
    if (word == "right") return "left";
    if (word == "up") return "down";
    if (word == "down") return "up";
    return "";
}

}  // namespace

void FishScript::Start() { StartRoutine(StartUp()); }

Routine FishScript::StartUp() {
    if (!rigidbodyComponent) rigidbodyComponent = GetComponent<Rigidbody2D>();
    randomDirection = Random::Range(0, 100);
    hook = scene().FindWithTag("Hook");
    bait = scene().FindWithTag("Bait");
    moveScp = hook ? hook->GetComponent<MoveScript>() : nullptr;
    spriteR = GetComponent<SpriteRenderer>();
    baitScript = bait ? bait->GetComponent<BaitScript>() : nullptr;
    SetRandomProperty();
    co_await Patrol();
}

Routine FishScript::Patrol() {
    while (!baited) {
        const int64_t frame = Time::frameCount();
        if (direction == "left" || direction == "right") {
            const std::string first = direction;
            co_await MoveObject(first, initSpeed);
            MirrorX();
            co_await MoveObject(Opposite(first), initSpeed);
            MirrorX();
        } else if (direction == "up" || direction == "down") {
            const std::string first = direction;
            co_await MoveObject(first, initSpeed);
            MirrorY();
            co_await MoveObject(Opposite(first), initSpeed);
            MirrorY();
        } else {
            // A word no leg knows would spin this loop forever within one frame.
            co_return;
        }
        // Two legs that both ended on their first step must not run again in the same frame.
        if (Time::frameCount() == frame) co_await NextFrame{};
    }
}

void FishScript::SetRandomProperty() {
    initSpeed = 2.0f;
    duration = 3.5f;
    randomScale = kScale;
    if (fishCategory == FishCategory::RARE) {
        initSpeed = 3.5f;
        duration = 3.0f;
    }
    // 51 of the 100 draws face right: the draw is 0..99 and the threshold includes 50.
    if (randomDirection <= 50) {
        direction = "right";
        transform().SetLocalScale({-randomScale, randomScale, 0.0f});
    } else {
        direction = "left";
        transform().SetLocalScale({randomScale, randomScale, 0.0f});
    }
}

Routine FishScript::MoveObject(std::string direct, float speed) {
    float i = 0.0f;
    const float rate = 1.0f / duration;
    const bool sideways = direct == "left" || direct == "right";
    const std::string back = Opposite(direct);
    while (i < 1.0f) {
        const float dt = Time::deltaTime();
        i += dt * rate;
        // The fish's own axes turn with it; a mirrored scale does not change where "right" is.
        const float rad = transform().rotation() * Mathf::Deg2Rad;
        const Vec3 right{std::cos(rad), std::sin(rad), 0.0f};
        const Vec3 up{-std::sin(rad), std::cos(rad), 0.0f};
        Vec3 axis;
        if (direct == "right") axis = right;
        else if (direct == "left") axis = -right;
        else if (direct == "up") axis = up;
        else if (direct == "down") axis = -up;
        const float before = std::fabs(transform().position().x);
        transform().Translate(axis * (speed * dt));
        direction = back;
        // The turn at the sides only stops a leg heading out: a fish already past a side (put
        // there, or pushed) swims back in instead of twitching on the spot.
        const float now = std::fabs(transform().position().x);
        if (sideways && now > kTurnX && now > before) break;
        co_await NextFrame{};
    }
}

void FishScript::MirrorX() {
    Vec3 s = transform().localScale();
    s.x = -s.x;
    transform().SetLocalScale(s);
}

void FishScript::MirrorY() {
    Vec3 s = transform().localScale();
    s.y = -s.y;
    transform().SetLocalScale(s);
}

void FishScript::setUpward() {
    if (fishName == "crab" || fishName == "yellowcrab") return;
    float turn = 0.0f;
    if (direction == "left" || direction == "down") turn = 90.0f;
    else if (direction == "right" || direction == "up") turn = -90.0f;
    transform().SetLocalRotation(transform().localRotation() + turn);
}

void FishScript::Update() {
    if (!baited) return;
    if (fishCategory == FishCategory::RARE && transform().childCount() > 0)
        transform().GetChild(0)->gameObject().SetActive(false);
    StopAllRoutines();
}

void FishScript::OnTriggerEnter(Collider& other) {
    GameObject& object = other.gameObject();
    if (!object.GetComponent<BaitScript>() || !moveScp || moveScp->HOOK_STATE != "caughting" || !object.CompareTag("Bait"))
        return;
    if (!rigidbodyComponent) return;
    rigidbodyComponent->SetConstraints(kConstraintNone);
    rigidbodyComponent->SetGravityScale(kHeavyGravity);
}
