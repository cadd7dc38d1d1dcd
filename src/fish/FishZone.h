#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Engine {
class GameObject;
}

// A depth band of the water with its own regular and rare kinds. It fills itself with fish on its
// first active frame and replaces the whole set on every respawn.
class FishZone : public Engine::Component {
public:
    std::vector<std::string> fishList;      // templates of the regular kinds
    std::vector<std::string> fishListRare;  // templates of the rare kinds
    float minDepth = 0.0f;  // metres; the depth a cast must reach to switch the zone on
    float maxDepth = 0.0f;  // metres
    int fishNumber = 20;
    int fishRareNumber = 2;
    // Scale the counts once, when the zone starts (MainConfig's fishNumberFactor and
    // fishRareNumFactor, handed over by the builder).
    float fishNumberFactor = 1.0f;
    float fishRareNumFactor = 1.0f;
    int randomIndex = 0;
    float randomX = 0.0f;
    float randomY = 0.0f;
    std::vector<Engine::Ref<Engine::GameObject>> Spawned;

    // Spawn positions lie this far either side of the middle of the water.
    static constexpr float kHalfWidth = 2.0f;

    // A count as a zone scales it once when it starts: factor × count, truncated towards zero.
    static int Scaled(float factor, int count) { return static_cast<int>(factor * static_cast<float>(count)); }

    void Respawn();
    void ClearFish();
    void SpawnFish();
    // Whether the zone has had its first active frame (and so its counts are scaled).
    bool hasStarted() const { return started_; }

    void Start() override;
    void Update() override;

private:
    void SpawnFrom(const std::vector<std::string>& templates, int count);
    void KeepUnstretched();

    bool started_ = false;
};
