#include "core/UpgradeSystem.h"

// Defined here so that the class's vtable and type information are emitted in one place.
UpgradeSystem::~UpgradeSystem() = default;
