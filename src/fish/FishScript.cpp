#include "fish/FishScript.h"

#include <cmath>

#include "fish/BaitScript.h"
#include "fish/IHook.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

using namespace Engine;

namespace {

// Headings in this order: the opposite of one differs from it in the lowest bit.
const char* const kWords[] = {"left", "right", "up", "down"};

// A plain loop over a handful of letters, cheaper than the library's compare for thousands of fish.
bool Is(const std::string& text, const char* word) {
    size_t i = 0;
    for (; word[i] != '\0'; ++i)
        if (i >= text.size() || text[i] != word[i]) return false;
    return i == text.size();
}

}  // namespace

void FishScript::Start() {
    randomDirection = Random::Range(0, 100);
    SetRandomProperty();
    StartPatrol();
}

void FishScript::StartPatrol() {
    patrol_ = {};
    patrol_.active = true;
    RunPatrol(false);
}

void FishScript::RunPatrol(bool resumed) {
    // Where a resumed patrol stood: in a leg, or between cycles.
    bool inLeg = resumed && !patrol_.waitingForCycle;
    patrol_.waitingForCycle = false;
    while (true) {
        if (!inLeg) {
            if (baited) {
                patrol_.active = false;
                return;
            }
            patrol_.cycleFrame = Time::frameCount();
            int heading = 0;
            while (heading < 4 && !Is(direction, kWords[heading])) ++heading;
            // A word no leg knows would spin this loop forever within one frame.
            if (heading == 4) {
                patrol_.active = false;
                return;
            }
            patrol_.first = static_cast<Heading>(heading);
            patrol_.secondLeg = false;
            BeginLeg(patrol_.first);
        }
        inLeg = false;
        while (patrol_.progress < 1.0f) {
            if (Step()) break;
            patrol_.lastFrame = Time::frameCount();
            return;
        }
        const bool horizontal = patrol_.first == Heading::Left || patrol_.first == Heading::Right;
        if (horizontal) MirrorX();
        else MirrorY();
        if (!patrol_.secondLeg) {
            patrol_.secondLeg = true;
            BeginLeg(static_cast<Heading>(static_cast<int>(patrol_.first) ^ 1));
            inLeg = true;
            continue;
        }
        // Two legs that both ended on their first step must not run again in the same frame.
        if (Time::frameCount() == patrol_.cycleFrame) {
            patrol_.waitingForCycle = true;
            patrol_.lastFrame = Time::frameCount();
            return;
        }
    }
}

void FishScript::BeginLeg(Heading heading) {
    patrol_.leg = heading;
    patrol_.sideways = heading == Heading::Left || heading == Heading::Right;
    patrol_.progress = 0.0f;
    patrol_.rate = 1.0f / duration;
    patrol_.speed = initSpeed;
}

bool FishScript::Step() {
    const float dt = Time::deltaTime();
    patrol_.progress += dt * patrol_.rate;
    // The fish's own axes turn with it; a mirrored scale does not change where "right" is. Most fish
    // are not turned, and the sine and cosine of 0 are exactly what they are.
    Transform& t = transform();
    const float degrees = t.rotation();
    const float rad = degrees * Mathf::Deg2Rad;
    const float c = degrees == 0.0f ? 1.0f : std::cos(rad);
    const float sn = degrees == 0.0f ? 0.0f : std::sin(rad);
    const Vec3 right{c, sn, 0.0f};
    const Vec3 up{-sn, c, 0.0f};
    Vec3 axis;
    switch (patrol_.leg) {
        case Heading::Right: axis = right; break;
        case Heading::Left: axis = -right; break;
        case Heading::Up: axis = up; break;
        case Heading::Down: axis = -up; break;
    }
    const Vec3 at = t.position();
    const float before = std::fabs(at.x);
    t.SetPosition(at + axis * (patrol_.speed * dt));
    const char* back = kWords[static_cast<int>(patrol_.leg) ^ 1];
    if (!Is(direction, back)) direction = back;
    // The turn at the sides only stops a leg heading out: a fish already past a side (put there, or
    // pushed) swims back in instead of twitching on the spot.
    const float now = std::fabs(t.position().x);
    return patrol_.sideways && now > kTurnX && now > before;
}

void FishScript::SetRandomProperty() {
    const bool rare = fishCategory == FishCategory::RARE;
    initSpeed = rare ? Tuning::Fish::kRareSpeed : Tuning::Fish::kRegularSpeed;
    duration = rare ? Tuning::Fish::kRareLeg : Tuning::Fish::kRegularLeg;
    randomScale = kScale;
    // 51 of the 100 draws face right: the draw is 0..99 and the threshold includes 50.
    if (randomDirection <= 50) {
        direction = "right";
        transform().SetLocalScale({-randomScale, randomScale, 0.0f});
    } else {
        direction = "left";
        transform().SetLocalScale({randomScale, randomScale, 0.0f});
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
    if (!baited) {
        if (patrol_.active && Time::frameCount() > patrol_.lastFrame) RunPatrol(true);
        return;
    }
    if (fishCategory == FishCategory::RARE && shine) shine->SetActive(false);
    StopAllRoutines();
    patrol_.active = false;
}

void FishScript::OnDisable() {
    // Deactivating a fish ends its patrol, as it ends the routines of any component.
    if (!gameObject().activeInHierarchy()) patrol_.active = false;
}

void FishScript::OnTriggerEnter(Collider& other) {
    // The hook is checked before its controller is asked: a fish may outlive the scene it came from.
    if (!bait || &other.gameObject() != bait.Get() || !hook || !moveScp || !moveScp->IsCatching()) return;
    if (!rigidbodyComponent) return;
    rigidbodyComponent->SetConstraints(kConstraintNone);
    rigidbodyComponent->SetGravityScale(kHeavyGravity);
}
