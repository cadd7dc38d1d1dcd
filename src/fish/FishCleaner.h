#pragma once

#include "platform/scene/Component.h"

// Sits on the zones' container. The hook cycle arms it when the hook starts rising; what it should
// clear from the water is not decided yet, so for now it only carries that flag.
class FishCleaner : public Engine::Component {
public:
    static inline bool CanClean = false;
};
