#include "fish/FishZone.h"

#include "platform/scene/GameObject.h"
#include "platform/base/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace Engine;

void FishZone::Start() {
    fishRareNumber = Scaled(fishRareNumFactor, fishRareNumber);
    fishNumber = Scaled(fishNumberFactor, fishNumber);
    started_ = true;
    KeepUnstretched();
    SpawnFish();
}

void FishZone::Update() { KeepUnstretched(); }

void FishZone::KeepUnstretched() {
    // The hook cycle stretches the zones' container for long lines. The zones place their fish by
    // depth in metres, so a stretch would only distort them: the zone cancels it for its fish.
    Transform* parent = transform().parent();
    if (!parent) return;
    const Vec3 s = parent->lossyScale();
    auto inverse = [](float v) { return v == 0.0f ? 1.0f : 1.0f / v; };
    const Vec3 wanted{inverse(s.x), inverse(s.y), inverse(s.z)};
    if (transform().localScale() != wanted) transform().SetLocalScale(wanted);
}

void FishZone::Respawn() {
    for (auto& fish : Spawned)
        if (fish) scene().Destroy(fish.Get());
    Spawned.clear();
    SpawnFish();
}

void FishZone::ClearFish() { Respawn(); }

void FishZone::SpawnFish() {
    KeepUnstretched();
    SpawnFrom(fishList, fishNumber);
    if (!fishListRare.empty() && fishRareNumber > 0) SpawnFrom(fishListRare, fishRareNumber);
}

void FishZone::SpawnFrom(const std::vector<std::string>& templates, int count) {
    if (templates.empty()) return;
    const int last = static_cast<int>(templates.size()) - 1;
    for (int n = 0; n < count; ++n) {
        randomX = Random::Range(-kHalfWidth, kHalfWidth);
        randomY = Random::Range(-minDepth, -maxDepth);
        // The last template of a longer list is never drawn; a list of one always gives index 0.
        randomIndex = Random::Range(0, last);
        GameObject* fish = scene().Instantiate(templates[static_cast<size_t>(randomIndex)],
                                               Vec3{randomX, randomY, 0.0f}, &transform());
        if (!fish) continue;
        fish->transform().SetRotation(transform().rotation());
        Spawned.emplace_back(fish);
    }
}
