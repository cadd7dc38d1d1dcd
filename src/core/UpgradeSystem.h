#pragma once

#include "core/Singleton.h"

// The scene's upgrade system object; it has no behaviour of its own, only its place in the scene.
class UpgradeSystem : public Singleton<UpgradeSystem> {
public:
    ~UpgradeSystem() override;
};
