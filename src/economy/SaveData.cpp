#include "economy/SaveData.h"

#include "cycle/MoveScript.h"
#include "fish/BaitScript.h"
#include "platform/storage/Preferences.h"

namespace {
// The bait's coins-per-minute field: fixed, since offline earnings come from the upgrade level.
constexpr float kEarnPerMin = 3.0f;
}  // namespace

void SaveData::Save() {
    using Engine::Preferences;
    if (moveScp) Preferences::SetFloat("DepthValue", moveScp->depth);
    if (baitScript) {
        Preferences::SetFloat("StrengthValue", static_cast<float>(baitScript->maxCatch));
        Preferences::SetFloat("EarnPerMinValue", kEarnPerMin);
        Preferences::SetFloat("EarningsValue", static_cast<float>(baitScript->Earnings()));
    }
}
